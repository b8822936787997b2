// The client-order editor's pole display on a pseudo-terminal named in [Puertos], and its
// cash drawer key.
#include <QFileInfo>
#include <QPrinter>
#include <QTimer>

#include "datamodel/u_error.h"
#include "platform/qt/report.h"
#include "shell/cajon.h"
#include "shell/preferencias.h"
#include "tests/documents/pedidosfixture.h"
#include "tests/support/ptypair.h"

using pedidostest::Tf_pedcli;
using presupuestostest::shown;

namespace {

// The complete bytes expected for one moment of the order: a fixed start, then the upper and the
// lower text, each after its own escape sequence and closed by a carriage return. Tests compare
// the whole output, so a stray byte fails them as well as a wrong text.
std::string pantalla(const std::string& arriba, const std::string& abajo)
{
    return "\x1b@\x0c\x1bQA" + arriba + "\r\x1bQB" + abajo + "\r";
}

}  // namespace

class clientorders : public pedidostest::OrdersTest {};

TEST_F(clientorders, thePoleDisplayShowsEachMomentOfAnOrderAndIsClearedOnClose)
{
    testsupport::PtyPair visor(dir.path());
    menu->DispositivosPuerto = {{"COM2", visor.device()}};
    // The blanks around the name are deliberate: the port is still found under COM2.
    menu->PtoVisor = " COM2 ";
    operadorTecleado(true);
    {
        Tf_pedcli form;
        showActive(form);
        // Each take() gives only what arrived since the one before, so the texts must be read
        // moment by moment, in the order the keys are pressed.
        EXPECT_EQ(visor.take(), pantalla("Pedido Cliente", "15/03/2024"));
        key(form, Qt::Key_F2);
        // There is no order yet, so nothing follows the colon or the arrow; the later F2 shows 31
        // and 121,00 in those places.
        EXPECT_EQ(visor.take(), pantalla("NUEVO PEDIDO:", "TOTAL OP->"));
        key(form, Qt::Key_Return);  // operator 0
        ASSERT_EQ(focusName(form), "CLIENTE");
        type(form, QStringLiteral("7"));
        key(form, Qt::Key_Return);
        ASSERT_EQ(focusName(form), "CDBEdit1");
        lineaPedido(form, QStringLiteral("1"), QStringLiteral("A1"));
        EXPECT_EQ(visor.take(), pantalla("PED.CLIENTE :31", "IMPORTE -> 121,00"));
        terminarPedido(form);
        // F2 names the order shown before the new one.
        key(form, Qt::Key_F2);
        EXPECT_EQ(visor.take(), pantalla("NUEVO PEDIDO:31", "TOTAL OP->121,00"));
        key(form, Qt::Key_Escape);  // given up in the operator
        // Nothing was read after the Escape above, so the exact match below also shows that giving
        // up a new order writes nothing to the display.
        key(form, Qt::Key_F4);
        EXPECT_EQ(visor.take(), pantalla("MODIFICANDO PED.:31", "TOTAL OP->121,00"));
        key(form, Qt::Key_Escape);
        // The answer is queued before the key because the box opens while F3 is being handled.
        // Answering no keeps order 31, yet the display has already announced the deletion.
        boxes.answers.push_back(Qt::Key_Escape);  // No
        key(form, Qt::Key_F3);
        EXPECT_EQ(visor.take(), pantalla("ANULANDO PED. :31", "TOTAL OP->121,00"));
        ASSERT_FALSE(boxes.seen.empty());
        EXPECT_EQ(boxes.seen.back().text, shown("Esta seguro de Borrar el Pedido :  31\rAviso de Borrado"));
        form.close();
        EXPECT_EQ(visor.take(), "\x0c");
    }
    // No display: nothing is opened at any moment.
    operadorTecleado(false);
    // The pseudo-terminal is still assigned to COM2, so anything sent there by mistake during a
    // whole order, from opening to closing, would be caught.
    for (const char* nada : {"Nada", " ", ""}) {
        menu->PtoVisor = nada;
        Tf_pedcli form;
        showActive(form);
        nuevoPedido(form, QStringLiteral("5"));
        lineaPedido(form, QStringLiteral("1"), QStringLiteral("A2"));
        terminarPedido(form);
        form.close();
        EXPECT_EQ(visor.take(), "") << nada;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(clientorders, aDisplayPortThatCannotOpenNeverStopsTheOrder)
{
    // The device path does not exist, so opening the display fails. The order must still be stored
    // with its line, and no box may interrupt the person typing.
    menu->DispositivosPuerto = {{"COM2", dir.path() + "/no/such/tty"}};
    menu->PtoVisor = "COM2";
    Tf_pedcli form;
    showActive(form);
    nuevoPedido(form, QStringLiteral("5"));
    lineaPedido(form, QStringLiteral("1"), QStringLiteral("A2"));
    terminarPedido(form);
    form.close();
    EXPECT_EQ(lineasDe("31").size(), 1u);
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(clientorders, f12FollowsTheTicketPort)
{
    shell::TPreferencias prefs(dir.path() + "/", "Vendaro.INI");
    prefs.CodigoCajon = "1";
    // The global points to a local object, so it is set back to null before the test ends.
    shell::Preferencias = &prefs;
    testsupport::PtyPair ticket(dir.path());
    menu->DispositivosPuerto = {{"COM3", ticket.device()}, {"LPT1", dir.path() + "/no/such/lp"}};
    Tf_pedcli form;
    showActive(form);
    menu->PtoTicket = "Nada";
    key(form, Qt::Key_F12);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("Puerto Impresora no definido : \rVaya  a la opción del menu utilidades/parametros "
                                        "\ry seleccione el puerto por el que opera la Impresora de Ticket."));
    menu->PtoTicket = "COM3 ";
    key(form, Qt::Key_F12);
    // The length is given because the third byte is zero: built without it, the string would end
    // after two bytes instead of seven.
    EXPECT_EQ(ticket.take(), std::string("\x1b\x70\x00\x19\xfa\r\n", 7));
    // A parallel printer that does not answer: the communication dialog, no kick.
    menu->PtoTicket = "LPT1";
    // Stays false if no dialog appears, and also if the dialog comes up as a printer error, so the
    // check after the key covers both.
    bool dialogo = false;
    masterstest::whenShown<datamodel::forms::TFError>([&](datamodel::forms::TFError& d) {
        dialogo = !d.ErrorImpresora;
        d.close();
    });
    key(form, Qt::Key_F12);
    EXPECT_TRUE(dialogo);
    menu->PtoTicket = " USB ";
    const QString pdf = QString::fromStdString(dir.file("apertura.pdf"));
    int paginas = 0;
    // Takes the place of the real printing: the report goes to a PDF, so no printer is needed. It
    // writes to locals of this test and is therefore removed right after the key.
    shell::SetImpresionCajon([&](report::Report& r, QString* error) {
        const report::PreparedReport out = r.prepare();
        paginas = out.pageCount();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return out.print(printer, error);
    });
    key(form, Qt::Key_F12);
    shell::SetImpresionCajon({});
    EXPECT_EQ(paginas, 1);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // The last read was for COM3, so this covers both the failed parallel port and the USB case:
    // neither sent a byte to the serial printer.
    EXPECT_EQ(ticket.take(), "");
    form.close();
    shell::Preferencias = nullptr;
}
