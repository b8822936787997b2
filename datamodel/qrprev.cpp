// The preview window: the page view at a zoom, the thumbnails, the search list and the keys
// that move through the pages and print them; saving is in qrprev_save.cpp.
#include "datamodel/qrprev.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/core/events.h"
#include "platform/qt/messagebox.h"

namespace datamodel::forms {

using platform::qt::mbOK;
using platform::qt::mtError;
using platform::qt::TMessageBox;
using report::PreparedReport;

namespace {

// One for the whole program, not one per window: each preview constructed overwrites it, and both
// ReportTitle and the status line read it.
QString g_title;  // the title of the report being previewed

// Pixels per millimetre of the page view at 100 %.
constexpr double kPixelsPerMm = 96.0 / 25.4;

// The widget inside the scroll area that draws the current page. It decides nothing itself:
// TQRPreview writes `pages`, `page` and `zoom` straight into it, then sizes and repaints it.
// `pages` is borrowed and `page` is 1-based.
class Sheet : public QWidget {
public:
    explicit Sheet(QWidget* parent) : QWidget(parent) {}
    const PreparedReport* pages = nullptr;
    int page = 1;
    double zoom = 100;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // With no report, or a page number outside it, the sheet stays a plain white page.
        if (!pages || page < 1 || page > pages->pageCount()) return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Pages are laid out in units of 1/kLayoutDpi inch, so this gives 96 pixels per inch at
        // 100 %. It has to agree with the size apply() computes from kPixelsPerMm, or the drawing
        // would not fill the sheet exactly.
        double s = zoom / 100.0 * 96.0 / report::kLayoutDpi;
        p.scale(s, s);
        pages->paintPage(page - 1, p);
    }
};

}  // namespace

// ---- page view ----

TQRPreview::TQRPreview(QWidget* parent) : QScrollArea(parent), sheet_(new Sheet(this))
{
    setObjectName(QStringLiteral("QRPreview"));
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    // The scroll area owns the sheet from here. Its widgetResizable stays off, so the sheet keeps
    // the size apply() gives it and scroll bars appear when that exceeds the view.
    setWidget(sheet_);
}

// Keeps only the pointer, so the prepared report must stay at its address while the view uses it.
// The current page number is set again to clamp it to the new page count.
void TQRPreview::setPages(const PreparedReport* pages)
{
    pages_ = pages;
    static_cast<Sheet*>(sheet_)->pages = pages;
    setPageNumber(page_);
}

void TQRPreview::setPageNumber(int n)
{
    int count = pages_ ? pages_->pageCount() : 0;
    // std::max keeps the upper bound at 1 for an empty report, since std::clamp needs low <= high.
    // Callers rely on the clamp: with 5 pages, asking for 6 gives 5 and asking for 0 gives 1.
    page_ = std::clamp(n, 1, std::max(1, count));
    static_cast<Sheet*>(sheet_)->page = page_;
    apply();
}

// Leaves the fit and width modes, so resizing the window or changing page afterwards keeps this
// percentage. Values outside 5 to 1000 are clamped.
void TQRPreview::setZoom(double percent)
{
    mode_ = Mode::Percent;
    zoom_ = std::clamp(percent, 5.0, 1000.0);
    apply();
}

// Only records the mode; apply() works out the percentage, and does so again at each page change
// and refresh, so pages of different sizes are each fitted.
void TQRPreview::zoomToFit()
{
    mode_ = Mode::Fit;
    apply();
}

void TQRPreview::zoomToWidth()
{
    mode_ = Mode::Width;
    apply();
}

void TQRPreview::refresh() { apply(); }

// The one place where page size, mode and zoom become the sheet's pixel size; the setters above
// end here. In fit and width modes zoom_ is a result, in percent mode it is the input.
void TQRPreview::apply()
{
    // A4 stands in when there is no page to measure.
    QSizeF mm(210, 297);
    if (pages_ && page_ <= pages_->pageCount()) mm = QSizeF(pages_->pages[page_ - 1].width, pages_->pages[page_ - 1].height);
    if (mode_ != Mode::Percent) {
        // A small border round the page; the width zoom leaves room for the vertical scroll bar.
        QSize view = maximumViewportSize() - QSize(8, 8);
        // maximumViewportSize() counts the view as if no scroll bar were shown, so the result does
        // not flip as the bars come and go. Example: an A4 page is 793.7 pixels wide at 100 %, so
        // a view of 600 with a 16-pixel bar gives 584 / 793.7, about 73.6 %.
        double byWidth = (view.width() - (mode_ == Mode::Width ? verticalScrollBar()->sizeHint().width() : 0)) /
                         (mm.width() * kPixelsPerMm) * 100.0;
        double byHeight = view.height() / (mm.height() * kPixelsPerMm) * 100.0;
        // The whole page needs the smaller of the two ratios. The floor of 5 % also covers a view
        // too small to hold the border, where the ratio would be zero or negative.
        zoom_ = std::max(5.0, mode_ == Mode::Fit ? std::min(byWidth, byHeight) : byWidth);
    }
    static_cast<Sheet*>(sheet_)->zoom = zoom_;
    sheet_->resize(qRound(mm.width() * kPixelsPerMm * zoom_ / 100.0), qRound(mm.height() * kPixelsPerMm * zoom_ / 100.0));
    // Needed besides the resize: moving to a page of the same size leaves the geometry unchanged,
    // and resize() alone would then repaint nothing.
    sheet_->update();
}

// The view does not scroll by itself; it reports the direction, and the window treats it as an
// arrow key, which can also turn the page. A purely horizontal turn emits nothing.
void TQRPreview::wheelEvent(QWheelEvent* e)
{
    if (e->angleDelta().y() != 0) emit wheelTurned(e->angleDelta().y() > 0);
    e->accept();
}

// ---- thumbnails ----

class ThumbDelegate : public QStyledItemDelegate {
public:
    // The window is also the QObject parent and so frees the delegate, since an item view does not
    // take ownership of the one it is given.
    ThumbDelegate(TQRStandardPreview* w) : QStyledItemDelegate(w), w_(w) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The highlight goes under the thumbnail. drawThumb then paints a white page over its
        // middle, so a selected page shows as a coloured frame.
        if (option.state & QStyle::State_Selected) p->fillRect(option.rect, option.palette.highlight());
        w_->drawThumb(*p, option.rect, index.row());
    }

private:
    TQRStandardPreview* w_;
};

// ---- window ----

namespace {
QPushButton* navButton(QWidget* parent, QLayout* row, const char* name, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    // Thirteen buttons, the copies box and the picture share one row of an 800-pixel screen:
    // each button as narrow as its caption allows.
    b->setStyleSheet(QStringLiteral("padding: 2px 4px;"));
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The '&' marks the shortcut letter and is not drawn, so "&Cerrar" is measured as "Cerrar";
    // the 14 pixels leave room for the padding and border.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QString(caption).remove(u'&')) + 14);
    // Push buttons in a QDialog are auto-default, and Enter would press one of them; here Enter
    // belongs to FormKeyDown, which prints.
    b->setAutoDefault(false);
    // A click does not move the keyboard focus, which FormKeyDown consults to decide who gets the
    // keys.
    b->setFocusPolicy(Qt::NoFocus);
    row->addWidget(b);
    return b;
}
}  // namespace

// Builds the widgets, connects them, applies the report's preview settings and lastly installs the
// key filter, which reaches only children that exist by then. `pages` is taken over; `master` is
// only borrowed and is used again by printing, printer setup and the hook.
TQRStandardPreview::TQRStandardPreview(PreparedReport pages, report::Report* master, QWidget* parent)
    : QDialog(parent), pages_(std::move(pages)), master_(master)
{
    setObjectName(QStringLiteral("QRStandardPreview"));
    resize(790, 535);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    pn_nav = new QWidget(this);
    pn_nav->setObjectName(QStringLiteral("pn_nav"));
    auto* row = new QHBoxLayout(pn_nav);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(3);
    Image1 = new QLabel(pn_nav);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(76, 54);
    Image1->setScaledContents(true);
    row->addWidget(Image1);
    FindButton = navButton(pn_nav, row, "FindButton", QStringLiteral("F7"), QStringLiteral("Buscar texto"));
    ZoomFit = navButton(pn_nav, row, "ZoomFit", QStringLiteral("F8"), QStringLiteral("Página completa"));
    ZoomToWidth = navButton(pn_nav, row, "ZoomToWidth", QStringLiteral("F9"), QStringLiteral("Ajustar al ancho"));
    Zoom100 = navButton(pn_nav, row, "Zoom100", QStringLiteral("F10"), QStringLiteral("Tamaño 100%"));
    FirstPage = navButton(pn_nav, row, "FirstPage", QStringLiteral("Inicio"), QStringLiteral("Primera página"));
    PreviousPage = navButton(pn_nav, row, "PreviousPage", QStringLiteral("Re.Pág"), QStringLiteral("Página anterior"));
    Label1 = new QLabel(QStringLiteral("Nº Copias :"), pn_nav);
    Label1->setObjectName(QStringLiteral("Label1"));
    row->addWidget(Label1);
    copias = new QSpinBox(pn_nav);
    copias->setObjectName(QStringLiteral("copias"));
    // At least 1, so Print produces a copy unless the hook cancels it or printing fails.
    copias->setRange(1, 999);
    copias->setValue(1);
    copias->setToolTip(QStringLiteral("Nº de Copias a sacar"));
    row->addWidget(copias);
    nextPage = navButton(pn_nav, row, "nextPage", QStringLiteral("Av.Pág"), QStringLiteral("Página siguiente"));
    LastPage = navButton(pn_nav, row, "LastPage", QStringLiteral("Fin"), QStringLiteral("Última página"));
    PrintSetup = navButton(pn_nav, row, "PrintSetup", QStringLiteral("F11"), QStringLiteral("Configurar la impresora"));
    SaveReport = navButton(pn_nav, row, "SaveReport", QStringLiteral("F12"), QStringLiteral("Guardar el informe"));
    Print = navButton(pn_nav, row, "Print", QStringLiteral("Enter"), QStringLiteral("Imprimir"));
    ExitButton = navButton(pn_nav, row, "ExitButton", QStringLiteral("&Cerrar"), QStringLiteral("Cerrar la vista previa"));
    row->addStretch();
    outer->addWidget(pn_nav);
    // A button group is exclusive by default: checking one zoom button releases the other two.
    auto* zoomButtons = new QButtonGroup(this);
    for (QPushButton* b : {ZoomFit, ZoomToWidth, Zoom100}) {
        b->setCheckable(true);
        zoomButtons->addButton(b);
    }

    auto* split = new QSplitter(this);
    Tabs = new QTabWidget(split);
    Tabs->setObjectName(QStringLiteral("Tabs"));
    Tabs->setFixedWidth(149);
    // Both tab captions whole in the panel's 149 pixels.
    Tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 5px; }"));
    ThumbGrid = new QTableWidget(0, 1, Tabs);
    ThumbGrid->setObjectName(QStringLiteral("ThumbGrid"));
    ThumbGrid->horizontalHeader()->hide();
    ThumbGrid->verticalHeader()->hide();
    ThumbGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ThumbGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ThumbGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ThumbGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, so the viewport width that thumbMetrics measures does not depend on the number
    // of pages.
    ThumbGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ThumbGrid->setShowGrid(false);
    ThumbGrid->setStyleSheet(QStringLiteral("QTableWidget { background: #fffbf0; }"));
    ThumbGrid->setItemDelegate(new ThumbDelegate(this));
    Tabs->addTab(ThumbGrid, QStringLiteral("Paginas"));
    auto* results = new QWidget(Tabs);
    auto* resultsLayout = new QVBoxLayout(results);
    auto* group = new QGroupBox(QStringLiteral("Buscar Texto"), results);
    auto* groupLayout = new QVBoxLayout(group);
    SearchTextLabel = new QLabel(group);
    SearchTextLabel->setObjectName(QStringLiteral("SearchTextLabel"));
    groupLayout->addWidget(SearchTextLabel);
    resultsLayout->addWidget(group);
    SearchResultBox = new QListWidget(results);
    SearchResultBox->setObjectName(QStringLiteral("SearchResultBox"));
    // Stays disabled until a search finds something; see FindButtonClick.
    SearchResultBox->setEnabled(false);
    resultsLayout->addWidget(SearchResultBox, 1);
    Tabs->addTab(results, QStringLiteral("Resultados"));
    QRPreview = new TQRPreview(split);
    split->addWidget(Tabs);
    split->addWidget(QRPreview);
    // Extra width goes to the page view, as the tab panel has a fixed width.
    split->setStretchFactor(1, 1);
    outer->addWidget(split, 1);

    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(2, 2, 2, 2);
    PageLabel = new QLabel(status);
    PageLabel->setObjectName(QStringLiteral("bsSkinStatusPanel1"));
    PageLabel->setFixedWidth(161);
    PageLabel->setFrameShape(QFrame::Panel);
    TitleLabel = new QLabel(status);
    TitleLabel->setObjectName(QStringLiteral("bsSkinStatusPanel2"));
    TitleLabel->setFrameShape(QFrame::Panel);
    statusRow->addWidget(PageLabel);
    statusRow->addWidget(TitleLabel, 1);
    outer->addWidget(status);

    connect(FindButton, &QPushButton::clicked, this, &TQRStandardPreview::FindButtonClick);
    connect(ZoomFit, &QPushButton::clicked, this, &TQRStandardPreview::ZoomToFitClick);
    connect(ZoomToWidth, &QPushButton::clicked, this, &TQRStandardPreview::ZoomToWidthClick);
    connect(Zoom100, &QPushButton::clicked, this, &TQRStandardPreview::ZoomTo100Click);
    connect(FirstPage, &QPushButton::clicked, this, &TQRStandardPreview::FirstPageClick);
    connect(PreviousPage, &QPushButton::clicked, this, &TQRStandardPreview::PrevPageClick);
    connect(nextPage, &QPushButton::clicked, this, &TQRStandardPreview::NextPageClick);
    connect(LastPage, &QPushButton::clicked, this, &TQRStandardPreview::LastPageClick);
    connect(PrintSetup, &QPushButton::clicked, this, &TQRStandardPreview::PrintSetupClick);
    connect(SaveReport, &QPushButton::clicked, this, &TQRStandardPreview::SaveClick);
    connect(Print, &QPushButton::clicked, this, &TQRStandardPreview::PrintClick);
    connect(ExitButton, &QPushButton::clicked, this, &QWidget::close);
    // Each hit carries its 1-based page number under UserRole. An item without one would lead to
    // page 1.
    connect(SearchResultBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        bool ok = false;
        int n = item->data(Qt::UserRole).toInt(&ok);
        goToPage(ok && n >= 1 ? n : 1);
    });
    // Choosing a thumbnail shows its page: row 0 is page 1. goToPage moves the current cell too,
    // so without the guards a page change would call back into itself. The row is -1 when the grid
    // has no current cell.
    connect(ThumbGrid, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
        if (thumbGuard_ || navGuard_ || r < 0) return;
        navGuard_ = true;
        goToPage(r + 1);
        navGuard_ = false;
    });
    connect(QRPreview, &TQRPreview::wheelTurned, this,
            [this](bool away) { FormKeyDown(away ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier); });

    // The pages, the report's preview settings, the caption, thumbnails and zoom.
    // Packed, a preview of any length stays small; the view draws a page when it shows it.
    for (int i = 0; i < pages_.pageCount(); ++i) pages_.pack(i);
    // The view keeps the address of the member, not of the constructor's argument, which has been
    // moved from by now.
    QRPreview->setPages(&pages_);
    // A live report supplies panels, zoom and title, and its title replaces the one stored in the
    // pages. Stored pages alone keep the member defaults (both panels, whole-page zoom) and open
    // maximized.
    if (master_) {
        const report::PreviewSettings& s = master_->preview;
        showThumbs_ = s.showThumbnails;
        showSearch_ = s.showSearch;
        zoomMode_ = s.zoomMode;
        zoomPercent_ = s.zoom;
        g_title = master_->title;
        pages_.title = master_->title;
    } else {
        g_title = pages_.title;
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    setWindowTitle(pages_.title.isEmpty() ? QStringLiteral("Vista previa : ")
                                          : QStringLiteral("Vista previa : ") + pages_.title);
    Tabs->setVisible(showThumbs_ || showSearch_);
    // With both panels hidden the grid keeps zero rows; goToPage checks the row count and then
    // leaves the grid alone.
    if (showThumbs_ || showSearch_) ThumbGrid->setRowCount(pages_.pageCount());
    Tabs->setTabVisible(0, showThumbs_);
    Tabs->setTabVisible(1, showSearch_);
    FindButton->setVisible(showSearch_);
    (zoomMode_ == 0 ? ZoomFit : zoomMode_ == 1 ? ZoomToWidth : Zoom100)->setChecked(true);
    // A percentage does not depend on the view's size and can be set now. Modes 0 and 1 wait for
    // showEvent.
    if (zoomMode_ != 0 && zoomMode_ != 1) QRPreview->setZoom(zoomPercent_);

    // The window sees every key first.
    installEventFilter(this);
    // A key press goes first to the child that has the focus, so a filter on the window alone
    // would miss keys that child consumes. The search and page-number dialogs are created later
    // and are not filtered, so typing there works normally.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    goToPage(1);
}

TQRStandardPreview::~TQRStandardPreview() = default;

// The window lives on the stack and `r` is used by it until exec() returns, as printing runs the
// report again.
void TQRStandardPreview::ShowModal(report::Report& r, QWidget* parent)
{
    TQRStandardPreview w(r.preparePacked(), &r, parent);
    w.exec();
}

// Returns at once, so `r` must live until the user closes the window. The returned pointer is
// dangling after that, because closing deletes the window.
TQRStandardPreview* TQRStandardPreview::Show(report::Report& r, QWidget* parent)
{
    auto* w = new TQRStandardPreview(r.preparePacked(), &r, parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

QString TQRStandardPreview::ReportTitle() { return g_title; }

// Takes ownership. Passing null goes back to printing by the report's printer index.
void TQRStandardPreview::setPrinter(std::unique_ptr<QPrinter> printer) { printer_ = std::move(printer); }

void TQRStandardPreview::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first showing applies the initial zoom; hiding and showing the window again keeps
    // the zoom the user chose.
    if (zoomDone_) return;
    zoomDone_ = true;
    // The whole-page and width zooms need the view's size, known once the window shows.
    if (zoomMode_ == 0) QRPreview->zoomToFit();
    else if (zoomMode_ == 1) QRPreview->zoomToWidth();
    thumbMetrics();
}

void TQRStandardPreview::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Changes the scale only in fit or width mode; a fixed percentage stays as it is.
    QRPreview->refresh();
    thumbMetrics();
}

// The status line: the page and the count, and the title.
void TQRStandardPreview::updateStatus()
{
    // Reads the number back from the view, where it is already clamped, so it must run after
    // setPageNumber. An empty report reads "Página 1 de 0".
    PageLabel->setText(QStringLiteral("Página %1 de %2").arg(QRPreview->pageNumber()).arg(pages_.pageCount()));
    TitleLabel->setText(g_title);
}

// Every page change passes here.
void TQRStandardPreview::goToPage(int n)
{
    // The view clamps `n`, while the test below uses the raw value. Example: on page 5 of 5, Next
    // asks for 6; the view stays on 5 and the thumbnail selection is left where it was.
    QRPreview->setPageNumber(n);
    // A page opens at its top; scrollUp moves the bar again afterwards when it wants the bottom.
    QRPreview->verticalScrollBar()->setValue(0);
    updateStatus();
    if (n >= 1 && n <= pages_.pageCount() && n <= ThumbGrid->rowCount()) {
        // Moving the current cell fires currentCellChanged; the guard tells that handler that the
        // page has already been changed.
        thumbGuard_ = true;
        ThumbGrid->setCurrentCell(n - 1, 0);
        thumbGuard_ = false;
    }
}

// The four page commands do no range check of their own; goToPage(0) and one past the end are
// settled by the clamp in the view.
void TQRStandardPreview::FirstPageClick() { goToPage(1); }
void TQRStandardPreview::PrevPageClick() { goToPage(QRPreview->pageNumber() - 1); }
void TQRStandardPreview::NextPageClick() { goToPage(QRPreview->pageNumber() + 1); }
void TQRStandardPreview::LastPageClick() { goToPage(pages_.pageCount()); }

// Zooms let pending messages run first, so the view has its final size.
void TQRStandardPreview::ZoomToFitClick()
{
    platform::processMessages();
    QRPreview->zoomToFit();
    // The F keys arrive here without pressing the button, so its checked state is set by hand. The
    // same holds for the two zooms below.
    ZoomFit->setChecked(true);
}

void TQRStandardPreview::ZoomToWidthClick()
{
    platform::processMessages();
    QRPreview->zoomToWidth();
    ZoomToWidth->setChecked(true);
}

void TQRStandardPreview::ZoomTo100Click()
{
    platform::processMessages();
    QRPreview->setZoom(100);
    Zoom100->setChecked(true);
}

// Moves up by one scroll step, or to the page above when the step would reach the top. With a step
// of 20, position 50 goes to 30, then 10, then to the previous page.
void TQRStandardPreview::scrollUp()
{
    QScrollBar* sb = QRPreview->verticalScrollBar();
    const int inc = sb->singleStep();
    if (sb->value() - inc > 0) {
        sb->setValue(sb->value() - inc);
        return;
    }
    // Remembers whether this was page 1. There goToPage(0) stays on the same page, and the view
    // must end at its top instead of jumping to its bottom.
    const int before = QRPreview->pageNumber();
    navGuard_ = true;
    goToPage(before - 1);
    navGuard_ = false;
    // The page above is shown from its bottom, so reading goes on upwards.
    sb->setValue(before == 1 ? 0 : std::max(0, sb->maximum() - inc));
}

// The mirror of scrollUp. With a step of 20 and a maximum of 100 it stops at 80, and the next step
// turns the page. A page that fits whole has a maximum of 0, so the first step turns it.
void TQRStandardPreview::scrollDown()
{
    QScrollBar* sb = QRPreview->verticalScrollBar();
    const int inc = sb->singleStep();
    if (sb->value() + inc < sb->maximum()) {
        sb->setValue(sb->value() + inc);
        return;
    }
    navGuard_ = true;
    goToPage(QRPreview->pageNumber() + 1);
    navGuard_ = false;
}

// The window's keys; true when the key was used.
bool TQRStandardPreview::FormKeyDown(int key, Qt::KeyboardModifiers mods)
{
    // Tested before the focus check, so Esc closes the window from the thumbnails too.
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    // With the focus in the thumbnail grid the remaining keys go to the grid, function keys and
    // Enter included. Its arrows then turn pages through currentCellChanged.
    QWidget* focus = focusWidget();
    if (focus && (focus == ThumbGrid || ThumbGrid->isAncestorOf(focus))) return false;
    // Drops modifiers such as the keypad flag, so Ctrl with a keypad page key still equals plain
    // Ctrl. Ctrl+Shift does not, and moves by a single page.
    const Qt::KeyboardModifiers held = mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    try {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: PrintClick(); break;
        case Qt::Key_PageUp: held == Qt::ControlModifier ? FirstPageClick() : PrevPageClick(); break;
        case Qt::Key_PageDown: held == Qt::ControlModifier ? LastPageClick() : NextPageClick(); break;
        case Qt::Key_Home: FirstPageClick(); break;
        case Qt::Key_End: LastPageClick(); break;
        case Qt::Key_Up: scrollUp(); break;
        case Qt::Key_Down: scrollDown(); break;
        case Qt::Key_F7: FindButtonClick(); break;
        case Qt::Key_F8: ZoomToFitClick(); break;
        case Qt::Key_F9: ZoomToWidthClick(); break;
        case Qt::Key_F10: ZoomTo100Click(); break;
        case Qt::Key_F11: PrintSetupClick(); break;
        case Qt::Key_F12: SaveClick(); break;
        // Unused keys travel on to the widget, which is how digits reach the copies box.
        default: return false;
        }
    } catch (...) {
        // A failing key leaves the window as it is and usable.
    }
    // Also reached after a caught exception: the key counts as used and is not handed to the child
    // widget.
    return true;
}

// Installed on the window and its children. Returning true stops the event, so a key used here,
// such as Home or End, never reaches the copies box even when that has the focus.
bool TQRStandardPreview::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        return FormKeyDown(k->key(), k->modifiers());
    }
    // A QLabel has no clicked signal, so the mouse release is caught here to open the page-number
    // prompt.
    if (watched == PageLabel && e->type() == QEvent::MouseButtonRelease) {
        GotoPageButtonClick();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TQRStandardPreview::GotoPageButtonClick()
{
    QInputDialog box(this);
    box.setObjectName(QStringLiteral("GotoPage"));
    box.setWindowTitle(QStringLiteral("Elija una página de 1 a %1").arg(pages_.pageCount()));
    box.setLabelText(QStringLiteral("Número de página"));
    box.setTextValue(QString::number(QRPreview->pageNumber()));
    if (box.exec() != QDialog::Accepted) return;
    bool ok = false;
    int n = box.textValue().trimmed().toInt(&ok);
    // Text that is not a number, or lies outside the pages, goes to page 1: with 5 pages, "abc",
    // "0" and "9" all do.
    goToPage(ok && n >= 1 && n <= pages_.pageCount() ? n : 1);
}

// Asks the report's preview hook whether an action may go on. `cancel` starts false, so a hook
// that leaves it alone, a missing hook and a missing master all allow it. This code passes 1 on
// closing, 3 for printing and 4 for printer setup.
bool TQRStandardPreview::callHook(int action)
{
    bool cancel = false;
    if (master_ && master_->preview.event) master_->preview.event(this, action, cancel);
    return !cancel;
}

// The hook is asked once for the whole batch, not per copy. Copies run one after another and the
// first failure ends the loop; those printed before it stand.
void TQRStandardPreview::PrintClick()
{
    if (!callHook(3)) return;
    const int n = copias->value();
    for (int i = 0; i < n; ++i) {
        QString error;
        bool ok;
        if (master_) {
            // Each copy runs the report again.
            PreparedReport run = master_->preparePacked();
            // A printer chosen in the setup wins over the report's index. The index is read after
            // the run, so a change made to it during the run counts for this very copy.
            ok = printer_ ? run.print(*printer_, &error) : run.print(master_->printerIndex, &error);
        } else {
            ok = printer_ ? pages_.print(*printer_, &error) : pages_.print(-1, &error);
        }
        if (!ok) {
            // A copy that did not print is said, never passed over.
            TMessageBox(this).MessageDlg(error, mtError, mbOK);
            return;
        }
    }
}

void TQRStandardPreview::PrintSetupClick()
{
    if (!callHook(4)) return;
    // The dialog works on a new printer object, so cancelling leaves the current choice untouched.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Carries over the earlier choices, so the dialog opens as it was last accepted. Without one,
    // it starts from the report's own printer.
    if (printer_) {
        printer->setPrinterName(printer_->printerName());
        printer->setCopyCount(printer_->copyCount());
        printer->setCollateCopies(printer_->collateCopies());
        printer->setColorMode(printer_->colorMode());
        printer->setDuplex(printer_->duplex());
    } else if (master_ && master_->printerIndex >= 0) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        // An index beyond the installed printers is ignored, and the dialog opens on the default
        // printer.
        if (master_->printerIndex < all.size()) printer->setPrinterName(all[master_->printerIndex].printerName());
    }
    QPrintDialog dialog(printer.get(), this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    // Keeps the page range valid, 1 to 1, when the report has no pages.
    dialog.setMinMax(1, std::max(1, pages_.pageCount()));
    if (dialog.exec() != QDialog::Accepted) return;
    // Gives the choice back to the report as an index, found by name, so what prints by index
    // later uses the same printer. If no name matches, the index stays as it was.
    if (master_) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].printerName() == printer->printerName()) master_->printerIndex = i;
    }
    printer_ = std::move(printer);
}

// Asks for a text and lists the pages that contain it. Cancelling keeps the previous results,
// because nothing is cleared until the dialog is accepted.
void TQRStandardPreview::FindButtonClick()
{
    QDialog ask(this);
    ask.setObjectName(QStringLiteral("SearchDialog"));
    ask.setWindowTitle(QStringLiteral("Vista previa : Buscar texto"));
    auto* layout = new QVBoxLayout(&ask);
    auto* text = new QLineEdit(&ask);
    text->setObjectName(QStringLiteral("SearchText"));
    auto* matchCase = new QCheckBox(QStringLiteral("Distinguir mayúsculas y minúsculas"), &ask);
    matchCase->setObjectName(QStringLiteral("MatchCase"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
    layout->addWidget(text);
    layout->addWidget(matchCase);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    if (ask.exec() != QDialog::Accepted) return;

    SearchResultBox->setEnabled(true);
    SearchResultBox->clear();
    SearchTextLabel->setText(text->text());
    for (int n : pages_.findText(text->text(), matchCase->isChecked())) {
        // Giving the list as parent both inserts the item and hands over its ownership.
        auto* item = new QListWidgetItem(QStringLiteral("Página %1").arg(n), SearchResultBox);
        item->setData(Qt::UserRole, n);
    }
    if (SearchResultBox->count() == 0) {
        // This line is a message, not a hit: it carries no page number, and the list is disabled
        // so it cannot be clicked.
        SearchResultBox->addItem(QStringLiteral("No se ha encontrado el texto"));
        SearchResultBox->setEnabled(false);
    }
}

// Thumbnails: one column, each page drawn to the proportions of the paper.
void TQRStandardPreview::thumbMetrics()
{
    // Sizes the column and rows from the viewport and the report's paper. Example: a viewport of
    // 130 gives a column of 126, a width of 106 and an offset of 10; for A4 with text 15 high, 106
    // * 297 / 210 - 15 is 134.9, so rows are 135 high.
    const int column = std::max(20, ThumbGrid->viewport()->width() - 4);
    ThumbGrid->setColumnWidth(0, column);
    thumbTextHeight_ = QFontMetricsF(ThumbGrid->font()).height();
    thumbWidth_ = column - 20;
    // The paper comes from the report's setup, not from single pages, so all rows share one
    // height.
    const report::PageSetup& s = pages_.setup;
    thumbHeight_ = std::max(10.0, thumbWidth_ * s.paperHeight() / s.paperWidth() - thumbTextHeight_);
    thumbOffset_ = (column - thumbWidth_) / 2;
    ThumbGrid->verticalHeader()->setDefaultSectionSize(qRound(thumbHeight_));
    // The default above serves rows added later; this loop sets those already there.
    for (int r = 0; r < ThumbGrid->rowCount(); ++r) ThumbGrid->setRowHeight(r, qRound(thumbHeight_));
}

void TQRStandardPreview::drawThumb(QPainter& p, const QRect& cell, int row) const
{
    if (row < 0 || row >= pages_.pageCount()) return;
    // Leaves a margin for the highlight and the page number. A cell 126 wide and 135 high yields
    // an area of 85 by 114, starting 10 in from the left and the top.
    QRectF target(QPointF(cell.left() + thumbOffset_, cell.top() + 10), QPointF(cell.right() - 30, cell.bottom() - 10));
    if (target.width() > 0 && target.height() > 0) {
        const report::Page& page = pages_.pages[row];
        // The painter is shared with the grid's other cells, so the translation and scale must be
        // undone before returning.
        p.save();
        p.fillRect(target, Qt::white);
        p.translate(target.topLeft());
        // Each axis has its own scale, so the page fills the target exactly even when its
        // proportions differ from those of the cell.
        p.scale(target.width() / report::mmToUnits(page.width), target.height() / report::mmToUnits(page.height));
        pages_.paintPage(row, p);
        p.restore();
    }
    p.save();
    p.setPen(Qt::black);
    // Drawn after restore(), in cell pixels and outside the page's scale. The y of drawText is the
    // baseline, hence one text height down.
    p.drawText(cell.topLeft() + QPointF(2, thumbTextHeight_), QString::number(row + 1));
    p.restore();
}

void TQRStandardPreview::closeEvent(QCloseEvent* e)
{
    // Only informs the hook: its answer is not used, so it cannot keep the window open.
    callHook(1);
    platform::processMessages();
    QDialog::closeEvent(e);
}

}  // namespace datamodel::forms
