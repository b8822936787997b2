// The code pickers of the sale screen: a search window of two columns (a name and its
// code) over one of the data folder's small tables, which gives back the code chosen.
// The clients (the header's F10 and the invoice's client) and the payment forms share it.
#include "datamodel/fbusca1.h"
#include "platform/core/exceptions.h"
#include "sales/f_venta.h"
#include "shell/menustate.h"

namespace sales::forms {

QString TfVenta::ElegirCodigo(const TBuscaCodigo& b)
{
    const QString tabla = QLatin1String(b.tabla);
    datamodel::forms::TFBusca1 busca(this);
    busca.setObjectName(QLatin1String(b.objeto));
    busca.Path = QString::fromStdString(menu_.DirDatos);
    busca.Tabla = tabla + QStringLiteral(".DBF");
    busca.Indice = tabla + QStringLiteral(".MDX");
    busca.Titulo = b.titulo;
    busca.Columnas = {b.columna, QStringLiteral("Código")};
    busca.Campos = {QLatin1String(b.campo), QStringLiteral("CODIGO")};
    busca.Tipos = {QStringLiteral("C"), QStringLiteral("N")};
    busca.Indices = {QLatin1String(b.indiceNombre), QLatin1String(b.indiceCodigo)};
    busca.LongCol = {QLatin1String(b.ancho), QStringLiteral("75")};
    busca.Retorno = QStringLiteral("CODIGO");
    platform::guarded([&] { busca.Execute(); });
    return busca.Registro.isEmpty() ? QString() : busca.Registro.first().trimmed();
}

QString TfVenta::ElegirCliente(const QString& titulo)
{
    return ElegirCodigo(
        {"FBusca_Cli", "DATOS_C", titulo, QStringLiteral("Cliente"), "NOMBRE", "Datos_c2", "Datos_c1", "617"});
}

QString TfVenta::ElegirFormaPago()
{
    return ElegirCodigo({"FBusca_Fpago", "DATOS_FP", QStringLiteral("Búsqueda en el Fichero de Formas de Pago"),
                         QStringLiteral("Forma de Pago"), "Fpago", "Datos_fp2", "Datos_fp1", "517"});
}

}  // namespace sales::forms
