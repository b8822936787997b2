/*
 * Builds the complete layout of a party listing in its constructor: page settings, page header,
 * and a detail band whose fields read the table through source_. Diseno supplies the texts and the
 * few positions that vary, while campo and rotulo give the detail elements their common 8 pt look.
 * The elements keep a raw pointer to source_, so the report owns it for as long as it can print.
 */
#include "reports/prn_terceros.h"

#include "engine/udvfds.h"
#include "platform/qt/reportdataset.h"
#include "reports/impresora.h"

namespace reports::forms {

namespace {

const QColor kPlata(0xC0, 0xC0, 0xC0);
constexpr double kAlto = 3.6;  // one line of 8 pt

// The column name doubles as the element's name. Callers use the returned reference to set
// background, alignment or sizing on top of these defaults.
report::DataField& campo(report::Band& b, report::RecordSource* s, const char* field, double left, double top, double width,
                         const char* mask = nullptr)
{
    auto& f = b.add<report::DataField>(QString::fromLatin1(field), left, top, width, kAlto, s, QString::fromLatin1(field));
    f.font.size = 8;
    if (mask) f.mask = QString::fromLatin1(mask);
    return f;
}

report::Label& rotulo(report::Band& b, const char* name, double left, double top, const QString& caption)
{
    auto& l = b.add<report::Label>(QString::fromLatin1(name), left, top, 12, kAlto, caption);
    l.font.size = 8;
    return l;
}

}  // namespace

Tprn_terceros::Tprn_terceros(engine::TDvDbf& table, const Diseno& d)
    : Report(d.titulo), source_(std::make_unique<report::DataSetSource>(table, d.tabla))
{
    setSource(source_.get());
    page.setPaper(report::Paper::Letter);
    page.landscape = true;
    page.setMargins(10, 10, 10, 10);
    pageHeaderOnFirstPage = true;
    footerMode = report::FooterMode::LastPageOnly;
    printIfEmpty = false;

    report::Band& h = pageHeader();
    h.name = QStringLiteral("PageHeaderBand1");
    h.height = 24.1;
    QRImage1 = &h.add<report::ImageElement>(QStringLiteral("QRImage1"), d.logoLeft, 1.3, 30.1, 17.9);
    QRImage1->stretch = true;
    auto& cabecera = h.add<report::Label>(QStringLiteral("QRLabel1"), d.cabeceraLeft, 15.9, 80, 5.5, d.cabecera);
    cabecera.font.size = 12;
    cabecera.font.bold = true;
    cabecera.font.underline = true;
    auto& fecha = h.add<report::SystemData>(QStringLiteral("QRSysData1"), 227.2, 1.3, 31, kAlto, report::SystemData::Date,
                                            d.fecha);
    fecha.font.bold = true;
    // Right-aligned: its box ends at 258.0 mm.
    auto& pagina = h.add<report::SystemData>(QStringLiteral("QRSysData2"), 228.0, 5.3, 30.0, kAlto,
                                             report::SystemData::PageNumber, QStringLiteral("Página "));
    pagina.font.bold = true;
    pagina.align = report::Align::Right;

    report::DataBand& b = detail();
    b.name = QStringLiteral("DetailBand1");
    b.height = 14.9;
    report::RecordSource* s = source_.get();
    campo(b, s, "NOMBRE", 0.8, 0.5, 193.7).background = kPlata;
    campo(b, s, "NIF", 206.0, 0.5, 30);
    // Width written as right edge minus left edge: 256.6 - 239.7 = 16.9 mm, so the right-aligned
    // code ends at 256.6.
    auto& codigo = campo(b, s, "CODIGO", 239.7, 0.5, 256.6 - 239.7, "#,###,###");
    codigo.align = report::Align::Right;
    codigo.background = kPlata;
    // With domicilioWidth 0 the box starts out 160 mm wide, ending at 161.0, short of the phone
    // caption at 167.7; autoSize then lets the text decide. A positive width stays fixed.
    auto& domicilio = campo(b, s, "DOMICILIO", 1.0, 5.6, d.domicilioWidth > 0 ? d.domicilioWidth : 160);
    domicilio.autoSize = d.domicilioWidth <= 0;
    rotulo(b, "QRLabel2", 167.7, 5.6, QStringLiteral("Tlf.1 :"));
    campo(b, s, "TELEFONO", 177.6, 5.6, 30, "###.###.###");
    rotulo(b, "QRLabel3", 223.6, 5.6, QStringLiteral("Fax :"));
    campo(b, s, "FAX", 233.2, 5.6, 30, "###.###.###");
    campo(b, s, "CODPOSTAL", 0.7, 9.3, 13);
    campo(b, s, "LOCALIDAD", 14.9, 9.3, 110);
    campo(b, s, "PROVINCIA", 130.6, 9.3, 110);

    report::ImageElement* logo = QRImage1;
    beforePrint = [logo](report::Report& r) { AntesDeImprimir(r, logo); };
}

// Defined here because the header only forward-declares DataSetSource, and unique_ptr needs the
// complete type to delete it.
Tprn_terceros::~Tprn_terceros() = default;

}  // namespace reports::forms
