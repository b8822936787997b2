/*
 * Lays out the parts that list reports share: labels, data fields and a page header with logo,
 * title, issue date and page number. The header only reserves the logo's place; the picture and
 * the printer are settled in the report's beforePrint hook, so each run uses the settings of that
 * moment.
 */
#include "masters/listado.h"

#include <QFileInfo>

#include "masters/menu.h"
#include "platform/core/values.h"

namespace masters::forms {

namespace {
// The page printer of the main window's settings, unless that is the default (-1).
void impresoraFactura(report::Report& r)
{
    const auto n = platform::strToInt(Menu().IdxImpresoraFactura);
    if (n != -1) r.printerIndex = static_cast<int>(n);
}
}  // namespace

report::Label& Rotulo(report::Band& band, const QString& name, double left, double top, double width, const QString& caption,
                      bool bold, double size)
{
    auto& l = band.add<report::Label>(name, left, top, width, 5.0, caption);
    l.font.size = size;
    l.font.bold = bold;
    return l;
}

// A mask also right-aligns the field, so masked columns line up on their last digits; without one
// the alignment is left alone. The field name doubles as the element's name.
report::DataField& Campo(report::Band& band, report::RecordSource* source, const QString& field, double left, double top,
                         double width, const QString& mask)
{
    auto& f = band.add<report::DataField>(field, left, top, width, 5.0, source, field);
    f.font.size = 9;
    f.mask = mask;
    if (!mask.isEmpty()) f.align = report::Align::Right;
    return f;
}

void CabeceraListado(report::Report& r, const QString& titulo, double alto)
{
    report::Band& h = r.pageHeader();
    h.name = QStringLiteral("PageHeaderBand1");
    h.height = alto;
    auto& logo = h.add<report::ImageElement>(QStringLiteral("QRImage1"), 0, 0, 40, 20);
    if (!titulo.isEmpty()) {
        auto& t = Rotulo(h, QStringLiteral("QRLabel1"), 45, 6, 110, titulo, true, 14);
        t.font.size = 14;
        t.align = report::Align::Center;
    }
    Rotulo(h, QStringLiteral("QRLabel2"), 140, 0, 25, QStringLiteral("Fecha Emisión :"));
    auto& date = h.add<report::SystemData>(QStringLiteral("QRSysData1"), 166, 0, 30, 5, report::SystemData::Date);
    date.font.size = 9;
    auto& page = h.add<report::SystemData>(QStringLiteral("QRSysData2"), 140, 6, 40, 5, report::SystemData::PageNumber,
                                           QStringLiteral("Página "));
    page.font.size = 9;
    // The hook runs after this function has returned, so it holds the element's address; the
    // element must stay in its band while the report can still print.
    report::ImageElement* picture = &logo;
    r.beforePrint = [picture](report::Report& rep) {
        // The folder and file name are joined as they stand, so DirAplicacion has to end in a
        // separator.
        const QString file = QString::fromStdString(Menu().DirAplicacion) + QStringLiteral("vendaro.jpg");
        if (QFileInfo::exists(file)) picture->load(file);
        impresoraFactura(rep);
    };
}

}  // namespace masters::forms
