#include "reports/eti_terceros.h"

#include "engine/udvfds.h"
#include "platform/qt/reportdataset.h"

namespace reports::forms {

namespace {

constexpr double kLinea = 4.2;  // one line of Arial 10

void linea(report::Band& b, report::RecordSource* s, const char* field, double left, double top, double width)
{
    auto& f = b.add<report::DataField>(QString::fromLatin1(field), left, top, width, kLinea, s, QString::fromLatin1(field));
    f.font.size = 10;
    // A fixed box of one line: a long text wraps inside it and never stretches the label.
    f.wordWrap = true;
    f.autoSize = false;
    f.autoStretch = false;
}

}  // namespace

Tprn_etiquetas::Tprn_etiquetas(engine::TDvDbf& table, const QString& titulo, const QString& tabla)
    : Report(titulo), source_(std::make_unique<report::DataSetSource>(table, tabla))
{
    setSource(source_.get());
    page.setPaper(report::Paper::Letter);
    page.landscape = false;
    page.setMargins(10, 10, 10, 10);
    page.columns = 2;
    page.columnSpace = 0;
    pageHeaderOnFirstPage = false;
    footerMode = report::FooterMode::Off;
    printIfEmpty = false;

    report::DataBand& b = detail();
    b.name = QStringLiteral("DetailBand1");
    b.height = 28.7;
    report::RecordSource* s = source_.get();
    linea(b, s, "NOMBRE", 1.5, 3.7, 90.8);
    linea(b, s, "DOMICILIO", 1.5, 8.6, 90.8);
    linea(b, s, "LOCALIDAD", 1.5, 13.4, 90.8);
    linea(b, s, "CODPOSTAL", 1.5, 18.5, 12.8);
    linea(b, s, "PROVINCIA", 15.7, 18.5, 76.5);
    // A party without a post code would show the field's "00000": its label keeps the line
    // empty, as it does for the other address lines it lacks.
    report::Element* cp = b.element(QStringLiteral("CODPOSTAL"));
    b.beforePrint = [cp](report::BandEvent& e) {
        cp->enabled = !e.record || e.record->number(QStringLiteral("CODPOSTAL")) != 0;
    };
}

Tprn_etiquetas::~Tprn_etiquetas() = default;

}  // namespace reports::forms
