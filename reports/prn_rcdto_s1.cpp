/*
 * Describes a portrait column list without separate taxes, grouped by FCOBRO.
 */
#include "reports/prn_rcdto_s1.h"

namespace reports::forms {

// The base and total columns each get a sum in the group footer. Rows must come ordered by FCOBRO
// for one group per method.
Tprn_r_Cdto_S1::Tprn_r_Cdto_S1(engine::TDvDbf& tabla)
    : ResumenVentas(tabla, QStringLiteral("TB_CDTO_CAB"),
                    {.titulo = QStringLiteral("Relación de Ventas - Albaranes"),
                     .apaisado = false,
                     .columnas = {numero("Fact.Simp."), factura("Factura"), cliente(true, 50), vendedor("Vend."),
                                  cobro("F.Pago"), fecha(), base(), total()},
                     .sumas = Sumas::Grupo,
                     .grupo = QStringLiteral("TB_CDTO_CAB.FCOBRO"),
                     .cabezaGrupo = {"FCOBRO", "D_FPAGO"}})
{
}

}  // namespace reports::forms
