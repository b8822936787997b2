/*
 * Sets the tariff columns under family heads; the cost title is named lb_Costo, with a capital.
 */
#include "reports/prn_art2a.h"

namespace reports::forms {

Tprn_Articulos2a::Tprn_Articulos2a(engine::TDvDbf& articulos) : ListadoArticulos(articulos, Tarifas(true))
{
    columnasTarifa(5.0, QStringLiteral("lb_Costo"), QStringLiteral("P.Costo"), QStringLiteral("P.Venta"));
}

}  // namespace reports::forms
