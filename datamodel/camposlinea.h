#pragma once
// The line pricing rule's values read from and written to the records that hold them: an
// article of the articles table and a line of any of the document line tables.
#include "datamodel/preciolinea.h"
#include "platform/core/dataset.h"

namespace datamodel {

// The article's prices, costs, tax slot and offer, as its record holds them.
PreciosArticulo LeerPreciosArticulo(platform::DataSet& articulo);

// The line's fields the rule reads; a field the table does not have reads as zero.
LineaPrecio LeerLineaPrecio(platform::DataSet& linea);

// Writes what the rule changed (`antes` is the line as read): a field left as it was is
// not touched, so a blank stays blank, and a field the table lacks is passed over.
void EscribirLineaPrecio(platform::DataSet& linea, const LineaPrecio& antes, const LineaPrecio& despues);

}  // namespace datamodel
