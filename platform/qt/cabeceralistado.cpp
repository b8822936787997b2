/*
 * Sets up the page and builds the page header that listings have in common. CabeceraDeListado
 * takes the header band from the report, and anadir turns each Sitio into an element of that band.
 * Text elements then pass through negrita for their size and alignment, and the caller gets
 * pointers to the elements it may still change.
 */
#include "platform/qt/cabeceralistado.h"

namespace report {

namespace {

// Hands back the same element, so it can wrap anadir and the title's address can still be kept.
template <class T> T& negrita(T& e, double puntos, Align alineacion)
{
    e.font.bold = true;
    e.font.size = puntos;
    e.align = alineacion;
    return e;
}

template <class T, class... Args> T& anadir(Band& banda, const Sitio& s, Args&&... args)
{
    return banda.add<T>(QString::fromLatin1(s.nombre), s.izquierda, s.arriba, s.ancho, s.alto, std::forward<Args>(args)...);
}

}  // namespace

void PaginaListado(Report& r, bool apaisada)
{
    r.page.setPaper(Paper::Letter);
    r.page.landscape = apaisada;
    r.page.setMargins(10, 10, 10, 10);
    r.pageHeaderOnFirstPage = true;
    r.printIfEmpty = false;
}

void FechaYPagina(Band& banda, const Sitio& fecha, Align alineacionFecha, const Sitio& pagina, double puntos)
{
    negrita(anadir<SystemData>(banda, fecha, SystemData::Date, QStringLiteral("Fecha Emisión :")), puntos, alineacionFecha);
    negrita(anadir<SystemData>(banda, pagina, SystemData::PageNumber, QStringLiteral("Página ")), puntos, Align::Right);
}

ElementosCabecera CabeceraDeListado(Report& r, const CabeceraListado& c, const QString& titulo)
{
    Band& banda = r.pageHeader();
    banda.name = QStringLiteral("PageHeaderBand1");
    banda.height = c.alto;
    ElementosCabecera e{&banda, &anadir<ImageElement>(banda, c.logo), nullptr};
    FechaYPagina(banda, c.fecha, Align::Right, c.pagina, c.puntosFecha);
    e.titulo = &negrita(anadir<Label>(banda, c.titulo, titulo), 14, Align::Center);
    e.titulo->font.underline = c.tituloSubrayado;
    return e;
}

}  // namespace report
