// Automatic drawer opening at the finish (option 9): the kick on the ticket port of
// [Puertos] for a cash sale with lines and for a credit sale not invoiced directly, and
// no byte otherwise.
#include "platform/qt/report.h"
#include "platform/qt/reportpage.h"
#include "shell/cajon.h"
#include "shell/preferencias.h"
#include "tests/sales/cobro.h"
#include "tests/support/boxwatch.h"
#include "tests/support/ptypair.h"

using namespace salestest;

namespace {
// The length is given because the third byte is zero: built from the bare literal, the string
// would end after two bytes instead of holding all seven.
const std::string kPatada1 = std::string("\x1b\x70\x00\x19\xfa\r\n", 7);
}

// Each test sets the options and the ticket port on a new shop, finishes one sale and looks at
// what reached the port or the printing hook.
class FinishDrawerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;
    std::unique_ptr<shell::TPreferencias> prefs;

private slots:
    // The shop comes first because the preferences are built on its temporary folder. The global
    // gets a plain pointer, so `prefs` must outlive every use of it.
    void init()
    {
        TiendaConSurtido(tienda, surtido);
        prefs = std::make_unique<shell::TPreferencias>(tienda->dir.path() + "/", "Vendaro.INI");
        prefs->CodigoCajon = "1";
        shell::Preferencias = prefs.get();
    }
    void cleanup()
    {
        // The global is cleared before the object it points to is destroyed, and the rest goes in
        // the reverse order of `init`.
        shell::Preferencias = nullptr;
        prefs.reset();
        surtido.reset();
        tienda.reset();
    }

    // The rows spell out two rules. Cash kicks when option 9 is 'S' and the sale has lines,
    // whatever option 10 says. Credit kicks when option 9 is 'S' and option 10 is 'N', with or
    // without lines.
    void theDrawerOpensAtTheFinishAsTheOptionsSay_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<char>("apertura");  // option 9
        QTest::addColumn<char>("directa");   // option 10
        QTest::addColumn<bool>("lineas");
        QTest::addColumn<bool>("patada");
        QTest::newRow("cash, a sale with lines") << 1 << 'S' << 'N' << true << true;
        QTest::newRow("cash, direct invoicing too") << 1 << 'S' << 'S' << true << true;
        QTest::newRow("cash, a sale without lines") << 1 << 'S' << 'N' << false << false;
        QTest::newRow("cash, option off") << 1 << 'N' << 'N' << true << false;
        QTest::newRow("credit") << 2 << 'S' << 'N' << true << true;
        QTest::newRow("credit, without lines") << 2 << 'S' << 'N' << false << true;
        QTest::newRow("credit, direct invoicing") << 2 << 'S' << 'S' << true << false;
        QTest::newRow("credit, option off") << 2 << 'N' << 'N' << true << false;
    }
    void theDrawerOpensAtTheFinishAsTheOptionsSay()
    {
        QFETCH(int, boton);
        QFETCH(char, apertura);
        QFETCH(char, directa);
        QFETCH(bool, lineas);
        QFETCH(bool, patada);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::AperturaCajon, apertura);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::FacturacionDirecta, directa);
        testsupport::PtyPair ticket(tienda->dir.path());
        // The port name is mapped to the pseudo-terminal's device, so what the program sends to
        // COM10 can be read back through `ticket`.
        tienda->menu->PtoTicket = "COM10";
        tienda->menu->DispositivosPuerto = {{"COM10", ticket.device()}};
        testsupport::BoxWatch boxes;
        std::string antes, despues;
        // A failed check inside the lambda leaves only the lambda, so the bytes are kept in
        // variables outside it and compared once the screen call has returned.
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            if (lineas) HastaElCobro(v, {{QStringLiteral("1"), QStringLiteral("1001")}});
            else HastaElCobro(v, {});
            Pagar(QString());
            Pagar(QStringLiteral("20"));
            // Taken just before the click: a kick sent too early, while paying, would show up in
            // `antes` and not pass for the one of the finish.
            antes = ticket.take();
            QTest::mouseClick(pv::btnFin(v), Qt::LeftButton);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            despues = ticket.take();
        }));
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(antes, std::string());
        QCOMPARE(despues, patada ? kPatada1 : std::string());
    }

    void aWindowsTicketPrinterGetsTheOneDotPage()
    {
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::AperturaCajon, 'S');
        tienda->menu->PtoTicket = "USB";
        tienda->menu->IdxImpresoraTicket = "-1";
        int impresas = 0, paginas = 0;
        // The hook takes the place of the real printing: it counts the calls, lays the report out
        // to learn its page count and answers that it went well.
        shell::SetImpresionCajon([&](report::Report& r, QString*) {
            ++impresas;
            paginas = r.prepare().pageCount();
            return true;
        });
        testsupport::BoxWatch boxes;
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            HastaElCobro(v, {{QStringLiteral("1"), QStringLiteral("1001")}});
            QCOMPARE(impresas, 0);
            // Esc in the payment method finishes the sale too, here without any amount typed, and
            // the drawer must answer to that way out as well.
            QTest::keyClick(pv::formaPago(v), Qt::Key_Escape);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
        }));
        // The hook holds references to this test's local counters, so it is removed before they go
        // out of scope.
        shell::SetImpresionCajon({});
        QCOMPARE(impresas, 1);
        QCOMPARE(paginas, 1);
        QCOMPARE(boxes.texts, QStringList());
    }

    void noTicketPortNoDrawerAndNoMessage()
    {
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::AperturaCajon, 'S');
        tienda->menu->PtoTicket = "Nada";
        testsupport::BoxWatch boxes;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            HastaElCobro(v, {{QStringLiteral("1"), QStringLiteral("1001")}});
            // With no port to read, the test can only tell that the finish still reaches the
            // consulting mode and that no box was shown.
            QTest::keyClick(pv::formaPago(v), Qt::Key_Escape);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
        }));
        QCOMPARE(boxes.texts, QStringList());
    }
};

QTEST_MAIN(FinishDrawerTest)
#include "finish_drawer_test.moc"
