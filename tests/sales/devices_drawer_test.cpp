// F12 and the drawer button of the two sale screens: the kick on the ticket port of
// [Puertos], the one-dot page for a Windows ticket printer, and the screens' texts when
// there is no ticket port.
#include <QPrinter>

#include "platform/qt/messagebox.h"
#include "platform/qt/report.h"
#include "platform/qt/reportpage.h"
#include "sales/cajonventa.h"
#include "shell/cajon.h"
#include "shell/preferencias.h"
#include "tests/sales/tienda.h"
#include "tests/support/boxwatch.h"
#include "tests/support/ptypair.h"

using namespace salestest;
using testsupport::BoxWatch;
using testsupport::PtyPair;

namespace {

const std::vector<Venta> kVentas = {{{{"A", 1}}, "", 1}};

// The length is given because the third byte is zero: built from the bare literal, the string
// would end after two bytes.
const std::string kPatada1 = std::string("\x1b\x70\x00\x19\xfa\r\n", 7);

}  // namespace

class DrawerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    // Held apart from the global shell::Preferencias, which is a raw pointer set in init and does
    // not own the object.
    std::unique_ptr<shell::TPreferencias> prefs;

private slots:
    void init()
    {
        tienda = std::make_unique<Tienda>();
        // The settings file lies in the Tienda's own folder, so the Tienda must exist first.
        prefs = std::make_unique<shell::TPreferencias>(tienda->dir.path() + "/", "Vendaro.INI");
        prefs->CodigoCajon = "1";
        shell::Preferencias = prefs.get();
    }
    void cleanup()
    {
        // The global pointer is cleared before its object goes, and the preferences go before the
        // Tienda whose folder they were given.
        shell::Preferencias = nullptr;
        prefs.reset();
        tienda.reset();
    }

    void f12AndTheButtonKickTheDrawerOnTheTicketPort_data() { AmbasPantallas(); }
    void f12AndTheButtonKickTheDrawerOnTheTicketPort()
    {
        QFETCH(int, boton);
        PtyPair ticket(tienda->dir.path());
        tienda->Abrir(kVentas, kVentas);
        tienda->menu->PtoTicket = "COM10";
        tienda->menu->DispositivosPuerto = {{"COM10", ticket.device()}};
        // Must exist before the screen opens, to record the boxes it raises; the empty list at the
        // end means that both kicks were silent.
        BoxWatch boxes;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QTest::keyClick(&v, Qt::Key_F12);
            // Taken after each action, so the key and the button must each send exactly one kick.
            QCOMPARE(ticket.take(), kPatada1);
            QTest::mouseClick(pv::btnCajon(v), Qt::LeftButton);
            QCOMPARE(ticket.take(), kPatada1);
        }));
        QCOMPARE(boxes.texts, QStringList());
    }

    void withoutATicketPortTheScreenSaysSoUnlessTheTerminalVariantAllowsIt_data() { AmbasPantallas(); }
    void withoutATicketPortTheScreenSaysSoUnlessTheTerminalVariantAllowsIt()
    {
        QFETCH(int, boton);
        tienda->Abrir(kVentas, kVentas);
        for (const char* puerto : {"", " ", "Nada"}) {
            tienda->menu->PtoTicket = puerto;
            tienda->menu->VarianteTerminal = 0;
            // A new watch for each port name, so every round must raise exactly one box.
            BoxWatch boxes;
            QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) { QTest::keyClick(&v, Qt::Key_F12); }));
            QCOMPARE(boxes.texts,
                     QStringList{platform::qt::TMessageBox::displayText(sales::TextoSinPuertoTicket(boton == 1))});
        }
        // The two screens word the hint differently: the cash text has accents, the credit text
        // has none.
        QVERIFY(sales::TextoSinPuertoTicket(true).contains(QStringLiteral("menú utilidades/parámetros")));
        QVERIFY(sales::TextoSinPuertoTicket(false).contains(QStringLiteral("menu utilidades/parametros")));
        tienda->menu->PtoTicket = "Nada";
        // Variant 2 makes the same missing port silent.
        tienda->menu->VarianteTerminal = 2;
        BoxWatch boxes;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) { QTest::keyClick(&v, Qt::Key_F12); }));
        QCOMPARE(boxes.texts, QStringList());
        // A name outside the port table is refused, never written as a file.
        tienda->menu->PtoTicket = "com1";
        // Variant 2 is still set, so it excuses a missing port but not an unknown name. Port names
        // are compared with their case: "com1" is not COM1. The watch was empty before this, so
        // the one text belongs to this key.
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) { QTest::keyClick(&v, Qt::Key_F12); }));
        QCOMPARE(boxes.texts, QStringList{platform::qt::TMessageBox::displayText(shell::textos_cajon::PuertoNoDefinido())});
    }

    void usbPrintsTheOneDotPageOnTheTicketPrinter()
    {
        tienda->Abrir(kVentas, kVentas);
        tienda->menu->PtoTicket = "USB";
        tienda->menu->IdxImpresoraTicket = "-1";
        // The index starts at -2 so that the expected -1 can only come from the report.
        int impresas = 0, indice = -2, paginas = 0;
        const QString pdf = QString::fromStdString(tienda->dir.file("apertura.pdf"));
        // Stands in for the real printing: it counts the call, notes the printer index and pages,
        // and prints to a PDF, so no printer is needed. It refers to this function's locals, which
        // is why it is removed again before they go out of scope.
        shell::SetImpresionCajon([&](report::Report& r, QString* error) {
            ++impresas;
            indice = r.printerIndex;
            const report::PreparedReport out = r.prepare();
            paginas = out.pageCount();
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return out.print(printer, error);
        });
        BoxWatch boxes;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QTest::keyClick(&v, Qt::Key_F12);
            // The screen's own control table stays open.
            QVERIFY(tienda->dm().TB_CONTROL.Active());
        }));
        shell::SetImpresionCajon({});
        QCOMPARE(impresas, 1);
        QCOMPARE(indice, -1);
        QCOMPARE(paginas, 1);
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(boxes.texts, QStringList());
    }

    void otherCallersOpenTheDrawerWithTheRunsCodeAndTheMainWindowsPorts()
    {
        PtyPair ticket(tienda->dir.path());
        // No sale screen is opened here: the port table comes from the menu and the code from the
        // preferences.
        tienda->menu->DispositivosPuerto = {{"LPT2", ticket.device()}};
        BoxWatch boxes;
        shell::AbrirCajon("LPT2");
        QCOMPARE(ticket.take(), kPatada1);
        // The code is read at each call, so the change takes effect at once: bytes four and five
        // become 0x40 0x41 and the rest stays the same.
        prefs->CodigoCajon = "13";
        shell::AbrirCajon("LPT2");
        QCOMPARE(ticket.take(), std::string("\x1b\x70\x00\x40\x41\r\n", 7));
        // Unlike the sale screens, this call says nothing when there is no port.
        shell::AbrirCajon("Nada");
        QCOMPARE(ticket.take(), std::string());
        QCOMPARE(boxes.texts, QStringList());
    }

    void aHiddenDrawerKeyDoesNothing()
    {
        PtyPair ticket(tienda->dir.path());
        tienda->Abrir(kVentas, kVentas);
        tienda->menu->PtoTicket = "LPT1";
        tienda->menu->DispositivosPuerto = {{"LPT1", ticket.device()}};
        // Restricted use at level 3 hides the button on the credit screen, and F12 follows the
        // button. The ticket port is defined and connected, so the silence cannot come from a
        // missing port.
        tienda->menu->Restringido = true;
        tienda->menu->NivelSeguridad = 3;
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            QVERIFY(pv::btnCajon(v)->isHidden());
            QTest::keyClick(&v, Qt::Key_F12);
        }));
        QCOMPARE(ticket.take(), std::string());
    }
};

QTEST_MAIN(DrawerTest)
#include "devices_drawer_test.moc"
