#pragma once
#include <QDateTime>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/qt/reportexpr.h"
#include "platform/qt/reportpage.h"
#include "platform/qt/reportsource.h"

class QPainter;
class QObject;

// The banded report layer: a layout is a Report whose bands hold elements placed in
// millimetres; running it walks its record sources and lays the bands out on pages.
namespace report {

class Report;
class Band;
class DataBand;
struct PrintContext;

enum class Align { Left, Center, Right };

class Element {
public:
    Element(QString name, double left, double top, double width, double height);
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    QString name;
    double left, top, width, height;  // mm from the band's top left corner
    bool enabled = true;              // set by hooks; stays as set

    // The height the element takes when printed; more than `height` only when it stretches.
    virtual double printedHeight(const PrintContext& ctx) const { return height; }
    // Adds the element's drawing to the page, its band standing at (x, y) mm on the paper.
    virtual void print(const PrintContext& ctx, Page& page, double x, double y) const = 0;
};

// Label, data field, expression and system data: one text in a box.
class TextElement : public Element {
public:
    using Element::Element;
    Font font;
    Align align = Align::Left;
    // Off: one line, clipped to the box when autoSize is off. On: wrapped inside the width.
    bool wordWrap = false;
    // One-line texts that are not clipped run past their box (right-aligned ones leftwards).
    bool autoSize = true;
    // With word wrap, the element grows downwards with its text and stretches its band.
    bool autoStretch = false;
    QColor background;  // invalid: transparent

    virtual QString printedText(const PrintContext& ctx) const = 0;
    double printedHeight(const PrintContext& ctx) const override;
    void print(const PrintContext& ctx, Page& page, double x, double y) const override;

protected:
    int textFlags() const;
    virtual bool needsPageCount() const { return false; }
};

class Label : public TextElement {
public:
    Label(QString name, double left, double top, double width, double height, QString caption = {});
    QString caption;
    QString printedText(const PrintContext&) const override { return caption; }
};

// A field of a record source by name; character fields lose their trailing blanks; a field
// the source lacks prints nothing. With a mask, numbers print through the mask and dates
// through it as a date pattern.
class DataField : public TextElement {
public:
    DataField(QString name, double left, double top, double width, double height, RecordSource* source = nullptr,
              QString field = {});
    RecordSource* source;
    QString field;
    QString mask;
    QString printedText(const PrintContext& ctx) const override;
};

// An expression on the current record, with sum(...) aggregates over the printed records of
// its master data band (by default the innermost detail of the report).
class ExprField : public TextElement {
public:
    ExprField(QString name, double left, double top, double width, double height, const QString& expression = {});
    // False and error() when the text does not compile; the element then prints nothing.
    bool setExpression(const QString& text);
    const Expression& expression() const { return expr_; }
    Expression& expression() { return expr_; }
    QString mask;
    DataBand* master = nullptr;
    // The aggregates start again after each printing (group footers).
    bool resetAfterPrint = false;
    QString printedText(const PrintContext& ctx) const override;

private:
    Expression expr_;
};

class SystemData : public TextElement {
public:
    enum Kind { PageNumber, PageCount, Date, Time, DateTime, ReportTitle, DetailCount };
    SystemData(QString name, double left, double top, double width, double height, Kind kind, QString text = {});
    Kind kind;
    QString text;  // printed before the value ("Página ")
    QString printedText(const PrintContext& ctx) const override;

protected:
    bool needsPageCount() const override { return kind == PageCount; }
};

class ImageElement : public Element {
public:
    using Element::Element;
    QImage image;
    bool stretch = true;
    // Loads a picture file; a missing or unreadable file leaves the picture empty.
    bool load(const QString& fileName);
    void print(const PrintContext& ctx, Page& page, double x, double y) const override;
};

class Shape : public Element {
public:
    enum Kind { Rectangle, HorizontalLine, VerticalLine, Circle };
    Shape(QString name, double left, double top, double width, double height, Kind kind = Rectangle);
    Kind kind;
    QColor pen = Qt::black;
    double penWidth = 0.26;  // mm; 0 draws no outline
    QColor brush;            // shading; invalid: none
    void print(const PrintContext& ctx, Page& page, double x, double y) const override;
};

// A memo's text (plain or HTML), wrapped in its width; it stretches its band.
class RichText : public Element {
public:
    using Element::Element;
    Font font;
    QString text;                    // used when no source is bound
    RecordSource* source = nullptr;  // or a memo field of a source
    QString field;
    double printedHeight(const PrintContext& ctx) const override;
    void print(const PrintContext& ctx, Page& page, double x, double y) const override;

private:
    QString content() const;
};

// Drawn by a function, in layout units inside its box (bar codes and the like). The function
// runs each time the page is painted, so it keeps copies of what it draws.
class PaintedElement : public Element {
public:
    using Element::Element;
    std::function<void(QPainter&, const QRectF&)> paint;
    void print(const PrintContext& ctx, Page& page, double x, double y) const override;
};

// What a before-print hook sees; clearing `print` skips this printing of the band only.
struct BandEvent {
    Report& report;
    Band& band;
    int page;
    bool lastPage;         // known for page footers; false elsewhere
    RecordSource* record;  // the innermost source being walked, or none
    bool print = true;
};

// A band is `height` mm high; elements that stretch (word-wrapped texts with autoStretch,
// rich text) make it taller by what they grow. Elements that start at or below the band's
// bottom do not print.
class Band {
public:
    explicit Band(QString name = {});
    virtual ~Band();
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    QString name;
    double height = 0;  // mm
    bool enabled = true;
    std::function<void(BandEvent&)> beforePrint;

    template <class T, class... Args> T& add(Args&&... args)
    {
        auto e = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *e;
        elements_.push_back(std::move(e));
        return ref;
    }
    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
    Element* element(const QString& name) const;
    // A band printed right after this one whenever this one prints.
    Band& child();
    Band* childIfAny() const { return child_.get(); }

private:
    std::vector<std::unique_ptr<Element>> elements_;
    std::unique_ptr<Band> child_;
};

// A group inside a detail: its header prints before the first record of each value of the
// key and its footer after the last one.
struct Group {
    Expression key;
    Band header;
    Band footer;
};

// A detail band printed once per record of its source (or per row of a need-data callback),
// with an optional heading before the first record (none when there is no record), a footer
// after the last, groups, and sub-details run for each of its records.
class DataBand : public Band {
public:
    explicit DataBand(QString name = {});
    ~DataBand() override;
    RecordSource* source = nullptr;
    void setNeedData(NeedData callback);
    Band& heading() { return heading_; }
    Band& footer() { return footer_; }
    Group& addGroup(const QString& keyExpression);
    DataBand& addSubDetail(QString name, RecordSource* source);
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }
    const std::vector<std::unique_ptr<DataBand>>& subDetails() const { return subs_; }

private:
    Band heading_;
    Band footer_;
    std::vector<std::unique_ptr<Group>> groups_;
    std::vector<std::unique_ptr<DataBand>> subs_;
    std::unique_ptr<NeedDataSource> needData_;
};

enum class FooterMode { EveryPage, NotOnLastPage, LastPageOnly, Off };

// How the preview window shows a report; a layout may change them.
struct PreviewSettings {
    bool showThumbnails = true;
    bool showSearch = true;
    int zoomMode = 0;  // 0 whole page, 1 page width, any other: `zoom` percent
    int zoom = 100;
    // Position of the proposed save type in .QRP .PDF .XLS .HTML .RTF .CSV .TXT .XML.
    int defaultSaveType = 0;
    // Called by the preview window before it closes (1), prints (3), sets up the printer (4)
    // and saves (6); setting `cancel` stops the last three.
    std::function<void(QObject* window, int action, bool& cancel)> event;
};

class Report {
public:
    explicit Report(QString title = {});
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString title;
    PageSetup page;
    bool pageHeaderOnFirstPage = true;
    FooterMode footerMode = FooterMode::EveryPage;
    // An empty main source prints nothing unless this is on.
    bool printIfEmpty = false;
    bool summaryAlignToBottom = false;
    int printerIndex = -1;
    PreviewSettings preview;
    // Report-start hook, called at the start of every run.
    std::function<void(Report&)> beforePrint;
    // The date the system-data fields print; the current time when invalid.
    QDateTime printDate;

    Band& titleBand() { return title_; }
    Band& pageHeader() { return header_; }
    Band& pageFooter() { return footer_; }
    Band& summary() { return summary_; }
    // Elements placed in paper coordinates on every page, margins included.
    Band& overlay() { return overlay_; }
    // The main detail, walked over the report's source.
    DataBand& detail() { return detail_; }
    void setSource(RecordSource* source) { detail_.source = source; }
    RecordSource* source() const { return detail_.source; }
    // Further sources that expressions may name (read at their current record).
    void addSource(RecordSource* source);

    // Finds an element of any band by name (case-insensitive).
    Element* findElement(const QString& name) const;
    template <class T> T* element(const QString& name) const { return dynamic_cast<T*>(findElement(name)); }

    // Runs the layout: hooks, sources from their first record, pages.
    PreparedReport prepare();
    // The same run with each page packed as it is finished (PreparedReport::pack), for
    // previews of any length.
    PreparedReport preparePacked();
    // Runs the layout and sends it to the printer at printerIndex.
    bool print(QString* error = nullptr);
    bool exportPdf(const QString& fileName, QString* error = nullptr);

    // While running: the page being filled (1-based).
    int pageNumber() const { return pageNumber_; }

private:
    friend class Runner;
    Band title_, header_, footer_, summary_, overlay_;
    DataBand detail_;
    std::vector<RecordSource*> extraSources_;
    int pageNumber_ = 0;
};

// What an element sees while it prints.
struct PrintContext {
    const Report& report;
    int page = 0;
    int detailCount = 0;
    QDateTime date;
    FieldResolver fields;
};

}  // namespace report
