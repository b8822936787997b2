/*
 * Finds articles and master records, either by an exact seek on a typed reference or through a
 * search window. The window functions all end in Buscar, which loads the caller's TFBusca1 with
 * table, columns and return field, runs it and takes the first line of the answer. The wrappers
 * above it differ in the columns and return field they pass, and BuscarMaestro also turns the
 * answer into a record number.
 */
#include "documents/busquedaarticulo.h"

#include <QStringList>
#include <utility>

#include "datamodel/_func3.h"
#include "datamodel/fbusca1.h"
#include "datamodel/udatos.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "shell/menustate.h"

namespace documents {

using masters::Menu;

ArticuloHallado ArticuloDeReferencia(const std::string& referencia)
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    // The key is padded to 13 characters for the exact seek, while the article code is trimmed for
    // the next one. On SinArticulo the reference table has already moved to the row found.
    if (!dm.TB_REFERENCIA.FindExact(::PadR(referencia, 13))) return ArticuloHallado::NoReferencia;
    if (!dm.TB_ARTICULOS.FindExact(::AllTrim(dm.TB_REFERENCIA.FieldByName("CODIGO").AsString())))
        return ArticuloHallado::SinArticulo;
    return ArticuloHallado::Hallado;
}

QString Buscar(datamodel::forms::TFBusca1& b, const std::string& carpeta, const QString& titulo, const QString& tabla,
               const QString& retorno, const std::vector<ColumnaBusqueda>& columnas)
{
    b.Path = QString::fromStdString(carpeta);
    b.Titulo = titulo;
    b.Tabla = tabla;
    // The replacement is case-sensitive, so `tabla` needs an upper-case extension: "DATOS_R.DBF"
    // gives "DATOS_R.MDX".
    b.Indice = QString(tabla).replace(QStringLiteral(".DBF"), QStringLiteral(".MDX"));
    b.Retorno = retorno;
    // These five lists run in parallel, one entry per column. Entries left by an earlier search
    // would shift the new columns out of step.
    b.Columnas.clear();
    b.Campos.clear();
    b.Indices.clear();
    b.Tipos.clear();
    b.LongCol.clear();
    for (const ColumnaBusqueda& c : columnas) {
        b.Columnas << c.titulo;
        b.Campos << c.campo;
        b.Indices << c.indice;
        b.Tipos << c.tipo;
        b.LongCol << c.ancho;
    }
    // Emptied before the run, so that a search without a choice answers empty and not with the
    // previous choice.
    b.Registro.clear();
    platform::guarded([&] { b.Execute(); });
    return b.Registro.isEmpty() ? QString() : b.Registro.first().trimmed();
}

QString ElegirMaestro(datamodel::forms::TFBusca1& b, const QString& ventana, const QString& tabla, const QString& titulo,
                      const QString& campo, const QString& indiceNombre, const QString& indiceCodigo, const QString& ancho,
                      const QString& retorno)
{
    return Buscar(
        b, Menu().DirDatos, ventana, tabla, retorno,
        {{titulo, campo, indiceNombre, QStringLiteral("C"), ancho},
         {QStringLiteral("Código"), QStringLiteral("CODIGO"), indiceCodigo, QStringLiteral("N"), QStringLiteral("75")}});
}

QString ElegirCliente(datamodel::forms::TFBusca1& b, const QString& ventana, const QString& retorno)
{
    return ElegirMaestro(b, ventana, QStringLiteral("DATOS_C.DBF"), QStringLiteral("Cliente"), QStringLiteral("NOMBRE"),
                         QStringLiteral("Datos_c2"), QStringLiteral("Datos_c1"), QStringLiteral("617"), retorno);
}

int BuscarMaestro(datamodel::forms::TFBusca1& b, const QString& ventana, const QString& tabla, const QString& titulo,
                  const QString& campo, const QString& indiceNombre, const QString& indiceCodigo)
{
    // `retorno` stays at its empty default, which asks for the record number as text. "37" gives
    // 37; empty or non-numeric text gives 0.
    const QString elegido = ElegirMaestro(b, ventana, tabla, titulo, campo, indiceNombre, indiceCodigo);
    bool ok = false;
    const int recNo = elegido.toInt(&ok);
    return ok && recNo > 0 ? recNo : 0;
}

std::vector<ColumnaBusqueda> ColumnasReferencia(const AnchosReferencia& anchos)
{
    const bool tallas = Menu().OpcionesGenerales.En(shell::Opcion::TallasColores) == 'S';
    // With the default widths, the narrower description makes exact room for size and colour: 390
    // + 57 + 70 = 517.
    std::vector<ColumnaBusqueda> columnas = {
        {QStringLiteral("Referencia"), QStringLiteral("REFERENCIA"), QStringLiteral("Datos_2"), QStringLiteral("R"),
         QStringLiteral("100")},
        {QStringLiteral("Descripción"), QStringLiteral("DESCRIPCIO"), QStringLiteral("Datos_3"), QStringLiteral("C"),
         tallas ? anchos.descripcionConTallas : anchos.descripcion}};
    // Any value but 'R' puts the description first. The optional columns are appended afterwards,
    // so their order does not depend on this.
    if (Menu().OpcionesGenerales.En(shell::Opcion::Busqueda) != 'R') std::swap(columnas[0], columnas[1]);
    if (tallas) {
        columnas.push_back({QStringLiteral("Talla"), QStringLiteral("TALLA"), {}, QStringLiteral("C"), anchos.talla});
        columnas.push_back(
            {QStringLiteral("Color"), QStringLiteral("COLOR"), {}, QStringLiteral("C"), QStringLiteral("70")});
    }
    if (anchos.codigo)
        columnas.push_back({QStringLiteral("Código"), QStringLiteral("CODIGO"), QStringLiteral("Datos_1"),
                            QStringLiteral("N"), QStringLiteral("75")});
    return columnas;
}

QString BuscarReferencia(datamodel::forms::TFBusca1& b, const AnchosReferencia& anchos)
{
    return Buscar(b, Menu().DirDatos, QStringLiteral("Busqueda en el Fichero de Articulos"), QStringLiteral("DATOS_R.DBF"),
                  QStringLiteral("REFERENCIA"), ColumnasReferencia(anchos));
}

}  // namespace documents
