/*
 * Builds the description that a client or supplier selection form works from, keeping no state
 * between calls. MiembroTerceros turns the kind of third party into the nouns, tags and tables to
 * use and fills one Miembro with them. It then adds two items, by code and by name, and busqueda
 * supplies the search columns of each with the item's own field in front.
 */
#include "reports/terceros.h"

#include "datamodel/udatos.h"

namespace reports::forms {

namespace {

// The two columns of the search window, the bound's field first with its tag active.
ListasBusqueda busqueda(bool porNombre, const QString& quien, const QString& tagCodigo, const QString& tagNombre)
{
    // The five lists run in parallel: position 0 of each describes the code column and position 1
    // the name column, so a column added to one must be added to all.
    ListasBusqueda codigo{{QStringLiteral("Codigo"), QStringLiteral("Nombre")},
                          {QStringLiteral("Código"), quien},
                          {tagCodigo, tagNombre},
                          {QStringLiteral("75"), QStringLiteral("617")},
                          {QStringLiteral("N"), QStringLiteral("C")}};
    if (!porNombre) return codigo;
    // Swapping every list keeps tag, width and type with their field: by name, the fields become
    // Nombre, Codigo and the widths 617, 75. A list left out would give the name column the code's
    // width or type.
    for (QStringList* l : {&codigo.campos, &codigo.columnas, &codigo.indices, &codigo.anchos, &codigo.tipos})
        l->swapItemsAt(0, 1);
    return codigo;
}

}  // namespace

Miembro MiembroTerceros(Tercero tercero, const QString& titulo, const QString& cierre)
{
    const bool clientes = tercero == Tercero::Cliente;
    const QString plural = clientes ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");
    const QString quien = clientes ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");
    const QString tagCodigo = clientes ? QStringLiteral("Datos_C1") : QStringLiteral("Datos_P1");
    const QString tagNombre = clientes ? QStringLiteral("Datos_C2") : QStringLiteral("Datos_P2");
    const QString buscaCodigo = clientes ? QStringLiteral("Datos_C1") : QStringLiteral("Datos_p1");
    const QString buscaNombre = clientes ? QStringLiteral("Datos_c2") : QStringLiteral("Datos_p2");
    const QString codigoInvertido = QStringLiteral("El Código Inicial no puede ser mayor que el final");
    // The singular noun fills %1, so a reversed name range reads "El Cliente Inicial..." or "El
    // Proveedor Inicial...".
    const QString nombreInvertido = QStringLiteral("El %1 Inicial no puede ser mayor que el Final").arg(quien);

    Miembro m;
    m.titulo = titulo;
    m.principal = clientes ? &datamodel::TDM_TABLAS::TB_CLIENTES : &datamodel::TDM_TABLAS::TB_PROVEEDORES;
    // Clients list TB_FPAGOS ahead of their own table; suppliers list just the main one.
    if (clientes) m.tablas = {&datamodel::TDM_TABLAS::TB_FPAGOS, &datamodel::TDM_TABLAS::TB_CLIENTES};
    else m.tablas = {&datamodel::TDM_TABLAS::TB_PROVEEDORES};
    m.tablaBusqueda = clientes ? QStringLiteral("DATOS_C.DBF") : QStringLiteral("DATOS_P.DBF");
    m.indiceBusqueda = clientes ? QStringLiteral("DATOS_C.MDX") : QStringLiteral("DATOS_P.MDX");
    m.tituloBusqueda = QStringLiteral("Busqueda en el Fichero de ") + plural;
    m.vacia = QStringLiteral("Tabla de %1 Vacia :\rNo hay registros que buscar").arg(plural);
    // For clients the items' captions stay empty. For suppliers `cierre` goes between caption and
    // order: "Listado" and "'" give "Listado' - Ordenados por Códigos".
    const bool ordenEnTitulo = !clientes;
    m.items = {
        {.texto = QStringLiteral("por &Códigos de ") + plural,
         .tag = tagCodigo,
         .tipo = TipoSeleccion::Codigo,
         .campo = QStringLiteral("CODIGO"),
         .invertido = codigoInvertido,
         .titulo = ordenEnTitulo ? titulo + cierre + QStringLiteral(" - Ordenados por Códigos") : QString(),
         .busqueda = busqueda(false, quien, buscaCodigo, buscaNombre)},
        {.texto = QStringLiteral("por &Nombre de ") + plural,
         .tag = tagNombre,
         .tipo = TipoSeleccion::Nombre,
         .campo = QStringLiteral("NOMBRE"),
         .invertido = nombreInvertido,
         .titulo = ordenEnTitulo ? titulo + cierre + QStringLiteral(" - Ordenados por Nombres") : QString(),
         .busqueda = busqueda(true, quien, buscaCodigo, buscaNombre)},
    };
    return m;
}

}  // namespace reports::forms
