/*
 * Checks the report engine from data to paper: reports are built on in-memory rows or a callback,
 * laid out with prepare(), and judged by the items on the prepared pages, by pixels of rendered
 * pages or by the text pdftotext reads back from a written PDF. Listing and Invoice are the shared
 * layouts, one grouped and one master-detail; the other tests build a small Report on the spot.
 * Expected positions are millimetres from the paper's top left corner, with margins of 10 unless a
 * test sets others. The PDF text checks need pdftotext on the path, and the font check needs the
 * Liberation fonts installed.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/qt/report.h"
#include "tests/support/escalatiempo.h"
#include "tests/support/memorysource.h"

using namespace report;
using testsupport::MemorySource;

namespace {

// The pages of a PDF as pdftotext -layout reads them.
QStringList pdfPages(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(testsupport::ScaledMs(30000));
    // pdftotext ends each page with a form feed, so the split leaves an empty string after the
    // last page, dropped below. If the program gives no output, that empty string is all there is,
    // and the caller gets an empty list and fails on its page count.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

QStringList pdfPages(const PreparedReport& r, const QTemporaryDir& dir)
{
    QString file = dir.filePath(QStringLiteral("out.pdf"));
    QString error;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns one. A failed write therefore goes on and shows up again in the
    // pages read.
    EXPECT_TRUE(r.writePdf(file, &error)) << error.toStdString();
    return pdfPages(file);
}

// Compares the whole text, so "Factura " with its trailing blank does not match "Factura (cont.)".
// The result points into the page's own items and is valid only as long as that page.
const PageItem* findText(const Page& page, const QString& text)
{
    for (const PageItem& it : page.items)
        if (it.kind == PageItem::Text && it.text == text) return &it;
    return nullptr;
}

int countStartingWith(const Page& page, const QString& prefix)
{
    int n = 0;
    for (const PageItem& it : page.items)
        if (it.kind == PageItem::Text && it.text.startsWith(prefix)) ++n;
    return n;
}

// 120 clients in three provinces, 40 each, amounts 1.25 x code.
std::unique_ptr<MemorySource> clients()
{
    auto s = std::make_unique<MemorySource>("TB_CLIENTES", QStringList{"CODIGO", "NOMBRE", "PROVINCIA", "IMPORTE"});
    const char* provinces[] = {"ALAVA", "BURGOS", "CADIZ"};
    // Codes 1 to 40 give index 0, 41 to 80 index 1 and 81 to 120 index 2, so the provinces come in
    // unbroken runs, as grouping needs. The three-digit number keeps one client's name from being
    // the start of another's, and the blanks after it are there for the field to trim.
    for (int i = 1; i <= 120; ++i)
        s->addRow({i, QStringLiteral("CLIENTE %1").arg(i, 3, 10, QChar(u'0')) + QStringLiteral("     "),
                   QString::fromLatin1(provinces[(i - 1) / 40]), i * 1.25});
    return s;
}

// A grouped listing: page header with page n of m, detail, group header and footer with
// the group's total, summary with the grand total, a footer on every page.
struct Listing {
    // Declared before the report so that it is destroyed after it: the report and its fields are
    // given the bare pointer.
    std::unique_ptr<MemorySource> src = clients();
    Report r{QStringLiteral("Relación de Clientes")};
    Listing()
    {
        r.setSource(src.get());
        r.page.setPaper(Paper::A4);
        // A fixed date, so that the header's text can be checked as 07/03/2022 on any day.
        r.printDate = QDateTime(QDate(2022, 3, 7), QTime(10, 0));
        Band& h = r.pageHeader();
        h.height = 20;
        h.add<Label>("titulo", 60, 2, 80, 6, "LISTADO DE CLIENTES").font.size = 12;
        h.add<SystemData>("fecha", 130, 2, 40, 5, SystemData::Date, QStringLiteral("Fecha Emisión : "));
        auto& pg = h.add<SystemData>("pagina", 150, 8, 20, 5, SystemData::PageNumber, QStringLiteral("Página "));
        pg.align = Align::Right;
        // The number of pages is known only once the last one is laid out, yet this text stands on
        // the first page too.
        h.add<SystemData>("de", 172, 8, 18, 5, SystemData::PageCount, QStringLiteral("de "));

        DataBand& d = r.detail();
        d.height = 5;
        auto& code = d.add<DataField>("CODIGO", 0, 0, 15, 4.5, src.get(), "CODIGO");
        code.mask = "#,###,###";
        code.align = Align::Right;
        d.add<DataField>("NOMBRE", 20, 0, 80, 4.5, src.get(), "NOMBRE");
        auto& imp = d.add<DataField>("IMPORTE", 120, 0, 30, 4.5, src.get(), "IMPORTE");
        imp.mask = "##,###,##0.00";
        imp.align = Align::Right;

        // The group breaks when this value changes from one row to the next, so the order of the
        // rows decides how many groups print.
        Group& g = d.addGroup("TB_CLIENTES.PROVINCIA");
        g.header.height = 7;
        g.header.add<Label>("lb_prov", 0, 1, 25, 5, "Provincia:");
        g.header.add<DataField>("PROVINCIA", 25, 1, 60, 5, src.get(), "PROVINCIA");
        g.footer.height = 8;
        g.footer.add<Label>("lb_tprov", 60, 1, 50, 5, "Total provincia:");
        auto& t = g.footer.add<ExprField>("Q_TOTAL", 120, 1, 30, 5, "sum(IMPORTE)");
        t.mask = "##,###,##0.00";
        t.align = Align::Right;
        // Starts the sum again for the next province. Without it BURGOS would print 1.025,00 +
        // 3.025,00 = 4.050,00 instead of its own 3.025,00.
        t.resetAfterPrint = true;

        Band& s = r.summary();
        s.height = 8;
        s.add<Label>("lb_total", 60, 1, 50, 5, "Total general:");
        // The column is IMPORTE in the source: names in expressions are found whatever their case.
        // This sum is not reset, so it runs over all three provinces.
        auto& tt = s.add<ExprField>("Q_GENERAL", 120, 1, 30, 5, "sum(importe)");
        tt.mask = "##,###,##0.00";
        tt.align = Align::Right;

        // The footer's 10 mm and the bottom margin of 10 mm end the space for rows at 277 mm on
        // A4.
        r.pageFooter().height = 10;
        r.pageFooter().add<Label>("pie", 80, 2, 40, 5, "Pie de página");
    }
};

}  // namespace

TEST(report, fonts_are_substituted_the_same_everywhere)
{
    struct Case {
        const char* family;
        const char* used;
    } cases[] = {{"Arial", "Liberation Sans"},
                 {"MS Sans Serif", "Liberation Sans"},
                 {"Terminal", "Liberation Mono"},
                 {"Courier New", "Liberation Mono"},
                 {"Times New Roman", "Liberation Serif"}};
    for (const Case& c : cases) {
        Font f;
        f.family = c.family;
        // The first check is on the table of substitutes alone; the second asks Qt which family it
        // really resolved, so it fails on a machine that lacks the substitute font.
        EXPECT_EQ(substituteFamily(c.family), c.used);
        EXPECT_EQ(QFontInfo(layoutFont(f)).family(), c.used) << c.family;
    }
}

TEST(report, listing_over_several_pages_to_pdf)
{
    Listing l;
    PreparedReport out = l.r.prepare();
    ASSERT_GE(out.pageCount(), 3);
    QTemporaryDir dir;
    QStringList pages = pdfPages(out, dir);
    ASSERT_EQ(pages.size(), out.pageCount());
    const QString total = QString::number(out.pageCount());
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains("LISTADO DE CLIENTES")) << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Página %1").arg(i + 1))) << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains("de " + total)) << i;
        EXPECT_TRUE(pages[i].contains("Fecha Emisión : 07/03/2022")) << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Pie de página"))) << i;
        // The summary belongs after the last row, so its label has to be on the last page and on
        // no other.
        EXPECT_EQ(pages[i].contains("Total general:"), i == pages.size() - 1) << i;
    }
    // Texts in order across the pages: each group's rows, then its total, then the next group.
    QString all = pages.join("\n");
    // Set this variable to see the extracted text when one of the order checks below fails.
    if (qEnvironmentVariableIsSet("REPORT_DUMP")) printf("%s\n", qPrintable(all));
    // Where a text stands, blanks between its words being any run of blanks.
    auto at = [&](const QString& t) {
        // escape() turns a blank into a backslash and a blank, and that pair becomes \s+ here. The
        // layout mode of pdftotext pads columns with a varying number of blanks, so a fixed one
        // would not match.
        QString pattern = QRegularExpression::escape(t).replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
        return static_cast<int>(all.indexOf(QRegularExpression(pattern)));
    };
    // A text that is not found gives -1, which would pass as the left side of a "less than". This
    // check covers the first text; the others on a left side either stand on a right side too or
    // are counted in the loop over all 120 clients.
    EXPECT_GE(at("Provincia: ALAVA"), 0);
    EXPECT_LT(at("Provincia: ALAVA"), at("CLIENTE 001"));
    // The codes 1 to 40 add up to 820, and 820 x 1.25 = 1025. The next two groups add up to 2420
    // and 4020, which gives 3025 and 5025, and the three together make 9075.
    EXPECT_LT(at("CLIENTE 040"), at("Total provincia: 1.025,00"));
    EXPECT_LT(at("Total provincia: 1.025,00"), at("Provincia: BURGOS"));
    EXPECT_LT(at("Provincia: BURGOS"), at("CLIENTE 041"));
    EXPECT_LT(at("CLIENTE 080"), at("Total provincia: 3.025,00"));
    EXPECT_LT(at("Total provincia: 3.025,00"), at("CLIENTE 081"));
    EXPECT_LT(at("CLIENTE 120"), at("Total provincia: 5.025,00"));
    EXPECT_LT(at("Total provincia: 5.025,00"), at("Total general: 9.075,00"));
    EXPECT_TRUE(all.contains(QRegularExpression("Total general:\\s+9.075,00")));
    EXPECT_TRUE(all.contains(QRegularExpression("120\\s+CLIENTE 120\\s+150,00")));
    // A count of one for each client shows that no row is lost or printed twice where a page ends.
    for (int i = 1; i <= 120; ++i) EXPECT_EQ(all.count(QStringLiteral("CLIENTE %1").arg(i, 3, 10, QChar(u'0'))), 1) << i;

    // Nothing runs into the footer's reserved space.
    for (const Page& p : out.pages) {
        for (const PageItem& it : p.items) {
            if (it.text != QStringLiteral("Pie de página")) {
                // The limit is 297 less the bottom margin of 10 and the footer of 10, so 277 mm;
                // the small addition allows for rounding in the sums.
                EXPECT_LE(it.rect.bottom(), 297 - 10 - 10 + 1e-6) << it.text.toStdString();
            }
        }
    }
}

TEST(report, pdf_is_version_1_4_with_the_paper_size)
{
    Listing l;
    l.r.page.setPaper(Paper::A5);
    // Landscape puts the 210 mm side across: 210 / 25.4 x 72 = 595.28 points. An upright A5 would
    // be 148 mm, about 419.5 points, so the width alone tells the two apart.
    l.r.page.landscape = true;
    QTemporaryDir dir;
    QString file = dir.filePath("a5.pdf");
    ASSERT_TRUE(l.r.exportPdf(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-1.4"));
    // 210 x 148 mm in points.
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 595.") || bytes.contains("/MediaBox [0 0 595 "))
        << bytes.left(2000).toStdString();
}

TEST(report, a_run_again_gives_the_same_pages)
{
    Listing l;
    int starts = 0;
    // Counts the runs: the hook has to be called once for each prepare(). Sums, groups and page
    // numbers must start afresh too, or the texts of the second run would differ.
    l.r.beforePrint = [&](Report&) { ++starts; };
    PreparedReport a = l.r.prepare();
    PreparedReport b = l.r.prepare();
    EXPECT_EQ(starts, 2);
    ASSERT_EQ(a.pageCount(), b.pageCount());
    for (int i = 0; i < a.pageCount(); ++i) EXPECT_EQ(a.pages[i].texts(), b.pages[i].texts());
}

namespace {
// An invoice: notes (master) with their lines, a heading per note, a title band on the first
// page, a page header from the second, a summary at the foot of the last page and a footer
// on the last page only.
struct Invoice {
    // The sources come before the report so that they outlive it. The filter and the footer hook
    // below capture this, so an Invoice must stay where it was built and not be copied or moved.
    MemorySource notes{"TB_CDTO_CAB", {"C_ALBARAN"}};
    MemorySource lines{"TB_CDTO_DET", {"C_ALBARAN", "DESCRIPCIO", "CANTIDAD", "PVP", "IMPORTE", "REFERENCIA"}};
    Report r{QStringLiteral("Factura de Crédito")};
    std::vector<bool> footerLastFlags;
    Invoice(int firstLines, int thirdLines)
    {
        notes.addRow({"A1"});
        notes.addRow({"A2"});
        notes.addRow({"A3"});
        // Note A2 is given no lines on purpose: it is the master row without detail.
        auto add = [&](const char* note, int n) {
            for (int i = 1; i <= n; ++i)
                lines.addRow({note, QStringLiteral("ARTICULO %1-%2").arg(note).arg(i), 2, 1.5, 3.0, "R"});
        };
        add("A1", firstLines);
        add("A3", thirdLines);
        // Ties the lines to the master: a line passes only if its note number equals that of the
        // row where notes stands at that moment. The result therefore changes as the report moves
        // through the notes.
        lines.setFilter([this](const QVariantList& row) { return row[0].toString() == notes.text("C_ALBARAN"); });

        r.setSource(&notes);
        r.pageHeaderOnFirstPage = false;
        r.footerMode = FooterMode::LastPageOnly;
        r.summaryAlignToBottom = true;
        r.titleBand().height = 60;
        r.titleBand().add<Label>("QRLabel3", 100, 5, 90, 8, "Factura ");
        r.titleBand().add<SystemData>("pag1", 150, 50, 30, 5, SystemData::PageNumber, QStringLiteral("Página "));
        r.pageHeader().height = 30;
        r.pageHeader().add<Label>("QRLabel10", 100, 5, 90, 8, "Factura (cont.)");
        r.pageHeader().add<SystemData>("pag2", 150, 20, 30, 5, SystemData::PageNumber, QStringLiteral("Página "));

        DataBand& d = r.detail();  // the notes print nothing of their own
        DataBand& l = d.addSubDetail("lineas", &lines);
        l.height = 5.1;
        l.add<DataField>("DESCRIPCIO", 20, 0, 80, 4.5, &lines, "DESCRIPCIO");
        auto& imp = l.add<DataField>("IMPORTE", 150, 0, 30, 4.5, &lines, "IMPORTE");
        imp.mask = "##,###,##0.00";
        l.heading().height = 5.1;
        l.heading().add<Label>("lb_alb", 0, 0, 25, 5, QStringLiteral("Albarán nº"));
        l.heading().add<DataField>("C_ALBARAN", 25, 0, 20, 5, &notes, "C_ALBARAN");

        r.summary().height = 40;
        r.summary().add<Label>("lb_resumen", 0, 0, 40, 5, "Resumen");
        // Each line has 2 x 1.5 - 3.0 = 0, so the difference of the two sums is zero however many
        // lines there are.
        auto& dto = r.summary().add<ExprField>("LB_DTO", 150, 0, 30, 5, "sum(PVP * cantidad)- sum(importe)");
        dto.mask = "#,###,##0.00";
        r.pageFooter().height = 20;
        r.pageFooter().add<Label>("lb_totales", 0, 0, 40, 5, "Totales");
        // Keeps one flag for each time the footer is about to print, so the test can see both how
        // often the hook ran and what it was told.
        r.pageFooter().beforePrint = [this](BandEvent& e) { footerLastFlags.push_back(e.lastPage); };
    }
};
}  // namespace

TEST(report, master_detail_with_headings_summary_at_the_foot_and_last_page_footer)
{
    // Page 1 has 297 - 20 of margins - 60 of title - 20 of footer = 197 mm. The heading and 40
    // lines of A1 need 41 x 5.1 = 209.1, so the lines run on to page 2, where A3 and the summary
    // still fit.
    Invoice inv(40, 25);
    PreparedReport out = inv.r.prepare();
    ASSERT_EQ(out.pageCount(), 2);
    const Page& p1 = out.pages[0];
    const Page& p2 = out.pages[1];
    // The title on the first page only, the page header from the second.
    EXPECT_TRUE(findText(p1, "Factura "));
    EXPECT_FALSE(findText(p1, "Factura (cont.)"));
    EXPECT_FALSE(findText(p2, "Factura "));
    EXPECT_TRUE(findText(p2, "Factura (cont.)"));
    EXPECT_TRUE(findText(p1, QStringLiteral("Página 1")));
    EXPECT_TRUE(findText(p2, QStringLiteral("Página 2")));
    // A heading before each note that has lines; none for the empty note.
    QStringList all = p1.texts() + p2.texts();
    // Two headings over both pages also means that A1's is not repeated where its lines continue
    // on page 2.
    EXPECT_EQ(all.count(QStringLiteral("Albarán nº")), 2);
    EXPECT_TRUE(all.contains("A1"));
    EXPECT_FALSE(all.contains("A2"));
    EXPECT_LT(all.indexOf("A3"), all.indexOf("ARTICULO A3-1"));
    EXPECT_GT(all.indexOf("A3"), all.indexOf("ARTICULO A1-40"));
    // The footer's space is kept free on every page; it prints on the last page only.
    const double footerTop = 297 - 10 - 20;
    for (const Page& p : out.pages) {
        for (const PageItem& it : p.items) {
            if (it.text != "Totales") {
                EXPECT_LE(it.rect.bottom(), footerTop + 1e-6);
            }
        }
    }
    EXPECT_FALSE(findText(p1, "Totales"));
    ASSERT_TRUE(findText(p2, "Totales"));
    EXPECT_NEAR(findText(p2, "Totales")->rect.top(), footerTop, 1e-6);
    // A single entry: the hook did not run for page 1, where the mode leaves the footer out.
    EXPECT_EQ(inv.footerLastFlags, std::vector<bool>{true});
    // The summary stands at the foot of the last page, over the footer; the discount total
    // adds every line of both notes.
    ASSERT_TRUE(findText(p2, "Resumen"));
    EXPECT_NEAR(findText(p2, "Resumen")->rect.top(), footerTop - 40, 1e-6);
    // The lines print 3,00 as their amount, so an item reading exactly 0,00 can only be the
    // discount total.
    EXPECT_TRUE(findText(p2, "0,00"));
    QTemporaryDir dir;
    QStringList pdf = pdfPages(out, dir);
    ASSERT_EQ(pdf.size(), 2);
    EXPECT_TRUE(pdf[1].contains("Resumen"));
    EXPECT_TRUE(pdf[1].contains("Totales"));
    EXPECT_FALSE(pdf[0].contains("Totales"));
}

TEST(report, summary_that_does_not_fit_goes_to_a_new_page_foot)
{
    Invoice inv(40, 0);  // the lines end near the foot of page 1
    inv.r.summary().height = 100;
    PreparedReport out = inv.r.prepare();
    ASSERT_EQ(out.pageCount(), 2);
    EXPECT_FALSE(findText(out.pages[0], "Resumen"));
    ASSERT_TRUE(findText(out.pages[1], "Resumen"));
    // The summary takes 167 to 267 mm, ending where the reserved footer begins. It moves as a
    // whole and leaves nothing behind on page 1.
    EXPECT_NEAR(findText(out.pages[1], "Resumen")->rect.top(), 297 - 10 - 20 - 100, 1e-6);
    EXPECT_TRUE(findText(out.pages[1], "Factura (cont.)"));
}

TEST(report, empty_master_prints_no_page)
{
    MemorySource empty("TB_X", {"A"});
    Report r;
    r.setSource(&empty);
    r.titleBand().height = 10;
    r.titleBand().add<Label>("t", 0, 0, 20, 5, "Titulo");
    // With no master row not even the title prints; printIfEmpty below brings the page back with
    // the title on it.
    EXPECT_EQ(r.prepare().pageCount(), 0);
    r.printIfEmpty = true;
    PreparedReport out = r.prepare();
    ASSERT_EQ(out.pageCount(), 1);
    EXPECT_TRUE(findText(out.pages[0], "Titulo"));
}

TEST(report, labels_in_two_columns)
{
    MemorySource src("TB_CLIENTES", {"NOMBRE"});
    for (int i = 1; i <= 20; ++i) src.addRow({QStringLiteral("NOMBRE %1").arg(i)});
    Report r;
    r.setSource(&src);
    r.page.setPaper(Paper::Letter);
    r.page.columns = 2;
    // Letter is 279.4 mm high, which leaves 259.4 between the margins: nine labels of 28.7 take
    // 258.3. Two columns make 18 labels on page 1, and the last two go to page 2.
    r.detail().height = 28.7;
    auto& n = r.detail().add<DataField>("NOMBRE", 1.5, 3.7, 90.8, 4.5, &src, "NOMBRE");
    n.font.size = 10;
    n.autoSize = false;
    n.wordWrap = true;
    PreparedReport out = r.prepare();
    ASSERT_EQ(out.pageCount(), 2);
    EXPECT_EQ(countStartingWith(out.pages[0], "NOMBRE"), 18);
    EXPECT_EQ(countStartingWith(out.pages[1], "NOMBRE"), 2);
    // The right column starts half the printable width after the left margin, with no gap between
    // them: 10 + 97.95 + 1.5 = 109.45.
    const double right = 10 + (215.9 - 20) / 2 + 1.5;
    EXPECT_NEAR(findText(out.pages[0], "NOMBRE 1")->rect.x(), 11.5, 1e-6);
    EXPECT_NEAR(findText(out.pages[0], "NOMBRE 9")->rect.x(), 11.5, 1e-6);
    // Columns fill downwards first, so label 9 ends the left one and label 10 opens the right one
    // at the top of the page.
    EXPECT_NEAR(findText(out.pages[0], "NOMBRE 10")->rect.x(), right, 1e-6);
    EXPECT_NEAR(findText(out.pages[0], "NOMBRE 10")->rect.y(), 10 + 3.7, 1e-6);
    EXPECT_NEAR(findText(out.pages[0], "NOMBRE 18")->rect.y(), 10 + 8 * 28.7 + 3.7, 1e-6);
    EXPECT_NEAR(findText(out.pages[1], "NOMBRE 20")->rect.x(), 11.5, 1e-6);
}

TEST(report, hooks_set_enabled_flags_that_stay_and_can_skip_a_band)
{
    MemorySource src("TB_DET", {"REFERENCIA", "DESCRIPCIO", "PVP"});
    src.addRow({"R1", "UNO", 1.0});
    src.addRow({"**", "TEXTO", 0.0});
    src.addRow({"SKIP", "NO SALE", 3.0});
    Report r;
    r.setSource(&src);
    r.detail().height = 5;
    r.detail().add<DataField>("DESCRIPCIO", 0, 0, 40, 5, &src, "DESCRIPCIO");
    auto& pvp = r.detail().add<DataField>("PVP", 50, 0, 20, 5, &src, "PVP");
    pvp.mask = "0.00";
    auto& count = r.summary().add<ExprField>("n", 0, 0, 20, 5, "sum(1)");
    r.summary().height = 5;
    // Runs with the source already on the row about to print, so the hook can read it. The flag it
    // sets on an element stays for later rows, which is why it is set both ways on each row that
    // prints. The element is found as "pvp" although it was added as "PVP".
    r.detail().beforePrint = [&](BandEvent& e) {
        QString ref = src.text("REFERENCIA");
        if (ref == "SKIP") {
            e.print = false;
            return;
        }
        r.element<DataField>("pvp")->enabled = ref != "**";
    };
    PreparedReport out = r.prepare();
    QStringList t = out.pages[0].texts();
    // A disabled field leaves no text at all, not an empty one, and a skipped band does not count
    // in sum(1), so the summary shows 2 for three rows.
    EXPECT_EQ(t, (QStringList{"UNO", "1,00", "TEXTO", "2"}));  // two details printed
    EXPECT_FALSE(pvp.enabled);                                 // as the last hook left it
    (void)count;
}

TEST(report, word_wrap_stretches_its_band)
{
    MemorySource src("T", {"TEXTO"});
    src.addRow({"una descripción bastante larga que no cabe en una sola línea del informe"});
    src.addRow({"corta"});
    Report r;
    r.setSource(&src);
    r.detail().height = 5;
    auto& f = r.detail().add<DataField>("TEXTO", 0, 0, 30, 4.5, &src, "TEXTO");
    f.wordWrap = true;
    f.autoStretch = true;
    PreparedReport out = r.prepare();
    const PageItem* first = &out.pages[0].items[0];
    const PageItem* second = findText(out.pages[0], "corta");
    ASSERT_TRUE(second);
    EXPECT_GT(first->rect.height(), 9);
    // The band grew by what its element grew.
    EXPECT_NEAR(second->rect.top(), 10 + 5 + (first->rect.height() - 4.5), 1e-6);
}

TEST(report, data_fields_trim_and_missing_fields_print_empty)
{
    MemorySource src("T", {"NOMBRE", "FECHA", "CP"});
    src.addRow({"PEPE    ", QDate(2022, 3, 7), 1005});
    Report r;
    r.setSource(&src);
    r.detail().height = 5;
    auto& n = r.detail().add<DataField>("a", 0, 0, 30, 4.5, &src, "nombre");
    auto& fecha = r.detail().add<DataField>("b", 40, 0, 80, 4.5, &src, "FECHA");
    fecha.mask = "dddd, d 'de' mmmm";
    auto& cp = r.detail().add<DataField>("c", 130, 0, 20, 4.5, &src, "CP");
    cp.mask = "00000";
    r.detail().add<DataField>("d", 160, 0, 20, 4.5, &src, "NOEXISTE");
    // The blanks after PEPE are trimmed, "nombre" finds NOMBRE, and the postcode mask fills 1005
    // up to 01005. In the date mask the quoted part is printed as it stands. The field with the
    // unknown column adds no entry to the texts.
    EXPECT_EQ(r.prepare().pages[0].texts(), (QStringList{"PEPE", "lunes, 7 de marzo", "01005"}));
    // The reference returned by add() is the element in the report, so the change takes effect at
    // the next prepare(). This element has no mask, so the same column now prints without its
    // leading zero.
    n.field = "CP";  // bindings change at run time
    EXPECT_EQ(r.prepare().pages[0].texts().first(), "1005");
}

TEST(report, overlays_stand_on_the_paper_of_every_page)
{
    Listing l;
    auto& strip = l.r.overlay().add<Shape>("Imagen_cif", 3.4, 15.9, 3.2, 254.3);
    strip.brush = Qt::lightGray;
    PreparedReport out = l.r.prepare();
    for (const Page& p : out.pages) {
        auto it = std::find_if(p.items.begin(), p.items.end(), [](const PageItem& i) { return i.kind == PageItem::Rect; });
        ASSERT_NE(it, p.items.end());
        // The overlay keeps its own coordinates: it lies at 3.4 mm, inside the left margin, and is
        // not moved by the margins as band elements are.
        EXPECT_EQ(it->rect, QRectF(3.4, 15.9, 3.2, 254.3));
    }
}

TEST(report, pictures_load_when_the_file_exists)
{
    QTemporaryDir dir;
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(dir.filePath("vendaro.jpg"), "JPG"));
    Report r;
    r.printIfEmpty = true;
    r.titleBand().height = 30;
    auto& img = r.titleBand().add<ImageElement>("QRImage1", 2, 1.3, 30.1, 17.9);
    auto& foot = r.titleBand().add<ImageElement>("Imagen_cif1", 2, 20, 30, 5);
    EXPECT_TRUE(img.load(dir.filePath("vendaro.jpg")));
    EXPECT_FALSE(foot.load(dir.filePath("vendaro_pie.jpg")));
    PreparedReport out = r.prepare();
    // The picture that failed to load leaves no item, so one is expected and not two.
    ASSERT_EQ(out.pages[0].items.size(), 1u);
    EXPECT_EQ(out.pages[0].items[0].kind, PageItem::Image);
    // The element's place in the band plus the margins: 2 + 10 and 1.3 + 10.
    EXPECT_EQ(out.pages[0].items[0].rect, QRectF(12, 11.3, 30.1, 17.9));
    QImage page = out.image(0, 96);
    // The point 20 mm from both edges falls inside the logo, which covers 12 to 42.1 by 11.3 to
    // 29.2 mm. JPEG is lossy, so the colour is checked by limits and not for pure red.
    QColor c = page.pixelColor(qRound(20 / 25.4 * 96), qRound(20 / 25.4 * 96));
    EXPECT_GT(c.red(), 200);
    EXPECT_LT(c.green(), 60);
}

TEST(report, roll_paper_is_as_long_as_its_content)
{
    Report r;
    r.printIfEmpty = true;
    r.page.setCustom(76, 297);
    r.page.rollPaper = true;
    r.page.setMargins(0, 0, 2.5, 10);
    r.titleBand().height = 40;
    r.titleBand().add<Label>("linea_01", 4.2, 1.3, 60.3, 4.5, "TIENDA");
    PreparedReport out = r.prepare();
    ASSERT_EQ(out.pageCount(), 1);
    // The title's 40 mm and the margin of 10 make 50; the 297 given above does not set the length
    // of the page.
    EXPECT_DOUBLE_EQ(out.pages[0].height, 50);
    EXPECT_DOUBLE_EQ(out.pages[0].width, 76);
}

TEST(report, need_data_callback_feeds_the_detail)
{
    QStringList rows{"uno", "dos", "tres"};
    int next = 0;
    Report r;
    r.detail().setNeedData([&](Row& row) {
        if (next >= rows.size()) return false;
        row["TEXTO"] = rows[next++];
        return true;
    });
    r.detail().height = 5;
    // The field is bound to the source the detail has now, so setNeedData has to come first.
    r.detail().add<DataField>("t", 0, 0, 30, 5, r.detail().source, "texto");
    // The callback returns false once the rows are used up, so without this return to the start
    // the second run would have no rows.
    r.beforePrint = [&](Report&) { next = 0; };
    EXPECT_EQ(r.prepare().pages[0].texts(), rows);
    EXPECT_EQ(r.prepare().pages[0].texts(), rows);
}

TEST(report, design_pixels_at_the_layout_zoom)
{
    // At 96 pixels to the inch, 40 pixels are 10.5833 mm. A design drawn at 120 per cent is
    // divided by 1.2, which gives 8.8194.
    EXPECT_NEAR(designPixelsToMm(40, 120), 8.8194, 1e-4);
    EXPECT_NEAR(designPixelsToMm(40, 100), 10.5833, 1e-4);
}

TEST(report, a_printer_that_is_not_installed_is_refused)
{
    Listing l;
    l.r.printerIndex = 999;
    QString error;
    EXPECT_FALSE(l.r.print(&error));
    // The message has to name the index that was asked for, so the user can tell which setting is
    // wrong.
    EXPECT_TRUE(error.contains("999")) << error.toStdString();
}

TEST(report, pages_render_as_pictures_and_are_searchable)
{
    Listing l;
    PreparedReport out = l.r.prepare();
    QPicture pic = out.picture(0);
    EXPECT_GT(pic.size(), 0u);
    // The expected list comes down to the first page that the exact search finds, so ignoring case
    // must give that one page and no other. Page numbers in the result count from 1, as the next
    // check shows.
    EXPECT_EQ(out.findText("cliente 041", false), std::vector<int>{1 + (out.findText("CLIENTE 041", true).front() - 1)});
    EXPECT_TRUE(out.findText("Total general", true) == std::vector<int>{out.pageCount()});
    EXPECT_TRUE(out.findText("no está", false).empty());
}

TEST(report, child_bands_follow_their_parent_and_headings_switch_off)
{
    Invoice inv(3, 2);
    Band& extra = inv.r.detail().subDetails()[0]->child();
    extra.height = 4;
    extra.add<Label>("sin_dto", 20, 0, 40, 4, "PRECIO SIN DTO");
    inv.r.detail().subDetails()[0]->beforePrint = [](BandEvent& e) {
        // The record is tested before use, so a call without a current row would cancel the band
        // rather than read through a null pointer.
        e.print = e.record && e.record->text("DESCRIPCIO") != "ARTICULO A1-2";
    };
    PreparedReport out = inv.r.prepare();
    QStringList t = out.pages[0].texts();
    EXPECT_EQ(t.count("PRECIO SIN DTO"), 4);  // five lines, one of them not printed
    EXPECT_FALSE(t.contains("ARTICULO A1-2"));
    // The child follows its own line: the description, then the amount, then the child's label,
    // two places on.
    EXPECT_EQ(t.indexOf("PRECIO SIN DTO"), t.indexOf("ARTICULO A1-1") + 2);

    inv.r.detail().subDetails()[0]->heading().enabled = false;
    EXPECT_FALSE(inv.r.prepare().pages[0].texts().contains(QStringLiteral("Albarán nº")));
}

TEST(report, page_footer_modes)
{
    struct Case {
        FooterMode mode;
        std::vector<bool> onPage;  // three pages
    } cases[] = {{FooterMode::EveryPage, {true, true, true}},
                 {FooterMode::NotOnLastPage, {true, true, false}},
                 {FooterMode::LastPageOnly, {false, false, true}},
                 {FooterMode::Off, {false, false, false}}};
    for (const Case& c : cases) {
        // A fresh Listing for each mode, so nothing carries over from the one before.
        Listing l;
        l.r.footerMode = c.mode;
        PreparedReport out = l.r.prepare();
        // The rows need 3 x (7 + 40 x 5 + 8) + 8 = 653 mm and a page offers 247 with its footer,
        // hence three pages. The check has to be fatal, because the loop below indexes three of
        // them.
        ASSERT_EQ(out.pageCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(findText(out.pages[i], QStringLiteral("Pie de página")) != nullptr, c.onPage[i])
                << static_cast<int>(c.mode) << " page " << i + 1;
    }
}

TEST(report, elements_below_the_band_print_only_when_it_grows)
{
    Report r;
    r.printIfEmpty = true;
    r.titleBand().height = 92.2;
    // This label ends at 92.4, a little below the band of 92.2, and prints all the same: what
    // counts is where an element starts. The next one starts right at 92.2, the band's lower edge,
    // and stays out until the band grows.
    r.titleBand().add<Label>("linea_22", 4.2, 87.9, 60.3, 4.5, "veintidos");
    r.titleBand().add<Label>("linea_23", 1.3, 92.2, 66.6, 4.4, "veintitres");
    EXPECT_EQ(r.prepare().pages[0].texts(), QStringList{"veintidos"});
    r.titleBand().height = 101;
    EXPECT_EQ(r.prepare().pages[0].texts(), (QStringList{"veintidos", "veintitres"}));
}

TEST(report, rich_text_and_painted_elements)
{
    MemorySource src("TB_PEDC_CAB", {"NOTAS"});
    src.addRow({"Entregar por la mañana.\nLlamar antes al cliente para confirmar la hora de la entrega del pedido."});
    Report r;
    r.setSource(&src);
    r.detail().height = 5;
    auto& notes = r.detail().add<RichText>("NOTAS", 0, 0, 40, 5);
    notes.source = &src;
    notes.field = "NOTAS";
    auto& bars = r.titleBand().add<PaintedElement>("barras", 0, 0, 30, 10);
    r.titleBand().height = 10;
    // Fills only the left half of its box, so that the pixel checks can tell the two halves apart.
    bars.paint = [](QPainter& p, const QRectF& box) {
        p.fillRect(QRectF(box.topLeft(), QSizeF(box.width() / 2, box.height())), Qt::black);
    };
    PreparedReport out = r.prepare();
    EXPECT_EQ(out.findText("confirmar la hora", true), std::vector<int>{1});
    QTemporaryDir dir;
    QStringList pdf = pdfPages(out, dir);
    ASSERT_EQ(pdf.size(), 1);
    EXPECT_TRUE(pdf[0].contains(QStringLiteral("Entregar por la mañana."))) << pdf[0].toStdString();
    EXPECT_TRUE(pdf[0].contains("confirmar"));
    // The title band prints before the detail, so the painted box is item 0 and the notes are item
    // 1.
    const PageItem& memo = out.pages[0].items[1];
    EXPECT_GT(memo.rect.height(), 10);  // several lines at 40 mm
    QImage img = out.image(0, 96);
    // The box covers 10 to 40 mm across and 10 to 20 down. At 15 mm the point is in the black
    // half, which ends at 25; at 35 mm it is in the half left white.
    EXPECT_EQ(img.pixelColor(qRound(15.0 / 25.4 * 96), qRound(15.0 / 25.4 * 96)), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(qRound(35.0 / 25.4 * 96), qRound(15.0 / 25.4 * 96)), QColor(Qt::white));
}

TEST(report, page_pictures_replay_as_the_page_paints)
{
    Listing l;
    PreparedReport out = l.r.prepare();
    QImage direct = out.image(0, 100);
    QImage replay(direct.size(), QImage::Format_RGB32);
    replay.fill(Qt::white);
    QPicture pic = out.picture(0);
    QPainter p(&replay);
    // The picture is recorded in units of the layout resolution, so it is scaled to the 100 dots
    // per inch of the direct image before the two are compared.
    p.scale(100 / kLayoutDpi, 100 / kLayoutDpi);
    p.drawPicture(0, 0, pic);
    // Painting has to be finished before the pixels of the image are read.
    p.end();
    int differing = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x)
            if (qGray(direct.pixel(x, y)) / 64 != qGray(replay.pixel(x, y)) / 64) ++differing;
    EXPECT_LT(differing, direct.width() * direct.height() / 200) << differing;
}

TEST(report, masks_leave_text_fields_alone_and_a_tall_band_takes_a_fresh_page)
{
    MemorySource src("T", {"NIF", "TEXTO"});
    src.addRow({"B12345678", "uno"});
    src.addRow({"", "dos"});
    Report r;
    r.setSource(&src);
    r.detail().height = 200;
    auto& nif = r.detail().add<DataField>("NIF", 0, 0, 30, 5, &src, "NIF");
    nif.mask = "#,##0";
    r.detail().add<DataField>("TEXTO", 40, 0, 30, 5, &src, "TEXTO");
    r.detail().child().height = 200;  // taller than what is left of any page
    r.detail().child().add<Label>("x", 0, 0, 10, 5, "hijo");
    PreparedReport out = r.prepare();
    // The 200 mm detail and its 200 mm child cannot share a page, so each of the two rows takes
    // two pages.
    ASSERT_EQ(out.pageCount(), 4);
    EXPECT_EQ(out.pages[0].texts(), (QStringList{"B12345678", "uno"}));
    EXPECT_EQ(out.pages[1].texts(), QStringList{"hijo"});
    // The numeric mask leaves B12345678 as it is, but an empty value under the same mask prints as
    // 0.
    EXPECT_EQ(out.pages[2].texts(), (QStringList{"0", "dos"}));
}

TEST(report, a_printer_range_prints_those_pages)
{
    Listing l;
    PreparedReport out = l.r.prepare();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    // Output goes to a PDF file, so the test needs no installed printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("range.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    ASSERT_TRUE(out.print(printer));
    QStringList pages = pdfPages(dir.filePath("range.pdf"));
    ASSERT_EQ(pages.size(), 2);
    // Pages in the range keep the numbers they have in the whole report: the first sheet printed
    // still says 2.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Página 2")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Página 3")));
}

TEST(report, paper_sizes_and_orientation)
{
    struct Case {
        Paper paper;
        bool landscape;
        double w, h;
    } cases[] = {{Paper::A4, false, 210, 297},
                 {Paper::Letter, true, 279.4, 215.9},
                 {Paper::A5, true, 210, 148},
                 {Paper::Custom, false, 76, 297.05}};
    for (const Case& c : cases) {
        Report r;
        r.printIfEmpty = true;
        if (c.paper == Paper::Custom) r.page.setCustom(76, 297.05);
        else r.page.setPaper(c.paper);
        r.page.landscape = c.landscape;
        PreparedReport out = r.prepare();
        ASSERT_EQ(out.pageCount(), 1);
        EXPECT_DOUBLE_EQ(out.pages[0].width, c.w);
        EXPECT_DOUBLE_EQ(out.pages[0].height, c.h);
    }
}

namespace {
// What an item draws, as one line (rectangles to the hundredth of a millimetre).
std::string described(const PageItem& it)
{
    const QRectF& r = it.rect;
    // Images and painted drawings are not part of this line, so two items that differ only there
    // look equal here; the test below compares the rendered pages as well.
    return QStringLiteral("%1 %2,%3,%4,%5 [%6] [%7] %8 %9 %10 %11 %12 %13 %14 %15")
        .arg(it.kind)
        .arg(r.x(), 0, 'f', 2)
        .arg(r.y(), 0, 'f', 2)
        .arg(r.width(), 0, 'f', 2)
        .arg(r.height(), 0, 'f', 2)
        .arg(it.text, it.html)
        .arg(it.flags)
        .arg(it.clip)
        .arg(it.background.name(QColor::HexArgb), it.brush.name(QColor::HexArgb), it.pen.name(QColor::HexArgb))
        .arg(it.penWidth, 0, 'f', 3)
        .arg(it.font.family)
        .arg(it.font.size)
        .arg(it.font.bold)
        .toStdString();
}
}  // namespace

TEST(report, packed_pages_draw_search_and_read_back_as_the_whole_ones)
{
    Listing l;
    // The added elements go into the page header so that each page carries every kind: rectangle,
    // line, circle, image, painted drawing, rich text and a label with a background. The label's
    // characters go beyond plain ASCII to test how text is packed.
    Band& h = l.r.pageHeader();
    h.add<Shape>("marco", 0, 0, 190, 18).brush = QColor(230, 230, 230);
    h.add<Shape>("raya", 0, 17, 190, 1, Shape::HorizontalLine);
    h.add<Shape>("sello", 180, 1, 8, 8, Shape::Circle);
    auto& logo = h.add<ImageElement>("logo", 2, 2, 20, 10);
    logo.image = QImage(40, 20, QImage::Format_RGB32);
    logo.image.fill(QColor(200, 0, 0));
    h.add<PaintedElement>("dibujo", 25, 2, 10, 10).paint = [](QPainter& p, const QRectF& r) { p.fillRect(r, Qt::blue); };
    h.add<RichText>("nota", 40, 12, 60, 5).text = QStringLiteral("<b>Nota</b> en negrita");
    auto& euro = h.add<Label>("euro", 100, 12, 30, 5, QStringLiteral("Total € — ñ"));
    euro.background = QColor(255, 255, 0);
    euro.autoSize = false;

    const PreparedReport whole = l.r.prepare();
    const PreparedReport packed = l.r.preparePacked();
    ASSERT_EQ(packed.pageCount(), whole.pageCount());
    ASSERT_GT(whole.pageCount(), 1);
    for (int i = 0; i < whole.pageCount(); ++i) {
        EXPECT_FALSE(packed.pages[i].packed.isEmpty());
        EXPECT_EQ(packed.pages[i].texts(), whole.pages[i].texts()) << i;
        // page() unpacks one page and returns it by value; the stored one stays packed, though its
        // texts() can be read directly.
        const Page back = packed.page(i);
        // Fatal, because the loop below uses one index for the items of both pages.
        ASSERT_EQ(back.items.size(), whole.pages[i].items.size()) << i;
        for (std::size_t k = 0; k < back.items.size(); ++k) {
            EXPECT_EQ(described(back.items[k]), described(whole.pages[i].items[k])) << i << " " << k;
        }
        // The page count reached the packed pages' texts too ("de 3").
        EXPECT_TRUE(packed.pages[i].texts().contains(QStringLiteral("de %1").arg(whole.pageCount())));
        // The pixels have to be identical, with no tolerance: packing may not change anything that
        // is drawn.
        EXPECT_EQ(packed.image(i, 60), whole.image(i, 60)) << i;
    }
    EXPECT_EQ(packed.findText("Total general", true), whole.findText("Total general", true));
    // unpacked() restores the whole report at once, and the last page is checked as a sample.
    EXPECT_EQ(packed.unpacked().pages.back().items.size(), whole.pages.back().items.size());
}
