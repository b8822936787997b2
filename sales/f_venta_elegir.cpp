// The code pickers of the sale screen: a search window of two columns (a name and its
// code) over one of the data folder's small tables, which gives back the code chosen.
// The clients (the header's F10 and the invoice's client) and the payment forms share it.
#include "datamodel/fbusca1.h"
#include "documents/busquedaarticulo.h"
#include "sales/f_venta.h"
#include "shell/menustate.h"

namespace sales::forms {

namespace {

// The window `objeto` over `tabla` (no .DBF), `nombre` then the numeric code on
// `indiceCodigo`: the code chosen, trimmed; empty when the window is left without one.
QString ElegirCodigo(QObject* dueno, const std::string& carpeta, const char* objeto, const QString& tabla,
                     const QString& titulo, const documents::ColumnaBusqueda& nombre, const QString& indiceCodigo)
{
    datamodel::forms::TFBusca1 busca(dueno);
    busca.setObjectName(QLatin1String(objeto));
    return documents::Buscar(
        busca, carpeta, titulo, tabla + QStringLiteral(".DBF"), QStringLiteral("CODIGO"),
        {nombre,
         {QStringLiteral("Código"), QStringLiteral("CODIGO"), indiceCodigo, QStringLiteral("N"), QStringLiteral("75")}});
}

}  // namespace

QString TfVenta::ElegirCliente(const QString& titulo)
{
    return ElegirCodigo(this, menu_.DirDatos, "FBusca_Cli", QStringLiteral("DATOS_C"), titulo,
                        {QStringLiteral("Cliente"), QStringLiteral("NOMBRE"), QStringLiteral("Datos_c2"),
                         QStringLiteral("C"), QStringLiteral("617")},
                        QStringLiteral("Datos_c1"));
}

QString TfVenta::ElegirFormaPago()
{
    return ElegirCodigo(this, menu_.DirDatos, "FBusca_Fpago", QStringLiteral("DATOS_FP"),
                        QStringLiteral("Búsqueda en el Fichero de Formas de Pago"),
                        {QStringLiteral("Forma de Pago"), QStringLiteral("Fpago"), QStringLiteral("Datos_fp2"),
                         QStringLiteral("C"), QStringLiteral("517")},
                        QStringLiteral("Datos_fp1"));
}

}  // namespace sales::forms
