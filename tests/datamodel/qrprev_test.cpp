/*
 * Drives the print preview window through its keys, buttons, wheel and dialogs, and checks what a
 * user would see or find on disk. Before each test a fresh in-memory listing is built, and open()
 * runs it and shows its pages in a new preview. The listing counts its own runs and records the
 * actions the preview announces, so a test can tell a reprint from a redraw and can cancel an
 * action. Dialogs block the call that opens them, so their answers are arranged beforehand with
 * onModal().
 */
#include <QCheckBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "datamodel/qrprev.h"
#include "platform/qt/appstyle.h"
#include "tests/support/boxwatch.h"
#include "tests/support/escalatiempo.h"
#include "tests/support/memorysource.h"

using testsupport::MemorySource;
using namespace datamodel::forms;

namespace {

// A listing of 150 articles, 50 lines a page: three pages; "TORNILLO" only on page 2,
// "Tuerca" only on page 3.
struct Listing {
    // The report keeps pointers to src, and the callbacks set in the constructor capture this, so
    // a Listing has to stay where it was built. Being declared before r, src is also destroyed
    // after it.
    MemorySource src{"TB_ARTICULOS", {"CODIGO", "DESCRIP"}};
    report::Report r{QStringLiteral("Listado de Artículos")};
    // Times the report has been run: one for the prepare() in open(), then one for each copy
    // printed.
    int runs = 0;
    // Actions announced by the preview, in order. The tests below meet 1 for closing, 3 for
    // printing, 4 for the printer setup and 6 for saving.
    std::vector<int> hookCalls;
    // The action the hook refuses; 0 matches none of the actions these tests trigger, so by
    // default nothing is cancelled.
    int cancelAction = 0;

    Listing()
    {
        // Rows 1 to 50 fall on page 1, 51 to 100 on page 2 and 101 to 150 on page 3, which puts
        // article 75 on page 2 and article 140 on page 3.
        for (int i = 1; i <= 150; ++i) {
            QString d = i == 75    ? QStringLiteral("TORNILLO")
                        : i == 140 ? QStringLiteral("Tuerca")
                                   : QStringLiteral("ARTICULO");
            // The number is padded to three digits, so row 75 reads "TORNILLO 075"; the PDF and
            // text checks look for that exact form.
            src.addRow({i, d + QStringLiteral(" %1").arg(i, 3, 10, QChar(u'0'))});
        }
        r.setSource(&src);
        // These sizes in millimetres give the 50 lines a page: an A4 sheet of 297, less 20 of
        // margins, 10 of header and 17 of footer, leaves 250, and each detail line takes 5.
        // Changing one of them moves articles to other pages and upsets the page numbers expected
        // below.
        r.page.setMargins(10, 10, 10, 10);
        r.pageHeader().height = 10;
        // Puts "Hoja 1", "Hoja 2" and so on at the head of the pages, which gives the search test
        // a text found on all three.
        r.pageHeader().add<report::SystemData>("pagina", 150, 2, 30, 5, report::SystemData::PageNumber,
                                               QStringLiteral("Hoja "));
        report::DataBand& d = r.detail();
        d.height = 5;
        d.add<report::DataField>("CODIGO", 0, 0, 15, 4.5, &src, "CODIGO");
        d.add<report::DataField>("DESCRIP", 20, 0, 80, 4.5, &src, "DESCRIP");
        r.pageFooter().height = 17;
        r.beforePrint = [this](report::Report&) { ++runs; };
        // The action is recorded before the decision, so a cancelled action still appears in
        // hookCalls. The flag is overwritten on each call, whatever value it came in with.
        r.preview.event = [this](QObject*, int action, bool& cancel) {
            hookCalls.push_back(action);
            cancel = action == cancelAction;
        };
    }
};

// Runs `act` on the next modal dialog to open (from inside its exec()).
void onModal(std::function<void(QWidget*)> act)
{
    // Call this just before the step that opens the dialog, since that step does not return until
    // the dialog closes. The timer keeps firing inside the dialog's own event loop, and it stays
    // armed until some modal widget appears.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            // Stopped before act runs, because act may itself process events and a second tick
            // would then answer the same dialog twice. deleteLater() leaves the timer alive while
            // its own slot is still running.
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

QString pdfText(const QString& file)
{
    // The final "-" sends the text to standard output. If the program is missing or fails to read
    // the file, the result is empty or short and the caller's contains() check fails.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(testsupport::ScaledMs(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Each test starts with a new Listing in l and no window; it may change the listing's settings
// first and then call open(). The preview holds a pointer to l->r, so l must outlive w.
class PreviewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Listing> l;
    // Declared after l so that it is destroyed first.
    std::unique_ptr<TQRStandardPreview> w;

    void open()
    {
        // prepare() runs the report here, which is the 1 in every later count of runs. The report
        // itself is passed along with its pages because printing runs it again.
        w = std::make_unique<TQRStandardPreview>(l->r.prepare(), &l->r);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    // Counted from 1, whereas the thumbnail rows count from 0: page 3 is row 2.
    int page() const { return w->QRPreview->pageNumber(); }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w.get(), static_cast<Qt::Key>(k), m); }

private slots:
    void init() { l = std::make_unique<Listing>(); }
    void cleanup()
    {
        // The window goes before the listing it points to.
        w.reset();
        l.reset();
    }

    void opensOnTheFirstPageWithItsTitleAndSettings()
    {
        open();
        QCOMPARE(w->pages().pageCount(), 3);
        QCOMPARE(w->windowTitle(), QStringLiteral("Vista previa : Listado de Artículos"));
        QCOMPARE(TQRStandardPreview::ReportTitle(), QStringLiteral("Listado de Artículos"));
        QCOMPARE(w->ExitButton->text(), QStringLiteral("&Cerrar"));
        QCOMPARE(w->ExitButton->toolTip(), QStringLiteral("Cerrar la vista previa"));
        QCOMPARE(w->FindButton->toolTip(), QStringLiteral("Buscar texto"));
        QCOMPARE(w->copias->toolTip(), QStringLiteral("Nº de Copias a sacar"));
        QCOMPARE(w->copias->value(), 1);
        QCOMPARE(w->copias->maximum(), 999);
        QCOMPARE(w->PageLabel->text(), QStringLiteral("Página 1 de 3"));
        QCOMPARE(w->TitleLabel->text(), QStringLiteral("Listado de Artículos"));
        QCOMPARE(w->ThumbGrid->rowCount(), 3);
        QVERIFY(w->ZoomFit->isChecked());
        QVERIFY(w->FindButton->isVisible());
        QCOMPARE(w->Tabs->tabText(0), QStringLiteral("Paginas"));
        QCOMPARE(w->Tabs->tabText(1), QStringLiteral("Resultados"));
        QVERIFY(!w->SearchResultBox->isEnabled());
        QVERIFY(w->Print->isEnabled());
        // Opening ran the report once, and drawing the page and its thumbnails did not run it
        // again.
        QCOMPARE(l->runs, 1);
        // The page and its thumbnails are drawn: dark text on white paper.
        auto inked = [](const QImage& img) {
            // Each comparison adds 0 or 1, so this counts the pixels darker than grey 200; white
            // paper, at 255, adds nothing.
            int dark = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 200;
            return dark;
        };
        QVERIFY(inked(w->QRPreview->widget()->grab().toImage()) > 50);
        QVERIFY(inked(w->ThumbGrid->viewport()->grab().toImage()) > 20);

        // A report that asks for no search and a zoom of its own.
        w.reset();
        // The settings are changed while no preview exists, and the next open() builds a window
        // from them.
        l->r.preview.showSearch = false;
        l->r.preview.zoomMode = 2;
        // zoomMode 2 goes with the Zoom100 button, which stays checked even though the zoom asked
        // for here is 150 and not 100.
        l->r.preview.zoom = 150;
        open();
        QVERIFY(!w->FindButton->isVisible());
        QVERIFY(!w->Tabs->isTabVisible(1));
        QVERIFY(w->Tabs->isVisible());
        QCOMPARE(w->QRPreview->zoom(), 150.0);
        QVERIFY(w->Zoom100->isChecked());
        // No thumbnails and no search: no side panel.
        w.reset();
        // The listing is the same one, so showSearch is still false from the step before; with
        // both tabs gone the panel has nothing left to show.
        l->r.preview.showThumbnails = false;
        open();
        QVERIFY(!w->Tabs->isVisible());
    }

    void pageKeys()
    {
        open();
        // Each step starts on the page the previous one left, so the order matters. With Ctrl the
        // key jumps to the first or last page; with Ctrl and Shift it moves a single page, as from
        // 1 to 2 near the end of the table.
        struct Step {
            int key;
            Qt::KeyboardModifiers mods;
            int page;
        } steps[] = {
            {Qt::Key_PageDown, Qt::NoModifier, 2},
            {Qt::Key_PageDown, Qt::NoModifier, 3},
            {Qt::Key_PageDown, Qt::NoModifier, 3},  // no page after the last
            {Qt::Key_Home, Qt::NoModifier, 1},
            {Qt::Key_PageDown, Qt::ControlModifier, 3},
            {Qt::Key_PageUp, Qt::NoModifier, 2},
            {Qt::Key_PageUp, Qt::ControlModifier, 1},
            {Qt::Key_PageUp, Qt::NoModifier, 1},
            {Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier, 2},  // Ctrl alone only
            {Qt::Key_End, Qt::NoModifier, 3},
            {Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier, 2},
        };
        for (const Step& s : steps) {
            key(s.key, s.mods);
            QCOMPARE(page(), s.page);
            QCOMPARE(w->PageLabel->text(), QStringLiteral("Página %1 de 3").arg(s.page));
            QCOMPARE(w->ThumbGrid->currentRow(), s.page - 1);
        }
        // The buttons do the same.
        w->FirstPage->click();
        QCOMPARE(page(), 1);
        w->nextPage->click();
        QCOMPARE(page(), 2);
        w->LastPage->click();
        QCOMPARE(page(), 3);
        w->PreviousPage->click();
        QCOMPARE(page(), 2);
    }

    void upAndDownScrollThroughThePages()
    {
        open();
        // The preview opens with the whole page fitted, where nothing scrolls; at 100% the page is
        // taller than the view.
        key(Qt::Key_F10);
        QScrollBar* sb = w->QRPreview->verticalScrollBar();
        // Leaves enough travel for the steps below, so that two steps up from the bottom do not
        // run into the top.
        QVERIFY(sb->maximum() > 3 * sb->singleStep());
        key(Qt::Key_PageDown);
        QCOMPARE(page(), 2);
        QCOMPARE(sb->value(), 0);
        // Up at the top of page 2: page 1, shown from its bottom.
        key(Qt::Key_Up);
        QCOMPARE(page(), 1);
        // The same key press turns the page and then moves one step up, so the bar stands one step
        // short of the bottom rather than on it.
        QCOMPARE(sb->value(), sb->maximum() - sb->singleStep());
        key(Qt::Key_Up);
        QCOMPARE(page(), 1);
        QCOMPARE(sb->value(), sb->maximum() - 2 * sb->singleStep());
        // Up at the top of page 1 stays at its top.
        sb->setValue(0);
        key(Qt::Key_Up);
        QCOMPARE(page(), 1);
        QCOMPARE(sb->value(), 0);
        // Down scrolls, and at the bottom goes on to the next page.
        key(Qt::Key_Down);
        QCOMPARE(sb->value(), sb->singleStep());
        // Down turns the page as soon as its step would reach or pass the bottom, so a single unit
        // short is enough. The wheel case below turns it from exactly one step short.
        sb->setValue(sb->maximum() - 1);
        key(Qt::Key_Down);
        QCOMPARE(page(), 2);
        QCOMPARE(sb->value(), 0);
        // The wheel over the page: away from the user as Up, toward the user as Down.
        auto wheel = [&](int dy) {
            // The event is sent to the viewport, the widget that receives the wheel in a scroll
            // area. An angle of 120 is one notch of an ordinary wheel, and its sign gives the
            // direction.
            QWidget* vp = w->QRPreview->viewport();
            QPointF at(vp->width() / 2.0, vp->height() / 2.0);
            QWheelEvent e(at, vp->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
            QApplication::sendEvent(vp, &e);
        };
        wheel(120);
        QCOMPARE(page(), 1);
        QCOMPARE(sb->value(), sb->maximum() - sb->singleStep());
        wheel(120);
        QCOMPARE(sb->value(), sb->maximum() - 2 * sb->singleStep());
        wheel(-120);
        QCOMPARE(sb->value(), sb->maximum() - sb->singleStep());
        QCOMPARE(page(), 1);
        wheel(-120);  // one increment from the bottom: on to the next page
        QCOMPARE(page(), 2);
        QCOMPARE(sb->value(), 0);
        // At the whole-page zoom there is nothing to scroll: Up and Down turn the pages.
        key(Qt::Key_F8);
        // With a range of 0 the bar is at its top and its bottom at once, so both keys turn the
        // page straight away.
        QCOMPARE(sb->maximum(), 0);
        key(Qt::Key_Down);
        QCOMPARE(page(), 3);
        key(Qt::Key_Up);
        QCOMPARE(page(), 2);
    }

    void zoomKeys()
    {
        open();
        QWidget* sheet = w->QRPreview->widget();
        // This size ignores the scroll bars, so it stays a fair yardstick while the zoom changes
        // make them come and go.
        const QSize view = w->QRPreview->maximumViewportSize();
        // Whole page at the start: the page fits the view both ways.
        QVERIFY(sheet->height() <= view.height() && sheet->width() <= view.width());
        // One of the two sides must also nearly fill the view, within 12 pixels; otherwise a tiny
        // page would pass as fitted.
        QVERIFY(sheet->height() >= view.height() - 12 || sheet->width() >= view.width() - 12);
        key(Qt::Key_F10);
        QCOMPARE(w->QRPreview->zoom(), 100.0);
        // An A4 width of 210 mm at 96 dots per inch: 210 * 96 / 25.4 is 793.7, rounded to 794
        // pixels.
        QCOMPARE(sheet->width(), qRound(210 * 96 / 25.4));
        QVERIFY(w->Zoom100->isChecked());
        key(Qt::Key_F9);
        QVERIFY(w->ZoomToWidth->isChecked());
        // The 40 pixels of slack leave room for the vertical scroll bar, which view does not count
        // and which a page taller than the view needs.
        QVERIFY(sheet->width() <= view.width() && sheet->width() >= view.width() - 40);
        QVERIFY(sheet->height() > view.height());
        key(Qt::Key_F8);
        QVERIFY(w->ZoomFit->isChecked());
        QVERIFY(sheet->height() <= view.height());
        // A bigger window keeps the page fitted.
        const int before = sheet->height();
        w->resize(w->width(), w->height() + 100);
        // Retried, because the new fit may come only after the resize has been processed by the
        // event loop.
        QTRY_VERIFY(sheet->height() > before);
    }

    void keysWaitWhileTheThumbnailsHaveTheFocus()
    {
        open();
        w->ThumbGrid->setFocus();
        QTRY_VERIFY(w->ThumbGrid->hasFocus());
        // Sent to the grid itself, as the focused widget would get them, and not to the window as
        // key() does.
        QTest::keyClick(w->ThumbGrid, Qt::Key_F10);
        QTest::keyClick(w->ThumbGrid, Qt::Key_F12);                       // no save dialog opens
        QTest::keyClick(w->ThumbGrid, Qt::Key_End, Qt::ControlModifier);  // the grid's own key: its last row
        QTest::keyClick(w->ThumbGrid, Qt::Key_Return);
        QCOMPARE(l->runs, 1);  // nothing printed
        QVERIFY(!w->Zoom100->isChecked());
        QVERIFY(l->hookCalls.empty());
        // Choosing a thumbnail shows its page.
        QCOMPARE(w->ThumbGrid->currentRow(), 2);
        QCOMPARE(page(), 3);
        // Changing the current cell from code turns the page just as a key or a click does.
        w->ThumbGrid->setCurrentCell(1, 0);
        QCOMPARE(page(), 2);
        QTest::mouseClick(w->ThumbGrid->viewport(), Qt::LeftButton, {},
                          w->ThumbGrid->visualRect(w->ThumbGrid->model()->index(2, 0)).center());
        QCOMPARE(w->PageLabel->text(), QStringLiteral("Página 3 de 3"));
        // Esc closes whatever has the focus.
        QTest::keyClick(w->ThumbGrid, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        // Closing is the single action announced: the F12 and Enter pressed in the grid left no
        // trace.
        QCOMPARE(l->hookCalls, std::vector<int>{1});
    }

    void enterPrintsTheCopiesRunningTheReportEachTime()
    {
        open();
        QTemporaryDir dir;
        // Printing goes to a PDF file, so the test needs no real printer and can read back what
        // was printed. The output is set up before the printer is handed over to the preview.
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        const QString file = dir.filePath(QStringLiteral("copia.pdf"));
        printer->setOutputFileName(file);
        w->setPrinter(std::move(printer));
        w->copias->setValue(3);
        key(Qt::Key_Return);
        // One run for opening and one for each of the three copies, while the hook is asked just
        // once for the whole job.
        QCOMPARE(l->runs, 1 + 3);
        QCOMPARE(l->hookCalls, std::vector<int>{3});
        const QString text = pdfText(file);
        QVERIFY(text.contains(QStringLiteral("TORNILLO 075")));
        QVERIFY(text.contains(QStringLiteral("Hoja 3")));
        // The button prints as Enter does.
        w->copias->setValue(1);
        w->Print->click();
        QCOMPARE(l->runs, 5);
        // A hook that cancels the print stops it.
        l->cancelAction = 3;
        // The refusal comes before the report is run, so the count stays at 5.
        key(Qt::Key_Return);
        QCOMPARE(l->runs, 5);
        // So for the printer setup and the save.
        l->cancelAction = 4;
        key(Qt::Key_F11);
        l->cancelAction = 6;
        key(Qt::Key_F12);
        // In order: Enter, the button, the cancelled Enter, F11 and F12. Had F11 or F12 gone on to
        // open a dialog, its key press would have blocked with nobody to answer it.
        QCOMPARE(l->hookCalls, (std::vector<int>{3, 3, 3, 4, 6}));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void aCopyThatCannotPrintIsSaidAndStopsTheRest()
    {
        open();
        l->r.printerIndex = 99;  // no such printer
        w->copias->setValue(3);
        QString said;
        onModal([&said](QWidget* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            QVERIFY(box);
            // Writing to the local said is sound because the box opens and closes inside the key()
            // call below.
            said = box->text();
            box->accept();
        });
        key(Qt::Key_Return);
        QCOMPARE(said, QStringLiteral("No existe la impresora número 99."));
        // The first copy runs the report before the missing printer is noticed; the two remaining
        // copies are not run.
        QCOMPARE(l->runs, 1 + 1);
    }

    void searchListsThePagesWithTheText()
    {
        open();
        // Arms the answer to the search dialog and then opens it with F7; when it returns the
        // dialog has closed and the result list can be read.
        auto search = [&](const QString& text, bool matchCase) {
            onModal([text, matchCase](QWidget* d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("Vista previa : Buscar texto"));
                d->findChild<QLineEdit*>(QStringLiteral("SearchText"))->setText(text);
                d->findChild<QCheckBox*>(QStringLiteral("MatchCase"))->setChecked(matchCase);
                static_cast<QDialog*>(d)->accept();
            });
            key(Qt::Key_F7);
        };
        auto entries = [&] {
            QStringList out;
            for (int i = 0; i < w->SearchResultBox->count(); ++i) out << w->SearchResultBox->item(i)->text();
            return out;
        };
        search(QStringLiteral("tornillo"), false);
        QCOMPARE(entries(), QStringList{QStringLiteral("Página 2")});
        QVERIFY(w->SearchResultBox->isEnabled());
        QCOMPARE(w->SearchTextLabel->text(), QStringLiteral("tornillo"));
        search(QStringLiteral("tornillo"), true);
        // When nothing matches, the list holds this message as its one entry, and it is disabled
        // so that the message cannot be chosen as if it were a page.
        QCOMPARE(entries(), QStringList{QStringLiteral("No se ha encontrado el texto")});
        QVERIFY(!w->SearchResultBox->isEnabled());
        search(QStringLiteral("Hoja"), true);
        QCOMPARE(entries(),
                 (QStringList{QStringLiteral("Página 1"), QStringLiteral("Página 2"), QStringLiteral("Página 3")}));
        // Clicking an entry goes to its page.
        QListWidgetItem* third = w->SearchResultBox->item(2);
        QTest::mouseClick(w->SearchResultBox->viewport(), Qt::LeftButton, {},
                          w->SearchResultBox->visualItemRect(third).center());
        QCOMPARE(page(), 3);
        // A cancelled search leaves the list as it was.
        onModal([](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
        key(Qt::Key_F7);
        QCOMPARE(entries().size(), 3);
    }

    void theStatusPanelAsksForAPage()
    {
        open();
        // Types into the page dialog and accepts it. The tests start from a page other than 1
        // before each bad entry, so a fall back to page 1 can be told from staying put.
        auto go = [&](const QString& typed) {
            onModal([typed](QWidget* d) {
                auto* box = qobject_cast<QInputDialog*>(d);
                QVERIFY(box);
                QCOMPARE(box->windowTitle(), QStringLiteral("Elija una página de 1 a 3"));
                QCOMPARE(box->labelText(), QStringLiteral("Número de página"));
                box->setTextValue(typed);
                box->accept();
            });
            QTest::mouseClick(w->PageLabel, Qt::LeftButton);
        };
        go(QStringLiteral("3"));
        QCOMPARE(page(), 3);
        // A text that is not a number leads to page 1, and so does the out-of-range 9 below.
        go(QStringLiteral("dos"));
        QCOMPARE(page(), 1);
        go(QStringLiteral("2"));
        QCOMPARE(page(), 2);
        go(QStringLiteral("9"));
        QCOMPARE(page(), 1);
    }

    void savingTakesTheExtensionOfTheNameOrTheFilter()
    {
        open();
        QTemporaryDir dir;
        const QStringList filters = w->saveFilters();
        QCOMPARE(filters.value(1), QStringLiteral("QuickReport file (*.QRP)"));
        const int pdf = filters.indexOf(QStringLiteral("Adobe PDF(PDF) (*.pdf)"));
        const int txt = filters.indexOf(QStringLiteral("Text Document (*.txt)"));
        // indexOf() gives -1 for a filter that is not offered, so this also proves that both
        // exist.
        QVERIFY(pdf > 1 && txt > 1);
        // An extension in the name wins over the filter: "copia.qrp" is a QRP file despite the
        // text filter. A name without one takes the filter's extension in capitals, and filter 0
        // gives QRP. The binary beginnings that open with zero bytes state their length, 4 + 11 =
        // 15, since a plain C string would end at the first zero.
        struct Case {
            QString name;
            int filter;
            QString written;  // file expected, empty: nothing written
            QByteArray starts;
        } cases[] = {
            {"sin_extension", pdf, "sin_extension.PDF", "%PDF-1.4"},
            {"texto", txt, "texto.TXT", "Hoja 1"},
            {"paginas", 1, "paginas.QRP", QByteArray("\0\0\0\x0bVENDARO-QRP", 15)},
            {"por_defecto", 0, "por_defecto.QRP", QByteArray("\0\0\0\x0bVENDARO-QRP", 15)},
            {"pagina.html", pdf, "pagina.html", "<!DOCTYPE html>"},
            {"copia.qrp", txt, "copia.qrp", QByteArray("\0\0\0\x0bVENDARO-QRP", 15)},
            {"hoja.xls", pdf, "", ""},
            {"datos.csv", 0, "", ""},
            {"hoja", 2, "hoja.XLSX", "PK"},
            {"dibujo.gif", 0, "dibujo.gif", "GIF8"},
            {"dibujo.png", 0, "dibujo.png", "\x89PNG"},
            {"imagen.tif", 0, "imagen.tif", "II*"},
            {"imagen.jpg", 0, "imagen.jpg", "\xff\xd8"},
        };
        for (const Case& c : cases) {
            // A new watch for each case, so the count of boxes below belongs to this file alone.
            testsupport::BoxWatch boxes;
            const bool ok = w->SaveTo(dir.filePath(c.name), c.filter);
            QCOMPARE(ok, !c.written.isEmpty());
            if (c.written.isEmpty()) {
                // Refused, and said so.
                QVERIFY(!QFile::exists(dir.filePath(c.name)));
                QCOMPARE(boxes.texts.size(), 1);
                QVERIFY2(boxes.texts[0].startsWith(QStringLiteral("Formato no disponible :")), qPrintable(boxes.texts[0]));
                continue;
            }
            QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(u'|')));
            QFile f(dir.filePath(c.written));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(c.written));
            QVERIFY2(f.readAll().startsWith(c.starts), qPrintable(c.written));
        }
        QVERIFY(pdfText(dir.filePath("sin_extension.PDF")).contains(QStringLiteral("Tuerca 140")));
        // A picture holds one page, so the pages after the first get a numbered file each; this
        // one is the third page.
        QVERIFY(QFile::exists(dir.filePath("dibujo_3.png")));
        QImage img(dir.filePath("dibujo.png"));
        QCOMPARE(img.width(), qRound(210 / 25.4 * 96));

        // F12 through the save dialog.
        const QString chosen = dir.filePath(QStringLiteral("desde_dialogo"));
        // The name carries no extension, so the chosen filter has to supply the .TXT looked for
        // below.
        onModal([chosen, txt, filters](QWidget* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            QVERIFY(fd);
            QCOMPARE(fd->windowTitle(), QStringLiteral("Guardar el informe"));
            QCOMPARE(fd->nameFilters(), filters);
            fd->selectNameFilter(filters[txt]);
            // Typed into the name box, as a person would: the dialog's own selectFile leaves
            // the box alone once it has the focus, which a loaded machine gives it first.
            auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(chosen);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(fd, "accept");
        });
        key(Qt::Key_F12);
        QFile f(chosen + QStringLiteral(".TXT"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("ARTICULO 001"));
    }

    // At 800x600 under a window manager the whole window shows, every button of its row
    // inside it and wide enough for its caption. VENDARO_CAPTURAS=<folder> keeps a picture
    // of the screen.
    void theWindowFitsAnEightHundredBySixHundredScreen()
    {
        open();
        // Under a window manager at 800x600 the frame must stand inside the screen; without
        // one (offscreen) the window leaves room for a frame: 10 pixels across, 40 down.
        const QRect screen = w->screen()->availableGeometry();
        if (screen.width() <= 800 && screen.height() <= 600) QTRY_VERIFY(screen.contains(w->frameGeometry()));
        else
            QVERIFY2(w->width() <= 790 && w->height() <= 560,
                     qPrintable(QStringLiteral("%1x%2").arg(w->width()).arg(w->height())));
        for (QPushButton* b : w->pn_nav->findChildren<QPushButton*>()) {
            // The button's corner is translated to window coordinates, since its own position is
            // relative to its parent.
            const QRect at(b->mapTo(w.get(), QPoint(0, 0)), b->size());
            QVERIFY2(w->rect().contains(at), qPrintable(b->objectName()));
            // The "&" marks the shortcut letter and is not drawn, so it is left out of the
            // measured caption; 6 pixels are kept for the button's edges.
            QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(b->text().remove(u'&')) + 6,
                     qPrintable(b->objectName()));
        }
        // The copies box is a spin box, which the search for push buttons above does not find.
        QVERIFY(w->rect().contains(QRect(w->copias->mapTo(w.get(), QPoint(0, 0)), w->copias->size())));
        const QString folder = qEnvironmentVariable("VENDARO_CAPTURAS");
        if (!folder.isEmpty()) {
            // Gives the window time to be painted before the whole screen is captured.
            QTest::qWait(200);
            w->screen()->grabWindow(0).save(folder + QStringLiteral("/vista_previa.png"));
        }
    }

    void theExitButtonCloses()
    {
        open();
        w->ExitButton->click();
        QVERIFY(!w->isVisible());
        // The button announces the same action 1 as Esc does.
        QCOMPARE(l->hookCalls, std::vector<int>{1});
    }
};

// Written out instead of using QTEST_MAIN so that the application style and font substitutions are
// in place before the first preview is built; the caption widths and window sizes measured above
// depend on them.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::qt::applyApplicationStyle(app);
    report::installFontSubstitutions();
    PreviewTest t;
    return QTest::qExec(&t, argc, argv);
}
#include "qrprev_test.moc"
