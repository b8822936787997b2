#pragma once
// What the summaries' layouts share: a text's style in one call (size in points, bold,
// alignment; Arial, the layer's default family), the Letter page and the date and page
// number of the header as every listing has them (platform/qt/cabeceralistado).
#include <initializer_list>

#include "platform/qt/cabeceralistado.h"
#include "platform/qt/report.h"

namespace statistics::forms {

template <class T> T& estilo(T& e, double puntos, bool negrita, report::Align alineacion = report::Align::Left)
{
    e.font.size = puntos;
    e.font.bold = negrita;
    e.align = alineacion;
    return e;
}

// Letter paper, 10 mm margins, the page header on the first page too, the footer on the
// last page only and nothing printed for an empty table.
inline void PaginaCarta(report::Report& r, bool apaisada)
{
    report::PaginaListado(r, apaisada);
    r.footerMode = report::FooterMode::LastPageOnly;
}

// "Fecha Emisión :" with the printing date and "Página " with the page number under it,
// bold 8 pt, at the left edges and widths given.
inline void FechaYPagina(report::Band& cabecera, const char* nombreFecha, double izquierdaFecha, double anchoFecha,
                         double izquierdaPagina, double anchoPagina, report::Align alineacionFecha)
{
    report::FechaYPagina(cabecera, {nombreFecha, izquierdaFecha, 1, anchoFecha, 4}, alineacionFecha,
                         {"pagina", izquierdaPagina, 6, anchoPagina, 4}, 8);
}

// The column titles of a header, bold, one line at `arriba` mm.
struct TituloColumna {
    const char* nombre;
    double izquierda;
    const char* texto;
};
inline void TitulosColumnas(report::Band& cabecera, double arriba, double ancho, double puntos,
                            std::initializer_list<TituloColumna> titulos)
{
    for (const TituloColumna& t : titulos)
        estilo(cabecera.add<report::Label>(QString::fromLatin1(t.nombre), t.izquierda, arriba, ancho, puntos * 0.5,
                                           QString::fromUtf8(t.texto)),
               puntos, true);
}

// A data text of a detail band: 4 mm high at the top of the band, 8 pt, not growing with
// its text.
inline report::DataField* DatoDetalle(report::DataBand& detalle, report::RecordSource* fuente, const char* nombre,
                                      double izquierda, double ancho, const char* campo, bool derecha)
{
    auto& d = detalle.add<report::DataField>(QString::fromLatin1(nombre), izquierda, 0, ancho, 4, fuente,
                                             QString::fromLatin1(campo));
    d.autoSize = false;
    return &estilo(d, 8, false, derecha ? report::Align::Right : report::Align::Left);
}

// A sum of the summary band under a detail text: bold 8 pt, right-aligned, masked.
inline report::ExprField* SumaBajo(report::Band& sumas, const char* nombre, const report::DataField* bajo,
                                   const QString& expresion, const QString& mascara)
{
    auto& e = sumas.add<report::ExprField>(QString::fromLatin1(nombre), bajo->left, 1, bajo->width, 4, expresion);
    e.mask = mascara;
    return &estilo(e, 8, true, report::Align::Right);
}

}  // namespace statistics::forms
