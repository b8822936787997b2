/*
 * Builds the page shared by the article statistics listings and gives derived layouts the helpers
 * to fill it. The constructor binds the table, takes the common page from PaginaListado and moves
 * its header texts to the places in Cabecera. Derived classes then add fields, texts and sums, and
 * mascarasUnidades looks the units fields up by name, so it has to run after they are added.
 */
#include "reports/listadoestadistica.h"

#include <utility>

#include "datamodel/opciones.h"
#include "masters/menu.h"
#include "reports/formatotienda.h"
#include "reports/impresora.h"

namespace reports::forms {

namespace {

// The height of a line of text of `size` points.
double alto(double size) { return size * 0.45; }

// A right-aligned box of this width ends where the listing's columns end; a value that does not
// fit runs leftwards instead of being cut.
constexpr double kAnchoDerecha = 20.0;

}  // namespace

// The table is kept by reference and must outlive the report.
ListadoEstadistica::ListadoEstadistica(engine::TDvDbf& tabla, const Cabecera& c)
    : Report(QStringLiteral("Relación de Articulos")),
      tabla_(tabla),
      source_(std::make_unique<report::DataSetSource>(tabla, QStringLiteral("TB_ESTADISTICA")))
{
    // The report gets a plain pointer; `source_` keeps the ownership.
    setSource(source_.get());
    // The family's page, with this listing's logo top, issue date text and places.
    QRImage1 = PaginaListado(*this, c.apaisado, 34.1);
    QRImage1->top = 3.3;
    const std::pair<const char*, std::pair<double, double>> sitios[] = {{"QRSysData1", {c.fechaDerecha, c.fechaTop}},
                                                                        {"QRSysData2", {c.paginaDerecha, c.paginaTop}}};
    // Both elements must already exist under these names, as PaginaListado creates them; the
    // lookup result is used without a test.
    for (const auto& [nombre, sitio] : sitios) {
        auto* d = element<report::SystemData>(QString::fromLatin1(nombre));
        // Turns a right edge into a left one: a 50 mm box ending at 190 starts at 140.
        d->left = sitio.first - d->width;
        d->top = sitio.second;
    }
    element<report::SystemData>(QStringLiteral("QRSysData1"))->text = QStringLiteral("Fecha Emisióon :");
    report::Band& h = pageHeader();
    auto& titulo = h.add<report::Label>(QStringLiteral("QRLabel1"), c.tituloLeft, c.tituloTop, 80.0, alto(14),
                                        QStringLiteral("Estadística de Artículos"));
    titulo.font.size = 14;
    titulo.font.bold = true;
    titulo.font.underline = true;
    // Lies flush with the bottom of the band: 34.1 - 0.3 = 33.8 mm from its top.
    auto& linea = h.add<report::Shape>(QStringLiteral("QRShape1"), 0.0, h.height - 0.3, AnchoListado(c.apaisado), 0.3,
                                       report::Shape::HorizontalLine);
    linea.penWidth = 0.3;

    detail().name = QStringLiteral("QRBand2");
    summary().name = QStringLiteral("QRBand3");

    report::ImageElement* logo = QRImage1;
    // Captures the logo pointer by value; the element belongs to this report's page header, so it
    // is there when the print starts.
    beforePrint = [logo](report::Report& r) { AntesDeImprimir(r, logo); };
}

ListadoEstadistica::~ListadoEstadistica() = default;

QString ListadoEstadistica::MascaraUnidades(bool decimales) { return MascaraCifraQ(decimales ? 2 : 0); }

// The field name also names the element, which is how mascarasUnidades finds it. With `derecha`
// and x = 100 the box runs from 80 to 100; at 8 points it is 3.6 mm high.
report::DataField& ListadoEstadistica::campo(const char* field, double x, double top, bool derecha, double size,
                                             const QString& mask)
{
    const double left = derecha ? x - kAnchoDerecha : x;
    auto& f = detail().add<report::DataField>(QString::fromLatin1(field), left, top, kAnchoDerecha, alto(size),
                                              source_.get(), QString::fromLatin1(field));
    f.font.size = size;
    f.mask = mask;
    if (derecha) f.align = report::Align::Right;
    return f;
}

report::Label& ListadoEstadistica::rotulo(report::Band& band, const char* nombre, double x, double top, const QString& texto,
                                          double size, bool bold, bool derecha)
{
    const double left = derecha ? x - kAnchoDerecha : x;
    auto& l = band.add<report::Label>(QString::fromLatin1(nombre), left, top, kAnchoDerecha, alto(size), texto);
    l.font.size = size;
    l.font.bold = bold;
    if (derecha) l.align = report::Align::Right;
    return l;
}

// The box is 30 mm wide, against 20 for a field, which leaves room for longer sums. The expression
// is left for the caller to set.
report::ExprField& ListadoEstadistica::suma(const char* nombre, double derecha, double top)
{
    auto& s = summary().add<report::ExprField>(QString::fromLatin1(nombre), derecha - 30.0, top, 30.0, alto(8));
    s.align = report::Align::Right;
    return s;
}

void ListadoEstadistica::mascarasUnidades()
{
    // The option is read at each call, so a change shows at the next one; a layout lacking one of
    // these fields simply skips it.
    const QString mascara = MascaraUnidades(masters::Menu().OpcionesGenerales.Si(datamodel::Opcion::DecimalesCantidad));
    for (const char* nombre : {"UDS_CP", "UDS_VT", "EXISTENCIA"})
        if (auto* f = element<report::DataField>(QString::fromLatin1(nombre))) f->mask = mascara;
}

}  // namespace reports::forms
