/*
 * Describes a portrait column list without taxes; having no base column, it sums the total alone.
 */
#include "reports/prn_rcdto_s.h"

namespace reports::forms {

// The columns run from 1 to 142 mm, gaps included.
Tprn_r_Cdto_S::Tprn_r_Cdto_S(engine::TDvDbf& tabla)
    : ResumenVentas(tabla, QStringLiteral("TB_CDTO_CAB"),
                    {.titulo = QStringLiteral("Relación de Ventas - Albaranes "),
                     .apaisado = false,
                     .columnas = {numero("Nº Fact."), marcaFacturado(), cliente(true, 60), vendedor("Vend."),
                                  cobro("F.Pago"), fecha(), total()},
                     .sumas = Sumas::Resumen})
{
}

}  // namespace reports::forms
