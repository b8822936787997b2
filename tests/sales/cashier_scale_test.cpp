// A cash sale at the counter with the scale and the ticket printer on socat ptys, under the
// default option 7 "N": a code that does not exist (the notice seen over the grid, its
// tones, Esc), then a weighed shirt of 1,250 kg and a cheese by its scale label at 12,505.
// The two known lines are sold; the weight reads 1,250 in its box, in the grid and on the
// ticket; the ticket's amounts are the lines' amounts and add up to its total.
#include "tests/sales/cajero.h"
#include "tests/sales/cobro.h"
#include "tests/sales/filas.h"
#include "tests/support/escalatiempo.h"
#include "tests/support/ptypair.h"

using namespace salestest;
using testsupport::PtyPair;

namespace {
const int kBound = testsupport::ScaledMs(30000);  // only a run that went wrong waits this long

std::string fila(const std::string& q, const std::string& descripcion)
{
    std::string d = descripcion;
    d.resize(24, ' ');
    return L(q + " " + d);
}

std::string importe(long long centimos)
{
    char b[32];
    std::snprintf(b, sizeof b, "%9.2f", static_cast<double>(centimos) / 100.0);
    return b;
}
}  // namespace

class CashierScaleTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;
    std::unique_ptr<Tonos> oido;

private slots:
    void initTestCase() { EstiloDelPrograma(); }
    void init()
    {
        TiendaConSurtido(tienda, surtido);
        oido = std::make_unique<Tonos>();
        auto& m = *tienda->menu;
        m.BasculaActivada = "S";
        m.OpcionesGenerales.Poner(shell::Opcion::OperadorFijo, 'S');
        m.OpcionesGenerales.Poner(shell::Opcion::ImpresionAutomatica, 'S');
        m.OpcionesGenerales.Poner(shell::Opcion::Impuesto, 'P');
        m.OpcionesGenerales.Poner(shell::Opcion::DesgloseIva, 'S');
        m.ConfigImpresion = "SSSSSSSSSSSSSSSSSS5NS";
        m.PtoVisor = "Nada";
    }
    void cleanup()
    {
        oido.reset();
        surtido.reset();
        tienda.reset();
    }

    void anUnknownCodeThenAWeightAndALabel()
    {
        QCOMPARE(tienda->menu->OpcionesGenerales.En(shell::Opcion::DecimalesCantidad), 'N');
        PtyPair bascula(tienda->dir.path()), ticket(tienda->dir.path());
        tienda->menu->PtoBascula = "COM1";
        tienda->menu->PtoTicket = "COM10";
        tienda->menu->DispositivosPuerto = {{"COM1", bascula.device()}, {"COM10", ticket.device()}};
        std::int64_t venta = 0;
        std::string cabecera, totales;
        QStringList uds, pvp;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            NuevaVenta(v);
            venta = v.VentaEnCurso();
            // A code this shop does not have.
            Teclear(QString());
            oido->oidos.clear();
            Teclear(QStringLiteral("8400000999999"));
            QString porque;
            QVERIFY2(PanelEncima(v, pv::avisoReferencia(v), porque), qPrintable(porque));
            QCOMPARE(oido->oidos, std::vector<unsigned>(10, 900));
            Captura(v, QStringLiteral("escena-aviso"));
            QTest::keyClick(pv::referencia(v), Qt::Key_Escape);
            QVERIFY(pv::avisoReferencia(v)->isHidden());
            QTest::keyClick(pv::referencia(v), Qt::Key_Escape);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            // The shirt on the scale: 1,250 kg.
            QTest::keyClick(pv::cantidad(v), Qt::Key_F9);
            std::string pedido;
            QVERIFY(bascula.read(pedido, 1));
            QCOMPARE(pedido, std::string("$"));
            bascula.send("ST,GS,=  1.250kg\r\n");
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(pv::referencia(v)), kBound);
            QCOMPARE(pv::cantidad(v)->text(), QStringLiteral("1,250"));
            Teclear(QStringLiteral("1001"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            // The cheese by its label: "#07" at 12,505.
            Teclear(QString());
            Teclear(QStringLiteral("2693307012505"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            QAbstractItemModel* m = pv::rejilla(v)->model();
            for (int r = 0; r < m->rowCount(); ++r) {
                if (m->index(r, 1).data().toString().trimmed().isEmpty()) continue;
                uds << m->index(r, 0).data().toString().trimmed();
                pvp << m->index(r, 3).data().toString().trimmed();
            }
            Captura(v, QStringLiteral("escena-lineas"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QCOMPARE(ticket.take(), std::string());
            QTest::keyClick(pv::descuentoVenta(v), Qt::Key_Return);
            cabecera = ticket.take();
            Pagar(QString());
            Pagar(QStringLiteral("30"));
            Pagar(QString());
            Pagar(QString());
            QTest::keyClick(pv::btnFin(v), Qt::Key_Return);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            totales = ticket.take();
        }));
        QCOMPARE(uds, (QStringList{QStringLiteral("1"), QStringLiteral("1,250")}));
        QCOMPARE(pvp, (QStringList{QStringLiteral("12,505"), QStringLiteral("12,100")}));

        // The two known lines, and nothing of the unknown code.
        const std::vector<LineaGuardada> lineas = LineasGuardadas(*tienda, "datos_cl.dbf", venta);
        QCOMPARE(lineas.size(), std::size_t(2));
        QCOMPARE(lineas[0].referencia, std::string("1001"));
        QCOMPARE(lineas[0].cantidad, 1.25);
        QCOMPARE(lineas[1].referencia, std::string("#07"));
        QCOMPARE(lineas[1].cantidad, 1.0);
        QCOMPARE(lineas[1].pvp, 12.505);
        // 1,250 x 12,10 = 15,125 and 1 x 12,505 = 12,505, each to the cent half away from zero.
        const long long camisa = 1513, queso = 1251;
        QCOMPARE(std::llround(lineas[0].importe * 100), camisa);
        QCOMPARE(std::llround(lineas[1].importe * 100), queso);
        for (const std::string& trozo : {fila("     1", "QUESO").substr(0, 31) + importe(queso) + "\r\n",
                                         fila(" 1.250", "CAMISA"), L("       1.250 x     12.10 ......" + importe(camisa))})
            QVERIFY2(contiene(cabecera, trozo), (cabecera + "\n--- lacks ---\n" + trozo).c_str());
        // The ticket's total is the sum of its lines.
        const std::size_t enTotal = totales.find("      IMPORTE TOTAL .........");
        QVERIFY2(enTotal != std::string::npos, totales.c_str());
        const std::string lineaTotal = totales.substr(enTotal, totales.find("\r\n", enTotal) - enTotal);
        QCOMPARE(QString::fromStdString(lineaTotal).section(QLatin1Char('.'), -1).trimmed(), QStringLiteral("27,64"));
        QCOMPARE(camisa + queso, 2764LL);
        QCOMPARE(PagoGuardado(*tienda, "datos_cc.dbf", venta).total, static_cast<double>(camisa + queso) / 100.0);
        QCOMPARE(bascula.take(), std::string());
    }
};

QTEST_MAIN(CashierScaleTest)
#include "cashier_scale_test.moc"
