#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/core/fields.h"
#include "platform/qt/dbgrid.h"
#include "tests/support/dibujo.h"
#include "tests/support/memdataset.h"

using testsupport::MemDataSet;

using namespace platform::qt;

namespace {
std::unique_ptr<MemDataSet> articles(int count)
{
    auto ds = std::make_unique<MemDataSet>("TB_ARTICULOS",
                                           std::vector<MemDataSet::Column>{{"CODIGO", platform::FieldType::Integer},
                                                                           {"DESCRIPCIO", platform::FieldType::String, 20}});
    for (int i = 1; i <= count; ++i) ds->AddRow({i, "Articulo " + std::to_string(i)});
    return ds;
}
QString cell(TDBGrid& g, int row, int col) { return g.model()->index(row, col).data().toString(); }

void anadir(MemDataSet& ds, int codigo, const std::string& descripcion)
{
    ds.Append();
    ds.FieldByName("CODIGO").SetAsInteger(codigo);
    ds.FieldByName("DESCRIPCIO").SetAsString(descripcion);
    ds.Post();
}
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

    // The grid redraws only the rows that changed (a line added, a field edited) and its
    // frame and current row when the focus passes through it: whatever it leaves alone must
    // still be what a fresh drawing shows.
    void partialRedrawsLeaveNothingStale()
    {
        auto ds = articles(3);
        platform::DataSource src(ds.get());
        QWidget w;
        auto* g = new TDBGrid(&w);
        auto* otro = new QLineEdit(&w);
        auto* capa = new QVBoxLayout(&w);
        capa->addWidget(g);
        capa->addWidget(otro);
        g->SetColumns({{"CODIGO", "Código", 60}, {"DESCRIPCIO", "Descripción", 200}});
        g->SetDataSource(&src);
        w.resize(400, 8 * g->verticalHeader()->defaultSectionSize() + g->horizontalHeader()->height() + 40);
        ds->Open();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(testsupport::DibujoAlDia(*g));

        // Lines added one by one, past the rows that fit: the window then moves on.
        for (int i = 4; i <= 14; ++i) {
            anadir(*ds, i, "Articulo " + std::to_string(i));
            QVERIFY2(testsupport::DibujoAlDia(*g), qPrintable(QStringLiteral("after adding %1").arg(i)));
        }
        QCOMPARE(cell(*g, g->currentIndex().row(), 1), QStringLiteral("Articulo 14"));

        // A field edited on a row above, then the current row moved.
        ds->MoveBy(-2);
        ds->Edit();
        ds->FieldByName("DESCRIPCIO").SetAsString("Otro texto");
        QVERIFY(testsupport::DibujoAlDia(*g));
        ds->Post();
        QVERIFY(testsupport::DibujoAlDia(*g));
        ds->First();
        QVERIFY(testsupport::DibujoAlDia(*g));
        // Down past the bottom of the window and up past its top: the rows move by one.
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(g, Qt::Key_Down);
            QVERIFY2(testsupport::DibujoAlDia(*g), qPrintable(QStringLiteral("down to %1").arg(ds->RecNo())));
        }
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(g, Qt::Key_Up);
            QVERIFY2(testsupport::DibujoAlDia(*g), qPrintable(QStringLiteral("up to %1").arg(ds->RecNo())));
        }

        // The focus passes through the grid and leaves it.
        g->setFocus();
        QVERIFY(testsupport::DibujoAlDia(*g));
        otro->setFocus();
        QVERIFY(testsupport::DibujoAlDia(*g));

        // Rows deleted until the table is shorter than the grid, then empty.
        while (!ds->IsEmpty()) {
            ds->Last();
            ds->Delete();
            QVERIFY2(testsupport::DibujoAlDia(*g), qPrintable(QStringLiteral("with %1 rows left").arg(ds->RecordCount())));
        }
        QCOMPARE(g->model()->rowCount(), 0);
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
