/*
 * Builds the supplier record sheet and supplies the two layout helpers that the client sheet uses
 * as well. FichaTercero fills a band line by line and answers where the next line goes;
 * NotasTercero takes such a position, puts the notes there and fixes the band's height. A sheet
 * may add its own lines between the two calls, but the notes have to come last.
 */
#include "masters/prn_prv1.h"

#include "engine/udvfds.h"
#include "masters/listado.h"
#include "platform/qt/reportdataset.h"

namespace masters::forms {

namespace {
// Distance in mm between the tops of two consecutive lines.
constexpr double kLine = 7;
}

// Works with a running `top`: it starts at 2 and grows by kLine after each line, the last one
// included, so the answer is 2 + 6 * 7 = 44. Captions start at 0 and their values at 27 in the
// left column, an edge the client sheet follows too. The band's height is left alone, for
// NotasTercero to set.
double FichaTercero(report::Band& b, report::RecordSource* s, const QString& nameCaption)
{
    double top = 2;
    Rotulo(b, QStringLiteral("LB_NOMBRE"), 0, top, 25, nameCaption, true);
    Campo(b, s, QStringLiteral("NOMBRE"), 27, top, 110).font.bold = true;
    Rotulo(b, QStringLiteral("LB_CODIGO"), 140, top, 18, QStringLiteral("Código :"), true);
    Campo(b, s, QStringLiteral("CODIGO"), 158, top, 25, QStringLiteral("#,###,###"));
    top += kLine;
    Rotulo(b, QStringLiteral("LB_NIF"), 0, top, 25, QStringLiteral("C.I.F. :"), true);
    Campo(b, s, QStringLiteral("NIF"), 27, top, 50);
    Rotulo(b, QStringLiteral("LB_DPTO"), 80, top, 18, QStringLiteral("Dpto. :"), true);
    Campo(b, s, QStringLiteral("DPTO"), 98, top, 90);
    top += kLine;
    Rotulo(b, QStringLiteral("LB_DOMICILIO"), 0, top, 25, QStringLiteral("Domicilio :"), true);
    Campo(b, s, QStringLiteral("DOMICILIO"), 27, top, 160);
    top += kLine;
    Rotulo(b, QStringLiteral("LB_LOCALIDAD"), 0, top, 25, QStringLiteral("Localidad :"), true);
    Campo(b, s, QStringLiteral("LOCALIDAD"), 27, top, 70);
    Rotulo(b, QStringLiteral("LB_PROVINCIA"), 100, top, 22, QStringLiteral("Provincia :"), true);
    Campo(b, s, QStringLiteral("PROVINCIA"), 122, top, 70);
    top += kLine;
    Rotulo(b, QStringLiteral("LB_CODPOSTAL"), 0, top, 25, QStringLiteral("Cod. Postal :"), true);
    // Left-aligned so that the value starts right after its caption, whatever its length.
    Campo(b, s, QStringLiteral("CODPOSTAL"), 27, top, 20).align = report::Align::Left;
    Rotulo(b, QStringLiteral("LB_TELEFONO"), 55, top, 20, QStringLiteral("Teléfono :"), true);
    Campo(b, s, QStringLiteral("TELEFONO"), 75, top, 30, QStringLiteral("###.###.###"));
    Rotulo(b, QStringLiteral("LB_FAX"), 115, top, 12, QStringLiteral("Fax :"), true);
    Campo(b, s, QStringLiteral("FAX"), 127, top, 30, QStringLiteral("###.###.###"));
    top += kLine;
    Rotulo(b, QStringLiteral("LB_WEB"), 0, top, 25, QStringLiteral("Web :"), true);
    Campo(b, s, QStringLiteral("WEB"), 27, top, 75);
    Rotulo(b, QStringLiteral("LB_EMAIL"), 105, top, 15, QStringLiteral("Email :"), true);
    Campo(b, s, QStringLiteral("EMAIL"), 120, top, 75);
    return top + kLine;
}

// Overwrites the band's height instead of adding to it, so anything placed below the notes
// afterwards would fall outside that height.
void NotasTercero(report::Band& b, report::RecordSource* s, double top)
{
    Rotulo(b, QStringLiteral("LB_NOTAS"), 0, top, 25, QStringLiteral("Notas :"), true);
    auto& notes = b.add<report::RichText>(QStringLiteral("NOTAS"), 27, top, 165, 5);
    notes.font.size = 9;
    // The rich text is bound by hand, source and field, where the other values get both through
    // Campo.
    notes.source = s;
    notes.field = QStringLiteral("NOTAS");
    // The 5 of the notes box plus 3 of space below: notes at 44 give a supplier band of 52.
    b.height = top + 8;
}

Tprn_proveedores1::Tprn_proveedores1(engine::TDvDbf& table)
    : Report(QStringLiteral("Relación de Proveedores")),
      source_(std::make_unique<report::DataSetSource>(table, QStringLiteral("TB_PROVEEDORES")))
{
    page.setPaper(report::Paper::Letter);
    setSource(source_.get());
    CabeceraListado(*this, QString(), 24);
    report::DataBand& d = detail();
    d.name = QStringLiteral("DetailBand1");
    // The inner call runs first, as an argument: it places the shared fields and its answer, 44,
    // becomes the top of the notes.
    NotasTercero(d, source_.get(), FichaTercero(d, source_.get(), QStringLiteral("Proveedor :")));
}

Tprn_proveedores1::~Tprn_proveedores1() = default;

}  // namespace masters::forms
