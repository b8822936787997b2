#include <QApplication>
#include <QHeaderView>
#include <QtTest>

#include "platform/core/fields.h"
#include "platform/qt/dbgrid.h"
#include "tests/support/memdataset.h"

using testsupport::MemDataSet;

using namespace platform::qt;

namespace {
std::unique_ptr<MemDataSet> articles(int count)
{
    auto ds = std::make_unique<MemDataSet>(
        "TB_ARTICULOS",
        std::vector<MemDataSet::Column>{{"CODIGO", platform::FieldType::Integer}, {"DESCRIPCIO", platform::FieldType::String, 20}});
    for (int i = 1; i <= count; ++i) ds->AddRow({i, "Articulo " + std::to_string(i)});
    return ds;
}
QString cell(TDBGrid& g, int row, int col) { return g.model()->index(row, col).data().toString(); }
}  // namespace

class DbGridTest : public QObject {
    Q_OBJECT
private slots:
    void keyboardMovesTheDatasetAndTheWindowFollows()
    {
        auto ds = articles(100);
        platform::DataSource src(ds.get());
        TDBGrid g;
        g.resize(400, 10 * g.verticalHeader()->defaultSectionSize() + g.horizontalHeader()->height() + 4);
        g.SetColumns({{"CODIGO", "Código", 60}, {"DESCRIPCIO", "Descripción", 200}});
        g.SetDataSource(&src);
        ds->Open();
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const int rows = g.VisibleRows();
        QVERIFY(rows >= 5);
        QCOMPARE(g.model()->rowCount(), rows);  // only the window, never the whole table
        QCOMPARE(cell(g, 0, 1), QStringLiteral("Articulo 1"));
        QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descripción"));

        QTest::keyClick(&g, Qt::Key_Down);
        QCOMPARE(ds->RecNo(), 2);
        QCOMPARE(g.currentIndex().row(), 1);
        QTest::keyClick(&g, Qt::Key_PageDown);
        QCOMPARE(ds->RecNo(), 2 + rows);
        QCOMPARE(cell(g, g.currentIndex().row(), 0), QString::number(2 + rows));
        QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(ds->RecNo(), 100);
        QCOMPARE(cell(g, rows - 1, 1), QStringLiteral("Articulo 100"));
        QCOMPARE(g.currentIndex().row(), rows - 1);
        QTest::keyClick(&g, Qt::Key_Up);
        QCOMPARE(ds->RecNo(), 99);
        QTest::keyClick(&g, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(ds->RecNo(), 1);
        QCOMPARE(cell(g, 0, 0), QStringLiteral("1"));

        // Moving the dataset elsewhere moves the grid.
        ds->MoveBy(50);
        QCOMPARE(cell(g, g.currentIndex().row(), 0), QStringLiteral("51"));
        // A change of a field shows at once.
        ds->Edit();
        ds->FieldByName("DESCRIPCIO").SetAsString("Cambiado");
        ds->Post();
        QCOMPARE(cell(g, g.currentIndex().row(), 1), QStringLiteral("Cambiado"));
    }

    void emptyAndClosedDatasets()
    {
        auto ds = articles(0);
        platform::DataSource src(ds.get());
        TDBGrid g;
        g.SetColumns({{"CODIGO", "Código", 60}});
        g.SetDataSource(&src);
        QCOMPARE(g.model()->rowCount(), 0);
        ds->Open();
        QCOMPARE(g.model()->rowCount(), 0);
        QTest::keyClick(&g, Qt::Key_Down);  // nothing to move to, nothing breaks
        ds->Close();
        QCOMPARE(g.model()->rowCount(), 0);
    }
};

QTEST_MAIN(DbGridTest)
#include "dbgrid_test.moc"
