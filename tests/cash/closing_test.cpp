// The daily cash form's count page driven by keys, the count stored as the day's counted
// cash, and its two tickets: on a socat pty named in [Puertos], with the drawer's kick after
// the count ticket, and on the 76 mm layout printed to a PDF for "USB".
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "cash/cuadrecajon.h"
#include "cash/resultado.h"
#include "cash/ticketresumen.h"
#include "platform/core/diskfull.h"
#include "platform/core/faults.h"
#include "platform/qt/report.h"
#include "platform/qt/reportpage.h"
#include "shell/cajon.h"
#include "shell/preferencias.h"
#include "tests/cash/closingfixture.h"
#include "tests/support/boxwatch.h"
#include "tests/support/ptypair.h"
#include "tests/support/testsupport.h"

namespace cashtest {
namespace {

using cash::forms::TCuadreCajon;
using cash::forms::TF_resultado;
using testsupport::PtyPair;

// Space acts on a button through the keyboard, as a cashier without a mouse would use it; keyClick
// sends both the press and the release, and the button fires on the release.
void press(QPushButton* b)
{
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}

// An amount of the file ("172.80") as the tickets print it, below a thousand.
std::string importe(const std::string& disco)
{
    std::string t = disco;
    // The file holds a decimal point and the ticket a comma. No thousands separator is put in,
    // hence the limit in the comment above.
    for (char& c : t)
        if (c == '.') c = ',';
    // Right-aligned in eight columns: "172.80" becomes "172,80", six characters, and gets two
    // spaces in front. A text of eight or more is left as it is, which keeps the subtraction from
    // wrapping below zero.
    return std::string(t.size() < 8 ? 8 - t.size() : 0, ' ') + t;
}

}  // namespace

// The boxes run from the smallest piece to the largest: index 0 is 1 cent, 5 is 50 cents, 6 is 1
// euro, 10 is a 20 note, 11 a 50 and 12 a 100. The other count tests use the same indexes.
TEST_F(closing, count_sums_typed_pieces)
{
    escribir(dm->TB_CAJA, {caja(0, 0, "N")});
    auto f = abrir();
    TCuadreCajon& c = cuadre(*f);
    EXPECT_EQ(c.Label11->text(), QStringLiteral("0 Eur."));
    EXPECT_EQ(c.Label12->text(), QStringLiteral("0 Pts."));
    // 3 notes of 20 and 7 coins of 1 cent: 60.07 x 166.386 = 9994.807.
    teclear(c.Cajas[10], QStringLiteral("3"));
    teclear(c.Cajas[0], QStringLiteral("7"));
    EXPECT_EQ(c.Label11->text(), QStringLiteral("60,07 Eur."));
    EXPECT_EQ(c.Label12->text(), QStringLiteral("9995 Pts."));
    // Letters, signs and separators do not get in; Backspace does.
    teclear(c.Cajas[1], QStringLiteral("a-.,+ e"));
    EXPECT_EQ(c.Cajas[1]->text(), QString());
    // The digit stays and the letter is dropped, so the box adds one 50 cent coin: 60.07 + 0.50 =
    // 60.57.
    teclear(c.Cajas[5], QStringLiteral("1x"));
    EXPECT_EQ(c.Cajas[5]->text(), QStringLiteral("1"));
    EXPECT_EQ(c.Label11->text(), QStringLiteral("60,57 Eur."));
    QTest::keyClick(c.Cajas[5], Qt::Key_Backspace);
    // The emptied box counts as nothing, and the total follows the deletion without any further
    // step.
    EXPECT_EQ(c.Label11->text(), QStringLiteral("60,07 Eur."));
    // 12.50 shows without its trailing zero; pesetas round halves to even (250 € = 41596.5).
    for (QLineEdit* e : c.Cajas) e->clear();
    teclear(c.Cajas[6], QStringLiteral("12"));
    teclear(c.Cajas[5], QStringLiteral("1"));
    EXPECT_EQ(c.Label11->text(), QStringLiteral("12,5 Eur."));
    for (QLineEdit* e : c.Cajas) e->clear();
    teclear(c.Cajas[12], QStringLiteral("2"));
    teclear(c.Cajas[11], QStringLiteral("1"));
    EXPECT_EQ(c.Label11->text(), QStringLiteral("250 Eur."));
    // 2 x 100 + 1 x 50 = 250 lands exactly on a half, so this value tells the two roundings apart:
    // rounding halves up would show 41597.
    EXPECT_EQ(c.Label12->text(), QStringLiteral("41596 Pts."));
    // Tab moves through the boxes from the smallest coin up.
    c.Cajas[0]->setFocus();
    QTest::keyClick(c.Cajas[0], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), c.Cajas[1]);
}

TEST_F(closing, count_stored_as_counted_cash)
{
    escribir(dm->TB_CAJA, {caja(0, 0, "N")});
    auto f = abrir();
    TCuadreCajon& c = cuadre(*f);
    teclear(c.Cajas[10], QStringLiteral("3"));
    teclear(c.Cajas[0], QStringLiteral("7"));
    press(c.btn_guardar_recuento);
    // Read back from the file's bytes rather than from the form, where the same amount shows with
    // a comma.
    EXPECT_EQ(cajas().at(disco(0)).at("REAL"), "60.07");
}

TEST_F(closing, count_ticket_fills_boxes_then_opens_the_drawer)
{
    PtyPair pty(dir.path());
    // The port name is mapped to the pty before the form prints, so the test receives the very
    // bytes a ticket printer on COM1 would get.
    menu->DispositivosPuerto["COM1"] = pty.device();
    menu->PtoTicket = "COM1";
    menu->CodigosImpresora[5] = "0";
    escribir(dm->TB_CAJA, {caja(0, 0, "N")});
    auto f = abrir();
    TCuadreCajon& c = cuadre(*f);
    teclear(c.Cajas[10], QStringLiteral("3"));
    teclear(c.Cajas[0], QStringLiteral("7"));
    press(c.btn_imprimir_recuento);
    // Printing writes a 0 into the boxes left empty, so the count on screen matches the ticket
    // line by line; box 3 was never typed in.
    for (QLineEdit* e : c.Cajas) EXPECT_FALSE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_EQ(c.Cajas[3]->text(), QStringLiteral("0"));
    // In the order of the boxes, so that index i serves both. The euro sign is the byte D5 in
    // these labels but 80 in the total line below, and the comparison is byte for byte.
    const char* labels[15] = {
        "Monedas    1 cts :",    "Monedas    2 cts :",    "Monedas    5 cts :",    "Monedas   10 cts :",
        "Monedas   20 cts :",    "Monedas   50 cts :",    "Monedas    1 \xd5   :", "Monedas    2 \xd5   :",
        "Billetes   5 \xd5   :", "Billetes  10 \xd5   :", "Billetes  20 \xd5   :", "Billetes  50 \xd5   :",
        "Billetes 100 \xd5   :", "Billetes 200 \xd5   :", "Billetes 500 \xd5   :"};
    std::string expected = "\x1b@Recuento Efectivo Caja\r\n\r\nFECHA  : " + texto(0) + "\r\n\r\n";
    // Quantities are right-aligned in eight columns, seven spaces and a digit here. Just the two
    // typed boxes, 0 and 10, differ from 0.
    for (int i = 0; i < 15; ++i)
        expected += std::string(labels[i]) + (i == 0 ? "       7" : i == 10 ? "       3" : "       0") + "\r\n";
    expected += "\r\nTotal efectivo   :   60,07 \x80\r\n\r\n\r\n\r\n\r\n\x1bi";
    // The drawer's sequence comes last, after the whole ticket. It is taken from the shell's own
    // function, so this test fixes its place in the stream and not its bytes.
    expected += shell::SecuenciaCajon("1") + "\r\n";
    EXPECT_EQ(pty.take(), expected);
}

TEST_F(closing, count_ticket_all_empty_on_the_layout)
{
    escribir(dm->TB_CAJA, {caja(0, 0, "N")});
    menu->PtoTicket = "USB";
    const std::string pdf = dir.path() + "/cuenta.pdf";
    int impresos = 0;
    // Takes the place of the printer: the report is prepared as for paper and rendered to a PDF
    // whose text can be searched. The count shows that one press prints one ticket.
    cash::SetImpresionTicket([&](report::Report& r, QString* error) {
        ++impresos;
        const report::PreparedReport out = r.prepare();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return out.print(printer, error);
    });
    auto f = abrir();
    TCuadreCajon& c = cuadre(*f);
    press(c.btn_imprimir_recuento);
    // The hook holds references to this test's locals, so it is replaced before they go out of
    // scope.
    cash::SetImpresionTicket({});
    for (QLineEdit* e : c.Cajas) EXPECT_EQ(e->text(), QStringLiteral("0"));
    EXPECT_EQ(c.Label11->text(), QStringLiteral("0 Eur."));
    // An assertion that stops the test, since without a printed report there is no PDF to read
    // below.
    ASSERT_EQ(impresos, 1);
    const std::string text = testsupport::runProgram({"/usr/bin/pdftotext", "-layout", pdf, "-"}).output;
    EXPECT_NE(text.find("Recuento Efectivo Caja"), std::string::npos);
    EXPECT_NE(text.find("Dia : " + texto(0)), std::string::npos);
    EXPECT_NE(text.find("Billetes 500 € :"), std::string::npos);
    EXPECT_NE(text.find("Efectivo Total del Día :"), std::string::npos);
    EXPECT_NE(text.find("0,00 €"), std::string::npos);
}

TEST_F(closing, summary_ticket_after_recomputing_the_day)
{
    diaCompleto();
    PtyPair pty(dir.path());
    menu->DispositivosPuerto["LPT1"] = pty.device();
    menu->PtoTicket = "LPT1";
    menu->CodigosImpresora[5] = "7";
    // The option at index 16 changes one label of the ticket, that of the DEV_SAL line. The form
    // is opened anew in each round, after the options are set.
    for (char vales : {'N', 'S'}) {
        std::string options(30, 'N');
        options[16] = vales;
        menu->OpcionesGenerales.Asignar(options);
        auto f = abrir();
        // The day's data leaves cash records for three days, so the table is put on the right one
        // before the button acts on it.
        sobre(0);
        press(f->BOTON_TICKET);
        const Row r = cajas().at(disco(0));
        // The fixture's rows add up to it: 100.00 of change, 30.80 of cash sales, 32.00 of
        // delivery notes paid in cash and 20.00 collected, less 10.00 paid from the till. The
        // record was written without this amount, so finding it shows that the press recomputed
        // the day.
        EXPECT_EQ(r.at("EFECTIVO"), "172.80");  // recomputed first
        auto linea = [&](const char* label, const char* campo) {
            return std::string(label) + importe(r.at(campo)) + " \x80\r\n";
        };
        // The amounts come from the record just read, so ticket and file must agree. The literal
        // with the accented letter is split because a hex escape takes in every hex digit after
        // it, and the following a would become part of the byte.
        std::string expected =
            "\x1b@RESUMEN DE CAJA\r\n\r\nFECHA  : " + texto(0) + "\r\n\r\n" +
            linea("Ventas - F.Simplicadas:", "CONTADO_EU") + linea("Ventas - Albaranes    :", "CREDITO_EU") +
            linea("Pendientes de Cobro   :", "P_COBRO_EU") + linea("Pendientes Cobrados   :", "COBRADO_EU") + "\r\n" +
            linea("Pagos por Caja        :", "PAGOS_EU") + linea("Cambio dia Anterior   :", "CAMBIO_EU") +
            linea(
                "Caja Total del D\xa1"
                "a    :",
                "CAJA_EU") +
            "\r\n" + linea("Ventas en Efectivo    :", "CONTA_EU") + linea("Otras Formas de Cobro :", "OTROS_EU") +
            linea("Efectivo en Caja      :", "EFECTIVO") + "\r\n" +
            linea(vales == 'S' ? "Vales Dev. Emitidos   :" : "Devoluciones Emitidas :", "DEV_SAL") +
            linea("Vales Dev. Recibidos  :", "DEV_ENT") + "\r\n" + linea("Recuento Cuadre Caja  :", "REAL");
        // Ten empty lines end this ticket. The whole stream is compared, so anything sent after
        // them, such as the drawer sequence of the count ticket, would fail the test.
        for (int i = 0; i < 10; ++i) expected += "\r\n";
        EXPECT_EQ(pty.take(), expected) << vales;
    }
}

TEST_F(closing, summary_ticket_on_the_layout_lists_the_methods)
{
    diaCompleto();
    menu->PtoTicket = "USB";
    const std::string pdf = dir.path() + "/resumen.pdf";
    cash::SetImpresionTicket([&](report::Report& r, QString* error) {
        const report::PreparedReport out = r.prepare();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return out.print(printer, error);
    });
    auto f = abrir();
    sobre(0);
    press(f->BOTON_TICKET);
    cash::SetImpresionTicket({});
    const std::string text = testsupport::runProgram({"/usr/bin/pdftotext", "-layout", pdf, "-"}).output;
    EXPECT_NE(text.find("RESUMEN CAJA"), std::string::npos);
    EXPECT_NE(text.find("Dia : " + texto(0)), std::string::npos);
    std::size_t antes = text.find("Caja Total del Día :");
    ASSERT_NE(antes, std::string::npos);
    for (const auto& fp : formas()) {
        // Searching for an empty name would find it at position 0 and fail the order check below.
        if (fp[1].empty()) continue;
        const std::size_t en = text.find(fp[1]);
        // Checked apart from the order: npos is the largest value of its type, so a missing name
        // would pass the comparison on the next line.
        EXPECT_NE(en, std::string::npos) << fp[1];
        EXPECT_GT(en, antes) << fp[1];
    }
    EXPECT_GT(text.find("Efectivo en Caja :"), antes);
    EXPECT_NE(text.find("172,80"), std::string::npos);
    EXPECT_NE(text.find("Recuento Cuadre Caja :"), std::string::npos);
}

// A count that cannot be stored because another desktop holds the day says so, and the
// day keeps the counted cash it held.
TEST_F(closing, count_store_refused_keeps_the_day)
{
    escribir(dm->TB_CAJA, {caja(0, 0, "N")});
    auto f = abrir();
    TCuadreCajon& c = cuadre(*f);
    teclear(c.Cajas[10], QStringLiteral("3"));
    // A second process on the same data folder and year plays the other desktop. Each answer is
    // awaited before going on, so the lock is surely held when the button is pressed.
    testsupport::ProgramSession other({VENDARO_MASTERPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(other.next(), "ready");
    ASSERT_EQ(other.ask("lock TB_CAJA " + texto(0)), "locked");
    // Taken once the lock is held, so any difference afterwards comes from the refused store.
    const std::string before = bytes(yearFile("datos_cd.dbf"));
    press(c.btn_guardar_recuento);
    EXPECT_TRUE(boxes.texts().contains(
        masterstest::shown("Registro Bloqueado :\rEste Registro esta siendo editado por otro usuario.")));
    EXPECT_EQ(bytes(yearFile("datos_cd.dbf")), before);
    EXPECT_EQ(dm->TB_CAJA.State(), platform::DataSetState::Browse);
    // Once the other desktop lets go, the same count is stored.
    ASSERT_EQ(other.ask("unlock"), "unlocked");
    press(c.btn_guardar_recuento);
    // 3 x 20 = 60.00, with nothing typed again: the refusal left the boxes as they were.
    EXPECT_EQ(cajas().at(disco(0)).at("REAL"), "60.00");
}

// A count the disk refuses to store is told in the one disk-full message, and nothing is
// left half-edited: with room again the same count is stored.
TEST_F(closing, count_store_on_a_full_disk_says_so_and_stores_with_room_again)
{
    escribir(dm->TB_CAJA, {caja(0, 0, "N")});
    auto f = abrir();
    TCuadreCajon& c = cuadre(*f);
    teclear(c.Cajas[10], QStringLiteral("3"));
    // The record's bytes are rewritten in place: the disk's write error, as a full disk
    // gives it for a write it cannot finish.
    platform::faults::arm(platform::faults::Kind::Write, 1);
    press(c.btn_guardar_recuento);
    const long refusadas = platform::faults::failed();
    platform::faults::disarm();
    // Proves that the store did run into the armed fault; without it the checks below could pass
    // on a write that was never refused.
    EXPECT_GT(refusadas, 0);
    // Comparing the whole list also rules out a second message about the same failure.
    EXPECT_EQ(boxes.texts(), QStringList{masterstest::shown(platform::kDiskFullText)});
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Back in browse, the table can take the second press as a fresh edit, now that the fault is
    // disarmed.
    EXPECT_EQ(dm->TB_CAJA.State(), platform::DataSetState::Browse);
    press(c.btn_guardar_recuento);
    EXPECT_EQ(cajas().at(disco(0)).at("REAL"), "60.00");
}

}  // namespace cashtest
