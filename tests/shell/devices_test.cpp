// The counter devices of the main window: the cash drawer's kick on a port of [Puertos]
// (a socat pty pair; an ordinary file is refused), the one-dot page of a Windows ticket printer sent to a
// PDF file, the OEM text of ticket printers and the customer display's idle texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>
#include <filesystem>

#include "platform/qt/lineaserie.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/puertos.h"
#include "platform/qt/report.h"
#include "platform/qt/reportpage.h"
#include "shell/ansioem.h"
#include "shell/cajon.h"
#include "shell/dispositivos.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"
#include "shell/menustate.h"
#include "shell/preferencias.h"
#include "shell/visorreposo.h"
#include "tests/support/boxwatch.h"
#include "tests/support/ptypair.h"
#include "tests/support/testsupport.h"

using namespace shell;
using platform::qt::TablaPuertos;
using testsupport::BoxWatch;
using testsupport::PtyPair;
using testsupport::ScratchDir;

namespace {

// Builds a byte string from integers. The explicit cast lets values above 0x7F, such as 0xF0,
// through, and appending one by one keeps zero bytes in the middle: {0x1B, 0x70, 0x00, 0x3C, 0xF0}
// gives a string of length 5.
std::string hex(std::initializer_list<int> b)
{
    std::string s;
    for (int c : b) s.push_back(static_cast<char>(c));
    return s;
}

// Expected texts go through displayText before they are compared with what BoxWatch recorded, so a
// test can name the text itself and not its form in the box.
QString shown(const QString& text) { return platform::qt::TMessageBox::displayText(text); }

// The one-dot page printed to a PDF file in place of a print queue, while it lives.
struct PdfPrinter {
    // The installed handler captures this, so the object has to stay where it was built for as
    // long as the handler is in place; a copy or a move would leave the handler filling the old
    // one.
    explicit PdfPrinter(std::string file) : path(std::move(file))
    {
        SetImpresionCajon([this](report::Report& r, QString* error) {
            // Counted before anything else, so prints is the number of calls even when the
            // printing itself then fails.
            ++prints;
            printerIndex = r.printerIndex;
            const report::PreparedReport out = r.prepare();
            pages = out.pageCount();
            // The width comes from the first page, so an empty report leaves it at 0 instead of
            // indexing a page that is not there.
            width = out.pageCount() ? out.pages[0].width : 0;
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(path));
            // The result and the error text go back to the drawer code just as a real print
            // queue's would.
            return out.print(printer, error);
        });
    }
    // Takes the handler out again; left installed, it would point to a destroyed object at the
    // next USB kick.
    ~PdfPrinter() { SetImpresionCajon({}); }
    // Reads back the page as text: with "-" pdftotext writes to its standard output, which
    // runProgram collects. The page must have been printed first.
    std::string text() const { return testsupport::runProgram({"/usr/bin/pdftotext", path, "-"}).output; }
    std::string path;
    int prints = 0;
    // Starts at a value that no test passes as an index (they use -1 and 3), so a handler that
    // never ran cannot look like a correct one.
    int printerIndex = -2;
    int pages = 0;
    double width = 0;
};

// Pairs each drawer code with the bytes expected for it, without the CR LF, which the tests add
// themselves.
const std::vector<std::pair<const char*, std::string>>& kicks()
{
    // The values are built with hex() because several hold a 0x00, where a string made from a
    // plain literal would end. The static table is built at the first call, and the reference
    // stays valid until the program ends.
    static const std::vector<std::pair<const char*, std::string>> k = {
        {"0", hex({0x1B, 0x70, 0x00, 0x3C, 0xF0})},       {"1", hex({0x1B, 0x70, 0x00, 0x19, 0xFA})},
        {"2", hex({0x1B, 0x70, 0x01, 0x19, 0xFA})},       {"3", hex({0x1B, 0x50, 0x00, 0x64, 0xFA})},
        {"4", hex({0x1B, 0x70, 0x00, 0x32, 0x32})},       {"5", hex({0x1B, 0x70, 0x01, 0x32, 0x32})},
        {"6", hex({0x1B, 0x0B, 0xCC, 0x50, 0xFC, 0x32})}, {"7", hex({0x1B, 0x70, 0x30, 0x32, 0x32})},
        {"8", hex({0x1B, 0x70, 0x31, 0x32, 0x32})},       {"9", hex({0x1B, 0x07, 0x00, 0x0A, 0x64})},
        {"10", hex({0x1B, 0x07, 0x01, 0x0A, 0x64})},      {"11", hex({0x1B, 0x70, 0x30, 0xC8, 0x64})},
        {"12", hex({0x1B, 0x70, 0x30, 0x37, 0x79})},      {"13", hex({0x1B, 0x70, 0x00, 0x40, 0x41})},
    };
    return k;
}

}  // namespace

TEST(devices, every_drawer_code_sends_its_kick_and_cr_lf_on_a_parallel_and_a_serial_port)
{
    ScratchDir dir;
    // Declared after the scratch folder, so the pty pairs are destroyed before the folder they
    // were made in.
    PtyPair lpt(dir.path()), com(dir.path());
    const TablaPuertos puertos({{"LPT1", lpt.device()}, {"COM2", com.device()}});
    BoxWatch boxes;
    for (const auto& [codigo, bytes] : kicks()) {
        AbrirCajon("LPT1", codigo, puertos, "-1");
        // The comparison is exact and made after each kick, so a byte left over from one code
        // would show up at the next. Code "3", for example, must arrive as 1B 50 00 64 FA 0D 0A.
        EXPECT_EQ(lpt.take(), bytes + "\r\n") << "LPT1 code " << codigo;
        AbrirCajon("COM2", codigo, puertos, "-1");
        EXPECT_EQ(com.take(), bytes + "\r\n") << "COM2 code " << codigo;
    }
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST(devices, a_drawer_code_outside_the_table_sends_nothing)
{
    ScratchDir dir;
    PtyPair com(dir.path()), lpt(dir.path());
    const TablaPuertos puertos({{"COM10", com.device()}, {"LPT3", lpt.device()}});
    BoxWatch boxes;
    // "14" is one past the last code. " 0", "0 " and "00" would all read as 0 if taken as numbers,
    // so they show that the code is matched as exact text, with no trimming.
    for (const char* codigo : {"14", "", " 0", "0 ", "00", "-1", "A"}) {
        AbrirCajon("COM10", codigo, puertos, "-1");
        EXPECT_EQ(com.take(), "") << "code '" << codigo << "'";
        AbrirCajon("LPT3", codigo, puertos, "-1");
        EXPECT_EQ(lpt.take(), "") << "code '" << codigo << "'";
    }
    // An unknown code is passed over in silence, unlike an unknown port, which shows a box.
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST(devices, no_port_writes_nothing_and_a_name_outside_the_port_table_is_refused_with_the_missing_port_box)
{
    ScratchDir dir;
    PtyPair com(dir.path());
    const TablaPuertos puertos({{"COM1", com.device()}});
    // The working folder becomes the scratch folder, so a port name opened by mistake as a
    // relative file would appear where the checks below look for it.
    const auto antes = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    {
        BoxWatch boxes;
        // Exactly "Nada" means that there is no port: no kick and no box.
        AbrirCajon("Nada", "0", puertos, "-1");
        EXPECT_TRUE(boxes.texts.isEmpty());
    }
    // Near misses of the names that are known: another case, a leading space, a longer name that
    // begins with COM1, and "Nada" with a trailing space. AbrirCajon matches names exactly, so
    // each one gets the missing port box.
    for (const char* puerto : {"", "com1", " COM1", "COM11", "LPT5", "PRN", "Nada "}) {
        // A new watch for each name, so the list must hold exactly that name's one box.
        BoxWatch boxes;
        AbrirCajon(puerto, "0", puertos, "-1");
        EXPECT_EQ(boxes.texts, QStringList{shown(textos_cajon::PuertoNoDefinido())}) << "port '" << puerto << "'";
    }
    EXPECT_EQ(com.take(), "");
    // Nothing was written as a file of the port's name.
    for (const char* nombre : {"com1", "COM11", "LPT5", "PRN", "USB", "Nada"})
        EXPECT_FALSE(std::filesystem::exists(dir.file(nombre))) << nombre;
    // The working folder belongs to the whole process, so it is put back before the scratch
    // folder's object goes and other tests run.
    std::filesystem::current_path(antes);
}

TEST(devices, a_port_that_cannot_be_written_shows_the_printer_error)
{
    ScratchDir dir;
    // The name is in the table but its path does not exist. That gives the printer error and not
    // the missing port box, and the failed opening must not create the path as a file.
    const TablaPuertos puertos({{"LPT2", dir.file("missing")}});
    BoxWatch boxes;
    AbrirCajon("LPT2", "0", puertos, "-1");
    EXPECT_EQ(boxes.texts, QStringList{shown(textos_cajon::ErrorImpresora())});
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST(devices, usb_prints_the_one_dot_page_on_the_ticket_printer)
{
    ScratchDir dir;
    const auto antes = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // Spaces around USB are accepted, while the COM and LPT names above have to match exactly. The
    // index travels as text and must reach the report as a number, both for -1 and for 3.
    for (const auto& caso : {std::pair{"USB", -1}, std::pair{"  USB ", 3}}) {
        // Removes the page of the turn before, so text() cannot read an old one if nothing is
        // printed now.
        std::filesystem::remove(dir.file("page.pdf"));
        PdfPrinter pdf(dir.file("page.pdf"));
        BoxWatch boxes;
        // The port table is empty: USB is handled without being looked up there.
        AbrirCajon(caso.first, "0", TablaPuertos(), std::to_string(caso.second));
        EXPECT_EQ(pdf.prints, 1);
        EXPECT_EQ(pdf.printerIndex, caso.second);
        EXPECT_EQ(pdf.pages, 1);
        EXPECT_DOUBLE_EQ(pdf.width, 70.0);
        EXPECT_NE(pdf.text().find('.'), std::string::npos);
        EXPECT_TRUE(boxes.texts.isEmpty());
    }
    // With the scratch folder as working folder, a USB taken for a file name would have left a
    // file here.
    EXPECT_FALSE(std::filesystem::exists(dir.file("USB")));
    std::filesystem::current_path(antes);
}

TEST(devices, the_main_window_drawer_button_follows_the_ticket_port)
{
    ScratchDir dir;
    PtyPair com(dir.path());
    TPreferencias prefs(dir.path() + "/", "Vendaro.INI");
    prefs.CodigoCajon = "6";
    // The global points to a local object, so it has to be reset before the test returns. The
    // button takes the drawer code from here and the port from the state.
    Preferencias = &prefs;
    TMenuState estado;
    estado.DispositivosPuerto = {{"COM3", com.device()}};
    PdfPrinter pdf(dir.file("page.pdf"));
    // The button answers "Nada" with the missing port box, although AbrirCajon called directly
    // with "Nada" says nothing: whoever pressed the button is told why the drawer stays shut.
    for (const char* puerto : {"", "  ", "Nada", " Nada "}) {
        BoxWatch boxes;
        estado.PtoTicket = puerto;
        BotonCajonMenu(estado);
        EXPECT_EQ(boxes.texts, QStringList{shown(textos_cajon::PuertoNoDefinido())}) << puerto;
    }
    {
        BoxWatch boxes;
        estado.PtoTicket = "COM3";
        BotonCajonMenu(estado);
        EXPECT_EQ(com.take(), hex({0x1B, 0x0B, 0xCC, 0x50, 0xFC, 0x32, 0x0D, 0x0A}));
        EXPECT_TRUE(boxes.texts.isEmpty());
    }
    {
        BoxWatch boxes;
        estado.PtoTicket = " USB";
        estado.IdxImpresoraTicket = "-1";
        BotonCajonMenu(estado);
        // The PDF handler has been in place since the start of the test, so a count of 1 also
        // shows that the blank ports and COM3 printed nothing.
        EXPECT_EQ(pdf.prints, 1);
        EXPECT_EQ(pdf.printerIndex, -1);
        EXPECT_TRUE(boxes.texts.isEmpty());
    }
    {
        BoxWatch boxes;
        estado.PtoTicket = "lpt1";
        BotonCajonMenu(estado);
        EXPECT_EQ(boxes.texts, QStringList{shown(textos_cajon::PuertoNoDefinido())});
    }
    EXPECT_EQ(com.take(), "");
    Preferencias = nullptr;
}

TEST(devices, ansi_text_becomes_oem_for_a_ticket_printer)
{
    // The literals are split after \xF1 and \xA4 because a hex escape takes in every hex digit
    // that follows, and the "a" would become part of it. The case with a zero byte is given its
    // length, 5, to keep the bytes after the zero; the conversion stops at that zero and returns
    // "AB".
    const std::pair<std::string, std::string> casos[] = {
        {"", ""},
        {"Espa\xF1"
         "a",
         "Espa\xA4"
         "a"},
        {"NI\xD1O \x80", "NI\xA5O \xD5"},
        {std::string("AB\0CD", 5), "AB"},
        {"plain 123", "plain 123"},
    };
    for (const auto& [ansi, oem] : casos) EXPECT_EQ(AnsiAOem(ansi), oem) << ansi;
}

// The text is trimmed and gets half of its free columns as spaces in front, none behind. SOPORTE
// has 7 letters, so 13 columns are free and 6.5 becomes 6; ABCDE leaves 15, and 7.5 becomes 8. An
// empty text gives 10 spaces, and one longer than 20 comes back whole, not cut.
TEST(devices, idle_texts_are_centred_on_twenty_columns_by_half_the_room_rounded_to_even)
{
    const std::pair<const char*, const char*> casos[] = {
        {"SOPORTE", "      SOPORTE"},
        {"PUNTOS DE VENTAS", "  PUNTOS DE VENTAS"},
        {"  ABCDEFGHI  ", "      ABCDEFGHI"},
        {"ABCDE", "        ABCDE"},
        {"ABC", "        ABC"},
        {"", "          "},
        {"12345678901234567890", "12345678901234567890"},
        {"123456789012345678901234", "123456789012345678901234"},
    };
    for (const auto& [texto, visto] : casos) EXPECT_EQ(CentrarVisor(texto), visto) << texto;
}

TEST(devices, the_idle_pairs_follow_one_another_on_a_line_without_flow_control)
{
    ScratchDir dir;
    PtyPair par(dir.path());
    TMenuState estado;
    estado.PtoVisor = "COM7";
    estado.DispositivosPuerto = {{"COM7", par.device()}};
    // Six lines make three pairs, and ParVisorReposo holds the index of the pair to show next.
    estado.LineasVisor = {"WWW.TIENDA.ES", "PUNTOS DE VENTAS", "SOPORTE", "900 000 000", "UNO", "DOS"};
    platform::qt::TLineaSerie visor(platform::qt::Flujo::Ninguno);
    BoxWatch boxes;
    // The bytes expected for one pair: ESC @ and 0C first, then each row as ESC Q with A or B, its
    // text already centred, and a CR.
    const auto pareja = [](const std::string& a, const std::string& b) {
        return "\x1b@\x0c\x1bQA" + a + "\r\x1bQB" + b + "\r";
    };
    const std::string esperado[] = {
        pareja("    WWW.TIENDA.ES", "  PUNTOS DE VENTAS"),
        pareja("      SOPORTE", "    900 000 000"),
        pareja("        UNO", "        DOS"),
        pareja("    WWW.TIENDA.ES", "  PUNTOS DE VENTAS"),
    };
    // The index after each call: it moves on by one and goes from the last pair, 2, back to 0, so
    // the fourth call repeats the first pair.
    const int siguiente[] = {1, 2, 0, 1};
    for (int i = 0; i < 4; ++i) {
        MostrarVisorReposo(estado, visor);
        EXPECT_EQ(par.take(), esperado[i]) << "call " << i + 1;
        EXPECT_EQ(estado.ParVisorReposo, siguiente[i]);
        // The line keeps the settings it was last opened with, so they can still be read after the
        // call has closed it.
        const platform::qt::AjustesLinea& l = visor.AjustesAlAbrir();
        EXPECT_EQ(l.baudios, 9600);
        EXPECT_EQ(l.bitsDatos, 8);
        EXPECT_EQ(l.paridad, 'N');
        EXPECT_EQ(l.bitsParada, 1);
        EXPECT_FALSE(l.xonXoff);
        EXPECT_FALSE(l.rtsCts);
    }
    EXPECT_FALSE(visor.Abierta());
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST(devices, no_display_port_writes_nothing)
{
    ScratchDir dir;
    PtyPair par(dir.path());
    TMenuState estado;
    // A working device is in the table although no display port is chosen, so the final take()
    // shows that nothing falls back to it.
    estado.DispositivosPuerto = {{"COM1", par.device()}};
    estado.LineasVisor = {"A", "B", "C", "D", "E", "F"};
    platform::qt::TLineaSerie visor(platform::qt::Flujo::Ninguno);
    BoxWatch boxes;
    for (const char* puerto : {"", "   ", "Nada", " Nada"}) {
        estado.PtoVisor = puerto;
        MostrarVisorReposo(estado, visor);
        // The index does not move while there is no display, and the port text is left as it was,
        // spaces included.
        EXPECT_EQ(estado.ParVisorReposo, 0);
        EXPECT_EQ(estado.PtoVisor, puerto);
    }
    EXPECT_EQ(par.take(), "");
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST(devices, a_failing_display_port_shows_its_box_once_and_then_the_display_stays_off)
{
    ScratchDir dir;
    // Three causes with one outcome: a device path that does not exist, a name in another case,
    // and a name that is not in the table.
    for (const char* puerto : {"COM4", "com4", "COM11"}) {
        TMenuState estado;
        estado.PtoVisor = puerto;
        // Starting at 2 makes any change visible: an index moved on by the failed call would have
        // gone back to 0.
        estado.ParVisorReposo = 2;
        estado.DispositivosPuerto = {{"COM4", dir.file("no-such-device")}};
        estado.LineasVisor = {"A", "B", "C", "D", "E", "F"};
        platform::qt::TLineaSerie visor(platform::qt::Flujo::Ninguno);
        BoxWatch boxes;
        MostrarVisorReposo(estado, visor);
        EXPECT_EQ(boxes.texts, QStringList{shown(QString::fromUtf8(TextoErrorVisor()))}) << puerto;
        // The failure sets the port in the state to "Nada", so the two calls below take the silent
        // path of a display that is not there, and the box count stays at 1.
        EXPECT_EQ(estado.PtoVisor, "Nada");
        EXPECT_EQ(estado.ParVisorReposo, 2);
        MostrarVisorReposo(estado, visor);
        MostrarVisorReposo(estado, visor);
        EXPECT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(estado.ParVisorReposo, 2);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-device")));
}

TEST(devices, a_port_set_to_a_file_folder_or_missing_path_shows_its_box_and_no_file_changes)
{
    ScratchDir dir;
    std::filesystem::create_directories(dir.file("Datos"));
    dir.write("Datos/control.dbf", "control table bytes");
    dir.write("Datos/datos_a.dbf", "articles table bytes");
    dir.write("ticket.txt", "an ordinary file");
    const std::pair<const char*, std::string> casos[] = {
        {"a table of the data folder", dir.file("Datos/control.dbf")},
        {"the articles table", dir.file("Datos/datos_a.dbf")},
        {"an ordinary file elsewhere", dir.file("ticket.txt")},
        {"a folder", dir.file("Datos")},
        {"a missing path", dir.file("missing")},
    };
    for (const auto& [que, ruta] : casos) {
        {
            // This watch ends with its block, before the display's watch starts, so each list
            // holds only the box of its own device.
            BoxWatch boxes;
            AbrirCajon("LPT1", "0", TablaPuertos({{"LPT1", ruta}}), "-1");
            EXPECT_EQ(boxes.texts, QStringList{shown(textos_cajon::ErrorImpresora())}) << que;
        }
        TMenuState estado;
        estado.PtoVisor = "COM3";
        estado.DispositivosPuerto = {{"COM3", ruta}};
        estado.LineasVisor = {"A", "B", "C", "D", "E", "F"};
        platform::qt::TLineaSerie visor(platform::qt::Flujo::Ninguno);
        BoxWatch boxes;
        MostrarVisorReposo(estado, visor);
        EXPECT_EQ(boxes.texts, QStringList{shown(QString::fromUtf8(TextoErrorVisor()))}) << que;
        EXPECT_EQ(estado.PtoVisor, "Nada") << que;
    }
    // Read again after all the cases: an opening that truncated the file, or a kick or idle text
    // written into it, would have changed these bytes.
    EXPECT_EQ(dir.read("Datos/control.dbf"), "control table bytes");
    EXPECT_EQ(dir.read("Datos/datos_a.dbf"), "articles table bytes");
    EXPECT_EQ(dir.read("ticket.txt"), "an ordinary file");
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST(devices, the_main_window_writes_its_idle_texts_and_opens_the_drawer_through_the_registered_devices)
{
    ScratchDir dir;
    PtyPair visor(dir.path()), ticket(dir.path());
    TPreferencias prefs(dir.path() + "/", "Vendaro.INI");
    prefs.CodigoCajon = "0";
    Preferencias = &prefs;
    {
        TfMenu menu;
        // fMenu points to this local window and is set back to null before the block destroys it.
        fMenu = &menu;
        menu.PtoVisor = "COM9";
        menu.PtoTicket = "LPT4";
        menu.DispositivosPuerto = {{"COM9", visor.device()}, {"LPT4", ticket.device()}};
        menu.LineasVisor = {"UNO", "DOS", "TRES", "CUATRO", "CINCO", "SEIS"};
        RegisterDispositivos();
        menu.show();
        menu.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
        BoxWatch boxes;
        // The 5-second timer's ticks while the main window is the active one.
        for (int i = 0; i < 4; ++i) menu.Timer1Timer();
        // Four ticks over three pairs, so the last line repeats the first. CUATRO has 6 letters
        // and gets 7 spaces; the others have 3 to 5 letters and get 8.
        EXPECT_EQ(visor.take(),
                  "\x1b@\x0c\x1bQA        UNO\r\x1bQB        DOS\r"
                  "\x1b@\x0c\x1bQA        TRES\r\x1bQB       CUATRO\r"
                  "\x1b@\x0c\x1bQA        CINCO\r\x1bQB        SEIS\r"
                  "\x1b@\x0c\x1bQA        UNO\r\x1bQB        DOS\r");
        // The display's line is looked up as a child object of the window by its name, so renaming
        // it breaks this test.
        auto* linea = menu.findChild<platform::qt::TLineaSerie*>(QStringLiteral("visor"));
        ASSERT_NE(linea, nullptr);
        EXPECT_FALSE(linea->AjustesAlAbrir().xonXoff);
        auto* cajon = menu.findChild<QPushButton*>(QStringLiteral("BTN_11"));
        ASSERT_NE(cajon, nullptr);
        cajon->click();
        EXPECT_EQ(ticket.take(), hex({0x1B, 0x70, 0x00, 0x3C, 0xF0, 0x0D, 0x0A}));
        EXPECT_TRUE(boxes.texts.isEmpty());
        // A display that fails at a tick says so once; the next ticks send nothing.
        menu.DispositivosPuerto["COM9"] = dir.file("gone");
        menu.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
        for (int i = 0; i < 3; ++i) menu.Timer1Timer();
        EXPECT_EQ(boxes.texts, QStringList{shown(QString::fromUtf8(TextoErrorVisor()))});
        EXPECT_EQ(menu.PtoVisor, "Nada");
        // The device works again, but the port in the state is still "Nada", so the tick sends
        // nothing: a repaired device alone does not turn the display back on.
        menu.DispositivosPuerto["COM9"] = visor.device();
        menu.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
        menu.Timer1Timer();
        EXPECT_EQ(visor.take(), "");
        fMenu = nullptr;
    }
    // The registrations and Preferencias are global and outlive the test, so they are emptied
    // here, before prefs goes out of scope.
    RegisterVisorReposo({});
    ClearForms();
    Preferencias = nullptr;
}

int main(int argc, char** argv)
{
    // Has to be set before the QApplication is built, since its constructor chooses the platform
    // plugin; offscreen lets the windows and boxes run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VENDARO_LOCAL"));
    report::installFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
