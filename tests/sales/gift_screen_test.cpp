// F8 on both sale screens prints the shown sale's gift ticket: on the ticket port (a socat
// pty of [Puertos]) the credit screen's own writer and the cash sale ticket in gift mode,
// byte for byte, with the coupon from its threshold on; with "USB" the 76 mm gift layout on
// the Windows ticket printer, sent here to PDF. No price or amount anywhere; gift mode ends
// with the print however it ends; F8 while a sale is entered does nothing.
#include <QProcess>
#include <QRegularExpression>
#include <regex>

#include "documents/prn_tk_ctdo_r.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/report.h"
#include "sales/impresionticketwin.h"
#include "sales/ticketpuerto.h"
#include "tests/sales/filas.h"
#include "tests/sales/tienda.h"
#include "tests/support/boxwatch.h"
#include "tests/support/escalatiempo.h"
#include "tests/support/ptypair.h"

using namespace salestest;
using testsupport::BoxWatch;
using testsupport::PtyPair;

namespace {

// One sale that serves as the cash list and as the credit list. A costs 1,21 and B 2,42, so 2 x
// 1,21 + 2,42 gives the 4,84 on which the coupon thresholds are built. The 3 comes out as
// "Operador: 3" on the expected ticket.
const std::vector<Venta> kVentas = {{{{"A", 2}, {"B", 1}}, "", 3, 1}};

// The clock time at printing, the one thing of the ticket a test cannot know.
std::string sinHora(const std::string& b)
{
    // Matches a time only when it stands alone on its line, and puts the line ends back, so the
    // comparison still covers them. Without the mask, two prints on either side of a minute change
    // would differ.
    return std::regex_replace(b, std::regex("\r\n[0-9][0-9]:[0-9][0-9]\r\n"), "\r\nHH:MM\r\n",
                              std::regex_constants::format_first_only);
}

// Runs a command line tool to its end and returns what it wrote to standard output. A tool that
// cannot be started gives an empty text, which the callers' searches then reject.
QString programa(const QString& p, const QStringList& args)
{
    QProcess proc;
    proc.start(p, args);
    proc.waitForFinished(testsupport::ScaledMs(30000));
    return QString::fromUtf8(proc.readAllStandardOutput());
}

}  // namespace

// Each test row works on a shop of its own. The test first sets the menu for one road (port, no
// port or USB), then opens a screen through Pantalla and presses the keys inside the callback,
// while the screen is alive. A boton of 1 means the cash screen and 2 the credit screen.
class GiftScreenTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;

    void empresa()
    {
        // The name is stored with \xd1, the Ñ of Windows-1252. The literal is split because a
        // following A would be read as one more hexadecimal digit of the escape.
        QVERIFY(tienda->CambiarControl([](engine::TDvDbf& c) {
            c.FieldByName("EMPRESA").SetAsString(
                "TIENDA PE\xd1"
                "A");
            // This name returns on both kinds of gift ticket as "LE ATENDIO ANA".
            c.FieldByName("EMP3").SetAsString("ANA");
        }));
    }

private slots:
    void init()
    {
        // Runs before each data row, so menu settings changed by one row do not reach the next.
        tienda = std::make_unique<Tienda>();
        tienda->Abrir(kVentas, kVentas);
        empresa();
        tienda->menu->CabecerasTicket[0] = "Bienvenidos";
        tienda->menu->ModoPuntos = "D";
        // Amounts here carry four decimals: 100000 is the 10 of "10 % DTO", just as a threshold of
        // 48400 is 4,84.
        tienda->menu->PuntosPorTramo = 100000;
        tienda->menu->DiasValidezVale = "15";
    }
    void cleanup()
    {
        // The print hook outlives the test that set it, and its lambda refers to that test's local
        // variables. It is taken out here because cleanup also runs when a check has ended the
        // test early.
        sales::SetImpresionTicketWin(nullptr);
        tienda.reset();
    }

    void f8PrintsTheGiftTicketOnThePort_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<qint64>("umbral");
        // The sale's total is 4,84: the coupon is due from a threshold of exactly that.
        QTest::newRow("cash coupon") << 1 << qint64(48400);
        QTest::newRow("credit coupon") << 2 << qint64(48400);
        // 48500 is 4,85, one cent above the total, so the same ticket must come out without its
        // coupon lines.
        QTest::newRow("cash one cent short") << 1 << qint64(48500);
        QTest::newRow("credit one cent short") << 2 << qint64(48500);
    }
    void f8PrintsTheGiftTicketOnThePort()
    {
        QFETCH(int, boton);
        QFETCH(qint64, umbral);
        const bool credito = boton == 2;
        const bool cupon = umbral == 48400;
        // Set before the screen opens; together with the total of 4,84 it decides whether the
        // coupon lines are expected.
        tienda->menu->EurosPorTramo = umbral;
        PtyPair ticket(tienda->dir.path());
        tienda->menu->PtoTicket = "COM10";
        // Ties the port name of the menu to the pty, so the bytes the screen sends to COM10 can be
        // read back by the test.
        tienda->menu->DispositivosPuerto = {{"COM10", ticket.device()}};
        BoxWatch boxes;
        std::string regalo, venta;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QTest::keyClick(&v, Qt::Key_F8);
            // Read before the next key is pressed, so that regalo holds the gift ticket alone and
            // venta the sale ticket alone.
            regalo = ticket.take();
            QVERIFY(!v.ModoRegalo());
            // The next ticket is a sale ticket again, with its prices.
            QTest::keyClick(&v, Qt::Key_F9);
            venta = ticket.take();
            // The button does what the key does.
            pv::btnRegalo(v)->click();
            // The hour is masked on both sides, since the minute may have changed between the key
            // and the click.
            QCOMPARE(sinHora(ticket.take()), sinHora(regalo));
        }));
        QCOMPARE(boxes.texts, QStringList());
        const std::string fecha = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
        // The two writers differ by one space after the colon, and the comparison is byte for
        // byte.
        const std::string ref = credito ? "        REF:" : "        REF: ";
        const std::string cuponLineas = L("             **************") + L("         10 % DTO EN SU PROXIMA COMPRA.") +
                                        L("         VALIDEZ 15 DIAS.") + L("             **************");
        // The name now carries \xa5, the Ñ of the DOS code pages, where the control table had
        // \xd1: the ticket must be converted on its way to the port. The escape before E is split
        // for the same reason as the name. B is expected before A, and the cash ticket has one
        // blank line more than the credit one.
        const std::string esperado = std::string("\x1b@") +
                                     "\x1b"
                                     "E\r\n" +
                                     L(std::string(14, ' ') +
                                       "TIENDA PE\xa5"
                                       "A") +
                                     L(" ") + L(std::string(14, ' ') + "Bienvenidos") + kSep +
                                     L(credito ? "Fact. Simplificada : FA-1" : "Factura Simplificada :  FS-1") +
                                     L("Operador: 3") + kSep + L(fecha) + L("HH:MM") + kRaya +
                                     L("     1 ARTICULO B              ") + L(ref + "B") +
                                     L("     2 ARTICULO A              ") + L(ref + "A") + L("") + L("") +
                                     (credito ? "" : L("")) + L(" LE ATENDIO ANA") + (cupon ? cuponLineas : "") + L("") +
                                     L("") + L("") + L("") + L("") + "\x1bi";
        QCOMPARE(sinHora(regalo), esperado);
        // Unit prices are looked for with a point and the total with a comma; 2.42 is both the
        // price of B and the amount of the two A.
        for (const char* precio : {"1.21", "2.42", "4,84", "IMPORTE", "TOTAL", "IVA"})
            QVERIFY2(regalo.find(precio) == std::string::npos, precio);
        // The F9 ticket proves that gift mode did not leak into the next print: it has its total
        // and no reference lines.
        QVERIFY(venta.find("IMPORTE TOTAL") != std::string::npos);
        QVERIFY(venta.find("REF:") == std::string::npos);
    }

    // No port: the message of each screen, nothing printed, gift mode off afterwards; F8 while
    // a sale is being entered prints nothing.
    void f8WithoutAPortOrWhileEnteringASale()
    {
        for (int boton : {1, 2}) {
            tienda->menu->PtoTicket = "Nada";
            BoxWatch boxes;
            QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
                QTest::keyClick(&v, Qt::Key_F8);
                QVERIFY(!v.ModoRegalo());
            }));
            // Exactly one box is expected, and its text depends on the screen, hence the boton ==
            // 2 argument.
            QCOMPARE(
                boxes.texts,
                QStringList{platform::qt::TMessageBox::displayText(sales::textos_ticket::PuertoNoDefinido(boton == 2))});
        }
        // A working port is set for this half, so an empty read can only come from the sale being
        // entered and not from a missing port.
        PtyPair ticket(tienda->dir.path());
        tienda->menu->PtoTicket = "COM10";
        tienda->menu->DispositivosPuerto = {{"COM10", ticket.device()}};
        BoxWatch boxes;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Edicion);
            QVERIFY(pv::btnRegalo(v)->isHidden());
            QTest::keyClick(&v, Qt::Key_F8);
            QCOMPARE(ticket.take(), std::string());
            QVERIFY(!v.ModoRegalo());
            // Leaves the entry before the callback returns and the screen is closed.
            Tienda::Tecla(v, Qt::Key_Escape);
        }));
        QCOMPARE(boxes.texts, QStringList());
    }

    void f8WithUsbPrintsTheGiftLayout_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("cabecera1");
        QTest::addColumn<QString>("cabecera2");
        // Expected height of the title band: 39.6 without header texts, 44.1 with the first and
        // 49.2 with both. A negative value stands for the height the layout was designed with.
        QTest::addColumn<double>("alto");
        QTest::newRow("cash, first header text") << 1 << QStringLiteral("Bienvenidos") << QString() << 44.1;
        // The second text is two spaces, which must count as no text at all.
        QTest::newRow("credit, no header text") << 2 << QString() << QStringLiteral("  ") << 39.6;
        QTest::newRow("cash, both header texts")
            << 1 << QStringLiteral("Bienvenidos") << QStringLiteral("IVA INCLUIDO") << 49.2;
        QTest::newRow("credit, second only") << 2 << QString() << QStringLiteral("IVA INCLUIDO") << -1.0;
    }
    void f8WithUsbPrintsTheGiftLayout()
    {
        QFETCH(int, boton);
        QFETCH(QString, cabecera1);
        QFETCH(QString, cabecera2);
        QFETCH(double, alto);
        const bool credito = boton == 2;
        tienda->menu->PtoTicket = "USB";
        tienda->menu->CabecerasTicket = {cabecera1.toStdString(), cabecera2.toStdString(), "", ""};
        tienda->menu->FinalesTicket[0] = "GRACIAS";
        tienda->menu->EurosPorTramo = 0;  // the coupon would be due: this road prints none
        // Option 7 moves together with the screen: the credit rows run with S and expect
        // quantities such as 1,00, the cash rows with N and expect 1.
        tienda->menu->OpcionesGenerales.Poner(7, credito ? 'S' : 'N');
        const QString pdf = QString::fromStdString(tienda->dir.file("regalo.pdf"));
        QString cliente, fecha, titulo;
        double banda = 0, diseno = 0;
        {  // the layout's own height of its title band
            // A layout that is never printed, built just to read its design height; the block
            // destroys it before the screen makes its own.
            documents::forms::TPRN_TICKET_CTDO_R nuevo(nullptr, nullptr, nullptr, {*tienda->menu, QString()});
            diseno = nuevo.QRBand1->height;
        }
        int impresos = 0;
        // Takes the place of the Windows printer. Captions, height and title are copied out here,
        // while the report is still alive, and another kind of report is refused, which leaves
        // impresos at 0.
        sales::SetImpresionTicketWin([&](report::Report& r, QString* error) {
            auto* t = dynamic_cast<documents::forms::TPRN_TICKET_CTDO_R*>(&r);
            if (!t) return false;
            ++impresos;
            cliente = t->lb_cliente->caption;
            fecha = t->LB_FEC->caption;
            banda = t->QRBand1->height;
            titulo = r.title;
            return r.exportPdf(pdf, error);
        });
        BoxWatch boxes;
        QString hora;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            auto& cab = credito ? tienda->dm().TB_CDTO_CAB : tienda->dm().TB_CTDO_CAB;
            // The stored hour of the sale, read while its table is open, is what the date caption
            // must show.
            hora = QString::fromStdString(cab.FieldByName("HORA").AsString());
            auto& det = credito ? tienda->dm().TB_CDTO_DET : tienda->dm().TB_CTDO_DET;
            const std::string primera = det.FieldByName("REFERENCIA").AsString();
            QTest::keyClick(&v, Qt::Key_F8);
            QVERIFY(!v.ModoRegalo());
            // The layout walked the lines; the grid is back on the first one.
            QVERIFY(!det.Eof());
            QCOMPARE(det.FieldByName("REFERENCIA").AsString(), primera);
        }));
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(impresos, 1);
        QCOMPARE(titulo, QStringLiteral("Emisión de FACTURAS"));
        QCOMPARE(cliente, credito ? QStringLiteral("CLIENTE N") : QStringLiteral("CLIENTE DE CONTADO"));
        const QString dia = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        // The credit caption has two spaces before the dash and the cash one a single space.
        QCOMPARE(fecha, dia + (credito ? QStringLiteral("  -  ") : QStringLiteral(" -  ")) + hora);
        QCOMPARE(banda, alto < 0 ? diseno : alto);
        // 76 mm are 76 / 25.4 x 72 = 215.4 points, and 297 mm are 841.9, so the pattern allows for
        // either rounding of the length.
        QVERIFY(programa(QStringLiteral("pdfinfo"), {pdf})
                    .contains(QRegularExpression(QStringLiteral("Page size:\\s+215(\\.\\d+)? x 84[12](\\.\\d+)? pts"))));
        const QString x = programa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Runs of blanks and line breaks become one space, so the searches do not depend on the
        // column spacing of pdftotext.
        const QString palabras = x.simplified();
        qsizetype desde = 0;
        for (const QString& s : {QStringLiteral("TIENDA PEÑA"), cliente, QStringLiteral("Factura Simplificada :"),
                                 credito ? QStringLiteral("FA-1") : QStringLiteral("FS-1"), dia,
                                 credito ? QStringLiteral("1,00 ARTICULO B") : QStringLiteral("1 ARTICULO B"),
                                 credito ? QStringLiteral("2,00 ARTICULO A") : QStringLiteral("2 ARTICULO A"),
                                 QStringLiteral("LE ATENDIO ANA"), QStringLiteral("GRACIAS")}) {
            // Each search starts where the previous text was found, so the loop checks the order
            // on the paper as well as the presence.
            const qsizetype en = palabras.indexOf(s, desde);
            QVERIFY2(en >= 0, qPrintable(s + QStringLiteral("\n") + x));
            desde = en;
        }
        QCOMPARE(palabras.contains(QStringLiteral("Bienvenidos")), !cabecera1.trimmed().isEmpty());
        QCOMPARE(palabras.contains(QStringLiteral("IVA INCLUIDO")), !cabecera2.trimmed().isEmpty());
        // The absence of DTO shows that no coupon was printed although the threshold is 0, and
        // that of REF that this layout does without the reference lines of the port ticket.
        for (const char* precio : {"1,21", "2,42", "4,84", "TOTAL", "DTO", "REF"})
            QVERIFY2(!x.contains(QString::fromLatin1(precio)), precio);
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(GiftScreenTest)
#include "gift_screen_test.moc"
