/*
 * Sets 36 mm photograph blocks under family heads, the picture's path printed last.
 */
#include "reports/prn_art1a_f.h"

namespace reports::forms {

Tprn_Articulos1aF::Tprn_Articulos1aF(engine::TDvDbf& articulos) : ListadoArticulos(articulos, Relacion(true, true))
{
    bloqueRelacion(36.0, 127.2, 60.2, 32.9, true);
}

}  // namespace reports::forms
