#pragma once
// The look-ups of a purchasing header: the supplier search. The article look-ups a line
// shares with the sale documents are theirs (documents/busquedaarticulo.h).
#include "documents/busquedaarticulo.h"

namespace purchasing {

using documents::ArticuloDeReferencia;
using documents::ArticuloHallado;
using documents::Buscar;
using documents::BuscarReferencia;
using documents::ColumnaBusqueda;

// The supplier search window ("DATOS_P.DBF"): answers the chosen record number, 0 when
// none was chosen.
int BuscarProveedor(datamodel::forms::TFBusca1& busca);

}  // namespace purchasing
