// The main window's cash-count panel driven by keys as a cashier counts the till, and the
// small notes opened from the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "platform/qt/messagebox.h"
#include "shell/fcajainfo.h"
#include "shell/flventas.h"
#include "shell/fmenu.h"
#include "shell/fmenuinfo.h"
#include "shell/formregistry.h"
#include "shell/notas.h"
#include "tests/shell/cajas.h"

// Drives the main window and its small dialogs with key and mouse events and checks what they
// show. The cashcount tests open the count panel with Ctrl+C, type counts into boxes A to O and
// read the euro and peseta labels that follow from them. The notes tests register the forms
// afresh, and conDialogo looks at a dialog and closes it from a timer while the call that opened
// it is still running. Both fixtures install their message box service before creating the window
// and withdraw it after destroying it. PrintTo lets a failed comparison show a QString as quoted
// text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace shell;
using shelltest::Cajas;

namespace {

// One row of the table below. Boxes are filled in list order and a box not listed stays empty. The
// expected texts hold the euro sign, so the test reads them as UTF-8.
struct Cuenta {
    const char* nombre;
    std::vector<std::pair<const char*, const char*>> cajas;  // box, keys typed
    const char* euros;
    const char* pesetas;
};

class cashcount : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::qt::setMD(&md_);
        ventana_ = std::make_unique<TfMenu>();
        ventana_->show();
        ventana_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana_.get()));
        // The panel is opened by its shortcut, so every test starts with it on show in a new
        // window that holds no counts yet.
        QTest::keyClick(ventana_.get(), Qt::Key_C, Qt::ControlModifier);
        panel = ventana_->findChild<QWidget*>(QStringLiteral("pn_caja"));
    }
    void TearDown() override
    {
        // The window goes first, while the box service is still installed. md_ is declared after
        // ventana_ and so would be destroyed before it if this were left to the destructors.
        ventana_.reset();
        platform::qt::setMD(nullptr);
    }
    QLineEdit* caja(const char* n) { return panel->findChild<QLineEdit*>(QLatin1String(n)); }
    QString euros() { return panel->findChild<QLabel*>(QStringLiteral("Label11"))->text(); }
    QString pesetas() { return panel->findChild<QLabel*>(QStringLiteral("Label5"))->text(); }
    // Types into a box reached with Tab from the first one, as at the counter.
    void teclear(const char* n, const char* teclas)
    {
        // Setting the focus directly keeps what box A already holds, so a second call for A types
        // on after the earlier digits. The test of the count too large relies on this.
        caja("A")->setFocus();
        // Box O is fourteen Tabs away from A, so the bound reaches every box and turns a broken
        // Tab order into the failed check below instead of an endless loop.
        for (int i = 0; i < 15 && QApplication::focusWidget() != caja(n); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), caja(n));
        QTest::keyClicks(caja(n), QString::fromLatin1(teclas));
    }

    QWidget* panel = nullptr;
    std::unique_ptr<TfMenu> ventana_;

private:
    platform::qt::TMessageBox md_;
};

}  // namespace

TEST_F(cashcount, controlCShowsThePanelOnTheFirstBoxWithTheResultsAtZero)
{
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), caja("A"));
    // An untouched panel shows a bare 0. The unit comes with the first edit: a count typed and
    // erased again gives "0 €".
    EXPECT_EQ(euros(), QStringLiteral("0"));
    EXPECT_EQ(pesetas(), QStringLiteral("0"));
    // Tab goes through the fifteen boxes from 1 cent to 500 euros.
    QString orden;
    for (int i = 0; i < 15 && QApplication::focusWidget(); ++i) {
        orden += QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(orden, QStringLiteral("ABCDEFGHIJKLMNO"));
}

TEST_F(cashcount, countsGiveTheEuroAndPesetaTexts)
{
    // The pesetas are the whole euro total at 166.386 per euro, rounded to the nearest: 12.5 euros
    // make 2079.825, shown as 2080, and 3 cents make 4.99, shown as 5. One of each piece adds 0.88
    // in cents, 3 in one and two euro coins and 885 in notes, 888.88 in all. The "\b" in the first
    // row is typed as Backspace.
    const std::vector<Cuenta> casos = {
        {"all boxes emptied", {{"A", "1\b"}}, "0 €", "0 Ptas"},
        {"three 10-cent coins and a 50-euro note", {{"D", "3"}, {"L", "1"}}, "50,3 €", "8369 Ptas"},
        {"12.50 euros", {{"J", "1"}, {"H", "1"}, {"F", "1"}}, "12,5 €", "2080 Ptas"},
        {"one of each",
         {{"A", "1"},
          {"B", "1"},
          {"C", "1"},
          {"D", "1"},
          {"E", "1"},
          {"F", "1"},
          {"G", "1"},
          {"H", "1"},
          {"I", "1"},
          {"J", "1"},
          {"K", "1"},
          {"L", "1"},
          {"M", "1"},
          {"N", "1"},
          {"O", "1"}},
         "888,88 €",
         "147897 Ptas"},
        {"a cent", {{"A", "1"}}, "0,01 €", "2 Ptas"},
        {"three cents", {{"A", "3"}}, "0,03 €", "5 Ptas"},
    };
    for (const Cuenta& c : casos) {
        // The rows share one window, so every box is emptied first; a count left by the row before
        // would add to this total.
        for (char n = 'A'; n <= 'O'; ++n) caja(std::string(1, n).c_str())->clear();
        for (const auto& [n, teclas] : c.cajas) teclear(n, teclas);
        EXPECT_EQ(euros(), QString::fromUtf8(c.euros)) << c.nombre;
        EXPECT_EQ(pesetas(), QString::fromUtf8(c.pesetas)) << c.nombre;
    }
}

TEST_F(cashcount, lettersAndSignsAreNotTypedAndCountsStayWhenThePanelIsHidden)
{
    // The 3 is there so that the refused keys have something to spoil: neither the box nor the
    // total may change.
    teclear("D", "3");
    teclear("D", "a-+ x");
    EXPECT_EQ(caja("D")->text(), QStringLiteral("3"));
    EXPECT_EQ(euros(), QStringLiteral("0,3 €"));
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("bsSkinSpeedButton1")), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    QTest::keyClick(ventana_.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(caja("D")->text(), QStringLiteral("3"));
    EXPECT_EQ(euros(), QStringLiteral("0,3 €"));
}

TEST_F(cashcount, aCountTooLargeIsRefusedAndTheResultsKeepTheirValues)
{
    teclear("G", "2");
    // Must exist before the digit that overflows is typed: the error box is modal, and this is
    // what answers it with Return.
    Cajas cajas;
    teclear("A", "2147483647");
    EXPECT_EQ(cajas.vistas(), 0);
    // The largest 32-bit signed integer is still accepted: 2147483647 cents are 21474836.47 euros,
    // and the two 1-euro coins in G make 21474838.47.
    EXPECT_EQ(euros(), QStringLiteral("21474838,47 €"));
    // One more digit makes the text 21474836470, beyond that range. A single box tells it and the
    // labels keep the last total that could be worked out.
    teclear("A", "0");
    ASSERT_EQ(cajas.vistas(), 1);
    EXPECT_EQ(cajas.textos[0], QStringLiteral("'21474836470' is not a valid integer value"));
    EXPECT_EQ(euros(), QStringLiteral("21474838,47 €"));
}

TEST_F(cashcount, theLabelTextsFollowTheirRounding)
{
    // Amounts are passed in ten-thousandths of a euro, so 125000 is 12.5 euros. Trailing zeros of
    // the decimals are dropped.
    EXPECT_EQ(TextoEuros(0), QStringLiteral("0 €"));
    EXPECT_EQ(TextoEuros(125000), QStringLiteral("12,5 €"));
    EXPECT_EQ(TextoEuros(503000), QStringLiteral("50,3 €"));
    EXPECT_EQ(TextoPesetas(125000), QStringLiteral("2080 Ptas"));
    // 0.25 euros are 41.5965 pesetas.
    EXPECT_EQ(TextoPesetas(2500), QStringLiteral("42 Ptas"));
    EXPECT_EQ(TextoPesetas(0), QStringLiteral("0 Ptas"));
}

namespace {

// The notes through the main window's registry, as the program registers them.
class notes : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::qt::setMD(&md_);
        // The registry outlives a test, so it is emptied here and again in TearDown. The latter
        // matters for the listings test, whose registered lambdas hold a reference to a local
        // vector.
        ClearForms();
        RegisterNotas();
        ventana_ = std::make_unique<TfMenu>();
        fMenu = ventana_.get();
        ventana_->show();
    }
    void TearDown() override
    {
        fMenu = nullptr;
        ventana_.reset();
        ClearForms();
        platform::qt::setMD(nullptr);
    }
    // Runs `abrir`; once the dialog named `nombre` shows, `mirar` sees it and `cerrar` ends it.
    template <class F, class M, class C> void conDialogo(const char* nombre, F abrir, M mirar, C cerrar)
    {
        bool visto = false;
        // With interval 0 the timer fires on each pass of the event loop, including the one a
        // modal dialog runs inside abrir(), where the code after that call cannot act yet.
        QTimer vigia;
        vigia.setInterval(0);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String(nombre) && w->isVisible() && !visto) {
                    // Set before the callbacks run, since the events they send may let the timer
                    // fire again while the dialog is still visible.
                    visto = true;
                    mirar(w);
                    cerrar(w);
                    // Leaves the loop at once: the list is a copy, and closing the dialog may have
                    // destroyed widgets it still points to.
                    return;
                }
        });
        vigia.start();
        abrir();
        vigia.stop();
        EXPECT_TRUE(visto) << nombre;
    }
    std::unique_ptr<TfMenu> ventana_;

private:
    platform::qt::TMessageBox md_;
};

}  // namespace

TEST_F(notes, theNetworkPictureShowsTheNetworkNoteOnlyAndAClickClosesIt)
{
    ventana_->DirRed = "/srv/tienda/";
    ventana_->MostrarRed();
    ventana_->MostrarCopias(true, false);
    auto* red = ventana_->findChild<QToolButton*>(QStringLiteral("CP_RED"));
    ASSERT_TRUE(red->isVisible());
    // The network and copy notes share one dialog, told apart by title and by which label is
    // visible. The labels are checked while it is open, because isVisible() is false for any child
    // of a hidden window.
    conDialogo(
        "TFMENUINFO", [&] { QTest::mouseClick(red, Qt::LeftButton); },
        [](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("RED LOCAL"));
            EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("LB_RED"))->isVisible());
            EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("lb_si"))->isVisible());
            EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("lb_no"))->isVisible());
        },
        [](QWidget* w) { QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("LB_RED")), Qt::LeftButton); });
}

TEST_F(notes, theCopyPicturesShowTheirNoteAndEscClosesIt)
{
    // Both outcomes run on the same window, so the second pass also shows that the picture and the
    // note follow the latest state.
    for (bool hecha : {true, false}) {
        ventana_->MostrarCopias(false, hecha);
        auto* foto = ventana_->findChild<QToolButton*>(hecha ? QStringLiteral("CP_SI") : QStringLiteral("CP_NO"));
        conDialogo(
            "TFMENUINFO", [&] { QTest::mouseClick(foto, Qt::LeftButton); },
            [hecha](QWidget* w) {
                EXPECT_EQ(w->windowTitle(), QStringLiteral("COPIA SEGURIDAD"));
                EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lb_si"))->isVisible(), hecha);
                EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lb_no"))->isVisible(), !hecha);
                EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("LB_RED"))->isVisible());
            },
            [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    }
}

TEST_F(notes, returningFromASalesListingLeavesTheChooserOnItsFirstChoice)
{
    std::vector<int> abiertos;
    RegisterForm(extra::kSeccion, extra::kListadoContado, [&] { abiertos.push_back(6); });
    RegisterForm(extra::kSeccion, extra::kListadoCredito, [&] { abiertos.push_back(7); });
    forms::TF_L_VENTAS form;
    form.show();
    auto botones = form.findChildren<QRadioButton*>();
    ASSERT_EQ(botones.size(), 2);
    EXPECT_EQ(botones[0]->text(), QStringLiteral("Listado : Ventas- Facturas Simplificadas"));
    EXPECT_EQ(botones[1]->text(), QStringLiteral("Listado : Ventas- Albaranes"));
    QTest::keyClick(botones[1], Qt::Key_Space);
    ASSERT_TRUE(botones[1]->isChecked());
    // Return opens the chosen listing (7) and puts the choice back on the first button, so the
    // next Return, with no new choice made, opens the other (6).
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(botones[0]->isChecked());
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(abiertos, (std::vector<int>{7, 6}));
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(notes, theVersionHistoryStartsWithTheNewestVersion)
{
    conDialogo(
        "TF_NOVEDAD", [&] { OpenForm(extra::kSeccion, extra::kNovedades, "Novedades"); },
        [](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Novedades "));
            const QString texto = w->findChild<QTextEdit*>()->toPlainText();
            EXPECT_TRUE(texto.startsWith(QStringLiteral("Versión "))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("  /  ")));
            // value(1) gives an empty string when there is no second line, so a text that is too
            // short fails the check instead of reading out of range.
            EXPECT_TRUE(texto.split(QLatin1Char('\n')).value(1).startsWith(QStringLiteral("- ")));
        },
        [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>(), Qt::LeftButton); });
}

TEST_F(notes, theLabelNoticeIsTitledAndClosesOnAClick)
{
    conDialogo(
        "TFETI", [&] { OpenForm(extra::kSeccion, extra::kAvisoEtiquetas, "Etiquetas"); },
        [](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("ROTULEX"));
            QStringList textos;
            for (auto* l : w->findChildren<QLabel*>()) textos << l->text();
            // Looks for the sentence among all the labels, so their order and number may change
            // freely.
            EXPECT_TRUE(textos.contains(QStringLiteral("Es totalmente gratuito.")));
        },
        [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); });
}
