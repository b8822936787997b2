/*
 * Sets the article columns under family heads, the margin without a mask.
 */
#include "reports/prn_art1a.h"

namespace reports::forms {

Tprn_Articulos1a::Tprn_Articulos1a(engine::TDvDbf& articulos) : ListadoArticulos(articulos, Relacion(true, false))
{
    columnasRelacion(5.5, false);
}

}  // namespace reports::forms
