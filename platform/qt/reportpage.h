#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPicture>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QFont;
class QTextDocument;
class QPrinter;

namespace report {

// Layout units: everything is painted in 1/1200 inch so that text measures the same on
// every device; a device painter is scaled to them.
constexpr double kLayoutDpi = 1200.0;
inline double mmToUnits(double mm) { return mm * kLayoutDpi / 25.4; }
inline double unitsToMm(double units) { return units * 25.4 / kLayoutDpi; }
// Sizes some layouts give in pixels of their design view: fixed at 96 pixels per inch.
inline double designPixelsToMm(double pixels, double zoomPercent) { return pixels * 25.4 / 96.0 / (zoomPercent / 100.0); }

struct Font {
    QString family = QStringLiteral("Arial");
    double size = 8;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
};

// The family actually used for a layout's family: Arial -> Liberation Sans, "MS Sans Serif"
// -> Liberation Sans, "Terminal" -> Liberation Mono, "Courier New" -> Liberation Mono,
// "Times New Roman" -> Liberation Serif; other names stay as they are.
QString substituteFamily(const QString& family);
// Registers the same substitutions with Qt, for widgets that show the layouts' fonts.
void installFontSubstitutions();
// The Qt font for a layout font, sized in layout units.
QFont layoutFont(const Font& font);
// A text document laid out in layout units for a width in mm (rich text elements).
std::unique_ptr<QTextDocument> richTextDocument(const QString& content, bool html, const Font& font, double widthMm);

enum class Paper { A4, Letter, A5, Custom };

struct PageSetup {
    Paper paper = Paper::A4;
    double width = 210;   // mm, portrait
    double length = 297;  // mm, portrait
    bool landscape = false;
    double leftMargin = 10, topMargin = 10, rightMargin = 10, bottomMargin = 10;
    int columns = 1;
    double columnSpace = 0;
    // Roll paper: one page as long as its content plus the bottom margin.
    bool rollPaper = false;

    void setPaper(Paper p);
    void setCustom(double widthMm, double lengthMm);
    void setMargins(double left, double top, double right, double bottom);
    double paperWidth() const { return landscape ? length : width; }
    double paperHeight() const { return landscape ? width : length; }
};

// One thing drawn on a page, in millimetres from the paper's top left corner.
struct PageItem {
    enum Kind { Text, RichText, Rect, Line, Ellipse, Image, Painted } kind = Text;
    QRectF rect;
    QString text;
    Font font;
    int flags = 0;      // Qt alignment and wrap flags
    bool clip = false;  // clipped to rect
    QColor background;  // invalid: transparent
    QColor pen = Qt::black;
    double penWidth = 0.2;  // mm; 0: no outline
    QColor brush;           // invalid: no fill
    QImage image;
    QString html;  // RichText: the text as HTML when it is not plain (text then holds it plain)
    // Painted: draws in layout units with the origin at rect's corner.
    std::function<void(QPainter&, const QRectF&)> paint;
    bool pageCount = false;  // text holds kPageCountMark, replaced once the count is known
};

inline constexpr QChar kPageCountMark = QChar(0x1);

struct Page {
    double width = 0, height = 0;  // mm
    std::vector<PageItem> items;
    // A page of a long run kept small (PreparedReport::pack): its texts, shapes and lines in a
    // compressed byte form; `items` then keeps only the pictures and drawn elements, which the bytes
    // name in their place. PreparedReport::page() gives it back whole.
    QByteArray packed;
    // The count that replaces the page-count mark of a packed page's texts.
    int packedPageCount = 0;
    // Every text of the page in drawing order, one per line (text search, tests).
    QStringList texts() const;
};

// The pages a run produced, ready for the preview, a printer or a file.
class PreparedReport {
public:
    QString title;
    PageSetup setup;
    std::vector<Page> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
    // Page `index` (0-based) with all its items, packed or not.
    Page page(int index) const;
    // Packs page `index`: about a fiftieth of its memory, so that a preview of thousands of
    // pages stays small; drawing, search and files read it as before.
    void pack(int index);
    // A copy with every page whole (callers that walk the items).
    PreparedReport unpacked() const;
    // Paints page `index` (0-based) on a painter whose units are layout units.
    void paintPage(int index, QPainter& painter) const;
    // The page as a picture in layout units, or as an image at `dpi` on white.
    QPicture picture(int index) const;
    QImage image(int index, double dpi) const;
    // 1-based numbers of the pages whose texts contain `text`.
    std::vector<int> findText(const QString& text, bool matchCase) const;

    // PDF 1.4 with the pages' own sizes; false and the reason when the file cannot be written.
    bool writePdf(const QString& fileName, QString* error = nullptr) const;
    // The printer at `printerIndex` in the installed list (-1: the default printer), job title =
    // the report title; false and the reason when there is no such printer.
    bool print(int printerIndex, QString* error = nullptr) const;
    // On a printer set up by the caller (a print dialog): its page range (all pages when it
    // has none) and copies; the paper of each page is the report's.
    bool print(QPrinter& printer, QString* error = nullptr) const;

private:
    // The fonts packed pages name by number; shared by copies, only ever added to.
    std::shared_ptr<std::vector<Font>> fonts_;
};

}  // namespace report
