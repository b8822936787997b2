// F9 on both sale screens prints the shown sale's ticket on the ticket port of
// [Puertos]: the cash ticket in its two passes, the credit ticket in one, an older sale
// without its payment block; no port, and a port outside the table, print nothing.
#include "platform/qt/messagebox.h"
#include "sales/ticketpuerto.h"
#include "tests/sales/filas.h"
#include "tests/sales/tienda.h"
#include "tests/support/boxwatch.h"
#include "tests/support/ptypair.h"

using namespace salestest;
using testsupport::BoxWatch;
using testsupport::PtyPair;

namespace {

// One sale, used for cash and credit alike: two of A and one of B, the quantities looked for on
// the ticket's lines.
const std::vector<Venta> kVentas = {{{{"A", 2}, {"B", 1}}, "", 3, 1}};

}  // namespace

class TicketScreenTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;

    void empresa()
    {
        QVERIFY(tienda->CambiarControl([](engine::TDvDbf& c) {
            // The literal is split because a hex escape takes in every hex digit that follows, and
            // A is one.
            c.FieldByName("EMPRESA").SetAsString(
                "TIENDA PE\xd1"
                "A");
            c.FieldByName("EMP3").SetAsString("ANA");
        }));
    }

private slots:
    void init() { tienda = std::make_unique<Tienda>(); }
    void cleanup() { tienda.reset(); }

    // Qt Test calls this for the data rows; each one gives boton, where 2 is the credit screen.
    void f9PrintsTheShownSalesTicketOnThePort_data() { AmbasPantallas(); }
    void f9PrintsTheShownSalesTicketOnThePort()
    {
        QFETCH(int, boton);
        const bool credito = boton == 2;
        PtyPair ticket(tienda->dir.path());
        tienda->Abrir(kVentas, kVentas);
        empresa();
        tienda->menu->PtoTicket = "COM10";
        tienda->menu->DispositivosPuerto = {{"COM10", ticket.device()}};
        // The ñ here is UTF-8, two bytes, while the shop's record holds its Ñ as the single byte
        // d1; both must reach the port as one byte in the printer's code.
        tienda->menu->CabecerasTicket[0] =
            "Espa\xc3\xb1"
            "a";  // as the settings hold it
        BoxWatch boxes;
        std::string b;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QTest::keyClick(&v, Qt::Key_F9);
            b = ticket.take();
        }));
        QCOMPARE(boxes.texts, QStringList());
        QVERIFY(b.rfind("\x1b@\x1b"
                        "E\r\n",
                        0) == 0);
        // The search starts past the opening bytes: the second cash pass must not initialise the
        // printer again.
        QVERIFY(b.find("\x1b@", 1) == std::string::npos);
        QVERIFY(contiene(b,
                         "            TIENDA PE\xa5"
                         "A\r\n"));
        // Centred on 40 columns: 17 blanks, the six letters of España, and 17 columns left over.
        QVERIFY(contiene(b, std::string(17, ' ') + "Espa\xa4"
                                                   "a\r\n"));
        QVERIFY(contiene(b, credito ? "Fact. Simplificada :  FA-1\r\n" : "Factura Simplificada :  FS-1\r\n"));
        // Comparing with the flag also demands that the row be absent from the other kind of
        // ticket.
        QCOMPARE(contiene(b, "Operador: 3\r\n"), !credito);
        QCOMPARE(contiene(b, " \r\nCLIENTE N\r\n \r\n"), credito);
        QVERIFY(contiene(b, "     2 ARTICULO A              \r\n"));
        QVERIFY(contiene(b, "     1 ARTICULO B            "));
        QVERIFY(contiene(b, "      IMPORTE TOTAL ........."));
        // An older sale than the screen's sale in progress: no payment block.
        QVERIFY(!contiene(b, "EFECTIVO"));
        QVERIFY(!contiene(b, "CAMBIO/DEV."));
        QVERIFY(contiene(b, " LE ATENDIO ANA\r\n"));
        // Twelve bytes: five line ends of two bytes each, then the two of the cut.
        QVERIFY(b.size() > 12 && b.substr(b.size() - 12) == "\r\n\r\n\r\n\r\n\r\n\x1bi");
    }

    void noPortOrAPortOutsideTheTablePrintsNothing_data() { AmbasPantallas(); }
    void noPortOrAPortOutsideTheTablePrintsNothing()
    {
        QFETCH(int, boton);
        const bool credito = boton == 2;
        tienda->Abrir(kVentas, kVentas);
        const QString aviso = platform::qt::TMessageBox::displayText(sales::textos_ticket::PuertoNoDefinido(credito));
        for (const char* pto : {"Nada", "", "PRN"}) {
            // Set before the screen is opened, which happens anew for each name and must show
            // exactly one box.
            tienda->menu->PtoTicket = pto;
            BoxWatch boxes;
            QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) { QTest::keyClick(&v, Qt::Key_F9); }));
            QCOMPARE(boxes.texts, QStringList{aviso});
        }
        // A wrongly created file could land in the shop's directory or in the current one, so both
        // are looked at.
        QVERIFY(!QFileInfo::exists(QString::fromStdString(tienda->dir.file("PRN"))));
        QVERIFY(!QFileInfo::exists(QStringLiteral("PRN")));
    }
};

QTEST_MAIN(TicketScreenTest)
#include "ticket_screen_test.moc"
