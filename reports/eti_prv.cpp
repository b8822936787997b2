/*
 * Passes the supplier labels' title and table name to the shared label layout.
 */
#include "reports/eti_prv.h"

namespace reports::forms {

Tprn_etiprv::Tprn_etiprv(engine::TDvDbf& table)
    : Tprn_etiquetas(table, QStringLiteral("Impresion de Etiquetas Proveedores"), QStringLiteral("TB_PROVEEDORES"))
{
}

}  // namespace reports::forms
