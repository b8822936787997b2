// The return voucher on both sale screens: a returned sale's F9 on the ticket port of
// [Puertos] (a socat pty) is the ticket's head and the voucher, byte for byte; "Dev."
// prints once with the voucher option inverted and leaves the option as it found it, also
// when the port fails; on the "USB" port the voucher is the general ticket layout, read
// back from its PDF.
#include <QProcess>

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

// One returned article A (two units at 1.21 with tax): a total of -2.42.
const std::vector<Venta> kDevolucion = {{{{"A", -2}}, "", 3, 1}};
// The second return makes the choice of sale matter: a voucher for the wrong one would show the
// amount of B, not the 2.42 of sale 1.
const std::vector<Venta> kDosDevoluciones = {{{{"A", -2}}, "", 3, 1}, {{{"B", -1}}, "", 3, 1}};

// The final "-" makes pdftotext write to standard output, and -layout keeps the text in its
// printed lines. The result of the wait is not looked at: if the tool does not start, the text
// comes back empty and the caller's comparison of lines fails.
QString pdfTexto(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(testsupport::ScaledMs(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Each data row gets a shop of its own from init. boton is the sale screen to open, 1 for cash and
// 2 for credit, and Abrir takes the stored sales of each screen, which is why the tests pass the
// same list twice.
class VouchersScreenTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;

    // Vouchers on; only the number line of the head and two empty lines before the cut, so
    // a pass reads whole; the shop's voucher texts, one blank, one of blanks only.
    void ajustes(PtyPair& ticket, char moneda = '0')
    {
        tienda->menu->ConfigImpresion = "NNNNNNNSNNNNNNNNNN2NN";
        tienda->menu->OpcionesGenerales.Poner(17, 'S');
        tienda->menu->OpcionesGenerales.Poner(26, moneda);
        // These texts are UTF-8, while vale() expects the printer's single bytes: \xc3\xa1 must
        // arrive as \xa0 and \xc3\xad as \xa1. Only the first and fourth print; the empty ones and
        // the one of blanks leave no line.
        tienda->menu->TextosVale = {
            "V\xc3\xa1lido 15 d\xc3\xad"
            "as",
            "",
            "   ",
            "Gracias",
            "",
            ""};
        tienda->menu->PtoTicket = "COM10";
        // COM10 leads to the pseudo-terminal, so whatever the screen prints can be read back with
        // ticket.take().
        tienda->menu->DispositivosPuerto = {{"COM10", ticket.device()}};
    }

    // What comes before the voucher: ESC @, then the client block on credit only, then the number
    // line. The series is FA for credit and FS for cash.
    static std::string cabecera(bool credito)
    {
        return std::string("\x1b@") + (credito ? L(" ") + L("CLIENTE N") + L(" ") : std::string()) +
               L(credito ? "Factura Rectificativa : FA-1" : "Factura Rectificativa : FS-1");
    }

    // importe is the finished amount line, or an empty string when the currency option has no
    // word. The amount in words is fixed, since kDevolucion always totals -2.42: two units at
    // 1.21, printed without the sign.
    static std::string vale(bool credito, const std::string& importe)
    {
        return L(credito ? "          VALE DE DEVOLUCI\xe0N" : "            VALE DE DEVOLUCION") + L(std::string(40, '-')) +
               L("V\xa0lido 15 d\xa1"
                 "as") +
               L("Gracias") + L(" ") + (credito ? std::string() : L(" ")) + L("* dos euro con cuarenta y dos centimos") +
               L(" ") + importe + "\r\n\r\n" + "\x1bi";
    }

private slots:
    void init() { tienda = std::make_unique<Tienda>(); }
    // Runs after each row, also when a check ended the test early. The print hook has to go
    // because the tests install lambdas that capture their local variables by reference, and those
    // no longer exist once the test function returns.
    void cleanup()
    {
        sales::SetImpresionTicketWin({});
        tienda.reset();
    }

    // Each currency runs on both screens. '7' has no currency word, so its row expects no amount
    // line and leaves importe empty.
    void f9PrintsTheVoucherAfterTheHead_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<char>("moneda");
        QTest::addColumn<QString>("importe");
        for (const auto& [nombre, boton] : {std::pair{"cash", 1}, std::pair{"credit", 2}}) {
            QTest::addRow("%s-euros", nombre) << boton << '0' << QStringLiteral("VALE POR:               2.42 Euros");
            QTest::addRow("%s-dollars", nombre) << boton << '1' << QStringLiteral("VALE POR:               2.42 Dolares");
            QTest::addRow("%s-cvesc", nombre) << boton << '5' << QStringLiteral("VALE POR:               2.42 CVEsc");
            QTest::addRow("%s-noAmountLine", nombre) << boton << '7' << QString();
        }
    }
    // The whole output is compared, not searched, so a stray byte before, between or after head
    // and voucher fails the row. An empty list in boxes.texts proves that printing raised no
    // message.
    void f9PrintsTheVoucherAfterTheHead()
    {
        QFETCH(int, boton);
        QFETCH(char, moneda);
        QFETCH(QString, importe);
        const bool credito = boton == 2;
        PtyPair ticket(tienda->dir.path());
        tienda->Abrir(kDevolucion, kDevolucion);
        ajustes(ticket, moneda);
        BoxWatch boxes;
        std::string b;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QTest::keyClick(&v, Qt::Key_F9);
            b = ticket.take();
        }));
        QCOMPARE(boxes.texts, QStringList());
        // Without an amount line the expected text must gain no bytes at all, not an empty line.
        const std::string linea = importe.isEmpty() ? std::string() : L(importe.toStdString());
        QCOMPARE(b, cabecera(credito) + vale(credito, linea));
    }

    void devInvertsTheVoucherOptionForOnePrint_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<char>("opcion");
        for (const auto& [nombre, boton] : {std::pair{"cash", 1}, std::pair{"credit", 2}}) {
            QTest::addRow("%s-vouchersOn", nombre) << boton << 'S';
            QTest::addRow("%s-vouchersOff", nombre) << boton << 'N';
        }
    }
    // Prints the same sale twice, first with "Dev." and then with F9. Exactly one of the two
    // outputs must be a voucher whatever the stored option is, and the option must read the same
    // after each step.
    void devInvertsTheVoucherOptionForOnePrint()
    {
        QFETCH(int, boton);
        QFETCH(char, opcion);
        PtyPair ticket(tienda->dir.path());
        tienda->Abrir(kDevolucion, kDevolucion);
        ajustes(ticket);
        tienda->menu->OpcionesGenerales.Poner(17, opcion);
        BoxWatch boxes;
        std::string dev, f9;
        char despues = 0;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QVERIFY(pv::btnVale(v)->isVisible());
            QCOMPARE(pv::btnVale(v)->text(), QStringLiteral("Dev."));
            QCOMPARE(pv::btnVale(v)->toolTip(), QStringLiteral("Consulta Impresa (Devolución) de la Operación actual"));
            QTest::mouseClick(pv::btnVale(v), Qt::LeftButton);
            dev = ticket.take();
            // Read between the two prints: an option left inverted by "Dev." would show here, and
            // F9 would then print the wrong form.
            despues = tienda->menu->OpcionesGenerales.En(17);
            QTest::keyClick(&v, Qt::Key_F9);
            f9 = ticket.take();
        }));
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(despues, opcion);
        // Checked again once the screen has closed, in case F9 or closing the screen changed the
        // option.
        QCOMPARE(tienda->menu->OpcionesGenerales.En(17), opcion);
        // With vouchers on, "Dev." gives the rectifying ticket with its lines and F9 the
        // voucher; with them off the other way round.
        const std::string& ticketEntero = opcion == 'S' ? dev : f9;
        // The complete ticket must have the article line and the total, and the voucher must have
        // neither, so the two forms cannot be mixed in one print.
        const std::string& conVale = opcion == 'S' ? f9 : dev;
        QVERIFY(contiene(ticketEntero, "Factura Rectificativa : "));
        QVERIFY(contiene(ticketEntero, "ARTICULO A"));
        QVERIFY(contiene(ticketEntero, "IMPORTE TOTAL"));
        QVERIFY(!contiene(ticketEntero, "VALE DE DEVOLUC"));
        QVERIFY(contiene(conVale, "VALE DE DEVOLUC"));
        QVERIFY(!contiene(conVale, "ARTICULO A"));
        QVERIFY(!contiene(conVale, "IMPORTE TOTAL"));
    }

    void devPutsTheOptionBackAfterAFailedPrint_data() { AmbasPantallas(); }
    // Two ways to fail, one after the other on the same screen: a device path that does not exist,
    // then a port name without a device. The option is checked after each click, because the
    // second failure takes another route and must put it back too.
    void devPutsTheOptionBackAfterAFailedPrint()
    {
        QFETCH(int, boton);
        PtyPair ticket(tienda->dir.path());
        tienda->Abrir(kDevolucion, kDevolucion);
        ajustes(ticket);
        // A port whose device cannot be opened, then no port at all.
        tienda->menu->DispositivosPuerto = {{"COM10", tienda->dir.file("no/existe/tty")}};
        // The expected texts go through displayText so that they have the form in which the box
        // shows them. The message for a missing port also depends on the screen.
        const QString error = platform::qt::TMessageBox::displayText(sales::textos_ticket::ErrorImpresora());
        const QString sinPuerto = platform::qt::TMessageBox::displayText(sales::textos_ticket::PuertoNoDefinido(boton == 2));
        BoxWatch boxes;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QTest::mouseClick(pv::btnVale(v), Qt::LeftButton);
            QCOMPARE(tienda->menu->OpcionesGenerales.En(17), 'S');
            // "Nada" has no entry in DispositivosPuerto, so the click ends in the message for an
            // undefined port.
            tienda->menu->PtoTicket = "Nada";
            QTest::mouseClick(pv::btnVale(v), Qt::LeftButton);
            QCOMPARE(tienda->menu->OpcionesGenerales.En(17), 'S');
        }));
        // With vouchers on, "Dev." prints the ticket: the cash ticket's two passes each fail.
        QCOMPARE(boxes.texts, boton == 2 ? (QStringList{error, sinPuerto}) : (QStringList{error, error, sinPuerto}));
        // The length shows that putting the option back replaces one character and neither
        // lengthens nor shortens the option string.
        QCOMPARE(tienda->menu->OpcionesGenerales.Texto().size(), std::size_t{30});
    }

    void devPutsTheOptionBackAfterAFailedWindowsPrint_data() { AmbasPantallas(); }
    // The same promise on the "USB" port, where printing goes through the hook and not through a
    // device. The stored option is 'N' here, so this also covers the inversion from off to on.
    void devPutsTheOptionBackAfterAFailedWindowsPrint()
    {
        QFETCH(int, boton);
        tienda->Abrir(kDevolucion, kDevolucion);
        tienda->menu->PtoTicket = "USB";
        // Vouchers off: "Dev." prints the voucher, and the printer refuses it.
        tienda->menu->OpcionesGenerales.Poner(17, 'N');
        int intentos = 0;
        // Takes the printer's place and fails each call with a text of its own; finding that text
        // in the box shows that the hook's error reaches the user.
        sales::SetImpresionTicketWin([&](report::Report&, QString* error) {
            ++intentos;
            *error = QStringLiteral("No hay ninguna impresora instalada.");
            return false;
        });
        BoxWatch boxes;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QTest::mouseClick(pv::btnVale(v), Qt::LeftButton);
            QCOMPARE(tienda->menu->OpcionesGenerales.En(17), 'N');
        }));
        // The voucher is a single print job on both screens, and a refusal is neither retried nor
        // followed by a second pass.
        QCOMPARE(intentos, 1);
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("No hay ninguna impresora instalada.")});
        QCOMPARE(tienda->menu->OpcionesGenerales.En(17), 'N');
    }

    void zeroOrPositiveSaleNeverGivesAVoucher_data() { AmbasPantallas(); }
    // One unit sold and one returned cancel out: 1.21 - 1.21 = 0. F9 runs with the voucher option
    // on and "Dev." with it inverted to off, and both must give the ordinary ticket, because a
    // total of 0 is not a return.
    void zeroOrPositiveSaleNeverGivesAVoucher()
    {
        QFETCH(int, boton);
        PtyPair ticket(tienda->dir.path());
        // A sale of one unit and its return: a total of 0.
        const std::vector<Venta> ventas = {{{{"A", 1}, {"A", -1}}, "", 3, 1}};
        tienda->Abrir(ventas, ventas);
        ajustes(ticket);
        std::string f9, dev;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QTest::keyClick(&v, Qt::Key_F9);
            // Taken before the next print, so that the bytes of F9 and "Dev." stay apart and each
            // is checked on its own.
            f9 = ticket.take();
            QTest::mouseClick(pv::btnVale(v), Qt::LeftButton);
            dev = ticket.take();
        }));
        for (const std::string& b : {f9, dev}) {
            // Stops at the "F" that the series of both screens begin with, so one text serves cash
            // and credit.
            QVERIFY(contiene(b, "Simplificada :  F"));
            QVERIFY(contiene(b, "IMPORTE TOTAL"));
            QVERIFY(!contiene(b, "VALE DE DEVOLUC"));
        }
    }

    void usbVoucherFillsTheTicketLayout_data() { AmbasPantallas(); }
    // Follows a voucher from the sale screen through the report to the text of its PDF. The hook
    // exports the report instead of printing it, and the count of calls proves that one key press
    // gives one document.
    void usbVoucherFillsTheTicketLayout()
    {
        QFETCH(int, boton);
        const bool credito = boton == 2;
        tienda->Abrir(kDosDevoluciones, kDosDevoluciones);
        // The shop's data is written in single bytes, \xd1 and \xc1, and must come out of the PDF
        // as Ñ and Á. The postal code 8001 must gain its leading zero.
        QVERIFY(tienda->CambiarControl([](engine::TDvDbf& c) {
            c.FieldByName("EMPRESA").SetAsString(
                "TIENDA PE\xd1"
                "A");
            c.FieldByName("POBLACION").SetAsString("ALCAL\xc1");
            c.FieldByName("COD_POSTAL").SetAsInteger(8001);
            c.FieldByName("PROVINCIA").SetAsString("BARCELONA");
        }));
        tienda->menu->OpcionesGenerales.Poner(17, 'S');
        // The Windows voucher reads in euros whatever option 26 says.
        tienda->menu->OpcionesGenerales.Poner(26, '1');
        tienda->menu->TextosVale = {
            "V\xc3\xa1lido 15 d\xc3\xad"
            "as",
            "",
            "",
            "",
            "",
            "Gracias"};
        tienda->menu->PtoTicket = "USB";
        const QString pdf = QString::fromStdString(tienda->dir.file("vale.pdf"));
        int impresos = 0;
        sales::SetImpresionTicketWin([&](report::Report& r, QString* error) {
            ++impresos;
            return r.exportPdf(pdf, error);
        });
        BoxWatch boxes;
        std::int64_t antes = 0, despues = 0;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            // Home moves from the last sale to the first, so F9 has to print the sale on show. The
            // number is read before and after printing: filling the report must not move the
            // screen's header table to another sale.
            QTest::keyClick(&v, Qt::Key_Home);
            auto& cab = v.Tipo().Cabecera(tienda->dm());
            antes = Tienda::Mostrada(v, cab);
            QTest::keyClick(&v, Qt::Key_F9);
            despues = Tienda::Mostrada(v, cab);
        }));
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(impresos, 1);
        QCOMPARE(antes, std::int64_t{1});
        QCOMPARE(despues, antes);
        // Blank lines are dropped and runs of blanks become one, since pdftotext fills in blanks
        // to imitate the layout. That is why the list below has single blanks around the colons
        // and leaves out the empty voucher texts.
        QStringList lineas;
        for (const QString& l : pdfTexto(pdf).split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty()) lineas << l.simplified();
        const QStringList esperadas = {
            QStringLiteral("TIENDA PEÑA"),
            QStringLiteral("ALCALÁ"),
            QStringLiteral("08001 - BARCELONA"),
            QString(40, u'-'),
            credito ? QStringLiteral("VALE DE DEVOLUCIÓN : FA-1") : QStringLiteral("VALE DE DEVOLUCION : FS-1"),
            QString(30, u'='),
            QStringLiteral("Fecha : ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
            QString(40, u'-'),
            QStringLiteral("Válido 15 días"),
            QStringLiteral("Gracias"),
            QStringLiteral("VALE POR:"),
            QStringLiteral("dos euro con cuarenta y dos centimos"),
            QStringLiteral("2.42 Euros"),
            QStringLiteral("ES IMPRESCINDIBLE LA PRESENTACIÓN"),
            QStringLiteral("DEL VALE PARA SU CANJE !!"),
        };
        QCOMPARE(lineas, esperadas);
    }
};

// Supplies main with the application object that the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(VouchersScreenTest)
#include "vouchers_screen_test.moc"
