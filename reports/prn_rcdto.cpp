/*
 * Describes a landscape column list with the four tax columns, summed once at the end.
 */
#include "reports/prn_rcdto.h"

namespace reports::forms {

// With its gaps the list ends at 254 mm, so a wider client column soon runs off a Letter page.
Tprn_r_Cdto::Tprn_r_Cdto(engine::TDvDbf& tabla)
    : ResumenVentas(tabla, QStringLiteral("TB_CDTO_CAB"),
                    {.titulo = QStringLiteral("Relación de Ventas - Albaranes"),
                     .apaisado = true,
                     .columnas = desglosado({numero("Fact.Simp."), factura("Fact."), cliente(true, 40), vendedor("Vend."),
                                             cobro("F.Cob."), fecha(), hora(), base()},
                                            {marcaDto(), total()}),
                     .sumas = Sumas::Resumen})
{
}

}  // namespace reports::forms
