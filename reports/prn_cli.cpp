/*
 * Hands the client listing's title, table name, heading and positions to Tprn_terceros, whose
 * constructor receives the whole layout as one record; the body here adds nothing.
 */
#include "reports/prn_cli.h"

namespace reports::forms {

Tprn_clientes::Tprn_clientes(engine::TDvDbf& table)
    : Tprn_terceros(table, {.titulo = QStringLiteral("Relación de Clientes"),
                            .tabla = QStringLiteral("TB_CLIENTES"),
                            .cabecera = QStringLiteral("LISTADO DE CLIENTES"),
                            .cabeceraLeft = 105.2,
                            .logoLeft = 2.0,
                            .fecha = QStringLiteral("Fecha Emisión :"),
                            .domicilioWidth = 0})
{
}

}  // namespace reports::forms
