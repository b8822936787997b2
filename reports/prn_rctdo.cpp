/*
 * Describes a landscape column list with taxes and two payment codes, summed once at the end.
 */
#include "reports/prn_rctdo.h"

namespace reports::forms {

// The fullest list: fifteen columns end at 257.5 mm, which leaves hardly any room on the page.
Tprn_r_Ctdo::Tprn_r_Ctdo(engine::TDvDbf& tabla)
    : ResumenVentas(
          tabla, QStringLiteral("TB_CTDO_CAB"),
          {.titulo = QStringLiteral("Relación de Ventas - Tickets"),
           .apaisado = true,
           .columnas = desglosado({numero("Fact.Simp."), factura("Nº Fact."), cliente(false, 33.5), vendedor("Op."),
                                   cobro("Cb."), cobro("Cb1.", "FCOBRO1"), fecha(), hora(), base()},
                                  {marcaDto(), total()}),
           .sumas = Sumas::Resumen})
{
}

}  // namespace reports::forms
