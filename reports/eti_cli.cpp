/*
 * Passes the client labels' title and table name to the shared layout.
 */
#include "reports/eti_cli.h"

namespace reports::forms {

Tprn_eticli::Tprn_eticli(engine::TDvDbf& table)
    : Tprn_etiquetas(table, QStringLiteral("Impresion de Etiquetas Cliente"), QStringLiteral("TB_CLIENTES"))
{
}

}  // namespace reports::forms
