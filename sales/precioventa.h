#pragma once
// How the sale screen prices the line being typed from its article, so that it shows what
// will be stored: the full rule when the reference is left; a search's fill for a look, with
// or without the discount per unit worked out again. The steps are the data module's line
// rule (datamodel/preciolinea.h).
#include "datamodel/preciolinea.h"

namespace sales {

enum class PasoPrecio { Completo, Busqueda, SinDescuento };

// The line priced from article `a` as `como` came to it, as far as `paso` goes; true when
// the article's offer was taken.
bool PrecioDeVenta(datamodel::LineaPrecio& linea, const datamodel::PreciosArticulo& a, const datamodel::DocumentoPrecio& d,
                   datamodel::EleccionArticulo como, PasoPrecio paso);

}  // namespace sales
