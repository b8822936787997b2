/*
 * Sets tariff photograph blocks 29.1 mm high under family heads.
 */
#include "reports/prn_art2af.h"

namespace reports::forms {

Tprn_Articulos2aF::Tprn_Articulos2aF(engine::TDvDbf& articulos) : ListadoArticulos(articulos, Tarifas(true))
{
    bloqueTarifa(29.1, 146.1, 39.2, 27.0);
}

}  // namespace reports::forms
