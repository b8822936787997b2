// The work date: the typed date checked, the folders a date needs, the year's record
// reloaded or created afterwards, and the long date of the main window's status bar.
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>

#include "cajas.h"
#include "shell/carpetasinicio.h"
#include "shell/ejercicio.h"
#include "shell/fechatrabajo.h"
#include "shell/fident.h"
#include "shell/fmenu.h"
#include "shell/formasshell.h"
#include "shell/formregistry.h"
#include "tests/shell/shellfixture.h"

using namespace shell;
using platform::Variant;

namespace {

// Fixture for the work date tests: each starts on 10 June 2024 with that year's folder already on
// disk. A test either shows the dialog itself and types into it, or goes through abrirYTeclear for
// the whole modal run with the reload after it.
class workdate : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        state.FechaTrabajo = platform::encodeDate(2024, 6, 10);
        state.AnoTrabajo = 2024;
        state.MesTrabajo = 6;
        // With the 2024 folder in place, only a date in another year needs a year folder and
        // brings up the new-year advice.
        std::filesystem::create_directories(state.DirDatos + "/2024");
    }

    // Types `texto` into the dialog's date field in place of what it shows, then presses
    // `tecla` there (Return accepts, Escape leaves).
    static void teclear(forms::TFident& d, const QString& texto, Qt::Key tecla)
    {
        auto* fecha = d.findChild<QLineEdit*>(QStringLiteral("Fecha"));
        fecha->setFocus();
        fecha->selectAll();
        QTest::keyClick(fecha, Qt::Key_Backspace);
        // Real key events, not setText, so the field's own filtering of characters takes part in
        // the test.
        QTest::keyClicks(fecha, texto);
        QTest::keyClick(fecha, tecla);
    }

    // Runs the date button's steps (the modal dialog and the reload) with the dialog driven
    // from inside its own event loop.
    void abrirYTeclear(const QString& texto, Qt::Key tecla, QWidget* parent = nullptr)
    {
        // Queued before the call below blocks, so it fires inside the dialog's event loop; the
        // references it captures live on because that call returns only once the dialog closes. A
        // date the dialog refuses would leave it open and the test stuck here, so pass an
        // acceptable date or Escape.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<forms::TFident*>(w); d && d->isVisible()) teclear(*d, texto, tecla);
        });
        AbrirFechaTrabajo(state, parent);
    }

    // `relativo` is joined as it stands, so it takes no leading slash. A plain file of that name
    // counts as absent.
    bool existe(const std::string& relativo) const { return std::filesystem::is_directory(program() + relativo); }
};

}  // namespace

TEST_F(workdate, OnlyAWholeCalendarDateIsTaken)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // 2024 is a leap year and 2023 is not, which decides the two 29 February cases. The later rows
    // are refused for their shape: a missing zero, a two-digit year, no text, the wrong separator,
    // a trailing slash.
    const Case cases[] = {{"15/03/2025", true},  {"29/02/2024", true},  {"31/12/1999", true},  {"31/02/2024", false},
                          {"29/02/2023", false}, {"00/01/2024", false}, {"15/13/2024", false}, {"5/3/2025", false},
                          {"15/03/25", false},   {"", false},           {"15-03-2025", false}, {"15/03/2025/", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto f = LeerFechaTrabajo(c.text);
        EXPECT_EQ(f.has_value(), c.valid);
        if (f) {
            // Writing the date back must give the same text, so a date silently rolled over to
            // another day would fail here.
            EXPECT_EQ(TextoFechaTrabajo(*f), c.text);
        }
    }
}

TEST_F(workdate, AnImpossibleDateIsRefusedAndTheWorkDateShownAgain)
{
    shelltest::Cajas cajas;
    // Shown without exec: a refused date keeps the dialog open, and a modal run would never come
    // back to the checks.
    forms::TFident d(state);
    d.show();
    auto* fecha = d.findChild<QLineEdit*>(QStringLiteral("Fecha"));
    // A day past the month's end, a month past 12, and a real date without its leading zeros are
    // all refused alike.
    for (const char* texto : {"31/02/2024", "15/13/2024", "1/1/2025"}) {
        SCOPED_TRACE(texto);
        teclear(d, QString::fromLatin1(texto), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        // Rejected is also a QDialog's initial result, so it is this together with the dialog
        // still being visible that shows nothing was accepted.
        EXPECT_EQ(d.result(), QDialog::Rejected);
        // The field goes back to the work date in the state, 10 June 2024, not to today's date,
        // which it showed on opening.
        EXPECT_EQ(fecha->text(), QStringLiteral("10/06/2024"));
        EXPECT_EQ(d.focusWidget(), fecha);
    }
    ASSERT_EQ(cajas.vistas(), 3);
    for (const QString& t : cajas.textos)
        EXPECT_EQ(t, QStringLiteral("FeCha Incorrecta : :\nDebe Introducir la fecha en formato (dd/mm/aaaa)."));
    EXPECT_EQ(state.AnoTrabajo, 2024);
    EXPECT_EQ(state.MesTrabajo, 6);

    // Letters and other signs never reach the field.
    teclear(d, QStringLiteral("1a5.-03/2x"), Qt::Key_Tab);
    // Of the ten characters typed, "a", ".", "-" and "x" are dropped; digits and slashes stay in
    // order. Tab leaves the field without accepting, so the partial text is not checked as a date.
    EXPECT_EQ(fecha->text(), QStringLiteral("1503/2"));
}

TEST_F(workdate, TheDialogOpensOnTodayAndTheCalendarFillsTheField)
{
    forms::TFident d(state);
    d.show();
    d.activateWindow();
    // Focus changes reach widgets only in an active window, and the hiding of the calendar further
    // down depends on them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto* fecha = d.findChild<QLineEdit*>(QStringLiteral("Fecha"));
    EXPECT_EQ(fecha->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    auto* calendario = d.findChild<QCalendarWidget*>(QStringLiteral("v_calendario"));
    EXPECT_FALSE(calendario->isVisible());

    teclear(d, QStringLiteral("20/11/2023"), Qt::Key_F10);
    ASSERT_TRUE(calendario->isVisible());
    // The calendar opens on the date typed in the field, not on today or the work date.
    EXPECT_EQ(calendario->selectedDate(), QDate(2023, 11, 20));
    // Enter on a day of the calendar picks it, as a double click does.
    QTest::keyClick(d.focusWidget(), Qt::Key_Right);
    // Right has moved the selection from the 20th to the 21st. This Return must stop at the
    // calendar: if it reached the dialog too, the date would be accepted and the window closed.
    QTest::keyClick(d.focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(calendario->isVisible());
    EXPECT_EQ(fecha->text(), QStringLiteral("21/11/2023"));
    EXPECT_EQ(d.focusWidget(), fecha);
    EXPECT_TRUE(d.isVisible());

    // Leaving the calendar hides it and gives the date field the focus back.
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btn_calendario")), Qt::LeftButton);
    ASSERT_TRUE(calendario->isVisible());
    // Only the focus moves to this button; it is not pressed, so the dialog stays open and the
    // focus is sent back to the date.
    d.findChild<QPushButton*>(QStringLiteral("btn_salir"))->setFocus();
    EXPECT_FALSE(calendario->isVisible());
    EXPECT_EQ(d.focusWidget(), fecha);
    EXPECT_EQ(fecha->text(), QStringLiteral("21/11/2023"));
}

TEST_F(workdate, ANewYearGetsItsFolderAndARecordCopiedFromThePreviousYear)
{
    controlRecord("2024", {{"IVA1", 21.0},
                           {"N_CONTADO", 812},
                           {"N_CREDITO", 95},
                           {"N_CLIENTES", 340},
                           {"EMPRESA", "ULTRAMARINOS PEPA"},
                           {"MODO", "S"},
                           {"PUNTOS", "P"}});
    shelltest::Cajas cajas;
    abrirYTeclear(QStringLiteral("15/03/2025"), Qt::Key_Return);

    EXPECT_TRUE(existe("Datos/2025"));
    EXPECT_FALSE(existe("Datos/2025/01"));  // quarters are off
    ASSERT_EQ(cajas.vistas(), 1);
    // The advice breaks its lines with carriage returns, while the recorded box text has line
    // feeds.
    EXPECT_EQ(cajas.textos[0], QString::fromStdString(AvisoNuevoAnoText()).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    EXPECT_EQ(state.AnoTrabajo, 2025);
    EXPECT_EQ(state.MesTrabajo, 3);
    EXPECT_EQ(state.FechaTrabajo, platform::encodeDate(2025, 3, 15));

    const auto all = records({"N_CONTADO", "N_CREDITO", "N_CLIENTES", "EMPRESA", "MODO", "PUNTOS"});
    ASSERT_EQ(all.size(), 2u);
    // The two note counters, 812 and 95, start again at 0 in the new year; the client count and
    // the shop's settings carry over.
    const std::map<std::string, std::string> expected = {{"N_CONTADO", "0"},    {"N_CREDITO", "0"},
                                                         {"N_CLIENTES", "340"}, {"EMPRESA", "ULTRAMARINOS PEPA"},
                                                         {"MODO", "S"},         {"PUNTOS", "P"}};
    EXPECT_EQ(all.find("2025")->second, expected);
    EXPECT_EQ(state.Empresa, "ULTRAMARINOS PEPA");
    // Rates are held multiplied by 10,000, so 21.0 becomes 210000.
    EXPECT_EQ(state.TiposIva[0], 210000);
    EXPECT_FALSE(dm->TB_CONTROL.Active());
}

TEST_F(workdate, AYearBeforeAnyRecordedYearGetsTheDefaultRecord)
{
    // A rate of 7 differs from the default 21, so a record wrongly copied from 2024 would show.
    controlRecord("2024", {{"IVA1", 7.0}, {"EMPRESA", "TIENDA"}});
    shelltest::Cajas cajas;
    abrirYTeclear(QStringLiteral("02/01/2019"), Qt::Key_Return);
    const auto all = records({"IVA1", "EMPRESA"});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.find("2019")->second.at("IVA1"), "21.00");
    EXPECT_EQ(all.find("2019")->second.at("EMPRESA"), kEmpresaPorDefecto);
    EXPECT_EQ(state.TiposIva[0], 210000);
}

TEST_F(workdate, TheQuarterFolderFollowsOption11)
{
    struct Case {
        char option;
        const char* date;
        const char* folder;
        bool made;
    };
    // August falls in quarter 3; March and October sit at the edges of quarters 1 and 4. The last
    // row uses quarter 2, which no earlier row creates, so its absence is due to the option alone.
    const Case cases[] = {{'S', "15/08/2024", "Datos/2024/03", true},
                          {'S', "31/03/2024", "Datos/2024/01", true},
                          {'S', "01/10/2024", "Datos/2024/04", true},
                          {'N', "15/05/2024", "Datos/2024/02", false}};
    controlRecord("2024", {{"IVA1", 21.0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        state.OpcionesGenerales.Poner(Opcion::Trimestres, c.option);
        shelltest::Cajas cajas;
        abrirYTeclear(QString::fromLatin1(c.date), Qt::Key_Return);
        EXPECT_EQ(existe(c.folder), c.made);
        EXPECT_EQ(cajas.vistas(), 0);  // the year folder was there: no advice
    }
}

TEST_F(workdate, TodayOnAnExistingInstallationChangesNothingOnDisk)
{
    const QDate hoy = QDate::currentDate();
    state.AnoTrabajo = hoy.year();
    std::filesystem::create_directories(CarpetaAno(state));
    controlRecord(std::to_string(hoy.year()), {{"IVA1", 10.0}, {"MODO", ""}});
    const std::string antes = dir.read("Datos/control.dbf");
    // A marker that the record's empty MODO must replace, which proves the reload ran.
    state.ModoPrecios = "X";
    shelltest::Cajas cajas;
    // The dialog opens on today: Enter takes it as it is.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<forms::TFident*>(w); d && d->isVisible())
                QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("Fecha")), Qt::Key_Return);
    });
    AbrirFechaTrabajo(state, nullptr);
    EXPECT_EQ(dir.read("Datos/control.dbf"), antes);
    EXPECT_EQ(cajas.vistas(), 0);
    EXPECT_EQ(state.TiposIva[0], 100000);
    EXPECT_EQ(state.ModoPrecios, "");  // the reload keeps an empty price mode as it is
    EXPECT_EQ(state.MesTrabajo, hoy.month());
}

TEST_F(workdate, EscLeavesTheDateAndStillReloadsTheYearsSettings)
{
    controlRecord("2024", {{"IVA1", 21.0}, {"ACCESO", "JEFE"}, {"NIVEL", 2}});
    const std::string antes = dir.read("Datos/control.dbf");
    // Cleared first, so the values checked at the end can only have come from the reload.
    state.TiposIva = {};
    state.NivelSeguridad = 0;
    abrirYTeclear(QStringLiteral("15/03/2025"), Qt::Key_Escape);
    EXPECT_EQ(state.AnoTrabajo, 2024);
    EXPECT_EQ(state.FechaTrabajo, platform::encodeDate(2024, 6, 10));
    EXPECT_FALSE(existe("Datos/2025"));
    EXPECT_EQ(dir.read("Datos/control.dbf"), antes);
    EXPECT_EQ(state.TiposIva[0], 210000);
    EXPECT_EQ(state.ClaveAcceso, "JEFE");
    EXPECT_EQ(state.NivelSeguridad, 2);
}

TEST_F(workdate, TheDateButtonShowsTheLongDateInSpanishUnderAnEnglishLocale)
{
    // A default-built QLocale copies the current default, kept here to be put back after the
    // click.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    controlRecord("2024", {{"IVA1", 21.0}, {"EMPRESA", "TIENDA NUEVA"}});
    TfMenu menu;
    // Copies the fixture's state into the menu's own; from here on the button changes the menu's
    // copy, not `state`.
    static_cast<TMenuState&>(menu) = state;
    MenuSettingsView vista{menu};
    SetMenuSettings(&vista);
    fMenu = &menu;
    shell::RegisterForms();
    // Must be queued before the click, which does not return while the modal dialog is open.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<forms::TFident*>(w); d && d->isVisible()) teclear(*d, "15/03/2025", Qt::Key_Return);
    });
    shelltest::Cajas cajas;
    QTest::mouseClick(menu.findChild<QPushButton*>(QStringLiteral("BTN_12")), Qt::LeftButton);
    // The globals point at `menu` and `vista`, locals of this test, so they are reset before those
    // are destroyed.
    fMenu = nullptr;
    SetMenuSettings(&view);
    ClearForms();
    QLocale::setDefault(antes);

    EXPECT_EQ(menu.findChild<QLabel*>(QStringLiteral("statusp_1"))->text(), QStringLiteral("sábado, 15 de marzo de 2025"));
    EXPECT_EQ(menu.AnoTrabajo, 2025);
    EXPECT_EQ(menu.findChild<QLabel*>(QStringLiteral("LB_EMPRESA"))->text(), QStringLiteral("TIENDA NUEVA"));
    // The 2024 record plus the one the button created for 2025.
    EXPECT_EQ(records({"IVA1"}).size(), 2u);
}

TEST_F(workdate, AFolderThatCannotBeMadeKeepsTheDialogOpenWithTheNewDateSet)
{
    // The data folder's place is taken by a file: no year folder can be made under it.
    std::filesystem::remove_all(state.DirDatos);
    dir.write("Datos", "not a folder");
    std::vector<std::string> errores;
    // The reporter holds a reference to `errores`, so it is removed again before that list goes
    // out of scope.
    platform::setExceptionReporter([&](const std::string& m) { errores.push_back(m); });
    forms::TFident d(state);
    d.show();
    teclear(d, QStringLiteral("15/03/2025"), Qt::Key_Return);
    platform::setExceptionReporter(nullptr);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(errores.size(), 1u);
    EXPECT_NE(errores[0].find("No se puede crear la carpeta"), std::string::npos) << errores[0];
    EXPECT_EQ(state.AnoTrabajo, 2025);  // set before the folders were tried
    EXPECT_EQ(state.MesTrabajo, 3);
}
