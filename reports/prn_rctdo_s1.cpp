/*
 * Describes a portrait column list without separate taxes, grouped by payment.
 */
#include "reports/prn_rctdo_s1.h"

namespace reports::forms {

// The group key is FPAGO while the payment column prints FCOBRO, so ordering the rows by FCOBRO
// would not keep the groups whole.
Tprn_r_Ctdo_S1::Tprn_r_Ctdo_S1(engine::TDvDbf& tabla)
    : ResumenVentas(tabla, QStringLiteral("TB_CTDO_CAB"),
                    {.titulo = QStringLiteral("Relación de Ventas - Tickets"),
                     .apaisado = false,
                     .columnas = {numero("Fact.Simp."), factura("Fact."), cliente(false, 50), vendedor("Vend."),
                                  cobro("F.Cob."), fecha(), base(), total()},
                     .sumas = Sumas::Grupo,
                     .grupo = QStringLiteral("TB_CTDO_CAB.FPAGO"),
                     .cabezaGrupo = {"D_FPAGO"}})
{
}

}  // namespace reports::forms
