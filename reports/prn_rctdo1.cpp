/*
 * Describes a landscape column list with taxes and the amount paid, grouped by payment method.
 */
#include "reports/prn_rctdo1.h"

namespace reports::forms {

// Rows must come ordered by FCOBRO. The group footer sums ENTREGA under "Abonado" beside the whole
// sales' totals, so the two can differ.
Tprn_r_Ctdo1::Tprn_r_Ctdo1(engine::TDvDbf& tabla)
    : ResumenVentas(tabla, QStringLiteral("TEMP_Z"),
                    {.titulo = QStringLiteral("Relación de Ventas - Tickets"),
                     .apaisado = true,
                     .columnas = desglosado({numero("Fact.Simp."), factura("Fact."), cliente(false, 36), vendedor("Vend."),
                                             cobro("F.Pago"), fecha(), base()},
                                            {total(), abonado(), situacion()}),
                     .sumas = Sumas::Grupo,
                     .grupo = QStringLiteral("TEMP_Z.FCOBRO"),
                     .cabezaGrupo = {"D_FPAGO"}})
{
}

}  // namespace reports::forms
