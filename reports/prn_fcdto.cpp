/*
 * Hands the shared invoice listing its table, titles and the SerieFA series, read from the menu at
 * construction.
 */
#include "reports/prn_fcdto.h"

#include "masters/menu.h"

namespace reports::forms {

Tprn_ft_Cdto::Tprn_ft_Cdto(engine::TDvDbf& tabla)
    : RelacionFacturas(tabla, QStringLiteral("TB_FAC_CDTO"), QStringLiteral("Relación de Facturas - Albaranes"),
                       QStringLiteral("CIF/NIF"), QString::fromStdString(masters::Menu().SerieFA))
{
}

}  // namespace reports::forms
