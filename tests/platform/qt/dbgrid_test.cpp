#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/qt/anchocolumnas.h"
#include "platform/qt/dbgrid.h"
#include "tests/support/columnasrejilla.h"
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

using testsupport::FaltaEnColumna;
using testsupport::FaltaEnTitulo;

using Columnas = std::vector<MemDataSet::Column>;
using Filas = std::vector<std::vector<platform::Variant>>;
using Titulos = std::vector<TDBGridColumn>;

void anadir(MemDataSet& ds, int codigo, const std::string& descripcion)
{
    ds.Append();
    ds.FieldByName("CODIGO").SetAsInteger(codigo);
    ds.FieldByName("DESCRIPCIO").SetAsString(descripcion);
    ds.Post();
}
}  // namespace

Q_DECLARE_METATYPE(std::vector<platform::qt::AnchoColumna>)
Q_DECLARE_METATYPE(std::vector<MemDataSet::Column>)
Q_DECLARE_METATYPE(std::vector<platform::qt::TDBGridColumn>)
Q_DECLARE_METATYPE(std::vector<std::vector<platform::Variant>>)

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

    // The sharing rule itself: need, what the form asked and the free width, case by case.
    void columnsShareTheWidth_data()
    {
        QTest::addColumn<std::vector<AnchoColumna>>("columnas");
        QTest::addColumn<int>("disponible");
        QTest::addColumn<std::vector<int>>("anchos");
        using V = std::vector<AnchoColumna>;
        using A = std::vector<int>;
        QTest::newRow("free width to the longest text")
            << V{{40, -1, 0}, {90, -1, 13}, {100, -1, 80}, {60, -1, 0}} << 500 << A{40, 90, 310, 60};
        QTest::newRow("asked widths kept when they fit") << V{{40, 60, 0}, {100, 200, 80}} << 400 << A{60, 340};
        QTest::newRow("too wide: the long text gives back") << V{{150, 617, 40}, {50, 75, 0}} << 680 << A{605, 75};
        QTest::newRow("then the others, to their need") << V{{150, 617, 40}, {50, 75, 0}} << 200 << A{150, 50};
        QTest::newRow("never below the need: the grid scrolls") << V{{150, 617, 40}, {50, 75, 0}} << 100 << A{150, 50};
        QTest::newRow("a column asked narrower than its need") << V{{70, 12, 0}, {30, -1, 0}} << 300 << A{70, 30};
        QTest::newRow("no text column: the rest stays free") << V{{40, -1, 0}, {70, -1, 0}} << 300 << A{40, 70};
    }
    void columnsShareTheWidth()
    {
        QFETCH(std::vector<AnchoColumna>, columnas);
        QFETCH(int, disponible);
        QFETCH(std::vector<int>, anchos);
        QCOMPARE(RepartirAnchos(columnas, disponible), anchos);
    }

    // Grids as the forms make them: every column shows its title and the longest value its
    // field can hold (a 13-digit reference, a six-digit code, an amount with its thousands)
    // inside the grid, and the column of longest text takes the free width, with no
    // empty space beside a cut description.
    void columnsHoldTheirLongestValue_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<Columnas>("campos");
        QTest::addColumn<Titulos>("titulos");
        QTest::addColumn<Filas>("filas");
        QTest::addColumn<QStringList>("masLargos");  // by column: the field's longest value
        using F = platform::FieldType;
        // Numbers of this dataset carry no length: their shown values are what they need.
        const Columnas lineas{{"CANTIDAD", F::Float}, {"REFERENCIA", F::String, 13}, {"DESCRIPCIO", F::String, 80},
                              {"PVP", F::Float},      {"DTO", F::Integer},           {"IMPORTE", F::Float}};
        const Titulos lineasTitulos{
            {"CANTIDAD", "Uds."}, {"REFERENCIA", "Referencia"}, {"DESCRIPCIO", "Artículo"}, {"PVP", "PVP"},
            {"DTO", "Dto."},      {"IMPORTE", "Total"}};
        const Filas jamon{
            {1.0, std::string("8410000000017"), std::string("JAMON SERRANO RESERVA 18 MESES"), 123.45, 0, 123.45},
            {999.0, std::string("26933"), std::string("QUESO"), 9.5, 10, 8549.99}};
        QTest::newRow("sale lines at 800 wide")
            << 790 << lineas << lineasTitulos << jamon
            << QStringList{"", "8410000000017", "JAMON SERRANO RESERVA 18 MESES", "", "", ""};
        QTest::newRow("sale lines, narrower")
            << 640 << lineas << lineasTitulos << jamon
            << QStringList{"", "8410000000017", "JAMON SERRANO RESERVA 18 MESES", "", "", ""};
        // The client search as the sale screens ask for it: 617 and 75 pixels in a 697 grid.
        QTest::newRow("client search") << 697 << Columnas{{"NOMBRE", F::String, 40}, {"CODIGO", F::Integer}}
                                       << Titulos{{"NOMBRE", "Cliente", 617}, {"CODIGO", "[Código]", 75}}
                                       << Filas{{std::string("CLIENTE CIENTO CINCO"), 105}, {std::string("OTRO"), 999999}}
                                       << QStringList{"CLIENTE CIENTO CINCO", "999999"};
        // The sales search: seven columns the form gives no width.
        QTest::newRow("sales search")
            << 697 << Columnas{{"N_ALBARAN", F::Integer}, {"FECHA", F::Date},     {"HORA", F::String, 8},
                               {"OPERADOR", F::Integer},  {"FCOBRO", F::Integer}, {"FACTURA", F::String, 8},
                               {"TOTAL_EU", F::Float}}
            << Titulos{{"N_ALBARAN", "Fact.Simp."}, {"FECHA", "Fecha"},        {"HORA", "Hora"},       {"OPERADOR", "Oper."},
                       {"FCOBRO", "F.Pago"},        {"FACTURA", "Nº Factura"}, {"TOTAL_EU", "Importe"}}
            << Filas{{999999, platform::Variant(), std::string("10:30:00"), 1, 0, std::string("00000012"), -9999999.99}}
            << QStringList{"", "30/12/2014", "10:30:00", "", "", "00000012", ""};
    }
    void columnsHoldTheirLongestValue()
    {
        QFETCH(int, ancho);
        QFETCH(Columnas, campos);
        QFETCH(Titulos, titulos);
        QFETCH(Filas, filas);
        QFETCH(QStringList, masLargos);
        MemDataSet ds("TB", campos);
        for (const auto& f : filas) ds.AddRow(f);
        platform::DataSource src(&ds);
        TDBGrid g;
        g.resize(ancho, 200);
        g.SetColumns(titulos);
        g.SetDataSource(&src);
        ds.Open();
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        int suma = 0;
        for (int c = 0; c < static_cast<int>(titulos.size()); ++c) {
            if (!masLargos[c].isEmpty()) QCOMPARE(FaltaEnColumna(g, c, masLargos[c]), 0);
            QCOMPARE(FaltaEnTitulo(g, c), 0);
            for (int r = 0; r < g.model()->rowCount(); ++r) QCOMPARE(FaltaEnColumna(g, c, cell(g, r, c)), 0);
            suma += g.columnWidth(c);
        }
        // The columns fill the grid, no more: the free width went to a column of text.
        QCOMPARE(suma, g.viewport()->width());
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
