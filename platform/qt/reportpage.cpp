/*
 * Draws report pages through one routine, paintPage, and carries them to pictures, images, PDF
 * files and printers. That routine works in units of 1/1200 inch: the PDF writer runs at that very
 * resolution, images and printers scale the painter to it, and a picture records the units as they
 * are. Item positions stay in millimetres until they are painted, while fonts are sized in layout
 * units and their families pass through one substitution table. Paper size is taken from each
 * page, so pages of different sizes can follow one another in one output.
 */
#include "platform/qt/reportpage.h"

#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <cmath>

namespace report {

namespace {
struct Substitute {
    const char* family;
    const char* with;
};
// Metric-compatible faces from fonts-liberation2. "MS Sans Serif" is a proportional sans
// serif, closest in width to Arial; "Terminal" is a fixed-pitch OEM face, so a fixed-pitch one.
const Substitute kSubstitutes[] = {
    {"Arial", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Terminal", "Liberation Mono"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Times New Roman", "Liberation Serif"},
};
}  // namespace

// Whole names are compared without regard to case: "ARIAL" gives "Liberation Sans", while "Arial
// Narrow" matches no entry and comes back as it is.
QString substituteFamily(const QString& family)
{
    for (const Substitute& s : kSubstitutes)
        if (family.compare(QLatin1String(s.family), Qt::CaseInsensitive) == 0) return QString::fromLatin1(s.with);
    return family;
}

void installFontSubstitutions()
{
    for (const Substitute& s : kSubstitutes)
        QFont::insertSubstitution(QString::fromLatin1(s.family), QString::fromLatin1(s.with));
}

QFont layoutFont(const Font& f)
{
    QFont q(substituteFamily(f.family));
    // Points become layout units, so 8 pt is 8 * 1200 / 72 = 133 pixels after rounding. Qt refuses
    // a pixel size of zero or less, hence the floor of 1.
    q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * kLayoutDpi / 72.0))));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    // Hinting would fit glyphs to a device's pixel grid and kerning would shift them in pairs;
    // with both off, the same text keeps the same width on every output.
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(false);
    return q;
}

// Custom leaves the measures already set. The sizes are those of upright paper; landscape is a
// separate flag that paperWidth() and paperHeight() apply.
void PageSetup::setPaper(Paper p)
{
    paper = p;
    switch (p) {
    case Paper::A4:
        width = 210;
        length = 297;
        break;
    case Paper::Letter:
        width = 215.9;
        length = 279.4;
        break;
    case Paper::A5:
        width = 148;
        length = 210;
        break;
    case Paper::Custom: break;
    }
}

// Takes upright measures too: with landscape set, setCustom(100, 150) makes paperWidth() return
// 150.
void PageSetup::setCustom(double widthMm, double lengthMm)
{
    paper = Paper::Custom;
    width = widthMm;
    length = lengthMm;
}

void PageSetup::setMargins(double left, double top, double right, double bottom)
{
    leftMargin = left;
    topMargin = top;
    rightMargin = right;
    bottomMargin = bottom;
}

std::unique_ptr<QTextDocument> richTextDocument(const QString& content, bool html, const Font& font, double widthMm)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(layoutFont(font));
    // Qt's default margin would push the text in from the edge of the item's rect and narrow its
    // lines.
    doc->setDocumentMargin(0);
    if (html) doc->setHtml(content);
    else doc->setPlainText(content);
    // Fixes where lines wrap; without a width, paragraphs would run on in one line.
    doc->setTextWidth(mmToUnits(widthMm));
    return doc;
}

namespace {
QRectF toUnits(const QRectF& mm)
{
    return QRectF(mmToUnits(mm.x()), mmToUnits(mm.y()), mmToUnits(mm.width()), mmToUnits(mm.height()));
}

QPen outline(const PageItem& it)
{
    // A Qt pen of width 0 still draws a line one device pixel wide, so "no outline" needs NoPen.
    if (it.penWidth <= 0) return Qt::NoPen;
    QPen pen(it.pen);
    pen.setWidthF(mmToUnits(it.penWidth));
    return pen;
}
}  // namespace

// An index out of range paints nothing. Each item is drawn between save and restore, so its clip,
// pen and translation never reach the next one or the caller.
void PreparedReport::paintPage(int index, QPainter& p) const
{
    if (index < 0 || index >= pageCount()) return;
    // A packed page is unpacked into a local copy that lives until the end of the painting; a page
    // held whole is used by reference, without copying its items.
    const Page whole = pages[index].packed.isEmpty() ? Page() : page(index);
    const Page& drawn = pages[index].packed.isEmpty() ? pages[index] : whole;
    for (const PageItem& it : drawn.items) {
        QRectF r = toUnits(it.rect);
        p.save();
        switch (it.kind) {
        case PageItem::Text:
            if (it.background.isValid()) p.fillRect(r, it.background);
            if (it.clip) p.setClipRect(r);
            p.setFont(layoutFont(it.font));
            p.setPen(it.font.color);
            // Without TextDontClip Qt cuts text that does not fit in the rectangle, so items that
            // do not ask for clipping need the flag to run over their edge.
            p.drawText(r, it.flags | (it.clip ? 0 : Qt::TextDontClip), it.text);
            break;
        case PageItem::Rect:
        case PageItem::Ellipse:
            p.setPen(outline(it));
            p.setBrush(it.brush.isValid() ? QBrush(it.brush) : Qt::NoBrush);
            if (it.kind == PageItem::Rect) p.drawRect(r);
            else p.drawEllipse(r);
            break;
        case PageItem::Line:
            p.setPen(outline(it));
            // The line is the diagonal of its rect, so a rect of zero height gives a horizontal
            // line and one of zero width a vertical line.
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PageItem::Image: p.drawImage(r, it.image); break;
        case PageItem::RichText: {
            // HTML wins over the plain text when both are present. The width goes in as
            // millimetres, from it.rect and not from r, because richTextDocument converts it
            // itself.
            auto doc = richTextDocument(it.html.isEmpty() ? it.text : it.html, !it.html.isEmpty(), it.font, it.rect.width());
            p.translate(r.topLeft());
            // The rectangle also clips, so text taller than the item is cut at its lower edge.
            doc->drawContents(&p, QRectF(0, 0, r.width(), r.height()));
            break;
        }
        case PageItem::Painted:
            if (it.paint) {
                // The origin moves first, so the clip and the rectangle handed to the callback
                // both start at 0, 0.
                p.translate(r.topLeft());
                p.setClipRect(QRectF(0, 0, r.width(), r.height()));
                it.paint(p, QRectF(0, 0, r.width(), r.height()));
            }
            break;
        }
        p.restore();
    }
}

QPicture PreparedReport::picture(int index) const
{
    QPicture pic;
    QPainter p(&pic);
    paintPage(index, p);
    // The recording is complete only once the painter has ended, so this comes before the picture
    // is returned.
    p.end();
    return pic;
}

QImage PreparedReport::image(int index, double dpi) const
{
    if (index < 0 || index >= pageCount()) return {};
    const Page& page = pages[index];
    // An A4 page at 96 dpi is 210 / 25.4 * 96 = 794 by 1123 pixels. Only the size is read here, so
    // the page need not be unpacked for it.
    QSize size(qRound(page.width / 25.4 * dpi), qRound(page.height / 25.4 * dpi));
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Brings layout units down to pixels: at 96 dpi the factor is 0.08, and 1200 units cover 96
    // pixels.
    p.scale(dpi / kLayoutDpi, dpi / kLayoutDpi);
    paintPage(index, p);
    return img;
}

std::vector<int> PreparedReport::findText(const QString& text, bool matchCase) const
{
    std::vector<int> out;
    Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int i = 0; i < pageCount(); ++i) {
        for (const QString& t : pages[i].texts()) {
            if (t.contains(text, cs)) {
                out.push_back(i + 1);
                // One match is enough, so a page is listed once and the numbers come out in
                // ascending order.
                break;
            }
        }
    }
    return out;
}

namespace {
QPageLayout layoutFor(const Page& page)
{
    // The size goes in as it is, wide pages included, and the orientation stays Portrait so that
    // Qt does not swap the sides. Zero margins put the origin at the paper's corner, from which
    // items are measured.
    return QPageLayout(QPageSize(QSizeF(page.width, page.height), QPageSize::Millimeter), QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QPageLayout printerLayoutFor(const Page& page)
{
    // A printer wants its paper upright and the orientation apart.
    bool landscape = page.width > page.height;
    // A page of 297 x 210 mm becomes paper of 210 x 297 mm turned to Landscape.
    QSizeF upright = landscape ? QSizeF(page.height, page.width) : QSizeF(page.width, page.height);
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
}  // namespace

bool PreparedReport::writePdf(const QString& fileName, QString* error) const
{
    // Opening the file first yields the system's reason for a failure, which the painter's begin
    // does not give. It also empties a file that already exists.
    QFile probe(fileName);
    if (!probe.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("No se puede crear el fichero %1: %2").arg(fileName, probe.errorString());
        return false;
    }
    probe.close();
    QPdfWriter writer(fileName);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
    // One device dot equals one layout unit, so paintPage needs no scaling here.
    writer.setResolution(static_cast<int>(kLayoutDpi));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Vendaro"));
    // begin() opens the first page, so its paper has to be set before; for later pages the layout
    // is likewise set before newPage().
    if (!pages.empty()) writer.setPageLayout(layoutFor(pages[0]));
    QPainter p;
    if (!p.begin(&writer)) {
        if (error) *error = QStringLiteral("No se puede escribir el fichero %1").arg(fileName);
        return false;
    }
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0) {
            writer.setPageLayout(layoutFor(pages[i]));
            writer.newPage();
        }
        paintPage(i, p);
    }
    p.end();
    return true;
}

bool PreparedReport::print(int printerIndex, QString* error) const
{
    QPrinterInfo info;
    if (printerIndex == -1) {
        info = QPrinterInfo::defaultPrinter();
    } else {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (printerIndex >= 0 && printerIndex < all.size()) info = all[printerIndex];
    }
    // Still null when there is no default printer or when the index lies outside the list; the
    // message tells the two apart.
    if (info.isNull()) {
        if (error)
            *error = printerIndex == -1 ? QStringLiteral("No hay ninguna impresora instalada.")
                                        : QStringLiteral("No existe la impresora número %1.").arg(printerIndex);
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    return print(printer, error);
}

bool PreparedReport::print(QPrinter& printer, QString* error) const
{
    int first = 1, last = pageCount();
    // A range is cut to the pages there are: 3 to 20 of a 12-page report prints 3 to 12, and an
    // end of 0 means the last page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    // An empty report, or a range that starts past its end, counts as success and starts no print
    // job.
    if (first > last) return true;
    printer.setDocName(title);
    // Puts the origin at the paper's corner instead of the printable area's, to agree with the
    // items' coordinates.
    printer.setFullPage(true);
    printer.setPageLayout(printerLayoutFor(pages[first - 1]));
    QPainter p;
    if (!p.begin(&printer)) {
        if (error) *error = QStringLiteral("No se puede imprimir en %1.").arg(printer.printerName());
        return false;
    }
    for (int n = first; n <= last; ++n) {
        if (n > first) {
            printer.setPageLayout(printerLayoutFor(pages[n - 1]));
            printer.newPage();
        }
        p.save();
        // At 600 dpi the factor is 0.5. It is set inside save and restore because scales multiply:
        // otherwise the second page would come out at 0.25.
        double scale = printer.resolution() / kLayoutDpi;
        p.scale(scale, scale);
        paintPage(n - 1, p);
        p.restore();
    }
    p.end();
    return true;
}

}  // namespace report
