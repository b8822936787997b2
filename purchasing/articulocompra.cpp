#include "purchasing/articulocompra.h"

#include "datamodel/fbusca1.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "shell/menustate.h"

namespace purchasing {

using masters::Menu;

int BuscarProveedor(datamodel::forms::TFBusca1& b)
{
    const QString elegido = Buscar(b, Menu().DirDatos, QStringLiteral("Busqueda en el Fichero de Proveedores"),
                                   QStringLiteral("DATOS_P.DBF"), {},
                                   {{QStringLiteral("Proveedor"), QStringLiteral("NOMBRE"), QStringLiteral("Datos_p2"),
                                     QStringLiteral("C"), QStringLiteral("617")},
                                    {QStringLiteral("Código"), QStringLiteral("CODIGO"), QStringLiteral("Datos_p1"),
                                     QStringLiteral("N"), QStringLiteral("75")}});
    bool ok = false;
    const int recNo = elegido.toInt(&ok);
    return ok && recNo > 0 ? recNo : 0;
}

}  // namespace purchasing
