// The sale screens at 800x600 as the cashier reads them, idle, with lines and while the
// sale is paid: no box or label cuts its value, nor the longest value of its field; the
// tax breakdown shows each rate's base and tax; the window keeps its size; the total is
// a large bold figure.
#include <QFontInfo>

#include "platform/qt/dbtext.h"

#include "tests/sales/cajero.h"
#include "tests/sales/cobro.h"

using namespace salestest;

namespace {

// The longest values in the fields' formats, by the box that shows them.
std::map<QString, QString> MasLargos()
{
    // One sample serves each money box: the sign, the thousands point and the decimals all take
    // width.
    const QString importe = QStringLiteral("-99.999,99");
    std::map<QString, QString> m = {
        {QStringLiteral("N_ALBARAN"), QStringLiteral("999999")},
        {QStringLiteral("OPERADOR"), QStringLiteral("99")},
        {QStringLiteral("FECHA"), QStringLiteral("30/12/2014")},
        {QStringLiteral("FACTURA"), QStringLiteral("00000000")},
        {QStringLiteral("CLIENTE"), QStringLiteral("999999")},
        {QStringLiteral("CDBEdit1"), QStringLiteral("-99,999")},
        {QStringLiteral("CDBEdit2"), QStringLiteral("8410000000017")},
        {QStringLiteral("CDBEdit4"), QStringLiteral("999.999,999")},
        {QStringLiteral("C_DTO"), QStringLiteral("-99")},
        {QStringLiteral("CDBEdit5"), QStringLiteral("99.999.999,99")},
        {QStringLiteral("DTO"), QStringLiteral("-99")},
        {QStringLiteral("total"), importe},
        {QStringLiteral("TTVENTA"), importe},
        {QStringLiteral("entrega"), importe},
        {QStringLiteral("entrega1"), importe},
        {QStringLiteral("cambio"), importe},
        {QStringLiteral("FCOBRO"), QStringLiteral("999")},
        {QStringLiteral("FCOBRO1"), QStringLiteral("999")},
        {QStringLiteral("IMP_PTE"), importe},
        {QStringLiteral("lb_m"), importe},
        {QStringLiteral("lb_s"), importe},
        {QStringLiteral("lb_fpago"), QStringLiteral("PAGO EN  EFECTIVO")},
    };
    // Four rate slots, so i = 1 fills NETO1_EU and IVA1_EU and i = 4 fills NETO4_EU and IVA4_EU.
    for (int i = 1; i <= 4; ++i) {
        m[QStringLiteral("NETO%1_EU").arg(i)] = importe;
        m[QStringLiteral("IVA%1_EU").arg(i)] = importe;
    }
    return m;
}

}  // namespace

// Each data row gets a new shop, so options set for one row do not carry into the next.
class CashierBoxesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    // Declared after the shop it is built on, so it is also destroyed first.
    std::unique_ptr<Surtido> surtido;

    // The checks return from this helper alone when they fail: the row is marked failed, but the
    // caller goes on to its next step. The moment's name in the message tells which state was cut.
    static void sinRecortes(TfVenta& v, const char* momento)
    {
        const QStringList malos = Recortados(v, MasLargos());
        QVERIFY2(malos.isEmpty(),
                 qPrintable(QString::fromLatin1(momento) + QStringLiteral(": ") + malos.join(QStringLiteral("; "))));
        // A window that grew to fit its boxes would cut nothing, so the size is checked along with
        // the texts in each state.
        QCOMPARE(v.size(), QSize(800, 600));
    }

private slots:
    // The style comes before any screen is built, since fonts and margins decide what fits.
    void initTestCase() { EstiloDelPrograma(); }
    void init() { TiendaConSurtido(tienda, surtido); }
    void cleanup()
    {
        surtido.reset();
        tienda.reset();
    }

    void nothingIsCutAt800x600_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<bool>("impagados");
        QTest::addColumn<QString>("formas");
        QTest::newRow("cash") << 1 << false << QStringLiteral("1");
        QTest::newRow("cash two methods, pending") << 1 << true << QStringLiteral("2");
        QTest::newRow("credit") << 2 << false << QStringLiteral("1");
        QTest::newRow("credit two methods, pending") << 2 << true << QStringLiteral("2");
    }
    void nothingIsCutAt800x600()
    {
        QFETCH(int, boton);
        QFETCH(bool, impagados);
        QFETCH(QString, formas);
        // Options are set before the screen opens, so it is built with them.
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::Impuesto, 'P');
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::Impagados, impagados ? 'S' : 'N');
        tienda->menu->FormasCobroVenta = formas.toStdString();
        const QString pantalla = boton == 1 ? QStringLiteral("contado") : QStringLiteral("credito");
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QCOMPARE(v.size(), QSize(800, 600));
            sinRecortes(v, "idle");
            Captura(v, pantalla + QStringLiteral("-reposo"));
            NuevaVenta(v);
            // Large amounts: 999 shirts at 12,10 and 50 cheeses at 11,00.
            Teclear(QStringLiteral("999"));
            Teclear(QStringLiteral("1001"));
            Teclear(QStringLiteral("50"));
            Teclear(QStringLiteral("#3"));
            sinRecortes(v, "lines");
            Captura(v, pantalla + QStringLiteral("-lineas"));
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            // The breakdown: the base and the tax of each rate under its caption.
            const QString neto1 = QString::fromStdString(
                platform::formatFloat("#,##0.00", cab.FieldByName("NETO1_EU").AsFloat()));
            // The box arrays count from 0 and the fields from 1: box 0 shows NETO1_EU.
            QCOMPARE(pv::netos(v)[0]->text(), neto1);
            // Without this, a breakdown left at zero would match its own field and pass.
            QVERIFY(neto1 != QStringLiteral("0,00"));
            // The first rate is checked by its base and the second by its tax, box 1 against
            // IVA2_EU.
            QCOMPARE(pv::ivas(v)[1]->text(),
                     QString::fromStdString(platform::formatFloat("#,##0.00", cab.FieldByName("IVA2_EU").AsFloat())));
            for (std::size_t i = 0; i < 2; ++i) {
                QVERIFY(pv::netos(v)[i]->isVisible());
                QVERIFY(pv::ivas(v)[i]->isVisible());
                // Each amount under its caption.
                QVERIFY(pv::netos(v)[i]->geometry().top() >= pv::rotulosNeto(v)[i]->geometry().bottom());
                // QRect::bottom() is top + height - 1: a base at 100 that is 20 high ends at 119,
                // so a tax caption starting at 120 passes.
                QVERIFY(pv::rotulosIva(v)[i]->geometry().top() >= pv::netos(v)[i]->geometry().bottom());
            }
            QCOMPARE(pv::rotulosIva(v)[0]->text(), QStringLiteral("Iva 21%"));
            // The total: large, bold, in the colour it has while browsing too.
            QVERIFY(pv::total(v)->font().bold());
            // QFontInfo gives the size in pixels even for a font set in points, where
            // QFont::pixelSize() returns -1. With a 13 pixel program font the total needs at least
            // 26.
            QVERIFY(QFontInfo(pv::total(v)->font()).pixelSize() >= 2 * QFontInfo(QApplication::font()).pixelSize());
            QCOMPARE(pv::total(v)->text(),
                     QString::fromStdString(platform::formatFloat("#,##0.00", cab.FieldByName("TOTAL_EU").AsFloat())));
            // Escape leaves the entry of lines and Return goes on to the payment panel. The focus
            // is read again for the second key because the first may move it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(pv::panelCobro(v)->isVisible());
            sinRecortes(v, "payment");
            QVERIFY(pv::totalCobro(v)->font().bold());
            Pagar(QString());
            // Well above the two lines, 999 x 12,10 = 12.087,90 and 50 x 11,00 = 550,00, so there
            // is change to show.
            Pagar(QStringLiteral("99999,99"));
            sinRecortes(v, "tendered");
            Captura(v, pantalla + QStringLiteral("-cobro"));
            // An empty box cuts nothing, so the change must hold text for the check above to mean
            // anything.
            QVERIFY(!pv::cambio(v)->text().trimmed().isEmpty());
            // The open line is dropped before its header, so the screen closes with no sale being
            // entered.
            v.Tipo().Detalle(tienda->dm()).Cancel();
            cab.Cancel();
        }));
    }
};

// The test class is declared in a .cpp, so its moc output is included below for the Q_OBJECT code
// to be compiled.
QTEST_MAIN(CashierBoxesTest)
#include "cashier_boxes_test.moc"
