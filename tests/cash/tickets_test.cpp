// The summary tickets of the daily cash form: bytes on a socat pty named in [Puertos] and
// on a pty standing in for a port, the company head, the messages of a port not set
// and of a printer that does not answer, and the 76 mm layout printed to a PDF for "USB".
#include <QDialog>
#include <QPrinter>
#include <QTimer>
#include <QtTest>

#include "cash/prn_ticket_varios3.h"
#include "cash/ticketresumen.h"
#include "datamodel/u_error.h"
#include "platform/core/pesetas.h"
#include "shell/cajon.h"
#include "shell/preferencias.h"
#include "tests/cash/cajafixture.h"
#include "tests/cash/pdfticket.h"
#include "tests/support/boxwatch.h"
#include "tests/support/ptypair.h"
#include "tests/support/testsupport.h"

using cash::LineaTicket;
using cash::MiembroTicket;
using cash::TicketDatos;
using testsupport::BoxWatch;
using testsupport::PtyPair;

namespace cashtest {

namespace {

// Closes the "Error de Comunicación" dialog as soon as it shows and counts it.
class DialogWatch : public QObject {
public:
    DialogWatch() { qApp->installEventFilter(this); }
    ~DialogWatch() override { qApp->removeEventFilter(this); }
    int shown = 0;
    bool printer = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            if (auto* d = qobject_cast<datamodel::forms::TFError*>(watched)) {
                ++shown;
                printer = d->ErrorImpresora;
                QPointer<QDialog> p(d);
                QTimer::singleShot(0, [p] {
                    if (p) p->reject();
                });
            }
        }
        return QObject::eventFilter(watched, e);
    }
};

const std::string kEsc = "\x1b";

}  // namespace

class tickets : public CajaTest {
protected:
    void SetUp() override
    {
        CajaTest::SetUp();
        menu->PtoTicket = "Nada";
        menu->CodigosImpresora = {"0", "0", "0", "0", "0", "0", "0"};
    }
    // A port name of the table led to a pty standing in for the printer; what reached it
    // since the last look is read with impresora_->take().
    std::string ticketFile(const std::string& port)
    {
        impresora_ = std::make_unique<testsupport::PtyPair>(dir.path());
        menu->DispositivosPuerto[port] = impresora_->device();
        menu->PtoTicket = port;
        return impresora_->device();
    }
    std::unique_ptr<testsupport::PtyPair> impresora_;
    // The work year's control record given the company's fields (the table is closed again).
    void empresa(const Values& campos)
    {
        engine::TDvDbf& c = dm->TB_CONTROL;
        c.Open();
        ASSERT_TRUE(c.FindExact(std::to_string(menu->AnoTrabajo)));
        c.Edit();
        for (const auto& [name, value] : campos) c.FieldByName(name).SetValue(value);
        c.Post();
        c.Close();
    }
    // A short ticket: a title, a blank line, an amount with the euro sign, two blank lines.
    static TicketDatos corto()
    {
        TicketDatos d;
        d.lineas = {{QStringLiteral("RESUMEN DE CAJA")},
                    {},
                    {QStringLiteral("Caja Total del Día    :") + cash::Importe(1234.5), true},
                    {},
                    {}};
        return d;
    }
    // What the short ticket puts on the port between the initialise sequence and the cut.
    static std::string cortoBytes()
    {
        return "RESUMEN DE CAJA\r\n\r\nCaja Total del D\xa1"
               "a    :1.234,50 \x80\r\n\r\n\r\n";
    }
};

TEST_F(tickets, amountsAndPesetas)
{
    EXPECT_EQ(cash::Importe(1234.5).toStdString(), "1.234,50");
    EXPECT_EQ(cash::Importe(0).toStdString(), "    0,00");
    EXPECT_EQ(cash::Importe(-3.2).toStdString(), "   -3,20");
    EXPECT_EQ(cash::Importe(1234567.891).toStdString(), "1.234.567,89");
    EXPECT_EQ(cash::Importe(12, 8, 0).toStdString(), "      12");
    EXPECT_EQ(cash::Importe(3.5, 9).toStdString(), "     3,50");
    struct Case {
        std::int64_t raw;
        std::int64_t pesetas;
    };
    for (const Case& c : {Case{600700, 9995}, Case{0, 0}, Case{10000, 166}, Case{2500000, 41596}, Case{7500000, 124790},
                          Case{-2500000, -41596}, Case{-600700, -9995}}) {
        EXPECT_EQ(platform::EurosAPesetas(platform::Money::fromRaw(c.raw)), c.pesetas) << c.raw;
    }
}

TEST_F(tickets, everyCutSelectorOnAPty)
{
    PtyPair pty(dir.path());
    menu->DispositivosPuerto["COM2"] = pty.device();
    menu->PtoTicket = "COM2";
    struct Case {
        const char* corte;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"0", "\x1bi"},
        {"1", "\x1bm"},
        {"2", "\x1bn"},
        {"3", "\x1dV0"},
        {"4", "\x1dV1"},
        {"5", std::string("\x1dVA\x00", 4)},
        {"6", std::string("\x1dVB\x00", 4)},
        {"7", ""},
        {"", ""},
        {"00", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corte);
        menu->CodigosImpresora[5] = c.corte;
        // The selectors of emphasis and colour are not this member's: they write nothing.
        menu->CodigosImpresora[1] = "1";
        menu->CodigosImpresora[2] = "1";
        for (const MiembroTicket& m : {cash::MiembroResumenCaja(), cash::MiembroRecuentoCaja()}) {
            MiembroTicket sinCajon = m;
            sinCajon.abrirCajon = false;
            EXPECT_EQ(cash::TicketResumen(sinCajon, corto(), *menu), cash::ResultadoTicket::Impreso);
            EXPECT_EQ(pty.take(), kEsc + "@" + cortoBytes() + c.bytes);
        }
    }
}

TEST_F(tickets, countTicketOpensTheDrawerAfterTheTicket)
{
    PtyPair pty(dir.path());
    menu->DispositivosPuerto["LPT1"] = pty.device();
    menu->PtoTicket = "LPT1";
    menu->CodigosImpresora[5] = "3";
    shell::TPreferencias preferencias(dir.path(), "Vendaro.INI");
    shell::TPreferencias* antes = shell::Preferencias;
    shell::Preferencias = &preferencias;
    preferencias.CodigoCajon = "0";
    EXPECT_EQ(cash::TicketResumen(cash::MiembroRecuentoCaja(), corto(), *menu), cash::ResultadoTicket::Impreso);
    shell::Preferencias = antes;
    EXPECT_EQ(pty.take(), kEsc + "@" + cortoBytes() + "\x1dV0" + shell::SecuenciaCajon("0") + "\r\n");
}

TEST_F(tickets, emphasisColourAndFontSelectors)
{
    const std::string path = ticketFile("LPT2");
    MiembroTicket m = cash::MiembroResumenCaja();
    m.enfasis = true;
    TicketDatos d;
    d.cabeceras = {{QStringLiteral("VENTAS")}};
    d.lineas = {{QStringLiteral("x")}};
    struct Case {
        std::array<const char*, 4> sel;  // negrita, projo, qrojo, fuente
        std::string on, colour, off, font;
    };
    for (const Case& c : {Case{{"0", "0", "0", "0"},
                               "\x1b"
                               "E\r\n",
                               "\x1b"
                               "4",
                               "\x1b"
                               "5",
                               ""},
                          Case{{"1", "1", "1", "1"}, "\x1b!\x08\r\n", "\x1br\x01", std::string("\x1br\x00", 3), "\x1bM"},
                          Case{{"2", "9", "", "0"}, "", "", "", ""}}) {
        menu->CodigosImpresora = {"0", c.sel[0], c.sel[1], c.sel[2], c.sel[3], "7", "0"};
        ASSERT_EQ(cash::TicketResumen(m, d, *menu), cash::ResultadoTicket::Impreso);
        EXPECT_EQ(impresora_->take(), kEsc + "@" + c.on + c.colour + "VENTAS\r\n" + c.off + c.font + "x\r\n") << c.sel[0];
    }
}

TEST_F(tickets, companyHeadCentredAndControlLeftAsFound)
{
    EXPECT_EQ(cash::BytesCabecera({std::string(40, 'A'), "", "", "", "", 0}), std::string(40, 'A') + "\r\n\r\n");
    EXPECT_EQ(cash::BytesCabecera({"ABCDEFGHIJK", "", "", "", "", 0}), std::string(14, ' ') + "ABCDEFGHIJK\r\n\r\n");
    EXPECT_EQ(cash::BytesCabecera({"ABCDEFGHIJKLM", "", "", "", "", 0}), std::string(14, ' ') + "ABCDEFGHIJKLM\r\n\r\n");
    EXPECT_EQ(cash::BytesCabecera({"", "", "", "", "", 0}), "\r\n");
    // The tax identifier is converted as every other text is: "Ñ" is A5h in OEM.
    EXPECT_EQ(cash::BytesCabecera({"", "", "", "",
                                   " \xd1"
                                   "12345678 ",
                                   0}),
              "             CIF:  \xa5"
              "12345678\r\n\r\n");

    empresa({{"EMPRESA", std::string("  TIENDA ESPA\xd1"
                                     "A  ")},
             {"DOMICILIO", std::string("C/ MAYOR 1")},
             {"POBLACION", std::string("   ")},
             {"PROVINCIA", std::string("MADRID")},
             {"COD_POSTAL", 28001},
             {"CIF", std::string("B12345678")}});
    const std::string path = ticketFile("COM3");
    MiembroTicket m = cash::MiembroResumenCaja();
    m.cabecera = true;
    TicketDatos d;
    d.lineas = {{QStringLiteral("x")}};
    // "TIENDA ESPAÑA" is 13 characters: 13.5 blanks, to the even 14; "ñ" is A5h in OEM.
    const std::string cabecera = std::string(14, ' ') +
                                 "TIENDA ESPA\xa5"
                                 "A\r\n" +
                                 std::string(15, ' ') + "C/ MAYOR 1\r\n" + std::string(14, ' ') + "28001 MADRID\r\n" +
                                 "             CIF:  B12345678\r\n\r\n";
    ASSERT_FALSE(dm->TB_CONTROL.Active());
    ASSERT_EQ(cash::TicketResumen(m, d, *menu), cash::ResultadoTicket::Impreso);
    EXPECT_EQ(impresora_->take(), kEsc + "@" + cabecera + "x\r\n\x1bi");
    EXPECT_FALSE(dm->TB_CONTROL.Active());
    // Open before, open after.
    dm->TB_CONTROL.Open();
    ASSERT_EQ(cash::TicketResumen(m, d, *menu), cash::ResultadoTicket::Impreso);
    EXPECT_EQ(impresora_->take(), kEsc + "@" + cabecera + "x\r\n\x1bi");
    EXPECT_TRUE(dm->TB_CONTROL.Active());
    dm->TB_CONTROL.Close();
}

TEST_F(tickets, unsetPortShowsItsMessageAndWritesNothing)
{
    const std::string path = ticketFile("COM1");
    std::ofstream(path, std::ios::binary) << "before";
    for (const char* puerto : {"", "Nada", "  Nada  ", "   "}) {
        SCOPED_TRACE(puerto);
        menu->PtoTicket = puerto;
        BoxWatch boxes;
        EXPECT_EQ(cash::TicketResumen(cash::MiembroResumenCaja(), corto(), *menu), cash::ResultadoTicket::SinPuerto);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts[0], cash::textos_ticket::SinPuertoA().replace(u'\r', u'\n'));
        EXPECT_EQ(boxes.titles[0], QStringLiteral("Error de Impresora"));
    }
    EXPECT_EQ(impresora_->take(), "before");
}

TEST_F(tickets, printerNotAnsweringShowsTheDialogAndWritesNothing)
{
    // The port's device is not there (a printer unplugged); a name outside the table has none.
    for (const char* puerto : {"COM4", "LPT3", "COM99", "LPTX"}) {
        SCOPED_TRACE(puerto);
        menu->DispositivosPuerto[puerto] = dir.path() + "/unplugged";
        menu->PtoTicket = puerto;
        DialogWatch dialogs;
        BoxWatch boxes;
        EXPECT_EQ(cash::TicketResumen(cash::MiembroRecuentoCaja(), corto(), *menu), cash::ResultadoTicket::NoPreparada);
        EXPECT_EQ(dialogs.shown, 1);
        EXPECT_TRUE(dialogs.printer);
        EXPECT_TRUE(boxes.texts.isEmpty());
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/unplugged"));
}

// A port that takes the open but refuses the bytes (a full device) gives the printer
// message, and the count ticket then sends no drawer kick.
TEST_F(tickets, writeFailureShowsThePrinterMessage)
{
    menu->DispositivosPuerto["COM5"] = "/dev/full";
    menu->PtoTicket = "COM5";
    for (const MiembroTicket& m : {cash::MiembroResumenCaja(), cash::MiembroRecuentoCaja()}) {
        BoxWatch boxes;
        EXPECT_EQ(cash::TicketResumen(m, corto(), *menu), cash::ResultadoTicket::FalloEscritura);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts[0], cash::textos_ticket::ErrorImpresoraE().replace(u'\r', u'\n'));
    }
}

TEST_F(tickets, kindsAMemberDoesNotWrite)
{
    const std::string path = ticketFile("COM1");
    std::ofstream(path, std::ios::binary) << "before";
    // Chosen on the first three characters, case and all: "usb" is not "USB".
    MiembroTicket soloLpt = cash::MiembroResumenCaja();
    soloLpt.puertos = cash::PuertosTicket::SoloLpt;
    EXPECT_EQ(cash::TicketResumen(soloLpt, corto(), *menu), cash::ResultadoTicket::NoEscrito);
    menu->PtoTicket = "usb";
    EXPECT_EQ(cash::TicketResumen(cash::MiembroResumenCaja(), corto(), *menu), cash::ResultadoTicket::NoEscrito);
    EXPECT_EQ(impresora_->take(), "before");
}

TEST_F(tickets, usbPrintsTheLayoutWithoutItsLastRow)
{
    PdfTicket pdf(dir.path() + "/ticket.pdf");
    menu->PtoTicket = " USB";
    menu->IdxImpresoraTicket = "2";
    TicketDatos d = corto();
    d.titulo = QStringLiteral("RESUMEN CAJA");
    d.titulo1 = QStringLiteral("Dia : 14/03/2026");
    d.filas = {{QStringLiteral("Ventas - F.Simplicadas :"), cash::Importe(12.5), {}},
               {QStringLiteral("Caja Total del Día :"), cash::Importe(1234.5), {}},
               {QStringLiteral("ULTIMA FILA"), QStringLiteral("99,99"), {}}};
    BoxWatch boxes;
    ASSERT_EQ(cash::TicketResumen(cash::MiembroResumenCaja(), d, *menu), cash::ResultadoTicket::Diseno);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(pdf.prints, 1);
    EXPECT_EQ(pdf.printerIndex, 2);
    const std::string text = pdf.text();
    EXPECT_NE(text.find("RESUMEN CAJA"), std::string::npos);
    EXPECT_NE(text.find("Dia : 14/03/2026"), std::string::npos);
    EXPECT_NE(text.find("12,50"), std::string::npos);
    EXPECT_NE(text.find("Caja Total del Día :"), std::string::npos);
    EXPECT_NE(text.find("1.234,50"), std::string::npos);
    EXPECT_EQ(text.find("ULTIMA FILA"), std::string::npos);
    EXPECT_EQ(text.find("99,99"), std::string::npos);
}

// A member without a layout sends its lines to the ticket printer in one column, never to
// a file named "USB".
TEST_F(tickets, usbWithoutALayoutPrintsTheLinesInOneColumn)
{
    PdfTicket pdf(dir.path() + "/lineas.pdf");
    menu->PtoTicket = "USB";
    MiembroTicket m = cash::MiembroResumenCaja();
    m.puertos = cash::PuertosTicket::Todos;
    ASSERT_EQ(cash::TicketResumen(m, corto(), *menu), cash::ResultadoTicket::Diseno);
    EXPECT_EQ(pdf.prints, 1);
    const std::string text = pdf.text();
    EXPECT_NE(text.find("RESUMEN DE CAJA"), std::string::npos);
    EXPECT_NE(text.find("1.234,50 €"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("USB"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/USB"));
}

TEST_F(tickets, layoutBandsAreRowsLessOne)
{
    for (int n : {0, 1, 2, 5}) {
        SCOPED_TRACE(n);
        cash::forms::TPRN_TICKET_VARIOS3 l;
        int bands = 0;
        l.detail().beforePrint = [&](report::BandEvent&) { ++bands; };
        for (int i = 0; i < n; ++i) {
            l.lista_det_a << QStringLiteral("fila %1").arg(i);
            l.lista_det_a1 << QString();
            l.lista_det_a2 << QString();
        }
        const report::PreparedReport out = l.prepare();
        EXPECT_EQ(bands, std::max(0, n - 1));
        EXPECT_EQ(out.pageCount(), n > 1 ? 1 : 0);
        EXPECT_EQ(l.linea_actual, std::max(0, n - 1));
    }
}

}  // namespace cashtest
