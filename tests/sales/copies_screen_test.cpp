// The ticket copy on both sale screens, on the ticket port of [Puertos] (a socat pty): the
// keys that print it and the ones that do not, a returned sale's full copy where F9 gives
// its voucher, the net bases by option 24, the head and footer texts of each screen, and
// the printer error of each of the cash copy's two passes.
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

// One sale with two lines, 4,84 in total; the 3 is the operator that the copies print.
const std::vector<Venta> kVenta = {{{{"A", 2}, {"B", 1}}, "", 3, 1}};
// The negative quantity is what makes this sale a return; its two units come to -2,42.
const std::vector<Venta> kDevolucion = {{{{"A", -2}}, "", 3, 1}};

// The printed lines of a PDF, blanks squeezed.
QStringList lineasPdf(const QString& file)
{
    // The final "-" sends the text to standard output, and -layout keeps a label and its amount on
    // one line. If pdftotext cannot be started the list is empty, and the callers' checks for
    // expected text fail.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(testsupport::ScaledMs(30000));
    QStringList r;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) r << l.simplified();
    return r;
}

}  // namespace

// Each test opens a shop with its sales, points the ticket printer at a pty or at a PDF, presses
// the keys inside the callback given to Pantalla, and mostly checks what was captured once the
// screen has returned. The _data slots run each test on both screens, boton 1 for cash and 2 for
// credit.
class CopiesScreenTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;

    // Links the port name COM10 to the pty's device. The pair stays the caller's and must live as
    // long as the screen may print.
    void puerto(PtyPair& ticket)
    {
        tienda->menu->PtoTicket = "COM10";
        tienda->menu->DispositivosPuerto = {{"COM10", ticket.device()}};
    }

private slots:
    // Qt Test calls init and cleanup around each data row, so the cash and credit runs never share
    // a shop.
    void init() { tienda = std::make_unique<Tienda>(); }
    void cleanup()
    {
        // The print hook is global and the tests' hooks refer to their own local variables, so it
        // is removed before another test can print through it.
        sales::SetImpresionTicketWin({});
        tienda.reset();
    }

    void keysOfTheCopyAndOfTheTicket_data() { AmbasPantallas(); }
    void keysOfTheCopyAndOfTheTicket()
    {
        QFETCH(int, boton);
        const bool credito = boton == 2;
        PtyPair ticket(tienda->dir.path());
        tienda->Abrir(kVenta, kVenta);
        puerto(ticket);
        BoxWatch boxes;
        std::string alt, ctrlAlt, f9;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            // The output is taken after each key, which keeps the three prints apart.
            QTest::keyClick(&v, Qt::Key_F9, Qt::AltModifier);
            alt = ticket.take();
            QTest::keyClick(&v, Qt::Key_F9, Qt::ControlModifier | Qt::AltModifier);
            ctrlAlt = ticket.take();
            QTest::keyClick(&v, Qt::Key_F9);
            f9 = ticket.take();
        }));
        // No box at all, so the key that prints nothing on the credit screen is also silent.
        QCOMPARE(boxes.texts, QStringList());
        if (credito) {
            // The blanks after the colon tell the two prints apart: the copy has one before the
            // number, the sale ticket two.
            QVERIFY(contiene(alt, L("Fact. Simplificada : FA-1")));
            QCOMPARE(ctrlAlt, std::string());
            QVERIFY(contiene(f9, L("Fact. Simplificada :  FA-1")));
        } else {
            // Alt+F9 is the sale ticket's key on the cash screen, as F9 is.
            QCOMPARE(alt, f9);
            QVERIFY(contiene(f9, L("Factura Simplificada :  FS-1")));
            QVERIFY(contiene(ctrlAlt, L("Factura Simplificada : FS-1")));
        }
        const std::string& copia = credito ? alt : ctrlAlt;
        // rfind from position 0 tests the beginning only: the copy must open with ESC @, the
        // ESC/POS printer reset.
        QVERIFY(copia.rfind("\x1b@", 0) == 0);
        QVERIFY(contiene(copia, "ARTICULO A"));
        QVERIFY(contiene(copia, "      IMPORTE TOTAL ........."));
        // A sale other than the one being entered: no payment lines and no change.
        QVERIFY(!contiene(copia, "EFECTIVO"));
        QVERIFY(!contiene(copia, "CAMBIO/DEV."));
    }

    void portCopyShowsThePaymentOfTheSaleBeingEnteredOnly_data() { AmbasPantallas(); }
    void portCopyShowsThePaymentOfTheSaleBeingEnteredOnly()
    {
        QFETCH(int, boton);
        const bool credito = boton == 2;
        PtyPair ticket(tienda->dir.path());
        tienda->Abrir(kVenta, kVenta);
        // The sale was paid in cash with 10 euros, one method only.
        auto& d = tienda->dm();
        engine::TDvDbf& cab = credito ? d.TB_CDTO_CAB : d.TB_CTDO_CAB;
        // The payment is written straight into the header table, which is posted and closed before
        // the screen opens. The shop has one sale per table, so the first record is the right one.
        cab.Open();
        cab.GoTop();
        cab.Edit();
        cab.FieldByName("ENTREGA").SetAsFloat(10);
        cab.Post();
        cab.Close();
        puerto(ticket);
        const Qt::KeyboardModifiers tecla = credito ? Qt::AltModifier : Qt::ControlModifier | Qt::AltModifier;
        std::string antigua, enCurso;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QTest::keyClick(&v, Qt::Key_F9, tecla);
            antigua = ticket.take();
            // Sale 1 is the one already on show; only now does the screen take it for the sale
            // being entered, so the two prints differ by this state and not by the stored data.
            AccesoVenta::PonerVentaEnCurso(v, 1);
            // The change is in ten-thousandths: 51600 is 5,16, what is left of 10 after a total of
            // 4,84.
            AccesoVenta::PonerImporteCambio(v, 51600);
            QTest::keyClick(&v, Qt::Key_F9, tecla);
            enCurso = ticket.take();
        }));
        QVERIFY(!contiene(antigua, "EFECTIVO"));
        QVERIFY(!contiene(antigua, "CAMBIO/DEV."));
        const std::string pago = L("      EFECTIVO...............      10.00") +
                                 L("      CAMBIO/DEV. ...........       5,16") + L(std::string(40, '-'));
        // Total, rule, payment, change and closing rule are searched for as one string, so their
        // order and the absence of other lines between them are checked too.
        QVERIFY(contiene(enCurso, L("      IMPORTE TOTAL .........       4,84") + L(std::string(40, '-')) + pago));
        // The first and last occurrence coincide, so one payment method gives one line. The check
        // above already proved that there is one.
        QCOMPARE(enCurso.find("EFECTIVO"), enCurso.rfind("EFECTIVO"));
    }

    void returnedSaleCopyIsWholeNetBasesByOption24_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<char>("netos");
        for (const auto& [nombre, boton] : {std::pair{"cash", 1}, std::pair{"credit", 2}}) {
            // Four rows: each screen with option 24 at S and at N.
            QTest::addRow("%s-netBases", nombre) << boton << 'S';
            QTest::addRow("%s-noNetBases", nombre) << boton << 'N';
        }
    }
    void returnedSaleCopyIsWholeNetBasesByOption24()
    {
        QFETCH(int, boton);
        QFETCH(char, netos);
        const bool credito = boton == 2;
        PtyPair ticket(tienda->dir.path());
        tienda->Abrir(kDevolucion, kDevolucion);
        puerto(ticket);
        auto& o = tienda->menu->OpcionesGenerales;
        o.Poner(13, 'P');
        o.Poner(15, 'S');
        o.Poner(17, 'S');
        // Only this option changes between the rows of a screen, so a difference in the net lines
        // comes from it.
        o.Poner(24, netos);
        o.Poner(26, '0');
        // Distinct texts show which lines are dropped: the credit copy leaves out the last two
        // heads and the last two footers, while the cash copy prints them.
        tienda->menu->CabecerasTicket = {"CAB UNO", "CAB DOS", "CAB TRES", "CAB CUATRO"};
        tienda->menu->FinalesTicket = {"FIN UNO", "FIN DOS", "FIN TRES", "FIN CUATRO", "FIN CINCO"};
        std::string f9, b;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QTest::keyClick(&v, Qt::Key_F9);
            // The voucher is taken out first, so b holds the copy alone and the search for the
            // voucher's title in it means something.
            f9 = ticket.take();
            QTest::keyClick(&v, Qt::Key_F9, credito ? Qt::AltModifier : Qt::ControlModifier | Qt::AltModifier);
            b = ticket.take();
        }));
        QVERIFY(contiene(f9, "VALE DE DEVOLUC"));
        QVERIFY(!contiene(b, "VALE DE DEVOLUC"));
        // The return changes the title on the cash copy only; the credit copy keeps its usual one.
        QVERIFY(contiene(b, credito ? L("Fact. Simplificada : FA-1") : L("Factura Rectificativa : FS-1")));
        QVERIFY(contiene(b, "    -2 ARTICULO A"));
        QVERIFY(contiene(b, "      IMPORTE TOTAL .........   "));
        // Comparing the two booleans checks both directions: the net line must be there with S and
        // missing with N. The VAT line below is expected either way.
        QCOMPARE(contiene(b, " Neto  21.00 % ..............."), netos == 'S');
        const std::string iva = L(std::string(40, '-')) + " IVA   21.00 % ...............";
        QVERIFY(contiene(b, iva));
        QVERIFY(contiene(b, "CAB DOS"));
        QCOMPARE(contiene(b, "CAB TRES"), !credito);
        QCOMPARE(contiene(b, "CAB CUATRO"), !credito);
        QVERIFY(contiene(b, "FIN TRES"));
        QCOMPARE(contiene(b, "FIN CUATRO"), !credito);
        QCOMPARE(contiene(b, "FIN CINCO"), !credito);
        // The credit copy has the operator line its sale ticket lacks.
        QVERIFY(contiene(b, L("Operador: 3")));
        // The size is tested first because substr would throw on a start position that wrapped
        // round below zero.
        QVERIFY(b.size() > 2 && b.substr(b.size() - 2) == "\x1bi");
        // One ticket: the cash copy's end pass starts none of its own.
        QCOMPARE(b.find("\x1b@", 1), std::string::npos);
    }

    void windowsCopyShowsThePaymentOfTheSaleBeingEnteredOnly_data() { AmbasPantallas(); }
    void windowsCopyShowsThePaymentOfTheSaleBeingEnteredOnly()
    {
        QFETCH(int, boton);
        const bool credito = boton == 2;
        tienda->Abrir(kVenta, kVenta);
        auto& d = tienda->dm();
        d.TB_CONTROL.Open();
        // The control record is found by its year. The check stops the test before Edit could
        // touch a different record.
        QVERIFY(d.TB_CONTROL.FindExact(std::to_string(Tienda::kAno)));
        d.TB_CONTROL.Edit();
        // The Ñ is stored as the single byte \xd1 and looked for in the PDF as a Unicode letter,
        // so its conversion on the way to the printer is tested as well.
        d.TB_CONTROL.FieldByName("EMPRESA").SetAsString(
            "TIENDA PE\xd1"
            "A");
        // EMP3 is the name for operator 3, the one of the sale, and gives "LE ATENDIO ANA".
        d.TB_CONTROL.FieldByName("EMP3").SetAsString("ANA");
        d.TB_CONTROL.Post();
        d.TB_CONTROL.Close();
        // The sale was paid with 10 euros.
        engine::TDvDbf& cab = credito ? d.TB_CDTO_CAB : d.TB_CTDO_CAB;
        cab.Open();
        cab.GoTop();
        cab.Edit();
        cab.FieldByName("ENTREGA").SetAsFloat(10);
        cab.Post();
        cab.Close();
        // With this port the copy is built as a report and reaches the hook set below, which
        // exports it to a PDF.
        tienda->menu->PtoTicket = "USB";
        tienda->menu->FinalesTicket = {"GRACIAS", "", "", "", ""};
        tienda->menu->OpcionesGenerales.Poner(17, 'S');
        std::vector<QString> pdfs;
        sales::SetImpresionTicketWin([&](report::Report& r, QString* error) {
            // The size is read before the new name is added, giving copia0.pdf and copia1.pdf;
            // with one fixed name the second copy would overwrite the first.
            pdfs.push_back(QString::fromStdString(tienda->dir.file("copia" + std::to_string(pdfs.size()) + ".pdf")));
            return r.exportPdf(pdfs.back(), error);
        });
        const Qt::KeyboardModifiers tecla = credito ? Qt::AltModifier : Qt::ControlModifier | Qt::AltModifier;
        BoxWatch boxes;
        std::int64_t mostrada = 0;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            // A sale other than the one being entered.
            QTest::keyClick(&v, Qt::Key_F9, tecla);
            // The same sale as the screen's sale in progress, its change 1,58.
            AccesoVenta::PonerVentaEnCurso(v, 1);
            // 15800 is 1,58 on purpose unlike 10 less 4,84, which is 5,16: the label must show the
            // change the screen holds, not one worked out again from the payment.
            AccesoVenta::PonerImporteCambio(v, 15800);
            QTest::keyClick(&v, Qt::Key_F9, tecla);
            mostrada = Tienda::Mostrada(v, v.Tipo().Cabecera(tienda->dm()));
            // Printing must leave the sale's lines on show, here in the reverse of their order in
            // kVenta. A failure inside the lambda leaves only the lambda, and the test function
            // goes on.
            QCOMPARE(Tienda::Lineas(v), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
        }));
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(mostrada, std::int64_t{1});
        // Must come before the indexing below, as a missing print would make pdfs[1] read past the
        // end.
        QCOMPARE(pdfs.size(), std::size_t{2});
        const QStringList antigua = lineasPdf(pdfs[0]);
        const QStringList enCurso = lineasPdf(pdfs[1]);
        const QString fecha = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        for (const QStringList& l : {antigua, enCurso}) {
            // Joining with a bar lets one search cover the page without matching across two lines.
            const QString todo = l.join(u'|');
            QVERIFY2(todo.contains(QStringLiteral("TIENDA PEÑA")), qPrintable(todo));
            QVERIFY(todo.contains(credito ? QStringLiteral("FA-") : QStringLiteral("FS-")));
            // The screens put different numbers of blanks after the dash; lineasPdf squeezes them,
            // so one text fits both.
            QVERIFY(todo.contains(fecha + QStringLiteral(" - ")));
            QVERIFY(todo.contains(credito ? QStringLiteral("CLIENTE N") : QStringLiteral("CLIENTE DE CONTADO")));
            QVERIFY(todo.contains(QStringLiteral("ARTICULO A")));
            QVERIFY(todo.contains(QStringLiteral("ARTICULO B")));
            QVERIFY(todo.contains(QStringLiteral("Importe Total :")));
            QVERIFY(todo.contains(QStringLiteral("LE ATENDIO ANA")));
            QVERIFY(todo.contains(QStringLiteral("GRACIAS")));
            QVERIFY(!todo.contains(QStringLiteral("VALE")));
        }
        // The stored payment is 10 here too; it stays off this copy because the sale was not the
        // one being entered.
        QVERIFY(!antigua.join(u'|').contains(QStringLiteral("Entrega")));
        QVERIFY(!antigua.join(u'|').contains(QStringLiteral("Devolución")));
        // On the list, contains wants a whole line equal to this text, so nothing else may share
        // the line with the amount.
        QVERIFY(enCurso.contains(QStringLiteral("Entrega : 10.00")));
        QVERIFY(enCurso.contains(QStringLiteral("Devolución : 1,58")));
    }

    void windowsCopyOfAReturnedSaleIsWhole_data() { AmbasPantallas(); }
    void windowsCopyOfAReturnedSaleIsWhole()
    {
        QFETCH(int, boton);
        tienda->Abrir(kDevolucion, kDevolucion);
        tienda->menu->PtoTicket = "USB";
        tienda->menu->OpcionesGenerales.Poner(17, 'S');
        QString pdf;
        sales::SetImpresionTicketWin([&](report::Report& r, QString* error) {
            pdf = QString::fromStdString(tienda->dir.file("copia.pdf"));
            return r.exportPdf(pdf, error);
        });
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QTest::keyClick(&v, Qt::Key_F9, boton == 2 ? Qt::AltModifier : Qt::ControlModifier | Qt::AltModifier);
        }));
        // An empty name would mean that the hook was never called and nothing was printed.
        QVERIFY(!pdf.isEmpty());
        const QString todo = lineasPdf(pdf).join(u'|');
        QVERIFY2(todo.contains(QStringLiteral("ARTICULO A")), qPrintable(todo));
        QVERIFY(todo.contains(QStringLiteral("-2,42")));
        QVERIFY(!todo.contains(QStringLiteral("VALE")));
    }

    void aFailingPortReportsEachPass_data() { AmbasPantallas(); }
    void aFailingPortReportsEachPass()
    {
        QFETCH(int, boton);
        tienda->Abrir(kVenta, kVenta);
        tienda->menu->PtoTicket = "COM10";
        // The folders in this path do not exist in the shop's directory, so the device cannot be
        // opened.
        tienda->menu->DispositivosPuerto = {{"COM10", tienda->dir.file("no/existe/tty")}};
        // The expected text passes through displayText so that it has the form the box shows.
        const QString error = platform::qt::TMessageBox::displayText(sales::textos_ticket::ErrorImpresora());
        BoxWatch boxes;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QTest::keyClick(&v, Qt::Key_F9, boton == 2 ? Qt::AltModifier : Qt::ControlModifier | Qt::AltModifier);
        }));
        // The cash copy's end writer runs after a failed head writer.
        QCOMPARE(boxes.texts, boton == 2 ? QStringList{error} : (QStringList{error, error}));
    }

    void noPortShowsEachScreensMessage_data() { AmbasPantallas(); }
    void noPortShowsEachScreensMessage()
    {
        QFETCH(int, boton);
        const bool credito = boton == 2;
        tienda->Abrir(kVenta, kVenta);
        tienda->menu->PtoTicket = "Nada";
        BoxWatch boxes;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QTest::keyClick(&v, Qt::Key_F9, credito ? Qt::AltModifier : Qt::ControlModifier | Qt::AltModifier);
        }));
        // The message depends on the screen, hence the flag passed to PuertoNoDefinido; one box is
        // expected, even on the cash screen with its two passes.
        QCOMPARE(boxes.texts,
                 QStringList{platform::qt::TMessageBox::displayText(sales::textos_ticket::PuertoNoDefinido(credito))});
    }
};

// Creates the application object the widgets need and runs the private slots. The moc file is
// included after it because a Q_OBJECT class defined in a source file needs its generated code
// there.
QTEST_MAIN(CopiesScreenTest)
#include "copies_screen_test.moc"
