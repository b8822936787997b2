/*
 * Prints the ticket and drawer layouts from an in-memory control table and checks where their text
 * lands. Two views of the result are compared with the design: the prepared report's items, whose
 * rectangles are exact, and the words that pdftotext finds in the written PDF, measured with a
 * tolerance. The menu settings are state shared by the tests, so they are installed before each
 * test and withdrawn after it. The printer tests change the ticket printer setting and look at the
 * index the layout ends up with.
 */
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "datamodel/prn_aperturas.h"
#include "datamodel/prn_tk_varios.h"
#include "platform/core/exceptions.h"
#include "tests/datamodel/fakemenu.h"
#include "tests/support/escalatiempo.h"
#include "tests/support/memorysource.h"

using testsupport::MemorySource;
using namespace datamodel::forms;

namespace {

// A caption with blanks comes back as several words: "FERRETERIA LOPEZ" gives two, each with its
// own box.
struct Word {
    QString text;
    double left, top, right, bottom;  // mm from the paper's top left corner
};

// The words of a PDF's first page with their boxes, as pdftotext -bbox reads them.
std::vector<Word> pdfWords(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), file, QStringLiteral("-")});
    // The 30 s limit is stretched by the test time scale. No output gives an empty list, in which
    // a lookup of an expected word then fails.
    p.waitForFinished(testsupport::ScaledMs(30000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Captures 1 to 4 are the box and 5 the text. The text is taken as the HTML has it, so an
    // escaped character stays escaped.
    static const QRegularExpression re(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<Word> out;
    // The boxes come in points, 72 to the inch: an xMin of 11.9 becomes about 4.2 mm.
    const double mm = 25.4 / 72.0;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        auto m = it.next();
        out.push_back({m.captured(5), m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm,
                       m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm});
    }
    return out;
}

// The first word with exactly this text, or null when there is none, which the tests also use to
// prove that a line was not printed. The pointer is into the vector and lives no longer than it.
const Word* word(const std::vector<Word>& words, const QString& text)
{
    for (const Word& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

// The caller owns the table and the layouts get a plain pointer, so the tests declare it before
// the layout and it is destroyed after it.
std::unique_ptr<MemorySource> control(bool withRecord)
{
    auto s = std::make_unique<MemorySource>("TB_CONTROL", QStringList{"REFERENCIA", "EMPRESA", "CIF"});
    if (withRecord) s->addRow({2014, QStringLiteral("FERRETERIA LOPEZ  "), QStringLiteral("B12345678")});
    return s;
}

}  // namespace

class TicketLayoutsTest : public QObject {
    Q_OBJECT
    testsupport::FakeMenu menu;

private slots:
    // Qt Test calls this before each test function, so a printer setting left by one test does not
    // reach the next.
    void init()
    {
        menu.idxTicket = "-1";
        SetMenuSettings(&menu);
    }
    void cleanup() { SetMenuSettings(nullptr); }

    void generalTicketPrintsItsLinesAtTheirPositions()
    {
        auto src = control(true);
        TPRN_TICKET_VARIOS t(src.get());
        QCOMPARE(PRN_TICKET_VARIOS, &t);
        QCOMPARE(t.title, QStringLiteral("Emisión de Tickets"));
        src->first();
        // The stored name ends in two blanks; without them the caption ends at LOPEZ, the word
        // whose right edge the centring check uses.
        t.linea_n(1).caption = src->text("EMPRESA").trimmed();  // as a caller fills it
        t.linea_n(2).caption = QStringLiteral("B12345678");
        // linea_03 left empty: the next lines keep their places.
        t.linea_n(4).caption = QStringLiteral("JUSTIFICANTE");
        t.linea_n(5).caption = QStringLiteral("====================");
        t.linea_n(9).caption = QStringLiteral("125,40");
        t.linea_n(10).caption = QStringLiteral("Izquierda");
        t.linea_n(10).align = report::Align::Left;
        t.linea_n(22).caption = QStringLiteral("ULTIMA");
        t.linea_n(23).caption = QStringLiteral("GRACIAS");
        t.linea_n(24).caption = QStringLiteral("ADIOS");

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ticket.pdf"));
        QString error;
        QVERIFY2(t.exportPdf(file, &error), qPrintable(error));
        const auto words = pdfWords(file);
        if (qEnvironmentVariableIsSet("TICKET_DUMP"))
            for (const Word& w : words) qDebug() << w.text << w.left << w.top << w.right << w.bottom;
        // The label's box in mm. Width matters to the right-aligned rows; for the centred ones
        // this loop checks the top alone.
        struct Case {
            const char* text;
            report::Align align;
            double left, width, top;
        } cases[] = {
            {"LOPEZ", report::Align::Center, 4.2, 60.3, 1.3},
            {"B12345678", report::Align::Center, 4.2, 60.3, 5.5},
            {"JUSTIFICANTE", report::Align::Center, 4.2, 60.3, 13.4},
            {"====================", report::Align::Right, 4.2, 60.3, 17.8},
            {"125,40", report::Align::Right, 4.2, 60.3, 33.6},
            {"Izquierda", report::Align::Left, 4.2, 60.3, 37.8},
            {"ULTIMA", report::Align::Right, 4.2, 60.3, 87.9},
        };
        for (const Case& c : cases) {
            const Word* w = word(words, QString::fromLatin1(c.text));
            QVERIFY2(w, c.text);
            // The text's box starts at the label's top (its ascent fills the line).
            QVERIFY2(std::abs(w->top - c.top) < 0.8, qPrintable(QStringLiteral("%1 top %2").arg(c.text).arg(w->top)));
            // The right edge is left plus width: 4.2 + 60.3 = 64.5 mm, give or take 0.5.
            if (c.align == report::Align::Right) QVERIFY2(std::abs(w->right - (c.left + c.width)) < 0.5, c.text);
            if (c.align == report::Align::Left) QVERIFY2(std::abs(w->left - c.left) < 0.5, c.text);
        }
        // A centred line: the middle of its whole text stands in the middle of the label.
        const Word* first = word(words, QStringLiteral("FERRETERIA"));
        const Word* last = word(words, QStringLiteral("LOPEZ"));
        QVERIFY(first && last);
        // The middle of the label is 4.2 + 30.15 = 34.35 mm.
        QVERIFY(std::abs((first->left + last->right) / 2 - (4.2 + 60.3 / 2)) < 0.5);
        // linea_23 and linea_24 lie below the band as designed.
        QVERIFY(!word(words, QStringLiteral("GRACIAS")));
        QVERIFY(!word(words, QStringLiteral("ADIOS")));

        // The page: 76 mm wide; the lines in the title band at the paper's left (no left margin).
        report::PreparedReport out = t.prepare();
        QCOMPARE(out.pageCount(), 1);
        QCOMPARE(out.pages[0].width, 76.0);
        QCOMPARE(out.pages[0].height, 297.0);
        for (const report::PageItem& it : out.pages[0].items) {
            if (it.text == QStringLiteral("GRACIAS")) QFAIL("linea_23 printed");
            if (it.text == QStringLiteral("125,40")) QCOMPARE(it.rect, QRectF(4.2, 33.6, 60.3, 4.5));
            if (it.text == QStringLiteral("====================")) QCOMPARE(it.rect.topLeft(), QPointF(4.2, 17.8));
        }
        // Empty labels still stand in their places, with the height of a line.
        int texts = 0;
        for (const report::PageItem& it : out.pages[0].items) {
            if (it.kind != report::PageItem::Text) continue;
            ++texts;
            // The item at 9.8 mm is an empty label between the lines at 5.5 and 13.4.
            if (it.text.isEmpty() && it.rect.top() == 9.8) QCOMPARE(it.rect.height(), 4.5);
        }
        // Empty captions count too: 24 labels less the two below the band leave 22.
        QCOMPARE(texts, 24 - 2);
    }

    void callersMakeTheBandTallerForTheLastLines()
    {
        auto src = control(true);
        TPRN_TICKET_VARIOS t(src.get());
        for (report::Label* l : t.linea) l->caption.clear();
        t.linea_n(23).caption = QStringLiteral("GRACIAS POR SU VISITA!");
        t.linea_n(24).caption = QStringLiteral("FIN");
        // linea_24 starts at 96.4 mm, so a band of 101 takes in both last lines.
        t.QRBand1.height = 101.0;
        report::PreparedReport out = t.prepare();
        QCOMPARE(out.pageCount(), 1);
        bool seen23 = false, seen24 = false;
        for (const report::PageItem& it : out.pages[0].items) {
            if (it.text == QStringLiteral("GRACIAS POR SU VISITA!")) {
                seen23 = true;
                QCOMPARE(it.rect, QRectF(1.3, 92.2, 66.6, 4.4));
                QVERIFY(it.flags & Qt::AlignRight);
            }
            // Stays false when the line is missing and also when it stands elsewhere, so one check
            // covers both.
            if (it.text == QStringLiteral("FIN")) seen24 = it.rect.topLeft() == QPointF(1.3, 96.4);
        }
        QVERIFY(seen23);
        QVERIFY(seen24);
    }

    void generalTicketTakesTheTicketPrinter()
    {
        auto src = control(true);
        TPRN_TICKET_VARIOS t(src.get());
        t.printerIndex = 3;
        menu.idxTicket = "-1";  // the default printer: the layout leaves the index as the caller set it
        t.prepare();
        QCOMPARE(t.printerIndex, 3);
        // The setting is read at each prepare, so "2" now replaces the caller's 3.
        menu.idxTicket = "2";
        t.prepare();
        QCOMPARE(t.printerIndex, 2);
        menu.idxTicket = "dos";
        QVERIFY_THROWS_EXCEPTION(platform::EConvertError, t.prepare());
    }

    void emptyControlTablePrintsNoTicketButTheDrawerDot()
    {
        auto empty = control(false);
        TPRN_TICKET_VARIOS t(empty.get());
        t.linea_n(1).caption = QStringLiteral("NADA");
        // With no record the ticket has no page at all, though a caption is set.
        QCOMPARE(t.prepare().pageCount(), 0);

        Tprn_apertura a(empty.get());
        QCOMPARE(a.title, QStringLiteral("Apertura del Cajón"));
        report::PreparedReport out = a.prepare();
        QCOMPARE(out.pageCount(), 1);
        QCOMPARE(out.pages[0].width, 70.0);
        QCOMPARE(out.pages[0].texts(), QStringList{QStringLiteral(".")});
        const report::PageItem& dot = out.pages[0].items.front();
        QCOMPARE(dot.rect.topLeft(), QPointF(29.9, 0.3));
        QVERIFY(dot.font.bold);
        QCOMPARE(dot.font.size, 8.0);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("apertura.pdf"));
        QVERIFY(out.writePdf(file));
        const auto words = pdfWords(file);
        QCOMPARE(words.size(), std::size_t(1));
        QCOMPARE(words[0].text, QStringLiteral("."));
        // The dot must lie between 29.7 and 31.4 mm, close to its label's left edge.
        QVERIFY(words[0].left >= 29.9 - 0.2 && words[0].right < 29.9 + 1.5);
    }

    void drawerPageTakesTheTicketPrinterFromItsCaller()
    {
        auto src = control(true);
        Tprn_apertura a(src.get());
        SetTicketPrinter(a);
        QCOMPARE(a.printerIndex, -1);
        // A leading blank is accepted, while "1.5" below is refused and not cut to 1.
        menu.idxTicket = " 1";
        SetTicketPrinter(a);
        QCOMPARE(a.printerIndex, 1);
        menu.idxTicket = "1.5";
        QVERIFY_THROWS_EXCEPTION(platform::EConvertError, SetTicketPrinter(a));
        // Preparing the drawer page still works with the bad setting in place: here the caller
        // takes the printer, not prepare as in the general ticket.
        QCOMPARE(a.prepare().pageCount(), 1);
    }
};

// The substitutions are installed before any layout measures text. The exit code is the number of
// failed tests, zero when all pass.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    report::installFontSubstitutions();
    TicketLayoutsTest t;
    return QTest::qExec(&t, argc, argv);
}
#include "tickets_test.moc"
