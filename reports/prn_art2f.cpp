/*
 * Sets ungrouped tariff photograph blocks, each 31.4 mm high.
 */
#include "reports/prn_art2f.h"

namespace reports::forms {

Tprn_Articulos2F::Tprn_Articulos2F(engine::TDvDbf& articulos) : ListadoArticulos(articulos, Tarifas(false))
{
    bloqueTarifa(31.4, 146.2, 39.2, 26.9);
}

}  // namespace reports::forms
