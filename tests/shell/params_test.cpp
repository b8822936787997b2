// The parameters form, year side: the year's record edited under its lock and stored by
// Aceptar, the main window's settings refreshed from it, the counters recount, and a second
// desktop holding the record.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "cajas.h"
#include "shell/fmenu.h"
#include "shell/formasshell.h"
#include "shell/formregistry.h"
#include "shell/menusettings.h"
#include "tests/shell/paramsfixture.h"

using namespace shell;
using forms::TFConta;
using platform::Variant;

using shelltest::params;

namespace {

// Starts the program VENDARO_YEARPROBE on the given folder and year as the second desktop. The
// test sends it short requests such as "lock" and compares the answers; the caller owns the
// session.
std::unique_ptr<testsupport::ProgramSession> desktop(const std::string& program, int year)
{
    return std::make_unique<testsupport::ProgramSession>(
        std::vector<std::string>{VENDARO_YEARPROBE, program, std::to_string(year)});
}

}  // namespace

// Types a value into each control listed, accepts, and compares the stored record and then the
// main window's settings. Both are checked because the settings hold converted values, not the
// record's text.
TEST_F(params, EveryYearRecordFieldRoundTripsThroughTheForm)
{
    // The starting values differ from those typed later, so a field that is not stored keeps its
    // old value and fails.
    controlRecord("2026", {{"EMPRESA", "VIEJA"}, {"NIVEL", 1}, {"ACCESO", "OLD"}, {"MODO", "C"}, {"PUNTOS", "N"}});
    struct Case {
        // Control and field are separate because their names do not always agree: iva3 edits IVA3,
        // and an operator's key sits in a DBEdit control.
        std::string control, field, typed, stored;
    };
    // Stored text may differ from what was typed. CIF, MODO and ACCESO go to capitals, and rates
    // take a comma or a point and come back with two decimals: "21,5" gives "21.50" and "4.5"
    // gives "4.50".
    std::vector<Case> cases = {
        {"EMPRESA", "EMPRESA", "TIENDA NUEVA", "TIENDA NUEVA"},
        {"DOMICILIO", "DOMICILIO", "C/ SOL 2", "C/ SOL 2"},
        {"POBLACION", "POBLACION", "LEON", "LEON"},
        {"COD_POSTAL", "COD_POSTAL", "24001", "24001"},
        {"PROVINCIA", "PROVINCIA", "LEON", "LEON"},
        {"TELEFONO", "TELEFONO", "987111222", "987111222"},
        {"FAX", "FAX", "987111223", "987111223"},
        {"CIF", "CIF", "b24000000", "B24000000"},
        {"MODO", "MODO", "s", "S"},
        {"IVA1", "IVA1", "21,5", "21.50"},
        {"IVA2", "IVA2", "10", "10.00"},
        {"iva3", "IVA3", "4.5", "4.50"},
        {"iva4", "IVA4", "0", "0.00"},
        {"REQ1", "REQ1", "5,2", "5.20"},
        {"REQ2", "REQ2", "1,4", "1.40"},
        {"REQ3", "REQ3", "0,5", "0.50"},
        {"REQ4", "REQ4", "0", "0.00"},
        {"N_FAMILIAS", "N_FAMILIAS", "12", "12"},
        {"N_CLIENTES", "N_CLIENTES", "340", "340"},
        {"N_PROVEEDO", "N_PROVEEDO", "28", "28"},
        {"N_FPAGO", "N_FPAGO", "4", "4"},
        {"N_ARTICULO", "N_ARTICULO", "1520", "1520"},
        {"N_CONTADO", "N_CONTADO", "812", "812"},
        {"N_CREDITO", "N_CREDITO", "95", "95"},
        {"N_FACT_CO", "N_FACT_CO", "40", "40"},
        {"N_FACT_CR", "N_FACT_CR", "22", "22"},
        {"N_PRESUP", "N_PRESUP", "7", "7"},
        {"N_PEDIDO", "N_PEDIDO", "3", "3"},
        {"N_PEDIDOC", "N_PEDIDOC", "11", "11"},
        {"SERIE_FS", "SERIE_FS", "TS", "TS"},
        {"SERIE_FA", "SERIE_FA", "TA", "TA"},
        {"FACT_1", "FACT_1", "Inscrita en Leon", "Inscrita en Leon"},
        {"FACT_2", "FACT_2", "Tomo 1", "Tomo 1"},
        {"ACCESO", "ACCESO", "jefe", "JEFE"},
        {"C_PUNTOS", "C_PUNTOS", "5", "5"},
        {"C_EUROS", "C_EUROS", "12,5", "12.50"},
    };
    // Operators 1-10 and 11-20: names as typed, keys in capitals.
    for (int i = 1; i <= 20; ++i) {
        const std::string n = std::to_string(i);
        const std::string name = (i <= 10 ? "EMP" : "DBEdit") + n;
        // Names use EMP1-EMP10 and DBEdit11-DBEdit20; keys use DBEdit1-DBEdit10 and
        // DBEdit21-DBEdit30. Operator 12 thus has its name in DBEdit12 and its key in DBEdit22,
        // stored in EMP12 and ACCESO12. Below 10 the key's field takes a zero, as in ACCESO01.
        const std::string key = "DBEdit" + std::to_string(i <= 10 ? i : i + 10);
        const std::string acceso = (i < 10 ? "ACCESO0" : "ACCESO") + n;
        cases.push_back({name, "EMP" + n, "EMPLEADO " + n, "EMPLEADO " + n});
        cases.push_back({key, acceso, "clave" + n, "CLAVE" + n});
    }
    shelltest::Cajas cajas;
    formulario([&](TFConta& f) {
        // Has to come before the loop: C_PUNTOS and C_EUROS lie in a panel that shows only in
        // points mode.
        teclear(f, "PUNTOS", "p");  // the points panel shows its two fields
        ASSERT_FALSE(w<QWidget>(f, "PN_PUNTOS")->isHidden());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.control);
            teclear(f, c.control.c_str(), QString::fromStdString(c.typed));
        }
        // Chosen after the loop has typed the master key, because an empty key forces the level to
        // 0. The row is the level itself, so 3 is stored as "3".
        w<QComboBox>(f, "bloqueo")->setCurrentIndex(3);
        aceptar(f);
        EXPECT_FALSE(f.isVisible());
    });
    // These two are set outside the list of cases, so their fields are added by hand.
    std::vector<std::string> fields{"NIVEL", "PUNTOS"};
    for (const Case& c : cases) fields.push_back(c.field);
    const auto all = records(fields);
    // Accepting must edit the record of 2026, not add a second one.
    ASSERT_EQ(all.size(), 1u);
    const auto& r = all.find("2026")->second;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(r.at(c.field), c.stored);
    }
    EXPECT_EQ(r.at("NIVEL"), "3");
    EXPECT_EQ(r.at("PUNTOS"), "P");
    EXPECT_EQ(cajas.vistas(), 0);
    // The main window's settings follow the posted record.
    EXPECT_EQ(state.TiposIva, (std::array<std::int64_t, 4>{215000, 100000, 45000, 0}));
    // Rates are held as whole numbers in ten-thousandths: 5.20 becomes 52000 and 0.50 becomes
    // 5000.
    EXPECT_EQ(state.TiposReq, (std::array<std::int64_t, 4>{52000, 14000, 5000, 0}));
    EXPECT_EQ(state.ClaveAcceso, "JEFE");
    EXPECT_EQ(state.ModoPrecios, "S");
    EXPECT_EQ(state.ModoPuntos, "P");
    EXPECT_EQ(state.PuntosPorTramo, 50000);
    // The same scale applies to the points settings: 12.5 euros is 125000, and the 5 points above
    // are 50000.
    EXPECT_EQ(state.EurosPorTramo, 125000);
    EXPECT_EQ(state.NivelSeguridad, 3);
    EXPECT_EQ(state.SerieFS, "TS");
    EXPECT_EQ(state.SerieFA, "TA");
    EXPECT_EQ(state.Empresa, "TIENDA NUEVA");
    // The table is open only while the form edits; left open it could keep the record from others.
    EXPECT_FALSE(dm->TB_CONTROL.Active());
}

// Looks at the form without accepting, so what it shows in place of empty fields can be told apart
// from what the record holds.
TEST_F(params, TheFormShowsTheStoredRecordAndOperatorKeysMasked)
{
    controlRecord("2026", {{"EMPRESA", "ULTRAMARINOS PEPA"},
                           {"IVA1", 21.0},
                           {"N_CREDITO", 95},
                           {"ACCESO", "JEFE"},
                           {"ACCESO01", "ANA1"},
                           {"EMP1", "ANA"},
                           {"MODO", ""},
                           {"PUNTOS", ""}});
    // The record is given no NIVEL here; the row expected in bloqueo comes from this setting.
    state.NivelSeguridad = 2;
    formulario([&](TFConta& f) {
        EXPECT_EQ(w(f, "EMPRESA")->text(), QStringLiteral("ULTRAMARINOS PEPA"));
        EXPECT_EQ(w(f, "EMP1")->text(), QStringLiteral("ANA"));
        // The master key, the key of operator 1 and that of operator 20, the two ends of the
        // operators' range.
        for (const char* clave : {"ACCESO", "DBEdit1", "DBEdit30"}) {
            SCOPED_TRACE(clave);
            EXPECT_EQ(w(f, clave)->echoMode(), QLineEdit::Password);
        }
        EXPECT_EQ(w(f, "DBEdit1")->text(), QStringLiteral("ANA1"));
        EXPECT_EQ(w(f, "MODO")->text(), QStringLiteral("C"));  // an empty mode reads "C"
        EXPECT_EQ(w<QComboBox>(f, "bloqueo")->currentIndex(), 2);
        EXPECT_EQ(f.focusWidget(), w(f, "EMPRESA"));
        EXPECT_FALSE(w(f, "N_CREDITO")->isReadOnly());
        EXPECT_FALSE(w(f, "FAC_DIRE")->isEnabled());
        // FAC_DIRE stays disabled until this key combination is pressed with the form open.
        QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(w(f, "FAC_DIRE")->isEnabled());
        // A level shows its description.
        QComboBox* nivel = w<QComboBox>(f, "bloqueo");
        nivel->setFocus();
        // One step down from row 2 selects level 3, whose description must appear at once.
        QTest::keyClick(nivel, Qt::Key_Down);
        EXPECT_TRUE(w<QLabel>(f, "lb_nivel")
                        ->text()
                        .startsWith(QStringLiteral("- No se permite Acceso a Parametros.\n"
                                                   "- No se permite Acceso a MATENIMIENTOS")));
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    const auto r = records({"MODO", "PUNTOS", "EMPRESA"}).find("2026")->second;
    // The form displayed "C" for this field, but that was only its reading of an empty value.
    EXPECT_EQ(r.at("MODO"), "");  // leaving stores nothing
    EXPECT_EQ(r.at("PUNTOS"), "");
    EXPECT_FALSE(dm->TB_CONTROL.Active());
}

// Tries to get round the rule twice, with a level chosen before the key is emptied and another
// after it.
TEST_F(params, AnEmptyMasterKeyStoresLevel0WhateverLevelWasChosen)
{
    controlRecord("2026", {{"ACCESO", "JEFE"}, {"NIVEL", 3}});
    state.NivelSeguridad = 3;
    formulario([&](TFConta& f) {
        w<QComboBox>(f, "bloqueo")->setCurrentIndex(5);
        teclear(f, "ACCESO", "");
        // Emptying the key already resets the list on the form; the next step checks that
        // accepting does not depend on that alone.
        EXPECT_EQ(w<QComboBox>(f, "bloqueo")->currentIndex(), 0);
        w<QComboBox>(f, "bloqueo")->setCurrentIndex(4);  // chosen again: Aceptar still stores 0
        aceptar(f);
    });
    const auto r = records({"ACCESO", "NIVEL"}).find("2026")->second;
    EXPECT_EQ(r.at("ACCESO"), "");
    EXPECT_EQ(r.at("NIVEL"), "0");
    EXPECT_EQ(state.NivelSeguridad, 0);
    EXPECT_EQ(state.ClaveAcceso, "");
}

// One field, PUNTOS, holds both modes, while the form splits it over two boxes with a panel each.
// A stored D shows as N in PUNTOS and D in DTOS, and setting either box turns the other to N.
TEST_F(params, PointsAndDiscountCannotBothStand)
{
    controlRecord("2026", {{"PUNTOS", "D"}});
    state.ModoPuntos = "D";
    formulario([&](TFConta& f) {
        EXPECT_EQ(w(f, "PUNTOS")->text(), QStringLiteral("N"));
        EXPECT_EQ(w(f, "DTOS")->text(), QStringLiteral("D"));
        EXPECT_TRUE(w<QWidget>(f, "PN_PUNTOS")->isHidden());
        EXPECT_FALSE(w<QWidget>(f, "PN_DTO")->isHidden());
        // P switches the discount off and swaps the panels; the d typed further down does the
        // reverse.
        teclear(f, "PUNTOS", "P");
        EXPECT_EQ(w(f, "DTOS")->text(), QStringLiteral("N"));
        EXPECT_FALSE(w<QWidget>(f, "PN_PUNTOS")->isHidden());
        EXPECT_TRUE(w<QWidget>(f, "PN_DTO")->isHidden());
        teclear(f, "DTOS", "d");
        EXPECT_EQ(w(f, "PUNTOS")->text(), QStringLiteral("N"));
        EXPECT_TRUE(w<QWidget>(f, "PN_PUNTOS")->isHidden());
        EXPECT_FALSE(w<QWidget>(f, "PN_DTO")->isHidden());
        teclear(f, "DTOS", "");  // empty reads "N"
        EXPECT_EQ(w(f, "DTOS")->text(), QStringLiteral("N"));
        aceptar(f);
    });
    // With both boxes at N the shared field is stored as N, replacing the D it started with.
    EXPECT_EQ(records({"PUNTOS"}).find("2026")->second.at("PUNTOS"), "N");
    EXPECT_EQ(state.ModoPuntos, "N");
}

// Opens the form twice on a year with no record: leaving with Escape adds nothing, while accepting
// creates it.
TEST_F(params, AYearWithoutARecordGetsOneOnlyWhenAccepted)
{
    controlRecord("2025", {{"EMPRESA", "OTRO"}});
    formulario([&](TFConta& f) { QTest::keyClick(&f, Qt::Key_Escape); });
    EXPECT_EQ(records({"MODO"}).count("2026"), 0u);
    formulario([&](TFConta& f) {
        teclear(f, "EMPRESA", "NUEVA");
        aceptar(f);
    });
    const auto all = records({"MODO", "PUNTOS", "EMPRESA"});
    ASSERT_EQ(all.count("2026"), 1u);
    const std::map<std::string, std::string> expected = {{"MODO", "C"}, {"PUNTOS", "N"}, {"EMPRESA", "NUEVA"}};
    // The user typed only the company name; MODO "C" and PUNTOS "N" are what the form gives a new
    // record.
    EXPECT_EQ(all.find("2026")->second, expected);
}

// Record and settings part here on purpose of the rule: the record keeps the empty text, and the
// settings put FS and FA in its place.
TEST_F(params, AcceptingEmptySeriesStoresThemEmptyAndTheSettingsReadFSAndFA)
{
    controlRecord("2026", {{"SERIE_FS", "TS"}, {"SERIE_FA", "TA"}});
    formulario([&](TFConta& f) {
        teclear(f, "SERIE_FS", "");
        // Blanks alone count as empty and are stored as such.
        teclear(f, "SERIE_FA", "  ");
        aceptar(f);
    });
    const auto r = records({"SERIE_FS", "SERIE_FA"}).find("2026")->second;
    EXPECT_EQ(r.at("SERIE_FS"), "");
    EXPECT_EQ(r.at("SERIE_FA"), "");
    EXPECT_EQ(state.SerieFS, "FS");
    EXPECT_EQ(state.SerieFA, "FA");
}

// The first half has the other desktop holding the lock and this form giving way; the second half
// turns the roles round.
TEST_F(params, ASecondDesktopHoldingTheRecordTurnsTheFormAwayWithNothingChanged)
{
    controlRecord("2026", {{"EMPRESA", "TIENDA"}, {"N_CONTADO", 40}});
    auto other = desktop(dir.path(), 2026);
    ASSERT_EQ(other->ask("lock"), "locked");
    // The raw bytes are kept, so any write to the table shows, even one that leaves the fields the
    // same.
    const std::string before = dir.read("Datos/control.dbf");
    state.Empresa = "TIENDA";
    shelltest::Cajas cajas;
    bool visible = true;
    {
        // Built by hand because this form closes by itself, with no step inside it for the test to
        // perform.
        TFConta f(state, preferencias(), program());
        f.show();
        // The number of rounds is limited, so a form that fails to close makes the test fail
        // instead of hang.
        for (int i = 0; i < 100 && f.isVisible(); ++i) QApplication::processEvents();
        // Copied out because the form is destroyed at the end of the block.
        visible = f.isVisible();
        EXPECT_TRUE(f.Bloqueado());
    }
    EXPECT_FALSE(visible);
    ASSERT_EQ(cajas.vistas(), 1);
    EXPECT_EQ(cajas.textos[0],
              QStringLiteral("Registro Bloqueado [Red Local] :\nOtro usuario esta modificando los paramentros."));
    EXPECT_EQ(dir.read("Datos/control.dbf"), before);
    EXPECT_FALSE(dm->TB_CONTROL.Active());
    // The lock must be given up here, or the form opened next would be turned away as well.
    EXPECT_EQ(other->ask("unlock"), "unlocked");

    // While this desktop edits the record, the other one is refused the record, and sees
    // the stored values only once Aceptar posted them.
    formulario([&](TFConta& f) {
        EXPECT_EQ(other->ask("lock"), "refused");
        teclear(f, "EMPRESA", "TIENDA DOS");
        // The lock stops others from locking the record, not from reading it, and they get the
        // value last posted.
        EXPECT_EQ(other->ask("read EMPRESA"), "value TIENDA");
        aceptar(f);
        EXPECT_EQ(other->ask("read EMPRESA"), "value TIENDA DOS");
        // Accepting also releases the record, so the other desktop can now take it.
        EXPECT_EQ(other->ask("lock"), "locked");
    });
    EXPECT_EQ(other->finish(), 0);
}

// Checks the three outcomes of a recount: a counter raised to the highest number found, one left
// alone because it is already higher, and a table that cannot be read.
TEST_F(params, TheRecountTakesTheHighestNumberOfEachTable)
{
    controlRecord("2026", {{"N_CREDITO", 0}, {"N_CONTADO", 9}, {"N_CLIENTES", 2}});
    // Credit sales written out of number order: the last record is not the highest.
    auto escribir = [](engine::TDvDbf& t, const char* field, std::vector<int> numbers) {
        // The table's handlers are taken off so that they cannot alter or refuse these bare
        // records.
        t.OnNewRecord = nullptr;
        t.BeforePost = nullptr;
        t.Open();
        for (int n : numbers) {
            t.Append();
            t.FieldByName(field).SetAsInteger(n);
            // The tables do not all have C_ALBARAN, so it is looked up first and gets the same
            // number as text when present.
            if (t.FindField("C_ALBARAN")) t.FieldByName("C_ALBARAN").SetAsString(std::to_string(n));
            t.Post();
        }
        t.Close();
    };
    // The highest number, 5, comes first and the last record holds 2, so reading only the last
    // record would give the wrong counter.
    escribir(dm->TB_CDTO_CAB, "N_ALBARAN", {5, 1, 2});
    escribir(dm->TB_CTDO_CAB, "N_ALBARAN", {3, 4});  // the counter, 9, is already past them
    // The counter starts at 2 and must rise to 7, again not the last number written.
    escribir(dm->TB_CLIENTES, "CODIGO", {7, 3});
    // A table that cannot be opened is reported and the others are still counted.
    dir.write("Datos/2026/datos_fc.dbf", std::string(40, '\x7F'));
    shelltest::Cajas cajas;
    formulario([&](TFConta& f) {
        QTest::mouseClick(w<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
        activa(f);
        // The box shows the new number before Aceptar; the record takes it only when accepted.
        EXPECT_EQ(w(f, "N_CREDITO")->text(), QStringLiteral("5"));
        aceptar(f);
    });
    // Looks for the message among those shown, without requiring it to be the only one.
    EXPECT_TRUE(
        cajas.textos.contains(QStringLiteral("Se ha producido un Error : \nNo se puede abrir el fichero de Fact.Ctdo.")))
        << cajas.textos.join(QLatin1Char('|')).toStdString();
    const auto r = records({"N_CREDITO", "N_CONTADO", "N_CLIENTES", "N_FACT_CR", "N_PRESUP"}).find("2026")->second;
    EXPECT_EQ(r.at("N_CREDITO"), "5");
    EXPECT_EQ(r.at("N_CONTADO"), "9");
    EXPECT_EQ(r.at("N_CLIENTES"), "7");
    EXPECT_EQ(r.at("N_FACT_CR"), "0");
    EXPECT_EQ(r.at("N_PRESUP"), "0");
    // Covers the damaged table too: a failed opening must not leave it active or stop the others
    // from being closed.
    for (engine::TDvDbf* t : dm->Tables()) EXPECT_FALSE(t->Active()) << "a table left open";
}

// Follows the path a user takes, from the main window's buttons through the form and back, using
// the real window in place of the fixture's settings view.
TEST_F(params, TheUtilitiesButtonOpensTheFormAndTheMainWindowFollowsIt)
{
    controlRecord("2026", {{"EMPRESA", "TIENDA"}});
    TPreferencias& p = preferencias();
    TfMenu menu;
    // Copies only the settings part of the window; its widgets are not touched.
    static_cast<TMenuState&>(menu) = state;
    menu.CarpetaPrograma = program();
    MenuSettingsView vista{menu};
    // This and the two assignments below make global pointers refer to objects local to the test.
    SetMenuSettings(&vista);
    fMenu = &menu;
    Preferencias = &p;
    RegisterForms();
    // Queued first, because the click on SBTN_1 returns only after the form has closed. Its F5 is
    // what lets the test go on.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TFConta*>(top); f && f->isVisible()) {
                activa(*f);
                teclear(*f, "EMPRESA", "TIENDA NUEVA");
                teclear(*f, "OPERADOR", "4");
                QTest::keyClick(f, Qt::Key_F5);  // Aceptar's key
            }
    });
    QTest::mouseClick(menu.findChild<QPushButton*>(QStringLiteral("BTN_8")), Qt::LeftButton);
    QTest::mouseClick(menu.findChild<QPushButton*>(QStringLiteral("SBTN_1")), Qt::LeftButton);
    // The globals are reset before menu and vista go out of scope, and the fixture's own view is
    // put back; otherwise later tests would follow dangling pointers.
    fMenu = nullptr;
    Preferencias = nullptr;
    SetMenuSettings(&view);
    ClearForms();
    EXPECT_EQ(menu.findChild<QLabel*>(QStringLiteral("LB_EMPRESA"))->text(), QStringLiteral("TIENDA NUEVA"));
    // The main window reloaded the file after the form: the operator is the accepted one.
    EXPECT_EQ(menu.OpcionesGenerales.OperadorActual(), "04");
    EXPECT_TRUE(
        menu.findChild<QLabel*>(QStringLiteral("statusp_0"))->text().startsWith(QStringLiteral("Operador Actual : 04")));
    EXPECT_EQ(records({"EMPRESA"}).find("2026")->second.at("EMPRESA"), "TIENDA NUEVA");
}

// A damaged control table costs only the year's side. The form opens, accepts and closes, and the
// terminal's settings are stored as usual.
TEST_F(params, AControlTableThatCannotBeOpenedIsReportedAndTheFormStillOpens)
{
    dir.write("Datos/control.dbf", std::string(40, '\x7F'));  // no table
    const std::string before = dir.read("Datos/control.dbf");
    shelltest::Cajas cajas;
    formulario([&](TFConta& f) {
        EXPECT_TRUE(f.isVisible());
        // Not being able to open the table is kept apart from finding the record locked by another
        // desktop.
        EXPECT_FALSE(f.Bloqueado());
        teclear(f, "OPERADOR", "3");
        aceptar(f);  // the terminal's side is still stored
        EXPECT_FALSE(f.isVisible());
    });
    ASSERT_EQ(cajas.vistas(), 1);  // the plain message alone
    EXPECT_EQ(cajas.textos[0], QStringLiteral("Se ha producido un Error: No se puede abrir el Fichero de Control"));
    EXPECT_EQ(dir.read("Datos/control.dbf"), before);
    EXPECT_EQ(ini().ReadString("TPV", "General", "").substr(21, 2), "03");
    EXPECT_FALSE(dm->TB_CONTROL.Active());
}
