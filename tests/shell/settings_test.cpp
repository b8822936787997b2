// The terminal's settings: the preferences object on "Vendaro.INI", the start-up load and
// the reload into the main window's state, the printers' indexes and the hints switch.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QPrinterInfo>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/core/filecalls.h"
#include "platform/qt/printers.h"
#include "shell/ajustesini.h"
#include "shell/ayudaenlinea.h"
#include "shell/menusettings.h"
#include "shell/preferencias.h"
#include "tests/shell/shellfixture.h"

using namespace shell;
using shelltest::settings;
using testsupport::ScratchDir;

namespace {

// Positions count from 1: 19 is the hints switch and 22-23 hold the operator, here "00". The tests
// compare stored files and loaded state with this literal, so a change to the option defaults must
// be made here too.
constexpr const char* kDefecto = "SSRN NNNNNNSPNNNNSSSS00SS0----";

// A start of the program in `dir`: the preferences object, then the start-up load.
struct Start {
    // The preferences object is built in the initialiser list, so the constructor body can pass it
    // to the load already filled. The folder goes in with its trailing "/", since the file name is
    // simply appended to it.
    explicit Start(const ScratchDir& dir, std::vector<std::string> printers = {}) : prefs(dir.path() + "/", kFicheroAjustes)
    {
        // The list has to be in the state before the load runs, because the load turns the stored
        // printer names into indexes by looking them up there.
        state.Impresoras = std::move(printers);
        CargarAjustesInicio(state, prefs, dir.path() + "/");
    }
    TPreferencias prefs;
    TMenuState state;
};

}  // namespace

TEST_F(settings, FirstStartWithoutTheFileWritesExactlyItsThreeKeys)
{
    // This local hides the fixture's member of the same name, so the INI file is written away from
    // the folder where the fixture keeps its data module.
    ScratchDir dir;
    Start start(dir);
    // The whole file is compared byte for byte, so section order, CRLF line ends and the empty
    // network key all count. Any further key written at start-up would fail here.
    EXPECT_EQ(dir.read("Vendaro.INI"), std::string("[TPV]\r\nGeneral=") + kDefecto +
                                           "\r\n[ASCII]\r\nP_Cajon=0\r\n[Red]\r\nDirectorio Applicacion=\r\n");
    // The drawer code written is this run's code too.
    EXPECT_EQ(start.prefs.CodigoCajon, "0");
    EXPECT_EQ(start.prefs.General.Texto(), kDefecto);

    const TMenuState& s = start.state;
    EXPECT_EQ(s.OpcionesGenerales.Texto(), kDefecto);
    EXPECT_EQ(s.DirRed, "");
    EXPECT_EQ(s.DirAplicacion, dir.path() + "/");
    EXPECT_EQ(s.DirDatos, dir.path() + "/Datos");
    EXPECT_EQ(s.PtoTicket, "Nada");
    EXPECT_EQ(s.PtoVisor, "Nada");
    EXPECT_EQ(s.PtoBascula, "Nada");
    EXPECT_EQ(s.TipoPapel, "A4");
    EXPECT_EQ(s.ImprimirMembrete, "Si");
    EXPECT_EQ(s.FormasCobroVenta, "2");
    EXPECT_EQ(s.ConfigImpresion, "SSSSSSSSSSSSSSSSSS5NS");
    for (const auto& t : s.CabecerasTicket) EXPECT_EQ(t, "");
    for (const auto& t : s.FinalesTicket) EXPECT_EQ(t, "");
    for (const auto& t : s.TextosVale) EXPECT_EQ(t, "");
    EXPECT_EQ(s.DesglosePrecioUnitario, "");
    EXPECT_EQ(s.MostrarDtos, "");
    EXPECT_EQ(s.ImpresoraTicket, "");
    EXPECT_EQ(s.ImpresoraFactura, "");
    // No printer name is stored and none is installed. The index is kept as text, and "-1" stands
    // for a name that is not found.
    EXPECT_EQ(s.IdxImpresoraTicket, "-1");
    EXPECT_EQ(s.IdxImpresoraFactura, "-1");
    EXPECT_EQ(s.DisenoFactura, "0");
    for (const auto& c : s.CodigosImpresora) EXPECT_EQ(c, "0");
    EXPECT_EQ(s.Pantalla800x600, "N");
    EXPECT_EQ(s.AplicaRecargo, "N");
    EXPECT_EQ(s.LineasVisor[1], "PUNTOS DE VENTAS");
    EXPECT_EQ(s.LineasVisor[2], "SOPORTE");
    // Only the last seven characters are compared. The line must be at least that long: for a
    // shorter one the unsigned subtraction wraps round and substr throws out_of_range.
    EXPECT_EQ(s.LineasVisor[4].substr(s.LineasVisor[4].size() - 7), " - 2014");
    for (const auto& l : s.LineasVisor) EXPECT_FALSE(l.empty());
    EXPECT_EQ(s.DtoMaximoOperador, "0");
    EXPECT_EQ(s.DiasValidezVale, "0");
    EXPECT_EQ(s.BasculaActivada, "N");
    EXPECT_TRUE(s.DispositivosPuerto.empty());

    // The second start finds every key and writes back only the option string, unchanged.
    const std::string after = dir.read("Vendaro.INI");
    // The same folder is used again while the first start is still alive, so whatever this one
    // finds comes from the file and not from memory.
    Start again(dir);
    EXPECT_EQ(dir.read("Vendaro.INI"), after);
    EXPECT_EQ(again.prefs.CodigoCajon, "0");
}

// On a network folder every open and read of the file is a round trip: the start-up load
// and the reload read it once each, whatever the number of keys, and the preferences
// object reads its two keys with one open each and writes its one key back.
TEST_F(settings, TheLoadsReadTheFileOnce)
{
    ScratchDir dir;
    dir.write("Vendaro.INI",
              std::string("[TPV]\r\nGeneral=") + kDefecto +
                  "\r\n[ASCII]\r\nP_Cajon=3\r\n[Red]\r\nDirectorio Applicacion=\r\n[Opciones]\r\nPapel=A5\r\n");
    // The counters are running totals, so each step is measured as the difference between a
    // snapshot taken before it and one taken after.
    platform::FileCallCounts at = platform::fileCalls();
    TPreferencias prefs(dir.path() + "/", kFicheroAjustes);
    platform::FileCallCounts spent = platform::fileCalls() - at;
    // One open for the option string, one for the drawer code and one for writing the option
    // string back.
    EXPECT_EQ(spent.of(platform::FileCall::Open), 3) << spent.text();
    TMenuState state;
    at = platform::fileCalls();
    CargarAjustesInicio(state, prefs, dir.path() + "/");
    spent = platform::fileCalls() - at;
    EXPECT_EQ(spent.of(platform::FileCall::Open), 1) << spent.text();
    EXPECT_EQ(spent.of(platform::FileCall::Read), 1) << spent.text();
    // A value that differs from the default "A4" proves that the single read really delivered the
    // file's contents.
    EXPECT_EQ(state.TipoPapel, "A5");
    // Entry 6 of the printer codes is the drawer code, P_Cajon. The load keeps its own copy of it
    // in the state, beside the one in the preferences object.
    EXPECT_EQ(state.CodigosImpresora[6], "3");
    at = platform::fileCalls();
    RecargarAjustes(state, prefs, dir.path() + "/");
    spent = platform::fileCalls() - at;
    EXPECT_EQ(spent.of(platform::FileCall::Open), 1) << spent.text();
    EXPECT_EQ(state.TipoPapel, "A5");
}

// Section and key names are matched without regard to case, and a write replaces one line.
// Comments, blank lines, unknown sections and lines without "=" must come through unchanged and in
// place.
TEST_F(settings, AHandMadeFileKeepsEveryOtherLine)
{
    ScratchDir dir;
    const std::string before =
        "; Vendaro, caja 2\r\n"
        "[tpv]\r\n"
        "GENERAL=NNAN BNNNNNSINNNNSSNS07NN1-S--\r\n"
        "\r\n"
        "[OPCIONES]\r\n"
        "pto. impresora ticket=LPT1\r\n"
        "Papel=\r\n"
        "; Cobros se pone a mano\r\n"
        "COBROS=\r\n"
        "[Copias Antiguas]\r\n"
        "ruta=c:\\copias\r\n"
        "linea sin igual\r\n"
        "[ascii]\r\n"
        "p_cajon=3\r\n"
        "[red]\r\n"
        "directorio applicacion=\r\n"
        "[Descuento]\r\n"
        "D_Dto=15\r\n";
    dir.write("Vendaro.INI", before);
    Start start(dir);
    std::string expected = before;
    // The option string is the one line written back. Its value stays, but its key takes the
    // program's spelling, so the eight characters "GENERAL=" become "General=" while the header
    // "[tpv]" keeps its lower case.
    expected.replace(expected.find("GENERAL=NNAN"), 8, "General=");
    EXPECT_EQ(dir.read("Vendaro.INI"), expected);
    EXPECT_EQ(start.state.OpcionesGenerales.Texto(), "NNAN BNNNNNSINNNNSSNS07NN1-S--");
    EXPECT_EQ(start.state.OpcionesGenerales.OperadorActual(), "07");
    EXPECT_EQ(start.prefs.CodigoCajon, "3");
    EXPECT_EQ(start.state.CodigosImpresora[6], "3");
    EXPECT_EQ(start.state.PtoTicket, "LPT1");
    EXPECT_EQ(start.state.TipoPapel, "");  // present and empty: not the default
    // COBROS is present and empty like Papel, yet it falls back to "2": for this key an empty
    // value counts as a missing one.
    EXPECT_EQ(start.state.FormasCobroVenta, "2");
    // D_Dto fills the voucher's days of validity. Its neighbour in the same section, P_Dto, fills
    // the operator's maximum discount, so the two are easy to swap.
    EXPECT_EQ(start.state.DiasValidezVale, "15");
    EXPECT_EQ(start.state.DirAplicacion, dir.path() + "/");
}

TEST_F(settings, StartUpLoadCases)
{
    // One row of the table: the file to start from, the printers to pretend are installed, and the
    // checks to run on the started program and on the file as the start left it.
    struct Case {
        const char* name;
        std::string ini;  // the file before the start; empty: no file
        std::vector<std::string> printers;
        std::function<void(const Start&, const std::string& file)> check;
    };
    const std::vector<Case> cases = {
        {"missing keys take their defaults",
         "",
         {},
         [](const Start& s, const std::string&) {
             EXPECT_EQ(s.state.TipoPapel, "A4");
             EXPECT_EQ(s.state.ImprimirMembrete, "Si");
             EXPECT_EQ(s.state.Pantalla800x600, "N");
         }},
        {"empty keys read empty",
         "[Opciones]\r\nPapel=\r\nFiscal=\r\nPto. Visor=\r\n[Pantalla]\r\n800_600=\r\n[Visor]\r\nLinea_1A=\r\n",
         {},
         [](const Start& s, const std::string&) {
             EXPECT_EQ(s.state.TipoPapel, "");
             EXPECT_EQ(s.state.ImprimirMembrete, "");
             EXPECT_EQ(s.state.PtoVisor, "");
             EXPECT_EQ(s.state.Pantalla800x600, "");
             EXPECT_EQ(s.state.LineasVisor[0], "");
             // Linea_1A is there and empty, so entry 0 is empty. The key of entry 1 is missing, so
             // that entry takes its default: the rule works key by key, not by section.
             EXPECT_EQ(s.state.LineasVisor[1], "PUNTOS DE VENTAS");
         }},
        {"blank option string",
         "[TPV]\r\nGeneral=     \r\n",
         {},
         [](const Start& s, const std::string& file) {
             // A value of blanks counts as no option string at all, so the full default is used
             // and also stored.
             EXPECT_EQ(s.state.OpcionesGenerales.Texto(), kDefecto);
             EXPECT_NE(file.find(std::string("General=") + kDefecto + "\r\n"), std::string::npos);
         }},
        {"overlong option string keeps 30 characters",
         "[TPV]\r\nGeneral=SSRN NNNNNNSPNNNNSSSS10SS0----XYZ\r\n",
         {},
         [](const Start& s, const std::string& file) {
             // The stored value has 33 characters. The first 30 are kept, which drops "XYZ", and
             // the shortened string is what goes back to the file.
             EXPECT_EQ(s.state.OpcionesGenerales.Texto(), "SSRN NNNNNNSPNNNNSSSS10SS0----");
             EXPECT_NE(file.find("General=SSRN NNNNNNSPNNNNSSSS10SS0----\r\n"), std::string::npos);
             EXPECT_EQ(s.state.OpcionesGenerales.OperadorActual(), "10");
         }},
        {"short option string is completed from the default and written back",
         "[TPV]\r\nGeneral=NNAN\r\n",
         {},
         [](const Start& s, const std::string& file) {
             // Four characters are stored, so positions 1 to 4 come from the file and 5 to 30 from
             // the default. This is why position 19 reads 'S' and the operator "00".
             EXPECT_EQ(s.state.OpcionesGenerales.Texto(), "NNAN NNNNNNSPNNNNSSSS00SS0----");
             EXPECT_EQ(s.state.OpcionesGenerales.En(19), 'S');
             EXPECT_TRUE(s.state.OpcionesGenerales.Si(Opcion::AyudaEnLinea));
             EXPECT_EQ(s.state.OpcionesGenerales.OperadorActual(), "00");
             EXPECT_NE(file.find("General=NNAN NNNNNNSPNNNNSSSS00SS0----\r\n"), std::string::npos);
         }},
        {"option string cut before the operator keeps its operator positions",
         "[TPV]\r\nGeneral=SSRN NNNNNNSPNNNNSSSS\r\n",
         {},
         [](const Start& s, const std::string&) {
             // 21 characters are stored, which ends just before the operator at 22-23. The last
             // nine positions are filled from the default, so the operator can still be read.
             EXPECT_EQ(s.state.OpcionesGenerales.Texto(), kDefecto);
             EXPECT_EQ(s.state.OpcionesGenerales.OperadorActual(), "00");
         }},
        {"empty Cobros",
         "[Opciones]\r\nCobros=\r\n",
         {},
         [](const Start& s, const std::string&) { EXPECT_EQ(s.state.FormasCobroVenta, "2"); }},
        {"blank Cobros",
         "[Opciones]\r\nCobros=   \r\n",
         {},
         [](const Start& s, const std::string&) { EXPECT_EQ(s.state.FormasCobroVenta, "2"); }},
        {"one payment method",
         "[Opciones]\r\nCobros=1\r\n",
         {},
         [](const Start& s, const std::string&) { EXPECT_EQ(s.state.FormasCobroVenta, "1"); }},
        {"installed printers by exact name",
         "[Impresora]\r\nTicket=TM-T20\r\nFactura=Oficina\r\n",
         {"Oficina", "PDF", "TM-T20"},
         [](const Start& s, const std::string&) {
             // Indexes count from 0 in the order of the installed list: TM-T20 is third and gives
             // "2", Oficina is first and gives "0".
             EXPECT_EQ(s.state.IdxImpresoraTicket, "2");
             EXPECT_EQ(s.state.IdxImpresoraFactura, "0");
         }},
        {"missing printers and names of another case",
         "[Impresora]\r\nTicket=tm-t20\r\nFactura=Almacen\r\n",
         {"Oficina", "TM-T20"},
         [](const Start& s, const std::string&) {
             EXPECT_EQ(s.state.ImpresoraTicket, "tm-t20");
             // Printer names are compared with regard to case, unlike the file's section and key
             // names, so "tm-t20" does not find "TM-T20". The stored name itself stays in the
             // state as read.
             EXPECT_EQ(s.state.IdxImpresoraTicket, "-1");
             EXPECT_EQ(s.state.IdxImpresoraFactura, "-1");
         }},
        {"no printer installed",
         "[Impresora]\r\nTicket=TM-T20\r\n",
         {},
         [](const Start& s, const std::string&) { EXPECT_EQ(s.state.IdxImpresoraTicket, "-1"); }},
        {"network folder used as stored",
         "[Red]\r\nDirectorio Applicacion=/srv/tienda/\r\n",
         {},
         [](const Start& s, const std::string& file) {
             EXPECT_EQ(s.state.DirRed, "/srv/tienda/");
             EXPECT_EQ(s.state.DirAplicacion, "/srv/tienda/");
             // The data folder is the application folder with "Datos" appended and no separator
             // added, so the stored path has to bring its own trailing "/".
             EXPECT_EQ(s.state.DirDatos, "/srv/tienda/Datos");
             EXPECT_NE(file.find("Directorio Applicacion=/srv/tienda/\r\n"), std::string::npos);
         }},
        {"blank network folder is a stand-alone desktop, not rewritten",
         "[Red]\r\nDirectorio Applicacion=   \r\n",
         {},
         [](const Start& s, const std::string& file) {
             EXPECT_EQ(s.state.DirRed, "");
             EXPECT_EQ(s.state.DirDatos, s.state.DirAplicacion + "Datos");
             // The blanks read as no network folder, but the key exists, so its line is left
             // alone. A rewritten line would show up here as the bare key.
             EXPECT_EQ(file.find("Directorio Applicacion=\r\n"), std::string::npos);
         }},
        {"values stay as read, unchecked",
         "[Opciones]\r\nPto. Impresora Ticket=COM42\r\n[ASCII]\r\nP_Corte=99\r\n[Basucula]\r\nActivada=S\r\n"
         "[Impresora]\r\nDiseno=4\r\n[Importacion]\r\nRecargo=S\r\n[Descuento]\r\nP_Dto=10\r\n",
         {},
         [](const Start& s, const std::string&) {
             EXPECT_EQ(s.state.PtoTicket, "COM42");
             // P_Corte is entry 5 of the printer codes. Neither 99 nor COM42 is held against a
             // list of valid values at this stage.
             EXPECT_EQ(s.state.CodigosImpresora[5], "99");
             EXPECT_EQ(s.state.BasculaActivada, "S");
             EXPECT_EQ(s.state.DisenoFactura, "4");
             EXPECT_EQ(s.state.AplicaRecargo, "S");
             EXPECT_EQ(s.state.DtoMaximoOperador, "10");
         }},
        {"ticket texts",
         "[Ticket]\r\nCabecera1=ULTRAMARINOS PEPA\r\nFinal5=GRACIAS\r\nvale6=VALE\r\ndesglose=S\r\n",
         {},
         [](const Start& s, const std::string&) {
             // Key numbers start at 1 and array entries at 0: Cabecera1 lands in entry 0, Final5
             // in entry 4 and vale6 in entry 5.
             EXPECT_EQ(s.state.CabecerasTicket[0], "ULTRAMARINOS PEPA");
             EXPECT_EQ(s.state.FinalesTicket[4], "GRACIAS");
             EXPECT_EQ(s.state.TextosVale[5], "VALE");
             EXPECT_EQ(s.state.DesglosePrecioUnitario, "S");
         }},
        {"port devices",
         "[Puertos]\r\nCOM1=/dev/pts/7\r\nlpt2=/dev/usb/lp0\r\nCOM3=\r\n",
         {},
         [](const Start& s, const std::string&) {
             // Port names become upper case as map keys, so "lpt2" is found as LPT2. COM3 has no
             // device and gets no entry, which leaves the map with two.
             const std::map<std::string, std::string> expected = {{"COM1", "/dev/pts/7"}, {"LPT2", "/dev/usb/lp0"}};
             EXPECT_EQ(s.state.DispositivosPuerto, expected);
         }},
        {"blank drawer code",
         "[ASCII]\r\nP_Cajon= \r\n",
         {},
         [](const Start& s, const std::string& file) {
             // A blank drawer code is treated like a missing one: it becomes "0" and the file is
             // corrected, whereas other blank or empty settings stay as they are.
             EXPECT_EQ(s.prefs.CodigoCajon, "0");
             EXPECT_NE(file.find("P_Cajon=0\r\n"), std::string::npos);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each row keeps the keys that one start writes from being found by the
        // next.
        ScratchDir dir;
        if (!c.ini.empty()) dir.write("Vendaro.INI", c.ini);
        Start start(dir, c.printers);
        // The file is read again after the start, so the checks see what was written back and not
        // the row's own text.
        c.check(start, dir.read("Vendaro.INI"));
    }
}

TEST_F(settings, TheReloadReadsItsKeysAgainAndTakesTheStoredOptionString)
{
    ScratchDir dir;
    Start start(dir, {"Oficina", "TM-T20"});
    TMenuState& s = start.state;
    // This changes the operator in the main window's copy of the options only. The reload must
    // throw it away and take the "05" that the preferences hold.
    s.OpcionesGenerales.SetOperadorActual(3);  // a login with an operator key
    // The parameters form writes the file and keeps the option string in the preferences.
    dir.write("Vendaro.INI",
              "[TPV]\r\nGeneral=NSRN NNNNNNSPNNNNSSSS05SS0----\r\n[Red]\r\nDirectorio Applicacion=/srv/x/\r\n"
              "[Opciones]\r\nPapel=A5\r\nCobros=\r\n[Impresora]\r\nTicket=TM-T20\r\nFactura=Nueva\r\nDiseno=3\r\n"
              "[Basucula]\r\nActivada=S\r\n[ASCII]\r\nP_Cajon=5\r\n");
    // The reload takes the options from this object and not from the file, so it has to be set by
    // hand here, as the form would do.
    start.prefs.General.Asignar("NSRN NNNNNNSPNNNNSSSS05SS0----");
    // The folder is noted before the reload, because the file now names a network folder that
    // would change it at a start.
    const std::string aplicacion = s.DirAplicacion;
    RecargarAjustes(s, start.prefs, dir.path() + "/");
    EXPECT_EQ(s.OpcionesGenerales.Texto(), "NSRN NNNNNNSPNNNNSSSS05SS0----");
    EXPECT_EQ(s.OpcionesGenerales.OperadorActual(), "05");
    EXPECT_EQ(s.TipoPapel, "A5");
    EXPECT_EQ(s.FormasCobroVenta, "2");
    EXPECT_EQ(s.DirRed, "/srv/x/");
    EXPECT_EQ(s.DirAplicacion, aplicacion);  // the parameters form sets the folders itself
    // The list given at the start was Oficina, TM-T20, so the newly stored ticket printer resolves
    // to index 1 without asking for the installed printers again.
    EXPECT_EQ(s.IdxImpresoraTicket, "1");
    EXPECT_EQ(s.IdxImpresoraFactura, "-1");   // not in the list taken at start-up
    EXPECT_EQ(s.DisenoFactura, "0");          // read at start-up only
    EXPECT_EQ(s.BasculaActivada, "N");        // likewise
    EXPECT_EQ(s.CodigosImpresora[6], "5");    // the main window's copy of the drawer code
    EXPECT_EQ(start.prefs.CodigoCajon, "0");  // the drawer routine's stays for the run

    // A network key removed meanwhile is written back empty, as at start-up.
    dir.write("Vendaro.INI", "[TPV]\r\nGeneral=X\r\n");
    RecargarAjustes(s, start.prefs, dir.path() + "/");
    EXPECT_EQ(s.DirRed, "");
    // The option string "X" is far too short, yet its line is untouched: a reload does not
    // complete or write it back as a start does. The missing network section is added at the end.
    EXPECT_EQ(dir.read("Vendaro.INI"), "[TPV]\r\nGeneral=X\r\n[Red]\r\nDirectorio Applicacion=\r\n");
}

TEST_F(settings, ThePrinterListIsThePrintSystemsInItsOrder)
{
    std::vector<std::string> expected;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) expected.push_back(name.toStdString());
    EXPECT_EQ(platform::qt::InstalledPrinters(), expected);
    // Looking up each name must give back its own place in the list. On a machine without printers
    // both lists are empty and the loop has nothing to do.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(IndiceImpresora(expected, expected[i]), std::to_string(i));
}

TEST_F(settings, AFileThatCannotBeWrittenFailsTheStart)
{
    ScratchDir dir;
    // The folder is not created. A missing file alone is no error, since that is a first start; it
    // is the write of the option string that cannot succeed.
    const std::string folder = dir.path() + "/no-such-folder/";
    try {
        TPreferencias prefs(folder, kFicheroAjustes);
        // Reached only if the constructor returns normally, so a failed write that went unnoticed
        // fails the test.
        FAIL() << "nothing raised";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + folder + kFicheroAjustes);
    }
}

TEST_F(settings, TheDataModuleReadsTheMainWindowsState)
{
    TMenuState s;
    s.DirDatos = "/tienda/Datos";
    s.DirRed = "/srv/";
    s.AnoTrabajo = 2026;
    s.TiposIva = {210000, 100000, 40000, 0};
    s.ModoPrecios = "S";
    s.OpcionesGenerales.Asignar(kDefecto);
    s.IdxImpresoraTicket = "2";
    // The view keeps a reference to the state instead of copying it, so the state must outlive it
    // and later changes show through.
    MenuSettingsView view(s);
    EXPECT_EQ(view.DirDatos(), "/tienda/Datos");
    EXPECT_EQ(view.DirRed(), "/srv/");
    EXPECT_EQ(view.AnoTrabajo(), 2026);
    EXPECT_EQ(view.TiposIva(), s.TiposIva);
    EXPECT_EQ(view.ModoPrecios(), "S");
    EXPECT_EQ(view.OpcionesGenerales(), kDefecto);
    EXPECT_EQ(view.IdxImpresoraTicket(), "2");
    s.AnoTrabajo = 2027;  // read at the moment it is asked
    EXPECT_EQ(view.AnoTrabajo(), 2027);
}

namespace {

// Counts the hint requests that get as far as the widget. A request stopped on its way through the
// application does not reach event() and leaves the count as it was.
class HintCounter : public QWidget {
public:
    int hints = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip) ++hints;
        // The event still goes on to QWidget, so counting does not alter how the hint is handled.
        return QWidget::event(e);
    }
};

void askForHint(QWidget& w)
{
    // The event lives on the stack, which sendEvent allows: it delivers at once, passing the
    // application's event filters first, and does not take ownership. The count is therefore final
    // when this function returns.
    QHelpEvent e(QEvent::ToolTip, QPoint(1, 1), w.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(&w, &e);
}

}  // namespace

TEST_F(settings, Position19SwitchesHintsForTheWholeApplication)
{
    HintCounter w;
    w.setToolTip(QStringLiteral("Ayuda"));
    // The switch belongs to the whole application, so the test sets it on first and does not rely
    // on what ran before.
    AyudaEnLinea(TOpciones(kDefecto));
    askForHint(w);
    EXPECT_EQ(w.hints, 1);
    EXPECT_TRUE(AyudaEnLineaActivada());

    // This differs from the default at position 19 alone, 'N' in place of 'S', so nothing else in
    // the string can explain the change.
    AyudaEnLinea(TOpciones("SSRN NNNNNNSPNNNNSNSS00SS0----"));
    askForHint(w);
    EXPECT_EQ(w.hints, 1);
    EXPECT_FALSE(AyudaEnLineaActivada());
    AyudaEnLinea(false);  // twice off is still off, and one switch turns it on again
    // Switching off does not stack: after two calls with false, a single true has to be enough for
    // the next hint to arrive.
    AyudaEnLinea(true);
    askForHint(w);
    EXPECT_EQ(w.hints, 2);
    // A string too short to hold position 19 reads as off.
    AyudaEnLinea(TOpciones("SSRN"));
    EXPECT_FALSE(AyudaEnLineaActivada());
    // Hints are left on, because the setting would otherwise carry over to later tests in the same
    // process.
    AyudaEnLinea(true);
}
