// The code pickers of the sale screen: the documents' search window of a master of names
// and codes, in a window of the screen's own, giving back the code chosen. The clients (the
// header's F10 and the invoice's client) and the payment forms share it.
#include "datamodel/fbusca1.h"
#include "documents/busquedaarticulo.h"
#include "sales/f_venta.h"

namespace sales::forms {

QString TfVenta::ElegirCliente(const QString& titulo)
{
    datamodel::forms::TFBusca1 busca(this);
    busca.setObjectName(QStringLiteral("FBusca_Cli"));
    return documents::ElegirCliente(busca, titulo, QStringLiteral("CODIGO"));
}

QString TfVenta::ElegirFormaPago()
{
    datamodel::forms::TFBusca1 busca(this);
    busca.setObjectName(QStringLiteral("FBusca_Fpago"));
    return documents::ElegirMaestro(busca, QStringLiteral("Búsqueda en el Fichero de Formas de Pago"),
                                    QStringLiteral("DATOS_FP.DBF"), QStringLiteral("Forma de Pago"), QStringLiteral("Fpago"),
                                    QStringLiteral("Datos_fp2"), QStringLiteral("Datos_fp1"), QStringLiteral("517"),
                                    QStringLiteral("CODIGO"));
}

}  // namespace sales::forms
