/*
 * Supplies the shared listing with the suppliers' table name, texts and positions, and adds no
 * behaviour. The designated initializers must stay in the order in which the struct declares its
 * fields.
 */
#include "reports/prn_prv.h"

namespace reports::forms {

Tprn_proveedores::Tprn_proveedores(engine::TDvDbf& table)
    : Tprn_terceros(table, {.titulo = QStringLiteral("Relación de Proveedores"),
                            .tabla = QStringLiteral("TB_PROVEEDORES"),
                            .cabecera = QStringLiteral("LISTADO  DE PROVEEDORES"),
                            .cabeceraLeft = 98.2,
                            .logoLeft = 1.6,
                            .fecha = QStringLiteral("Fecha Emision :"),
                            .domicilioWidth = 161.8})
{
}

}  // namespace reports::forms
