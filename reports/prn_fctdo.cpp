/*
 * Hands the shared invoice listing its table, titles and the SerieFS series, read from the menu at
 * construction.
 */
#include "reports/prn_fctdo.h"

#include "masters/menu.h"

namespace reports::forms {

Tprn_ft_Ctdo::Tprn_ft_Ctdo(engine::TDvDbf& tabla)
    : RelacionFacturas(tabla, QStringLiteral("TB_FAC_CTDO"), QStringLiteral("Relación de Facturas - Tickets"),
                       QStringLiteral("NIF/CIF"), QString::fromStdString(masters::Menu().SerieFS))
{
}

}  // namespace reports::forms
