/*
 * Runs a banded layout over its record sources and turns it into pages of drawing items placed in
 * millimetres. Elements know how to measure and emit themselves; Runner decides when and where.
 * Its run() opens the first page, lets runData() walk the detail and its nested sub-details, and
 * passes bands to printBand(), which measures a band, makes room for it and then prints it. A page
 * break closes the page with its footer and opens the next one with its header. The page total is
 * filled in after the last page has closed, when it is finally known.
 */
#include "platform/qt/report.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>
#include <map>
#include <optional>

#include "platform/qt/reportformat.h"

namespace report {

// ---- elements ----

Element::Element(QString n, double l, double t, double w, double h)
    : name(std::move(n)), left(l), top(t), width(w), height(h)
{
}

Element::~Element() = default;

int TextElement::textFlags() const
{
    int flags = Qt::AlignTop;
    flags |= align == Align::Left ? Qt::AlignLeft : align == Align::Right ? Qt::AlignRight : Qt::AlignHCenter;
    flags |= wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    return flags;
}

// Lays the text out in a box of the element's width and a practically endless height, so the width
// alone decides the wraps. The designed height is the minimum: in a 5 mm box, text that needs 12
// mm gives 12 and text that needs 3 mm gives 5.
double TextElement::printedHeight(const PrintContext& ctx) const
{
    if (!wordWrap || !autoStretch) return height;
    QFontMetricsF fm(layoutFont(font));
    QRectF r = fm.boundingRect(QRectF(0, 0, mmToUnits(width), 1e7), textFlags(), printedText(ctx));
    return std::max(height, unitsToMm(r.height()));
}

void TextElement::print(const PrintContext& ctx, Page& page, double x, double y) const
{
    PageItem it;
    it.kind = PageItem::Text;
    it.rect = QRectF(x + left, y + top, width, printedHeight(ctx));
    it.text = printedText(ctx);
    it.font = font;
    it.flags = textFlags();
    it.clip = wordWrap || !autoSize;
    it.background = background;
    // Flags the item for run(), which looks for the page-count mark in flagged texts once the
    // total is known.
    it.pageCount = needsPageCount();
    page.items.push_back(std::move(it));
}

Label::Label(QString n, double l, double t, double w, double h, QString c)
    : TextElement(std::move(n), l, t, w, h), caption(std::move(c))
{
}

DataField::DataField(QString n, double l, double t, double w, double h, RecordSource* s, QString f)
    : TextElement(std::move(n), l, t, w, h), source(s), field(std::move(f))
{
}

namespace {
// Strips plain spaces only; tabs and line breaks at the end stay.
QString trimRight(QString s)
{
    int n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    s.truncate(n);
    return s;
}
}  // namespace

// With a mask, a valid date is tried first, then text that is neither numeric nor blank passes
// through unmasked, and the rest is formatted as a number. A blank field therefore reaches the
// number mask as well.
QString DataField::printedText(const PrintContext&) const
{
    if (!source || !source->hasField(field)) return {};
    QString raw = source->text(field);
    if (mask.isEmpty()) return trimRight(raw);
    QDate d = source->date(field);
    if (d.isValid()) return formatDate(d, mask);
    // A mask is for numbers; text that is not one prints as it is.
    if (!source->isNumeric(field) && !raw.trimmed().isEmpty()) return trimRight(raw);
    return formatMask(source->number(field), mask);
}

ExprField::ExprField(QString n, double l, double t, double w, double h, const QString& expression)
    : TextElement(std::move(n), l, t, w, h)
{
    setExpression(expression);
}

bool ExprField::setExpression(const QString& text) { return expr_.compile(text); }

QString ExprField::printedText(const PrintContext& ctx) const
{
    if (expr_.isEmpty()) return {};
    platform::Money v = expr_.evaluate(ctx.fields);
    if (!mask.isEmpty()) return formatMask(v, mask);
    // No mask: the shortest decimal form with the decimal comma.
    QString s = QString::fromStdString(v.toText());
    while (s.endsWith(u'0')) s.chop(1);
    // A whole number still ends in its point once the zeros are gone: 3.0000 became "3." and now
    // "3", while 12.5000 became 12.5 and leaves as 12,5.
    if (s.endsWith(u'.')) s.chop(1);
    return s.replace(u'.', u',');
}

SystemData::SystemData(QString n, double l, double t, double w, double h, Kind k, QString tx)
    : TextElement(std::move(n), l, t, w, h), kind(k), text(std::move(tx))
{
}

QString SystemData::printedText(const PrintContext& ctx) const
{
    switch (kind) {
    case PageNumber: return text + QString::number(ctx.page);
    // The total is unknown while pages are being filled, so a mark stands in for it until run()
    // replaces it.
    case PageCount: return text + kPageCountMark;
    // The date in the context is fixed once at the start of the run, so a time printed on the
    // first page and on the last is the same.
    case Date: return text + formatDateTime(ctx.date, QStringLiteral("dd/mm/yyyy"));
    case Time: return text + formatDateTime(ctx.date, QStringLiteral("hh:nn:ss"));
    case DateTime: return text + formatDateTime(ctx.date, QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    case ReportTitle: return text + ctx.report.title;
    case DetailCount: return text + QString::number(ctx.detailCount);
    }
    return text;
}

bool ImageElement::load(const QString& fileName)
{
    // Cleared first, so that a failed load does not leave the previous picture in place.
    image = QImage();
    if (!QFileInfo(fileName).isFile()) return false;
    return image.load(fileName);
}

void ImageElement::print(const PrintContext&, Page& page, double x, double y) const
{
    if (image.isNull()) return;
    PageItem it;
    it.kind = PageItem::Image;
    QRectF box(x + left, y + top, width, height);
    if (!stretch) {
        // Natural size at the picture's own resolution (96 ppi when it has none), clipped to the box.
        double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
        double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
        // Pixels become millimetres here and go back to pixels for the crop below. At 96 ppi
        // (about 3780 dots per metre) a picture 200 pixels wide measures 52.9 mm; in a 40 mm box
        // it is cut to 40 mm, which is its first 151 pixels. The crop keeps the top left part.
        double w = std::min(width, image.width() / dpmX * 1000.0);
        double h = std::min(height, image.height() / dpmY * 1000.0);
        box.setSize(QSizeF(w, h));
        it.image = image.copy(0, 0, qRound(w / 1000.0 * dpmX), qRound(h / 1000.0 * dpmY));
    } else {
        it.image = image;
    }
    it.rect = box;
    page.items.push_back(std::move(it));
}

Shape::Shape(QString n, double l, double t, double w, double h, Kind k) : Element(std::move(n), l, t, w, h), kind(k) {}

void Shape::print(const PrintContext&, Page& page, double x, double y) const
{
    PageItem it;
    it.pen = pen;
    it.penWidth = penWidth;
    it.brush = brush;
    double ax = x + left, ay = y + top;
    switch (kind) {
    case Rectangle:
        it.kind = PageItem::Rect;
        it.rect = QRectF(ax, ay, width, height);
        break;
    case Circle:
        it.kind = PageItem::Ellipse;
        it.rect = QRectF(ax, ay, width, height);
        break;
    case HorizontalLine:
        it.kind = PageItem::Line;
        // The line runs through the middle of its box: a box 4 mm high standing at 20 mm gives a
        // line at 22 mm, described by a rectangle without height.
        it.rect = QRectF(ax, ay + height / 2, width, 0);
        break;
    case VerticalLine:
        it.kind = PageItem::Line;
        it.rect = QRectF(ax + width / 2, ay, 0, height);
        break;
    }
    page.items.push_back(std::move(it));
}

QString RichText::content() const
{
    // A bound source wins over the fixed text, even when it lacks the field; the content is then
    // empty.
    if (source) return source->hasField(field) ? source->text(field) : QString();
    return text;
}

double RichText::printedHeight(const PrintContext&) const
{
    QString c = content();
    // Uses the same document helper, font and width for plain text and HTML, then takes the
    // document's height as the printed height if it exceeds the designed one.
    auto doc = richTextDocument(c, Qt::mightBeRichText(c), font, width);
    return std::max(height, unitsToMm(doc->size().height()));
}

void RichText::print(const PrintContext& ctx, Page& page, double x, double y) const
{
    QString c = content();
    if (c.isEmpty()) return;
    PageItem it;
    it.kind = PageItem::RichText;
    it.rect = QRectF(x + left, y + top, width, printedHeight(ctx));
    it.font = font;
    if (Qt::mightBeRichText(c)) {
        it.html = c;
        it.text = richTextDocument(c, true, font, width)->toPlainText();
    } else {
        it.text = c;
    }
    page.items.push_back(std::move(it));
}

void PaintedElement::print(const PrintContext&, Page& page, double x, double y) const
{
    if (!paint) return;
    PageItem it;
    it.kind = PageItem::Painted;
    it.rect = QRectF(x + left, y + top, width, height);
    it.paint = paint;
    page.items.push_back(std::move(it));
}

// ---- bands ----

Band::Band(QString n) : name(std::move(n)) {}
Band::~Band() = default;

// Searches this band first and then down its chain of children, so the first match wins when names
// repeat. The band keeps ownership of the element returned.
Element* Band::element(const QString& n) const
{
    for (const auto& e : elements_)
        if (e->name.compare(n, Qt::CaseInsensitive) == 0) return e.get();
    return child_ ? child_->element(n) : nullptr;
}

// Creates the child on the first call and returns the same one afterwards. A child can have a
// child of its own, which makes a chain that prints in order.
Band& Band::child()
{
    if (!child_) child_ = std::make_unique<Band>(name + QStringLiteral("_child"));
    return *child_;
}

DataBand::DataBand(QString n) : Band(std::move(n)) {}
DataBand::~DataBand() = default;

void DataBand::setNeedData(NeedData callback)
{
    // The band owns this source and `source` merely points at it. Calling again destroys the
    // previous one, so pointers to it must not be kept.
    needData_ = std::make_unique<NeedDataSource>(std::move(callback));
    source = needData_.get();
}

Group& DataBand::addGroup(const QString& keyExpression)
{
    // Held by pointer so that the reference returned stays valid when later groups make the vector
    // grow. The order of the calls is the nesting order: the first group added is the outermost.
    auto g = std::make_unique<Group>();
    g->key.compile(keyExpression);
    groups_.push_back(std::move(g));
    return *groups_.back();
}

DataBand& DataBand::addSubDetail(QString n, RecordSource* s)
{
    subs_.push_back(std::make_unique<DataBand>(std::move(n)));
    subs_.back()->source = s;
    return *subs_.back();
}

// ---- report ----

Report::Report(QString t) : title(std::move(t)) {}
Report::~Report() = default;

void Report::addSource(RecordSource* s)
{
    // Null and repeated sources are ignored. The report does not own them, and field lookup tries
    // them in the order they were added.
    if (s && std::find(extraSources_.begin(), extraSources_.end(), s) == extraSources_.end()) extraSources_.push_back(s);
}

namespace {
// Visits a band and then its chain of children.
template <class F> void forEachBand(Band& b, const F& f)
{
    f(b);
    if (Band* c = b.childIfAny()) forEachBand(*c, f);
}

// Visits bands by structure, not in printing order: the detail itself, heading, footer, groups,
// then each sub-detail with everything under it.
template <class F> void forEachDataBand(DataBand& d, const F& f)
{
    forEachBand(d, f);
    forEachBand(d.heading(), f);
    forEachBand(d.footer(), f);
    for (const auto& g : d.groups()) {
        forEachBand(g->header, f);
        forEachBand(g->footer, f);
    }
    for (const auto& s : d.subDetails()) forEachDataBand(*s, f);
}
}  // namespace

// Holds the state of a single run: the position on the page, the open sources and the pages made
// so far. The result is moved out at the end, so each run needs a new Runner.
// Report::findElement() also creates one, just to reuse its walk over the bands.
class Runner {
public:
    explicit Runner(Report& r, bool pack = false) : r_(r), pack_(pack) {}

    // Covers every band of the report. The order matters to findElement(), which keeps the first
    // match.
    template <class F> void forEachReportBand(const F& f)
    {
        forEachBand(r_.title_, f);
        forEachBand(r_.header_, f);
        forEachBand(r_.footer_, f);
        forEachBand(r_.summary_, f);
        forEachBand(r_.overlay_, f);
        forEachDataBand(r_.detail_, f);
    }

    PreparedReport run();

private:
    // Flow, Column and AlignBottom may start a new page; PageTop and PageBottom never do. Headers
    // and footers must use those two, because they print from within openPage() and closePage(),
    // and a break there would call the same methods again.
    enum class Place { Flow, Column, PageTop, PageBottom, AlignBottom };

    std::optional<double> field(const QString& name) const;
    PrintContext context() const;
    bool printBand(Band& b, Place place, bool lastPage = false);
    void ensureSpace(double h, bool columnar);
    void openPage();
    void closePage(bool last);
    void runData(DataBand& d, bool alreadyFirst);
    void start(RecordSource* s)
    {
        // A sub-detail's source starts again for each master record but is listed once, so it
        // hears the end of the run once.
        if (std::find(walked_.begin(), walked_.end(), s) == walked_.end()) walked_.push_back(s);
        s->first();
    }
    QString groupKey(const Group& g) const;
    void accumulate(DataBand& d);
    double footerReserve();
    double contentBottom()
    {
        // The lowest point a detail band may reach. Paper of 297 mm with a 10 mm margin and 15 mm
        // of footer gives 272. Roll paper has no practical limit, so it does not break.
        return r_.page.rollPaper ? 1e9 : r_.page.paperHeight() - r_.page.bottomMargin - footerReserve();
    }
    double columnWidth() const
    {
        const PageSetup& p = r_.page;
        int n = std::max(1, p.columns);
        // Paper of 210 mm with margins of 10 mm and two columns 5 mm apart gives (190 - 5) / 2 =
        // 92.5 mm each. A column count below 1 is treated as 1.
        return (p.paperWidth() - p.leftMargin - p.rightMargin - (n - 1) * p.columnSpace) / n;
    }

    Report& r_;
    const bool pack_;
    PreparedReport out_;
    std::vector<RecordSource*> active_;  // walked sources, outermost first
    std::vector<RecordSource*> walked_;  // every source the run has started
    // The expression fields of all bands, gathered at the start of the run so that accumulate()
    // need not search for them at each record.
    std::vector<ExprField*> exprs_;
    DataBand* defaultMaster_ = nullptr;
    QDateTime date_;
    // All in mm: y_ is where the next band goes, columnTop_ where columns begin below the header
    // and title, maxY_ the lowest point noted when closing pages, and titleTaken_ the height the
    // title used on page one.
    double y_ = 0, columnTop_ = 0, maxY_ = 0, titleTaken_ = 0;
    int column_ = 0;
    int detailCount_ = 0;
    bool pageOpen_ = false;
};

// Splits the name at its last dot into table and field; without a dot any table matches. The
// sources being walked are tried from the innermost outwards, so a sub-detail's field hides a
// master's field of the same name. The extra sources come last.
std::optional<double> Runner::field(const QString& name) const
{
    int dot = name.lastIndexOf(u'.');
    QString table = dot < 0 ? QString() : name.left(dot);
    QString f = dot < 0 ? name : name.mid(dot + 1);
    auto look = [&](RecordSource* s) -> std::optional<double> {
        if (!s || (!table.isEmpty() && s->name().compare(table, Qt::CaseInsensitive) != 0)) return std::nullopt;
        if (!s->hasField(f)) return std::nullopt;
        return s->number(f);
    };
    for (auto it = active_.rbegin(); it != active_.rend(); ++it)
        if (auto v = look(*it)) return v;
    for (RecordSource* s : r_.extraSources_)
        if (auto v = look(s)) return v;
    return std::nullopt;
}

PrintContext Runner::context() const
{
    // Page number and detail count are copies taken now, while the resolver reads the sources at
    // the moment it is called. The resolver holds this Runner, so the context must not outlive it.
    PrintContext c{r_, r_.pageNumber_, detailCount_, date_, [this](const QString& n) { return field(n); }};
    return c;
}

// Uses the designed heights of the footer and its direct child. The space is kept on every page
// unless the mode is Off, even on pages that end without a footer, since nobody knows while a page
// fills whether it is the last.
double Runner::footerReserve()
{
    Band& f = r_.footer_;
    if (r_.footerMode == FooterMode::Off || !f.enabled) return 0;
    double h = f.height;
    if (Band* c = f.childIfAny(); c && c->enabled) h += c->height;
    return h;
}

void Runner::openPage()
{
    // Counted before anything prints, so that the header already shows the new number. The page
    // must also be in the list first, because printBand() draws on the last one.
    ++r_.pageNumber_;
    Page p;
    p.width = r_.page.paperWidth();
    p.height = r_.page.paperHeight();
    out_.pages.push_back(std::move(p));
    pageOpen_ = true;
    column_ = 0;
    y_ = r_.page.topMargin;
    printBand(r_.overlay_, Place::PageTop);
    // The overlay leaves y_ alone, but a child of it prints like an ordinary band and moves it
    // down.
    y_ = r_.page.topMargin;
    if (r_.pageNumber_ > 1 || r_.pageHeaderOnFirstPage) printBand(r_.header_, Place::PageTop);
    if (r_.pageNumber_ == 1) {
        double before = y_;
        printBand(r_.title_, Place::PageTop);
        titleTaken_ = y_ - before;
    }
    columnTop_ = y_;
}

void Runner::closePage(bool last)
{
    maxY_ = std::max(maxY_, y_);
    FooterMode m = r_.footerMode;
    bool show = m == FooterMode::EveryPage || (m == FooterMode::LastPageOnly && last) ||
                (m == FooterMode::NotOnLastPage && !last);
    if (show) {
        // On sheets the footer stands at the top of its reserved space, wherever the content
        // ended; on roll paper it follows the content directly.
        y_ = r_.page.rollPaper ? maxY_ : r_.page.paperHeight() - r_.page.bottomMargin - footerReserve();
        printBand(r_.footer_, Place::PageBottom, last);
        maxY_ = std::max(maxY_, y_);
    }
    pageOpen_ = false;
    // Nothing is added to a page once it is closed.
    if (pack_) out_.pack(out_.pageCount() - 1);
}

void Runner::ensureSpace(double h, bool columnar)
{
    if (!pageOpen_) {
        openPage();
        return;
    }
    // A band taller than the space of an empty column prints there all the same (below a
    // title, a following page has more room).
    bool emptyColumn = y_ <= columnTop_ + 1e-6 && !(r_.pageNumber_ == 1 && titleTaken_ > 0);
    // The small tolerance absorbs rounding in the summed heights, so a band that fills the space
    // exactly still fits.
    if (y_ + h <= contentBottom() + 1e-6 || emptyColumn) return;
    // Columns are used up before the page is. With two columns, a band that does not fit in the
    // first goes to the top of the second, and one that does not fit there starts a new page.
    if (columnar && column_ + 1 < std::max(1, r_.page.columns)) {
        ++column_;
        y_ = columnTop_;
        return;
    }
    closePage(false);
    openPage();
}

// The order of steps matters: the hook may change the band or its elements, so it runs before
// measuring, and the height must be known before making room. Returns false when the band was
// disabled or the hook refused it; runData() then leaves the record out of the totals.
bool Runner::printBand(Band& b, Place place, bool lastPage)
{
    if (!b.enabled) return false;
    BandEvent ev{r_, b, r_.pageNumber_, lastPage, active_.empty() ? nullptr : active_.back()};
    if (b.beforePrint) b.beforePrint(ev);
    if (!ev.print) return false;
    PrintContext ctx = context();
    const bool overlay = &b == &r_.overlay_;
    double grow = 0;
    // The band grows by the largest single growth, not by the sum. In a 10 mm band, a text going
    // from 5 to 12 mm and another going from 5 to 8 mm make it 17 mm high. Other elements keep
    // their places.
    for (const auto& e : b.elements())
        if (e->enabled && e->top < b.height) grow = std::max(grow, e->printedHeight(ctx) - e->height);
    const double h = b.height + grow;
    bool columnar = place == Place::Column;
    if (place == Place::Flow || place == Place::Column) {
        ensureSpace(h, columnar);
    } else if (place == Place::AlignBottom) {
        ensureSpace(h, false);
        // Moves the band down to end at the content bottom, but never up over what is already
        // printed.
        if (!r_.page.rollPaper) y_ = std::max(y_, contentBottom() - h);
    }
    // Making room may have opened a new page, so the number copied earlier is refreshed.
    ctx.page = r_.pageNumber_;
    // With columns of 92.5 mm, a gap of 5 mm and a left margin of 10 mm, the second column starts
    // at 107.5 mm.
    double x = r_.page.leftMargin + (columnar ? column_ * (columnWidth() + r_.page.columnSpace) : 0);
    double y = y_;
    // Overlay elements count from the paper's corner, and the band's height does not limit them as
    // it does in other bands.
    if (overlay) x = y = 0;
    Page& page = out_.pages.back();
    for (const auto& e : b.elements())
        if (e->enabled && (overlay || e->top < b.height)) e->print(ctx, page, x, y);
    if (!overlay) y_ += h;
    // Done after drawing, so the total just printed is complete and the next group starts from
    // nothing. A band that did not print keeps its aggregates.
    for (const auto& e : b.elements())
        if (auto* ex = dynamic_cast<ExprField*>(e.get()); ex && ex->resetAfterPrint && ex->enabled)
            ex->expression().resetAggregates();
    // The child makes room for itself and can land in another column or page than its parent.
    // After a bottom-aligned parent it simply follows on.
    if (Band* c = b.childIfAny()) printBand(*c, place == Place::AlignBottom ? Place::Flow : place, lastPage);
    return true;
}

// A key that is just a field name is compared by the field's text, so character fields can form
// groups. A calculated key, or a name that no walked source has, goes through the expression and
// is compared by its value written as text.
QString Runner::groupKey(const Group& g) const
{
    QString n = g.key.singleName();
    if (!n.isEmpty()) {
        int dot = n.lastIndexOf(u'.');
        QString table = dot < 0 ? QString() : n.left(dot);
        QString f = dot < 0 ? n : n.mid(dot + 1);
        for (auto it = active_.rbegin(); it != active_.rend(); ++it) {
            RecordSource* s = *it;
            if (!table.isEmpty() && s->name().compare(table, Qt::CaseInsensitive) != 0) continue;
            if (s->hasField(f)) return s->text(f);
        }
    }
    return QString::fromStdString(g.key.evaluate([this](const QString& name) { return field(name); }).toText());
}

// Called once per printed record of any data band, so the detail count includes sub-detail
// records. An expression collects from its own master band, or from the default one when none is
// set.
void Runner::accumulate(DataBand& d)
{
    ++detailCount_;
    auto fields = [this](const QString& n) { return field(n); };
    for (ExprField* e : exprs_) {
        DataBand* m = e->master ? e->master : defaultMaster_;
        if (m == &d && e->expression().hasAggregates()) e->expression().accumulate(fields);
    }
}

// Prints one data band for all records of its source, calling itself for sub-details.
// `alreadyFirst` is for the main source, which run() has already positioned to see whether it is
// empty. Without a source or records nothing prints, not even the heading.
void Runner::runData(DataBand& d, bool alreadyFirst)
{
    RecordSource* s = d.source;
    if (!s) return;
    if (!alreadyFirst) start(s);
    if (s->eof()) return;
    // Pushed before the heading prints, so that expressions there can read the first record.
    active_.push_back(s);
    printBand(d.heading(), Place::Column);
    std::vector<QString> keys(d.groups().size());
    bool started = false;
    while (!s->eof()) {
        // Becomes the index of the outermost group whose key changed; the group count means none
        // did. With groups by customer and month, going from (A, Jan) to (A, Feb) gives 1 and
        // restarts the month alone; going to (B, Feb) gives 0 and restarts both, though the month
        // is the same.
        std::size_t changed = d.groups().size();
        for (std::size_t i = 0; i < d.groups().size(); ++i) {
            QString k = groupKey(*d.groups()[i]);
            if ((!started || k != keys[i]) && changed == d.groups().size()) changed = i;
            keys[i] = k;
        }
        // Closes groups from the innermost outwards, before the new headers open from the outside
        // in. The new record joins the aggregates further down, so these footers total without it.
        if (started)
            for (std::size_t i = d.groups().size(); i-- > changed;) printBand(d.groups()[i]->footer, Place::Column);
        for (std::size_t i = changed; i < d.groups().size(); ++i) printBand(d.groups()[i]->header, Place::Column);
        started = true;
        // A record whose band did not print stays out of the aggregates and the count, but its
        // sub-details still run.
        if (printBand(d, Place::Column)) accumulate(d);
        for (const auto& sub : d.subDetails()) runData(*sub, false);
        s->next();
    }
    // The footers print while the last record is still the current one for expressions.
    for (std::size_t i = d.groups().size(); i-- > 0;) printBand(d.groups()[i]->footer, Place::Column);
    printBand(d.footer(), Place::Column);
    active_.pop_back();
}

PreparedReport Runner::run()
{
    out_.title = r_.title;
    out_.setup = r_.page;
    r_.pageNumber_ = 0;
    date_ = r_.printDate.isValid() ? r_.printDate : QDateTime::currentDateTime();
    forEachReportBand([this](Band& b) {
        for (const auto& e : b.elements())
            if (auto* x = dynamic_cast<ExprField*>(e.get())) {
                // Clears what an earlier run of the same report left behind.
                x->expression().resetAggregates();
                exprs_.push_back(x);
            }
    });
    // Follows the first sub-detail at each level down to the innermost one, the master of
    // expressions that name none.
    defaultMaster_ = &r_.detail_;
    while (!defaultMaster_->subDetails().empty()) defaultMaster_ = defaultMaster_->subDetails().front().get();
    if (r_.beforePrint) r_.beforePrint(r_);

    // Every walked source hears that the run is over, however it ends.
    struct WalkEnd {
        std::vector<RecordSource*>& walked;
        ~WalkEnd()
        {
            for (RecordSource* s : walked) s->walkEnded();
        }
    } walkEnd{walked_};
    // Read after the report's hook, which may have set another source.
    RecordSource* main = r_.detail_.source;
    if (main) {
        start(main);
        // Checked before any page opens, so an empty source gives a result with no pages at all.
        if (main->eof() && !r_.printIfEmpty) return std::move(out_);
    }
    openPage();
    if (main) runData(r_.detail_, true);
    // runData() has taken the main source off the list; it goes back so that the summary's
    // expressions can still name its fields.
    if (main) active_.push_back(main);
    printBand(r_.summary_, r_.summaryAlignToBottom ? Place::AlignBottom : Place::Flow);
    if (main) active_.pop_back();
    if (!pageOpen_) openPage();
    closePage(true);

    const QString count = QString::number(out_.pageCount());
    for (Page& p : out_.pages) {
        // Roll pages are cut to their content: a lowest point of 180 mm and a bottom margin of 5
        // mm make 185 mm. The two margins together are the minimum.
        if (r_.page.rollPaper) p.height = std::max(maxY_ + r_.page.bottomMargin, r_.page.topMargin + r_.page.bottomMargin);
        for (PageItem& it : p.items)
            if (it.pageCount) it.text.replace(kPageCountMark, count);
        if (!p.packed.isEmpty()) p.packedPageCount = out_.pageCount();
    }
    return std::move(out_);
}

// The cast is needed because Runner takes a report it can change; this walk only looks at the
// bands and starts no run.
Element* Report::findElement(const QString& name) const
{
    Element* found = nullptr;
    auto* self = const_cast<Report*>(this);
    Runner(*self).forEachReportBand([&](Band& b) {
        if (!found) found = b.element(name);
    });
    return found;
}

PreparedReport Report::prepare() { return Runner(*this).run(); }

PreparedReport Report::preparePacked() { return Runner(*this, true).run(); }

// Runs the whole layout anew, hooks included, instead of reusing pages prepared earlier.
bool Report::print(QString* error) { return prepare().print(printerIndex, error); }

bool Report::exportPdf(const QString& fileName, QString* error) { return prepare().writePdf(fileName, error); }

}  // namespace report
