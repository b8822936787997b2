// The parameters form, terminal side: every key of "Vendaro.INI" it writes, read into its
// controls and written back in the fixed order; the option string, the ticket switches,
// the operator, printers chosen by name, the surcharge switch, the letterhead and the
// network folder.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <sstream>

#include "cajas.h"
#include "shell/ayudaenlinea.h"
#include "shell/fprinters.h"
#include "tests/shell/paramsfixture.h"

using namespace shell;
using forms::TFConta;
using shelltest::params;

namespace {

// The keys of the file in the order the file holds them, as "[Section] key".
std::vector<std::string> claves(const std::string& file)
{
    // Binary mode leaves carriage returns in the lines on any platform, so the loop strips them
    // itself and a file with either line ending gives the same list.
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> out;
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The section keeps its brackets and stays in force until the next one: "[Red]" followed
        // by "Directorio Applicacion=/srv/tienda/" gives "[Red] Directorio Applicacion". The key
        // ends at the first '=', and a line without one adds nothing.
        if (line.size() > 1 && line.front() == '[') section = line;
        else if (const auto eq = line.find('='); eq != std::string::npos) out.push_back(section + " " + line.substr(0, eq));
    }
    return out;
}

// The option string is read by position. Counting from 0, "NNAS" fills 0-3 with the search letter
// A at 2, "NN" is 18-19, the operator "07" is 21-22 and the "S" before "ZW" is 27. Lengthening a
// piece shifts the positions after it, which the tests below read as fixed numbers.
const std::string kGeneral = std::string("NNAS") + "B" + "SSSSN" + "S" + "NI" + "SSSSN" + "NN" + "X" + "07" + "N" + "Y" +
                             "31" + "S" + "ZW";

// The value is text even for numbers and switches, because the file is compared as text.
struct Clave {
    std::string seccion, clave, valor;
};

// A value for every key the form writes, none of them its default.
std::vector<Clave> valores()
{
    // Built once to fill the file and again to check it, so the list must come out the same both
    // times. It names the same 46 keys as TheFileIsWrittenInItsFixedKeyOrder, but here their order
    // does not matter.
    std::vector<Clave> v = {
        {"Red", "Directorio Applicacion", "/srv/tienda/"},
        {"Opciones", "Pto. Impresora Ticket", "COM3"},
        {"Opciones", "Pto. Visor", "COM2"},
        {"Opciones", "Pto. Bascula", "COM10"},
        {"Opciones", "Papel", "A5s"},
        {"Ticket", "Config_Impresion", "SNSNSNSNSNSNSNSNSN7SN"},
        {"Basucula", "Activada", "S"},
        {"Opciones", "Fiscal", "S"},
        {"Opciones", "Cobros", "1"},
        {"Impresora", "Ticket", "Caja"},
        {"Impresora", "Factura", "Oficina"},
        {"Impresora", "Diseno", "3"},
        {"TPV", "General", kGeneral},
        {"Pantalla", "800_600", "S"},
        {"Ticket", "desglose", "S"},
        {"Ticket", "desglose1", "S"},
        {"Descuento", "P_Dto", "15"},
        {"Descuento", "D_Dto", "30"},
    };
    for (int i = 1; i <= 4; ++i) v.push_back({"Ticket", "Cabecera" + std::to_string(i), "CABECERA " + std::to_string(i)});
    for (int i = 1; i <= 5; ++i) v.push_back({"Ticket", "Final" + std::to_string(i), "Gracias " + std::to_string(i)});
    for (int i = 1; i <= 6; ++i) v.push_back({"Ticket", "vale" + std::to_string(i), "Vale " + std::to_string(i)});
    // Names and codes pair by position, and a code is the row of its selector: "13" for P_Cajon
    // must show p_cajon at index 13. Both arrays and the loop's bound have to change together.
    const char* ascii[] = {"P_Inicializa", "P_Negrita", "P_Projo", "P_qrojo", "P_Fuente", "P_Corte", "P_Cajon"};
    const char* codigos[] = {"0", "1", "3", "2", "1", "7", "13"};
    for (int i = 0; i < 7; ++i) v.push_back({"ASCII", ascii[i], codigos[i]});
    // The texts count from 1 and state.LineasVisor from 0, so "VISOR 1" is expected back in
    // LineasVisor[0].
    const char* visor[] = {"Linea_1A", "Linea_1B", "Linea_2A", "Linea_2B", "Linea_3A", "Linea_3B"};
    for (int i = 0; i < 6; ++i) v.push_back({"Visor", visor[i], "VISOR " + std::to_string(i + 1)});
    return v;
}

}  // namespace

// Fills the file from valores(), opens the form and accepts without touching a control, then
// compares the file with the same list. A key the form loads or stores wrongly comes back with
// another value.
TEST_F(params, EveryConfigurationKeyRoundTripsThroughTheForm)
{
    // The positions used in this file hold only for a string of 30 characters, so a wrong length
    // stops the test before its results can mislead.
    ASSERT_EQ(kGeneral.size(), 30u);
    controlRecord("2026", {{"EMPRESA", "TIENDA"}});
    {
        // The block ends the life of the writing object before the form is opened.
        platform::IniFile f = ini();
        for (const Clave& c : valores()) f.WriteString(c.seccion, c.clave, c.valor);
    }
    // The file holds printer names, while the form also shows each one's place in this list:
    // "Caja" is 1 and "Oficina" is 0. The two differ, so mixing up ticket and invoice printer
    // would be noticed.
    state.Impresoras = {"Oficina", "Caja", "Otra"};
    formulario([&](TFConta& f) {
        EXPECT_EQ(w<QComboBox>(f, "imp_port")->currentText(), QStringLiteral("COM3"));
        EXPECT_EQ(w<QComboBox>(f, "pbascula_port")->currentText(), QStringLiteral("COM10"));
        EXPECT_EQ(w<QComboBox>(f, "papel")->currentText(), QStringLiteral("A5s"));
        EXPECT_EQ(w<QComboBox>(f, "p_cajon")->currentIndex(), 13);
        EXPECT_EQ(w<QLabel>(f, "pre_ticket")->text(), QStringLiteral("Caja"));
        EXPECT_EQ(w<QLabel>(f, "pre_ticket1")->text(), QStringLiteral("1"));
        EXPECT_EQ(w<QLabel>(f, "pre_facturas1")->text(), QStringLiteral("0"));
        EXPECT_EQ(w(f, "Edit1")->text(), QStringLiteral("/srv/tienda/"));
        EXPECT_EQ(w(f, "OPERADOR")->text(), QStringLiteral("07"));
        EXPECT_EQ(w(f, "busqueda")->text(), QStringLiteral("A"));
        EXPECT_TRUE(w<QCheckBox>(f, "membrete")->isChecked());
        // The 7 is position 18 of Config_Impresion, the one digit after eighteen S/N switches.
        EXPECT_EQ(w(f, "tk_ln")->text(), QStringLiteral("7"));
        EXPECT_EQ(w(f, "visor_6")->text(), QStringLiteral("VISOR 6"));
        aceptar(f);
    });
    const platform::IniFile f = ini();
    for (const Clave& c : valores()) {
        SCOPED_TRACE(c.seccion + " " + c.clave);
        // The default "(missing)" tells a key that is absent from one stored empty.
        EXPECT_EQ(f.ReadString(c.seccion, c.clave, "(missing)"), c.valor);
    }
    // The settings follow the controls.
    EXPECT_EQ(state.PtoTicket, "COM3");
    EXPECT_EQ(state.ConfigImpresion, "SNSNSNSNSNSNSNSNSN7SN");
    EXPECT_EQ(state.ImpresoraTicket, "Caja");
    EXPECT_EQ(state.IdxImpresoraTicket, "1");
    EXPECT_EQ(state.IdxImpresoraFactura, "0");
    EXPECT_EQ(state.CodigosImpresora, (std::array<std::string, 7>{"0", "1", "3", "2", "1", "7", "13"}));
    EXPECT_EQ(state.DirRed, "/srv/tienda/");
    // A network folder takes the place of the program's own as application folder, and the data
    // folder is that path with "Datos" added and no closing slash.
    EXPECT_EQ(state.DirAplicacion, "/srv/tienda/");
    EXPECT_EQ(state.DirDatos, "/srv/tienda/Datos");
    EXPECT_EQ(preferencias().General.Texto(), kGeneral);
    EXPECT_EQ(state.FormasCobroVenta, "1");
    // Comes from D_Dto of [Descuento], which valores() sets to 30.
    EXPECT_EQ(state.DiasValidezVale, "30");
    // The array counts from 0 and the keys from 1, so entry 5 is the key vale6.
    EXPECT_EQ(state.TextosVale[5], "Vale 6");
    EXPECT_EQ(state.LineasVisor[0], "VISOR 1");
}

// Accepts an untouched form over an empty file, so no earlier layout can hide the order in which
// accepting puts the keys there.
TEST_F(params, TheFileIsWrittenInItsFixedKeyOrder)
{
    controlRecord("2026", {});
    // Called before the file is emptied, so that whatever the preferences do with the file on
    // first use is over by then.
    preferencias();
    // The file has to exist, even empty: accepting does not create it, as
    // WithoutAConfigurationFileNothingIsReadOrWritten shows.
    dir.write(kFicheroAjustes, "");  // the file exists and holds nothing yet
    formulario([&](TFConta& f) { aceptar(f); });
    std::vector<std::string> expected = {"[Red] Directorio Applicacion",
                                         "[Opciones] Pto. Impresora Ticket",
                                         "[Opciones] Pto. Visor",
                                         "[Opciones] Pto. Bascula",
                                         "[Opciones] Papel",
                                         "[Opciones] Fiscal",
                                         "[Opciones] Cobros",
                                         "[Ticket] Config_Impresion"};
    for (int i = 1; i <= 4; ++i) expected.push_back("[Ticket] Cabecera" + std::to_string(i));
    for (int i = 1; i <= 5; ++i) expected.push_back("[Ticket] Final" + std::to_string(i));
    for (int i = 1; i <= 6; ++i) expected.push_back("[Ticket] vale" + std::to_string(i));
    for (const char* k :
         {"[Ticket] desglose",  "[Ticket] desglose1", "[Basucula] Activada",  "[Impresora] Ticket", "[Impresora] Factura",
          "[Impresora] Diseno", "[TPV] General",      "[ASCII] P_Inicializa", "[ASCII] P_Negrita",  "[ASCII] P_Projo",
          "[ASCII] P_qrojo",    "[ASCII] P_Fuente",   "[ASCII] P_Corte",      "[ASCII] P_Cajon",    "[Pantalla] 800_600",
          "[Visor] Linea_1A",   "[Visor] Linea_1B",   "[Visor] Linea_2A",     "[Visor] Linea_2B",   "[Visor] Linea_3A",
          "[Visor] Linea_3B",   "[Descuento] P_Dto",  "[Descuento] D_Dto"})
        expected.push_back(k);
    // Comparing whole lists catches a missing, extra, repeated or moved key. [Importacion] Recargo
    // is not among them because its own check box writes it, not Aceptar.
    EXPECT_EQ(claves(program() + kFicheroAjustes), expected);
    // What a first accept writes: the form's own display texts and the default switches.
    const platform::IniFile f = ini();
    EXPECT_EQ(f.ReadString("Visor", "Linea_3A", ""), "ZDR - 2013");
    EXPECT_EQ(f.ReadString("Ticket", "Config_Impresion", ""), "SSSSSSSSSSSSSSSSSS5NS");
    EXPECT_EQ(f.ReadString("Impresora", "Ticket", ""), "Predeterminada");
    // The key is present with an empty value, the stored form of working without a network;
    // "(missing)" here would mean it was not written.
    EXPECT_EQ(f.ReadString("Red", "Directorio Applicacion", "(missing)"), "");
}

// Changes a few ticket controls per case and compares the whole string, so a control that disturbs
// a position other than its own is caught as well.
TEST_F(params, TicketSwitchesChangeOnlyTheirPositions)
{
    struct Case {
        const char* name;
        std::function<void(TFConta&)> change;
        const char* stored;
    };
    // The start string is eighteen S, the digit 5, then N and S. Unticking TK_01 turns position 0
    // to N, and typing 3 replaces the digit at 18. An emptied box leaves a blank there, so the
    // last two positions do not slide left. In the third case TK_18 turns position 17 to N, while
    // tk_r and TK_N turn the closing "NS" into "SN".
    const std::vector<Case> cases = {
        {"no company name, 3 lines between tickets",
         [](TFConta& f) {
             QTest::mouseClick(w<QCheckBox>(f, "TK_01"), Qt::LeftButton);
             teclear(f, "tk_ln", "3");
         },
         "NSSSSSSSSSSSSSSSSS3NS"},
        {"no lines between tickets given", [](TFConta& f) { teclear(f, "tk_ln", ""); }, "SSSSSSSSSSSSSSSSSS NS"},
        {"red and bold switched, employee off",
         [](TFConta& f) {
             // On the box itself: a check box across two columns is wider than its caption.
             for (const char* n : {"tk_r", "TK_N", "TK_18"}) {
                 QCheckBox* c = w<QCheckBox>(f, n);
                 QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
             }
         },
         "SSSSSSSSSSSSSSSSSN5SN"},
    };
    controlRecord("2026", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again for each case, since the accept before it left its own result in the file.
        ini().WriteString("Ticket", "Config_Impresion", "SSSSSSSSSSSSSSSSSS5NS");
        formulario([&](TFConta& f) {
            c.change(f);
            aceptar(f);
        });
        EXPECT_EQ(ini().ReadString("Ticket", "Config_Impresion", ""), c.stored);
        EXPECT_EQ(state.ConfigImpresion, c.stored);
    }
}

// Covers both ways a wrong operator is put right: on leaving the box, with a message for a number
// out of range, and on accepting with the cursor still in it.
TEST_F(params, TheOperatorIsOneToTenAndStoredAsTwoDigits)
{
    controlRecord("2026", {});
    shelltest::Cajas cajas;
    formulario([&](TFConta& f) {
        // 15 is above 10, so the box falls back to 0 and one message is shown. That 0 is a passing
        // state, not a valid operator.
        teclear(f, "OPERADOR", "15");
        activa(f);
        EXPECT_EQ(w(f, "OPERADOR")->text(), QStringLiteral("0"));
        ASSERT_EQ(cajas.vistas(), 1);
        EXPECT_EQ(cajas.textos[0], QStringLiteral("Valor Incorrecto :\nEl operador debe ser (1-10)."));
        // Leaving it again turns the 0 into 1.
        w(f, "OPERADOR")->setFocus();
        // The 0 becomes 1 without a second message; the count of boxes at the end of the test
        // relies on this.
        salir(f, w(f, "OPERADOR"));
        EXPECT_EQ(w(f, "OPERADOR")->text(), QStringLiteral("1"));
        aceptar(f);
    });
    // Positions 21 and 22 of the option string hold the operator, padded with a zero: 1 is stored
    // as "01".
    EXPECT_EQ(ini().ReadString("TPV", "General", "").substr(21, 2), "01");
    struct Case {
        const char* typed;
        const char* stored;
    };
    // A single digit is padded, 10 already fills both places, and an empty box or a 0 is stored as
    // operator 1.
    for (const Case& c : {Case{"7", "07"}, Case{"10", "10"}, Case{"", "01"}, Case{"0", "01"}}) {
        SCOPED_TRACE(c.typed);
        formulario([&](TFConta& f) {
            QLineEdit* e = w(f, "OPERADOR");
            e->setFocus();
            // Selecting all and deleting clears the operator left by the round before, which the
            // case with nothing to type depends on. The keys go straight to the box so that the
            // focus is still there at Aceptar.
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClicks(e, QLatin1String(c.typed));
            aceptar(f);  // straight from the box, without leaving it first
        });
        EXPECT_EQ(ini().ReadString("TPV", "General", "").substr(21, 2), c.stored);
        EXPECT_EQ(preferencias().General.OperadorActual(), c.stored);
    }
    // Still the one message for 15: accepting an empty box or a 0 corrects it silently.
    EXPECT_EQ(cajas.vistas(), 1);
}

// Stores only the first four positions and expects accepting to write a full string, with the rest
// taken from kOpcionesPorDefecto.
TEST_F(params, AShortOptionStringIsWrittenBackWholeFromTheDefaults)
{
    controlRecord("2026", {});
    ini().WriteString("TPV", "General", "NNAS");
    formulario([&](TFConta& f) {
        EXPECT_EQ(w(f, "OPE_FIJO")->text(), QStringLiteral("N"));
        EXPECT_EQ(w(f, "busqueda")->text(), QStringLiteral("A"));
        // The operator comes from the default string, as the stored one ends long before position
        // 21. Left untouched it stays 00, whereas a 0 typed by the user becomes 01.
        EXPECT_EQ(w(f, "OPERADOR")->text(), QStringLiteral("00"));
        aceptar(f);
    });
    // Positions 5 onwards come from the default string; the shown ones as the boxes hold them
    // (operator 00 is stored as 00: it was not changed), and the full-description box,
    // unticked for the default "-", stores "N".
    std::string expected = std::string("NNAS") + std::string(kOpcionesPorDefecto).substr(4);
    // The index counts from the start of the joined string, not from the part taken from the
    // defaults.
    expected[27] = 'N';
    EXPECT_EQ(ini().ReadString("TPV", "General", ""), expected);
    EXPECT_EQ(preferencias().General.Texto(), expected);
}

// Types into one box after another on a single open form, checks what each shows once left, and
// accepts at the end to see what reaches the file.
TEST_F(params, YesNoBoxesTakeOnlyTheirLettersAndFillTheirDefaultWhenLeftEmpty)
{
    controlRecord("2026", {});
    formulario([&](TFConta& f) {
        struct Case {
            const char* name;
            const char* typed;
            const char* shown;
        };
        // An empty or refused entry gives the box's own default, such as "S" for PVP_FIJO, "R" for
        // busqueda and "2" for Fcobrov; tallas alone stays empty. Small letters become capitals.
        // dto drops the letter of "12a5" and dias keeps two digits of "123". busqueda and Fcobrov
        // appear twice, and the later entry is the one stored.
        for (const Case& c :
             {Case{"PVP_FIJO", "", "S"}, Case{"APAGAR", "", "S"}, Case{"OPE_FIJO", "", "N"}, Case{"IMP_AUTO", "x", "N"},
              Case{"IMPAGADOS", "s", "S"}, Case{"busqueda", "", "R"}, Case{"busqueda", "a", "A"}, Case{"Fcobrov", "3", "2"},
              Case{"Fcobrov", "1", "1"}, Case{"pantalla", "", "N"}, Case{"Bascula", "Q", "N"}, Case{"tallas", "", ""},
              Case{"dto", "12a5", "125"}, Case{"dias", "123", "12"}}) {
            SCOPED_TRACE(std::string(c.name) + " <- " + c.typed);
            teclear(f, c.name, QLatin1String(c.typed));
            EXPECT_EQ(w(f, c.name)->text(), QLatin1String(c.shown));
        }
        aceptar(f);
    });
    const std::string general = ini().ReadString("TPV", "General", "");
    // The A at position 2 is the second entry typed into busqueda, not the default R that the
    // first one left.
    EXPECT_EQ(general.substr(0, 4), "NSAS");
    EXPECT_EQ(general[5], 'S');   // IMPAGADOS
    EXPECT_EQ(general[13], 'N');  // tallas: empty stores N
    EXPECT_EQ(ini().ReadString("Opciones", "Cobros", ""), "1");
    EXPECT_EQ(ini().ReadString("Descuento", "P_Dto", ""), "125");
}

// Chooses, cancels and removes printers through the selection dialog, then loads the settings into
// a fresh state to show that the name in the file, not the place in the list, identifies the
// printer.
TEST_F(params, APrinterChosenByNameSurvivesARestart)
{
    controlRecord("2026", {});
    state.Impresoras = {"Laser", "Ticketera", "PDF"};
    formulario([&](TFConta& f) {
        // Queued before the click that opens the dialog, because that click returns only when the
        // dialog closes. The timer fires while the dialog is up, finds it among the top-level
        // windows and answers it.
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<forms::TF_Printers*>(top); d && d->isVisible()) {
                    EXPECT_EQ(d->windowTitle(), QStringLiteral("Seleccion Impresora Tickets"));
                    auto* lista = d->findChild<QListWidget*>(QStringLiteral("ListBox1"));
                    EXPECT_EQ(lista->count(), 3);
                    EXPECT_EQ(lista->currentRow(), -1);  // "Predeterminada" selects none
                    // Row 1 of the list is "Ticketera", counting from 0.
                    lista->setCurrentRow(1);
                    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btn_aceptar")), Qt::LeftButton);
                }
        });
        QTest::mouseClick(w<QPushButton>(f, "pre_ticket_sel"), Qt::LeftButton);
        EXPECT_EQ(w<QLabel>(f, "pre_ticket")->text(), QStringLiteral("Ticketera"));
        EXPECT_EQ(w<QLabel>(f, "pre_ticket1")->text(), QStringLiteral("1"));
        // A choice cancelled keeps the printer shown.
        const auto cancelar = [] {
            // Serves a single dialog, so cancelar() has to be called again before each click that
            // opens one; without it the click would wait for an answer.
            QTimer::singleShot(0, [] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<forms::TF_Printers*>(top); d && d->isVisible())
                        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btn_cancelar")), Qt::LeftButton);
            });
        };
        cancelar();
        QTest::mouseClick(w<QPushButton>(f, "pre_ticket_sel"), Qt::LeftButton);
        EXPECT_EQ(w<QLabel>(f, "pre_ticket")->text(), QStringLiteral("Ticketera"));
        EXPECT_EQ(w<QLabel>(f, "pre_ticket1")->text(), QStringLiteral("1"));
        // The invoice printer: none chosen, the default printer.
        cancelar();
        QTest::mouseClick(w<QPushButton>(f, "pre_facturas_sel"), Qt::LeftButton);
        EXPECT_EQ(w<QLabel>(f, "pre_facturas")->text(), QStringLiteral("Predeterminada"));
        QTest::mouseClick(w<QPushButton>(f, "pre_facturas_qui"), Qt::LeftButton);
        // -1 stands for no printer from the list, the state in which the name reads
        // "Predeterminada".
        EXPECT_EQ(w<QLabel>(f, "pre_facturas1")->text(), QStringLiteral("-1"));
        aceptar(f);
    });
    EXPECT_EQ(ini().ReadString("Impresora", "Ticket", ""), "Ticketera");
    EXPECT_EQ(ini().ReadString("Impresora", "Factura", ""), "Predeterminada");

    // Next start: the printers are listed in another order; the name finds its place.
    TMenuState next;
    next.Impresoras = {"PDF", "Ticketera"};
    TPreferencias again(program(), kFicheroAjustes);
    // Fills the fresh state from the file as a start does, looking up the stored name in the new
    // list. "Predeterminada" matches no printer there, hence the -1 below.
    CargarAjustesInicio(next, again, program());
    EXPECT_EQ(next.ImpresoraTicket, "Ticketera");
    EXPECT_EQ(next.IdxImpresoraTicket, "1");
    EXPECT_EQ(next.IdxImpresoraFactura, "-1");
    // Assigning next replaces the whole state, so the folders and the working year of this test
    // are carried over first. The form opened below needs them to find the same files.
    next.DirAplicacion = state.DirAplicacion;
    next.DirDatos = state.DirDatos;
    next.AnoTrabajo = state.AnoTrabajo;
    state = next;
    // Dropped so that the form below does not work with the preferences held from before the
    // restart.
    prefs.reset();
    formulario([&](TFConta& f) {
        EXPECT_EQ(w<QLabel>(f, "pre_ticket")->text(), QStringLiteral("Ticketera"));
        EXPECT_EQ(w<QLabel>(f, "pre_ticket1")->text(), QStringLiteral("1"));
        QTest::keyClick(&f, Qt::Key_Escape);
    });
}

// Unlike the other boxes, this one stores its value at the click. The key is read once with the
// form still open and again after Escape, which must not take it back.
TEST_F(params, TheSurchargeBoxIsWrittenAtOnceAndLeavingDoesNotUndoIt)
{
    controlRecord("2026", {});
    formulario([&](TFConta& f) {
        EXPECT_FALSE(w<QCheckBox>(f, "bsSkinCheckRadioBox1")->isChecked());
        QTest::mouseClick(w<QCheckBox>(f, "bsSkinCheckRadioBox1"), Qt::LeftButton);
        EXPECT_EQ(ini().ReadString("Importacion", "Recargo", ""), "S");
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(ini().ReadString("Importacion", "Recargo", ""), "S");
    EXPECT_EQ(state.AplicaRecargo, "S");
}

// A missing key means two things: the settings read it as "Si" while the form shows the box
// unticked. Accepting settles it as "N" in both places, even if the user touched nothing.
TEST_F(params, AMissingLetterheadKeyShowsUntickedAndIsStoredN)
{
    controlRecord("2026", {});
    preferencias();
    // The test means something only while the key is absent, so it stops if the file already has
    // it.
    ASSERT_FALSE(ini().KeyExists("Opciones", "Fiscal"));
    EXPECT_EQ(state.ImprimirMembrete, "Si");
    formulario([&](TFConta& f) {
        EXPECT_FALSE(w<QCheckBox>(f, "membrete")->isChecked());
        aceptar(f);
    });
    EXPECT_EQ(ini().ReadString("Opciones", "Fiscal", ""), "N");
    EXPECT_EQ(state.ImprimirMembrete, "N");
}

// BitBtn2 puts a fixed sentence in the folder box. Accepting must recognise it and store an empty
// folder, not the sentence, and the folders in the state go back to the program's own.
TEST_F(params, WorkingWithoutANetworkStoresNoFolderAndUsesTheProgramsOwn)
{
    controlRecord("2026", {});
    ini().WriteString("Red", "Directorio Applicacion", "/srv/tienda/");
    formulario([&](TFConta& f) {
        EXPECT_EQ(w(f, "Edit1")->text(), QStringLiteral("/srv/tienda/"));
        QTest::mouseClick(w<QPushButton>(f, "BitBtn2"), Qt::LeftButton);
        EXPECT_EQ(w(f, "Edit1")->text(), QStringLiteral("FUNCIONAMIENTO SIN RED"));
        aceptar(f);
    });
    EXPECT_EQ(ini().ReadString("Red", "Directorio Applicacion", "(missing)"), "");
    EXPECT_EQ(state.DirRed, "");
    EXPECT_EQ(state.DirAplicacion, program());
    EXPECT_EQ(state.DirDatos, program() + "Datos");
}

// Mixes two kinds of control: the hint button takes effect at the click, while the selectors reach
// the file on Aceptar.
TEST_F(params, HintsAndDailyCopySwitchAtOnceAndSelectorsGoBackToTheirDefaults)
{
    controlRecord("2026", {});
    ini().WriteString("ASCII", "P_Corte", "x");  // not a number: the first entry
    ini().WriteString("ASCII", "P_Projo", "2");
    formulario([&](TFConta& f) {
        EXPECT_EQ(w<QComboBox>(f, "p_corte")->currentIndex(), 0);
        EXPECT_EQ(w<QComboBox>(f, "p_projo")->currentIndex(), 2);
        EXPECT_EQ(w<QLabel>(f, "lb_ayuda")->text(), QStringLiteral("Activada"));
        QTest::mouseClick(w<QPushButton>(f, "SpeedButton1"), Qt::LeftButton);
        EXPECT_EQ(w<QLabel>(f, "lb_ayuda")->text(), QStringLiteral("Desactivada"));
        EXPECT_FALSE(AyudaEnLineaActivada());
        QTest::mouseClick(w<QPushButton>(f, "SpeedButton2"), Qt::LeftButton);
        EXPECT_EQ(w<QLabel>(f, "lb_copia")->text(), QStringLiteral("Desactivada"));
        // This button puts the selectors back to their first entry: p_projo goes from 2 to 0, and
        // accepting stores that 0.
        QTest::mouseClick(w<QPushButton>(f, "bsSkinButton1"), Qt::LeftButton);
        EXPECT_EQ(w<QComboBox>(f, "p_projo")->currentIndex(), 0);
        aceptar(f);
    });
    // The hint switch is global and outlives the form, so it is turned on again for the tests that
    // follow.
    AyudaEnLinea(true);
    const std::string general = ini().ReadString("TPV", "General", "");
    // Positions 18 and 19 are the hint and daily copy switches, both turned off above.
    EXPECT_EQ(general.substr(18, 2), "NN");
    EXPECT_EQ(ini().ReadString("ASCII", "P_Projo", ""), "0");
    EXPECT_EQ(ini().ReadString("ASCII", "P_Corte", ""), "0");
}

// With the file gone the terminal's side shows its defaults and is not stored, but the year's
// record is still written.
TEST_F(params, WithoutAConfigurationFileNothingIsReadOrWritten)
{
    controlRecord("2026", {{"EMPRESA", "TIENDA"}});
    preferencias();
    // Removed after preferencias() has run, so that the call cannot bring the file back before the
    // form opens.
    std::filesystem::remove(program() + kFicheroAjustes);
    formulario([&](TFConta& f) {
        EXPECT_EQ(w<QComboBox>(f, "imp_port")->currentText(), QStringLiteral("Nada"));
        teclear(f, "EMPRESA", "OTRA");
        aceptar(f);
    });
    EXPECT_FALSE(std::filesystem::exists(program() + kFicheroAjustes));
    EXPECT_EQ(records({"EMPRESA"}).find("2026")->second.at("EMPRESA"), "OTRA");
}
