// The weighing scale of the two sale screens on a socat pty pair answered by the test: one
// request byte per weighing, the reply's first line as the quantity, the focus on to the
// reference, and the display's text kept off the scale's port.
#include "platform/qt/messagebox.h"
#include "sales/bascula.h"
#include "sales/ticketpuerto.h"
#include "tests/sales/tienda.h"
#include "tests/support/boxwatch.h"
#include "tests/support/escalatiempo.h"
#include "tests/support/ptypair.h"

using namespace salestest;
using testsupport::PtyPair;

namespace {

const std::vector<Venta> kVentas = {
    {{{"A", 1}}, "", 1},
    {{{"B", 2}}, "", 1},
};

const int kBound = testsupport::ScaledMs(30000);  // only a run that went wrong waits this long

}  // namespace

class ScaleTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;

    // F9 in the quantity field: the one request byte reaches the scale; the box keeps what
    // it shows until the reply.
    static void pesar(TfVenta& v, PtyPair& bascula)
    {
        pv::cantidad(v)->setFocus();
        QTest::keyClick(pv::cantidad(v), Qt::Key_F9);
        std::string pedido;
        QVERIFY(bascula.read(pedido, 1));
        QCOMPARE(pedido, std::string("$"));
    }

private slots:
    void init() { tienda = std::make_unique<Tienda>(); }
    void cleanup() { tienda.reset(); }

    void theWeightIsFilteredIntoAQuantity()
    {
        const std::pair<const char*, const char*> casos[] = {
            {"ST,GS,=  1.250kg", "1,250"},
            {"W0.500", "0,500"},
            {"P-0.100", "-0,100"},
            {"=12/3", "12/3"},
            {"X 2.5 kg", "2,5"},
            {"ERROR", ""},
            {"", ""},
        };
        for (const auto& [linea, cantidad] : casos)
            QCOMPARE(sales::FiltrarPeso(sales::PesoDeLinea(QString::fromLatin1(linea))), QString::fromLatin1(cantidad));
        for (const char* si : {"1,250", "0,500", "-0,100", "12", ",5"})
            QVERIFY2(sales::EsCantidad(QString::fromLatin1(si)), si);
        for (const char* no : {"", ",", "-", "12/3", "1,2,3", "1-2", "--1", "/"})
            QVERIFY2(!sales::EsCantidad(QString::fromLatin1(no)), no);
    }

    void eachReplyGivesItsQuantityAndMovesToTheReference_data() { AmbasPantallas(); }
    void eachReplyGivesItsQuantityAndMovesToTheReference()
    {
        QFETCH(int, boton);
        PtyPair bascula(tienda->dir.path()), visor(tienda->dir.path());
        tienda->Abrir(kVentas, kVentas);
        tienda->menu->UltimaVentaContado = 2;
        tienda->menu->UltimaVentaCredito = 2;
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::OperadorFijo, 'S');
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::DecimalesCantidad, 'S');
        // The scale on the cash screen's design display port, the display elsewhere.
        tienda->menu->PtoBascula = "COM1";
        tienda->menu->PtoVisor = "COM3";
        tienda->menu->DispositivosPuerto = {{"COM1", bascula.device()}, {"COM3", visor.device()}};
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QVERIFY(!pv::btnBascula(v)->isHidden());
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F4), QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            auto* memo = v.findChild<sales::TBascula*>(QStringLiteral("nrComm1"));
            QVERIFY(memo);
            engine::TDvDbf& det = v.Tipo().Detalle(tienda->dm());
            // The weight goes into the line's quantity as if typed, and the reference is next.
            const auto pesado = [&](double cantidad) {
                QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(pv::referencia(v)), kBound);
                QCOMPARE(det.FieldByName("CANTIDAD").AsFloat(), cantidad);
            };

            const std::pair<const char*, double> respuestas[] = {
                {"ST,GS,=  1.250kg\r\n", 1.25}, {"W0.500\r", 0.5}, {"P-0.100\n", -0.1}};
            for (const auto& [respuesta, cantidad] : respuestas) {
                pesar(v, bascula);
                bascula.send(respuesta);
                pesado(cantidad);
            }

            // A reply in two pieces: the first sets nothing, the line's end gives the weight.
            pesar(v, bascula);
            const QString antes = pv::cantidad(v)->text();
            bascula.send("W1.");
            QTRY_COMPARE_WITH_TIMEOUT(memo->Memo(), QByteArray("W1."), kBound);
            QCOMPARE(pv::cantidad(v)->text(), antes);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            bascula.send("75\r\n");
            pesado(1.75);

            // Replies without a number leave the quantity as it was and the focus where it is,
            // and say what came.
            for (const char* mala : {"ERROR\r\n", "ST,GS,=  kg\r\n", "W1-2\r\n"}) {
                testsupport::BoxWatch avisos;
                pesar(v, bascula);
                const QString sinPeso = pv::cantidad(v)->text();
                bascula.send(mala);
                QTRY_COMPARE_WITH_TIMEOUT(avisos.texts.size(), 1, kBound);
                // Offscreen no window manager gives the screen the keyboard back.
                v.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&v));
                QVERIFY2(avisos.texts[0].contains(QString::fromLatin1(mala).trimmed()), qPrintable(avisos.texts[0]));
                QCOMPARE(pv::cantidad(v)->text(), sinPeso);
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            }
            // The button does what F9 does.
            pv::cantidad(v)->setFocus();
            QTest::mouseClick(pv::btnBascula(v), Qt::LeftButton);
            std::string pedido;
            QVERIFY(bascula.read(pedido, 1));
            QCOMPARE(pedido, std::string("$"));
            bascula.send("=0.250\r");
            pesado(0.25);

            v.Tipo().Cabecera(tienda->dm()).Cancel();
            v.Tipo().Detalle(tienda->dm()).Cancel();
        }));
        // Nothing but the requests reached the scale; the display had its own texts.
        QCOMPARE(bascula.take(), std::string());
        QVERIFY(!visor.take().empty());
    }

    void f9OutsideTheLineFieldsOrWithoutAScaleAsksNothing()
    {
        PtyPair bascula(tienda->dir.path());
        tienda->Abrir(kVentas, kVentas);
        tienda->menu->UltimaVentaContado = 2;
        tienda->menu->PtoBascula = "Nada";
        tienda->menu->DispositivosPuerto = {{"COM1", bascula.device()}};
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QVERIFY(pv::btnBascula(v)->isHidden());
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F4), QString());
            pv::cantidad(v)->setFocus();
            QTest::keyClick(pv::cantidad(v), Qt::Key_F9);
            v.Tipo().Cabecera(tienda->dm()).Cancel();
        }));
        tienda->menu->PtoBascula = "COM1";
        testsupport::BoxWatch boxes;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            // Browsing: the focus is on the buttons, and F9 is the ticket's (no ticket port here).
            QTest::keyClick(&v, Qt::Key_F9);
        }));
        QCOMPARE(bascula.take(), std::string());
        QCOMPARE(boxes.texts,
                 QStringList{platform::qt::TMessageBox::displayText(sales::textos_ticket::PuertoNoDefinido(false))});
    }
};

QTEST_MAIN(ScaleTest)
#include "devices_scale_test.moc"
