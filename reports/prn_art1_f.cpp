/*
 * Sets ungrouped photograph blocks 31.4 mm high, without printing the picture's path.
 */
#include "reports/prn_art1_f.h"

namespace reports::forms {

Tprn_Articulos1F::Tprn_Articulos1F(engine::TDvDbf& articulos) : ListadoArticulos(articulos, Relacion(false, true))
{
    bloqueRelacion(31.4, 146.2, 39.2, 26.9, false);
}

}  // namespace reports::forms
