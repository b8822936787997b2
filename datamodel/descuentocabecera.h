#pragma once
// A document's own discount carried to its lines: every line the lines table shows takes
// the header's discount percent, its discount per unit worked out again by the line rule
// and its amounts written as the rule leaves them.
#include "datamodel/preciolinea.h"

namespace engine {
class TDvDbf;
}

namespace datamodel {

// Each line of `lineas`, from its first to its end, edited and posted with `dto` percent;
// `documento` is the header the lines are priced for. A refused post stops the walk with
// its error, the lines before it stored.
void AplicarDescuentoCabecera(engine::TDvDbf& lineas, double dto, const DocumentoPrecio& documento);

}  // namespace datamodel
