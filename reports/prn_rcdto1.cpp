/*
 * Describes a landscape column list with taxes, grouped and summed by payment method.
 */
#include "reports/prn_rcdto1.h"

namespace reports::forms {

// A group starts when FCOBRO changes, so the rows must arrive ordered by it or one method prints
// as several groups.
Tprn_r_Cdto1::Tprn_r_Cdto1(engine::TDvDbf& tabla)
    : ResumenVentas(tabla, QStringLiteral("TEMP_Z"),
                    {.titulo = QStringLiteral("Relación de Ventas - Albaranes"),
                     .apaisado = true,
                     .columnas = desglosado(
                         {numero("Nº Fact."), factura("Fact."), cliente(true, 44), vendedor("Op."), fecha(), base()},
                         {total(), abonado(), situacion()}),
                     .sumas = Sumas::Grupo,
                     .grupo = QStringLiteral("TEMP_Z.FCOBRO"),
                     .cabezaGrupo = {"FCOBRO", "D_FPAGO"}})
{
}

}  // namespace reports::forms
