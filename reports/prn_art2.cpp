/*
 * Sets the ungrouped tariff columns in 4.2 mm lines, with its own cost and sale titles.
 */
#include "reports/prn_art2.h"

namespace reports::forms {

Tprn_Articulos2::Tprn_Articulos2(engine::TDvDbf& articulos) : ListadoArticulos(articulos, Tarifas(false))
{
    columnasTarifa(4.2, QStringLiteral("lb_costo"), QStringLiteral("P. Costo"), QStringLiteral("P. Venta"));
}

}  // namespace reports::forms
