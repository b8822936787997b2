/*
 * Sets the ungrouped article columns in 4.2 mm lines, the margin masked.
 */
#include "reports/prn_art1.h"

namespace reports::forms {

Tprn_Articulos1::Tprn_Articulos1(engine::TDvDbf& articulos) : ListadoArticulos(articulos, Relacion(false, false))
{
    columnasRelacion(4.2, true);
}

}  // namespace reports::forms
