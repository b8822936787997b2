// A listing printed from a real table: the dataset over a .dbf file walked by the report
// layer, several pages, page numbers and the summary total read back from the PDF.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/qt/report.h"
#include "platform/qt/reportdataset.h"
#include "tests/engine/dsfixture.h"
#include "tests/support/escalatiempo.h"

using namespace report;

namespace {
// Adds nothing to DatasetTest; it gives these tests a suite name of their own, with the table
// helpers and the log inherited.
class reporttable : public dstest::DatasetTest {};
}  // namespace

TEST_F(reporttable, ListingOfARealTableOverSeveralPages)
{
    // Each tuple is code, number and deleted flag. The 149 records left visible, at a band height
    // of 6, need 894 units, which spreads the detail over several pages.
    std::vector<std::tuple<std::string, int, bool>> rows;
    for (int i = 1; i <= 150; ++i) rows.emplace_back("C" + std::to_string(i), i, i == 7);  // record 7 deleted
    const std::string path = tableWith("listado.dbf", rows);
    dstest::LoggedTable t("TB_LISTADO", path, log);
    // Without this record 7 would print too and the total would be 11.325 instead of 11.318.
    t.SetHideDeletedRecs(true);
    t.Open();
    DataSetSource src(t);
    Report r(QStringLiteral("Listado"));
    r.setSource(&src);
    r.pageHeader().height = 10;
    r.pageHeader().add<SystemData>("pagina", 150, 2, 40, 5, SystemData::PageNumber, QStringLiteral("Hoja "));
    DataBand& d = r.detail();
    d.height = 6;
    d.add<DataField>("CODIGO", 10, 0, 20, 5, &src, "CODIGO");
    auto& num = d.add<DataField>("NUM", 40, 0, 20, 5, &src, "NUM");
    num.align = Align::Right;
    r.summary().height = 8;
    auto& total = r.summary().add<ExprField>("total", 40, 1, 20, 5, "sum(NUM)");
    // The mask groups the thousands, and the group sign comes out as a dot in the text checked
    // below.
    total.mask = "#,##0";
    total.align = Align::Right;

    PreparedReport out = r.prepare();
    ASSERT_GE(out.pageCount(), 3);
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("listado.pdf"));
    ASSERT_TRUE(out.writePdf(file));
    // Needs pdftotext on the path. The layout option keeps a row's code and number on one text
    // line, which the patterns rely on, and the final dash sends the text to standard output.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // Also false when the program could not be started, so a missing tool stops the test here.
    ASSERT_TRUE(p.waitForFinished(testsupport::ScaledMs(30000)));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The blanks required after C1 keep the pattern from matching C11 or C100.
    EXPECT_TRUE(text.contains(QRegularExpression("C1\\s+1\\n"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("C150\\s+150\\n")));
    EXPECT_FALSE(text.contains(QRegularExpression("C7\\s+7\\n")));  // the deleted record is hidden
    EXPECT_TRUE(text.contains(QStringLiteral("Hoja %1").arg(out.pageCount())));
    EXPECT_TRUE(text.contains(QStringLiteral("11.318")));  // 1 + ... + 150 - 7
    t.Close();
}
