/*
 * Runs the shared master search over the supplier table and returns its answer unchanged, adding
 * only the window title, file and field names.
 */
#include "purchasing/articulocompra.h"

namespace purchasing {

int BuscarProveedor(datamodel::forms::TFBusca1& b)
{
    return documents::BuscarMaestro(b, QStringLiteral("Busqueda en el Fichero de Proveedores"),
                                    QStringLiteral("DATOS_P.DBF"), QStringLiteral("Proveedor"), QStringLiteral("NOMBRE"),
                                    QStringLiteral("Datos_p2"), QStringLiteral("Datos_p1"));
}

}  // namespace purchasing
