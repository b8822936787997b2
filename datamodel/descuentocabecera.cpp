/*
 * Walks the lines table, giving each line the new discount and letting the line rule recompute it
 * before posting.
 */
#include "datamodel/descuentocabecera.h"

#include "datamodel/camposlinea.h"
#include "engine/udvfds.h"

namespace datamodel {

void AplicarDescuentoCabecera(engine::TDvDbf& lineas, double dto, const DocumentoPrecio& documento)
{
    // The grid is drawn once, after the walk.
    lineas.DisableControls();
    try {
        for (lineas.First(); !lineas.Eof(); lineas.Next()) {
            lineas.Edit();
            // Kept unmodified so that the writer can tell which fields changed.
            const LineaPrecio antes = LeerLineaPrecio(lineas);
            LineaPrecio linea = antes;
            linea.dto = dto;
            DescuentoPorUnidad(linea, documento);
            EscribirLineaPrecio(lineas, antes, linea);
            lineas.Post();
        }
    } catch (...) {
        // Without this, an error would leave the grid disabled.
        lineas.EnableControls();
        throw;
    }
    lineas.EnableControls();
}

}  // namespace datamodel
