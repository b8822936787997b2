#include "sales/precioventa.h"

namespace sales {

bool PrecioDeVenta(datamodel::LineaPrecio& linea, const datamodel::PreciosArticulo& a, const datamodel::DocumentoPrecio& d,
                   datamodel::EleccionArticulo como, PasoPrecio paso)
{
    const bool oferta = datamodel::PrecioDeArticulo(linea, a, d, como);
    if (paso != PasoPrecio::SinDescuento) datamodel::DescuentoPorUnidad(linea, d);
    // The reference left prices the line as it will be stored; a search only fills it
    // for a look until then.
    if (paso == PasoPrecio::Completo) datamodel::ValorarLinea(linea, a, d);
    else datamodel::ImportesLinea(linea, a, d);
    return oferta;
}

}  // namespace sales
