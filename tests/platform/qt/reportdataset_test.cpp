/*
 * Prints a 120-row in-memory table through the report engine and reads the PDF back with the
 * separate pdftotext program, so masks, totals and page numbers are checked as printed text. The
 * data set feeds a DataSetSource, which serves both the fields in the bands and the walk that
 * prepare() makes over the records. The data set has to be open before prepare(), and closing it
 * is how the empty case is produced. A second test covers single-byte text becoming Unicode.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/qt/report.h"
#include "platform/qt/reportdataset.h"
#include "tests/support/escalatiempo.h"
#include "tests/support/memdataset.h"

using namespace report;
using platform::FieldType;
using testsupport::MemDataSet;

namespace {

// 120 articles: code, description with trailing blanks, price 0.5 x code, a date in March 2022.
std::unique_ptr<MemDataSet> articles()
{
    auto ds = std::make_unique<MemDataSet>("TB_ARTICULOS",
                                           std::vector<MemDataSet::Column>{{"CODIGO", FieldType::Integer},
                                                                           {"DESCRIP", FieldType::String, 30},
                                                                           {"PVP", FieldType::Float},
                                                                           {"FECHA", FieldType::Date}});
    // The day 1 + i % 28 stays between 1 and 28, so it is valid in March: i = 1 gives the 2nd, and
    // i = 120 gives 120 % 28 = 8, hence the 9th that the last row expects.
    for (int i = 1; i <= 120; ++i)
        ds->AddRow({i, "ARTICULO " + std::to_string(1000 + i) + "   ", i * 0.5, platform::encodeDate(2022, 3, 1 + i % 28)});
    return ds;
}

QString pdfText(const PreparedReport& out, const QTemporaryDir& dir)
{
    const QString file = dir.filePath(QStringLiteral("articulos.pdf"));
    EXPECT_TRUE(out.writePdf(file));
    QProcess p;
    // -layout keeps the columns of a row on one line, which the row patterns in the test rely on;
    // the final "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(testsupport::ScaledMs(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(report, listing_over_a_dataset)
{
    auto ds = articles();
    ds->Open();
    DataSetSource src(*ds);
    Report r(QStringLiteral("Artículos"));
    r.setSource(&src);
    r.pageHeader().height = 10;
    r.pageHeader().add<SystemData>("pagina", 150, 2, 30, 5, SystemData::PageNumber, QStringLiteral("Página "));
    DataBand& d = r.detail();
    d.height = 6;
    d.add<DataField>("CODIGO", 0, 0, 15, 5, &src, "CODIGO");
    // The column is DESCRIP, so this field prints only if names are looked up without regard to
    // case.
    d.add<DataField>("DESCRIP", 20, 0, 60, 5, &src, "descrip");
    auto& pvp = d.add<DataField>("PVP", 90, 0, 25, 5, &src, "PVP");
    pvp.mask = "#,##0.00";
    pvp.align = Align::Right;
    d.add<DataField>("FECHA", 120, 0, 40, 5, &src, "FECHA").mask = "d 'de' mmmm";
    d.add<DataField>("NADA", 165, 0, 20, 5, &src, "NO_EXISTE");
    auto& doble = d.add<ExprField>("doble", 170, 0, 20, 5, "TB_ARTICULOS.PVP * 2");
    doble.mask = "0.00";
    r.summary().height = 8;
    auto& total = r.summary().add<ExprField>("total", 90, 1, 25, 5, "sum(PVP)");
    total.mask = "#,##0.00";
    total.align = Align::Right;

    // Grids on the dataset do not follow the walk.
    int scrolledWithControls = 0;
    // Counts the scroll events that arrive while controls are enabled; prepare() must disable them
    // for the walk and enable them again afterwards.
    ds->AfterScroll = [&](platform::DataSet& s) { scrolledWithControls += !s.ControlsDisabled(); };
    PreparedReport out = r.prepare();
    EXPECT_EQ(scrolledWithControls, 0);
    EXPECT_FALSE(ds->ControlsDisabled());
    ASSERT_GE(out.pageCount(), 3);

    QTemporaryDir dir;
    const QString text = pdfText(out, dir);
    EXPECT_TRUE(text.contains(QRegularExpression("1\\s+ARTICULO 1001\\s+0,50\\s+2 de marzo\\s+1,00")))
        << text.left(600).toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("120\\s+ARTICULO 1120\\s+60,00\\s+9 de marzo\\s+120,00")));
    EXPECT_TRUE(text.contains(QRegularExpression("3.630,00")));  // 0.5 x (1 + ... + 120)
    EXPECT_TRUE(text.contains(QStringLiteral("Página %1").arg(out.pageCount())));
    EXPECT_EQ(src.text("DESCRIP").trimmed(), QStringLiteral("ARTICULO 1120"));  // after the walk: the last record

    // A closed dataset prints nothing.
    ds->Close();
    EXPECT_EQ(r.prepare().pageCount(), 0);
    EXPECT_FALSE(src.hasField("CODIGO"));
}

TEST(report, dataset_texts_in_the_windows_code_page_print_as_their_letters)
{
    MemDataSet ds("TB_CONTROL", {{"EMPRESA", FieldType::String, 30}});
    // The literal is split because A is a hexadecimal digit: written together, the escape would
    // read on as \xd1A instead of stopping at the Ñ byte.
    ds.AddRow(
        {std::string("PE\xd1"
                     "A CAF\xc9")});
    ds.Open();
    DataSetSource src(ds);
    EXPECT_EQ(src.text("EMPRESA").trimmed(), QStringLiteral("PEÑA CAFÉ"));
}
