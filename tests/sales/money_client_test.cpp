// The credit screen's client box on a real X display with a window manager: whichever way
// the focus comes into it (F2, Enter or Tab from the operator, a click, the window being
// activated again by the window manager), it holds its "0" selected, so the client's number
// typed next replaces it (1 finds client 1, never "10" and "Cliente no encontrado"). Keys
// and clicks go through the X server as a keyboard and a mouse send them. The program runs
// on its own Xvfb with openbox; without them the test fails, it does not skip.
#include <cstdio>
#include <memory>

#include "shell/entertab.h"
#include "tests/sales/clienteuno.h"
#include "tests/sales/surtido.h"
#include "tests/support/entradax.h"

using namespace salestest;

namespace {

// X keysyms of the keys the cashier presses.
constexpr std::uint32_t kF2 = 0xffbf, kReturn = 0xff0d, kTab = 0xff09, kUno = 0x31;

}  // namespace

class MoneyClientTest : public QObject {
    Q_OBJECT
    testsupport::EntradaX entrada;
    testsupport::EscritorioX& x;
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;

    template <class F> static bool Esperar(F hecho) { return testsupport::EntradaX::Esperar(hecho); }
    bool Pulsar(std::uint32_t keysym) { return entrada.Pulsar(keysym); }
    bool Clic(QWidget* w) { return entrada.Clic(w); }

public:
    explicit MoneyClientTest(testsupport::EscritorioX& escritorio) : entrada(escritorio), x(escritorio) {}

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // The program's own Enter-to-Tab, as the counter has it.
        shell::InstalarEnterATab();
        entrada.Vigilar();
    }

    void cleanup()
    {
        surtido.reset();
        tienda.reset();
    }

    void theClientNumberReplacesTheZero_data()
    {
        QTest::addColumn<QString>("camino");
        // With the fixed operator (option 1) F2 goes straight to the client box, which takes
        // the focus as the F2 button hides and its "0" as the new header is made; the screen
        // may have shown a sale of client 1 in it.
        for (const char* c :
             {"F2 Enter", "F2 fixed operator", "F2 fixed operator, client 1 shown", "Tab", "click", "window manager"})
            QTest::newRow(c) << c;
    }

    void theClientNumberReplacesTheZero()
    {
        QFETCH(QString, camino);
        const bool mostrado = camino.endsWith(QLatin1String("client 1 shown"));
        tienda = std::make_unique<Tienda>();
        tienda->Abrir({}, mostrado ? std::vector<Venta>{{{{"A", 1}}, "", 1, 1}} : std::vector<Venta>{});
        surtido = std::make_unique<Surtido>(*tienda);
        const bool fijo = camino.startsWith(QLatin1String("F2 fixed operator"));
        if (fijo) tienda->menu->OpcionesGenerales.Poner(shell::Opcion::OperadorFijo, 'S');
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            QCOMPARE(pv::cliente(v)->text().trimmed(), mostrado ? QStringLiteral("1") : QString());
            QVERIFY(Pulsar(kF2));
            if (!fijo) {
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::operador(v)));
                if (camino == QLatin1String("Tab")) QVERIFY(Pulsar(kTab));
                else if (camino == QLatin1String("click")) QVERIFY(Clic(pv::cliente(v)));
                else QVERIFY(Pulsar(kReturn));
            }
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cliente(v)));
            if (camino == QLatin1String("window manager")) {
                // Another program comes to the front and the cashier brings the screen back
                // through the window manager.
                x.VentanaAjena();
                QVERIFY(Esperar([] { return QApplication::activeWindow() == nullptr; }));
                x.Activar(static_cast<std::uint32_t>(v.winId()));
                QVERIFY(Esperar([&v] { return QApplication::activeWindow() == &v; }));
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cliente(v)));
            }
            ClienteUnoSobreElCero(*tienda, v, [this, &v] {
                QVERIFY(Pulsar(kUno));
                QCOMPARE(pv::cliente(v)->text(), QStringLiteral("1"));
                QVERIFY(Pulsar(kReturn));
            });
        }));
    }
};

int main(int argc, char** argv)
{
    return testsupport::EjecutarEnEscritorio(
        argc, argv, 1024, 768, [](testsupport::EscritorioX& x) { return std::make_unique<MoneyClientTest>(x); });
}

#include "money_client_test.moc"
