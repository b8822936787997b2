/*
 * Lays out the article listing on top of ListadoArticulos. The constructor hands the base a filled
 * design record, then adds five headings and the five data fields beneath them. Cantidades works
 * on the finished layout: it finds the two quantity fields by name and replaces the whole-number
 * mask they were built with.
 */
#include "reports/prn_articulos3.h"

namespace reports::forms {

namespace {

ListadoArticulos::Diseno diseno(const QString& titulo, bool familias)
{
    return {.titulo = titulo,
            .cabecera = QStringLiteral("Relación de Artículos bajo Mínimos"),
            .logoLeft = 1.7,
            .logoWidth = 30.1,
            .logoHeight = 17.9,
            .titulosTop = 27.6,
            .familias = familias};
}

}  // namespace

QString MascaraCantidad(bool decimales) { return decimales ? QStringLiteral("###,##0.00") : QStringLiteral("###,##0"); }

ListadoBajoMinimos::ListadoBajoMinimos(engine::TDvDbf& articulos, const QString& titulo, bool familias)
    : ListadoArticulos(articulos, diseno(titulo, familias))
{
    footerMode = report::FooterMode::LastPageOnly;
    detail().height = 4.2;
    // Same height as titulosTop in diseno, so the two must change together.
    const double t = 27.6;
    rotulo(QStringLiteral("QRLabel2"), 1.8, t, 40, QStringLiteral("Artículo"), true);
    rotulo(QStringLiteral("QRLabel3"), 96.0, t, 32, QStringLiteral("Referencia"), true);
    // Heading and field share left edge and width, so right-aligned figures end under their title:
    // 130 + 18 = 148, 3 mm before the next column.
    rotulo(QStringLiteral("QRLabel4"), 130.0, t, 18, QStringLiteral("Código"), true, true);
    rotulo(QStringLiteral("QRLabel5"), 151.0, t, 21, QStringLiteral("Existenc."), true, true);
    rotulo(QStringLiteral("QRLabel6"), 174.0, t, 21.9, QStringLiteral("Stock Min."), true, true);
    campo(QStringLiteral("DESCRIPCIO"), QStringLiteral("DESCRIPCIO"), 1.8, 0, 92.0);
    campo(QStringLiteral("REFERENCIA"), QStringLiteral("REFERENCIA"), 96.0, 0, 32.0);
    campo(QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), 130.0, 0, 18.0, QStringLiteral("###,###"), true);
    campo(QStringLiteral("EXISTENCIA"), QStringLiteral("EXISTENCIA"), 151.0, 0, 21.0, MascaraCantidad(false), true);
    campo(QStringLiteral("STOCK_M"), QStringLiteral("STOCK_M"), 174.0, 0, 21.9, MascaraCantidad(false), true);
}

void ListadoBajoMinimos::Cantidades(bool decimales)
{
    // These names must match the element names given to campo in the constructor, because the
    // result is dereferenced directly.
    for (const char* nombre : {"EXISTENCIA", "STOCK_M"})
        element<report::DataField>(QString::fromLatin1(nombre))->mask = MascaraCantidad(decimales);
}

}  // namespace reports::forms
