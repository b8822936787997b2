/*
 * Describes a portrait column list without taxes; having no base column, it sums the total alone.
 */
#include "reports/prn_rctdo_s.h"

namespace reports::forms {

// The client column prints a fixed text, so no customer name is read.
Tprn_r_Ctdo_S::Tprn_r_Ctdo_S(engine::TDvDbf& tabla)
    : ResumenVentas(tabla, QStringLiteral("TB_CTDO_CAB"),
                    {.titulo = QStringLiteral("Relación de Ventas - Tickets"),
                     .apaisado = false,
                     .columnas = {numero("Nº Fact."), marcaFacturado(), cliente(false, 60), vendedor("Vend."),
                                  cobro("F.Cob."), fecha(), total()},
                     .sumas = Sumas::Resumen})
{
}

}  // namespace reports::forms
