// The login at start-up, driven by keys as a person at the counter types them.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "shell/ejercicio.h"
#include "shell/fclave.h"
#include "shell/login.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/escalatiempo.h"

using namespace shell;
using shell::forms::TF_Clave;

namespace {

// Drives the key dialog that Acceso shows and checks what it leaves in the menu state. SetUp
// plants a control record and loads it, run() queues a step that acts on the form while Acceso is
// still waiting, and the tests then compare the answer, state.Restringido, the current operator
// and the message boxes gathered in boxes. Since state and boxes outlast a run, the tests that
// loop over several keys call fresh() before each one.
const char* const kRefusal = "No está autorizado a entrar en la Aplicación.";
const char* const kRefusalTitle = "USUARIO NO PERMITIDO";

// Everything written to standard error and through Qt's message handler while alive.
class LogCapture {
public:
    // Replaces descriptor 2 itself with a temporary file, so output from C stdio, C++ streams and
    // libraries is caught alike. The duplicate in saved_ is what stop() puts back.
    LogCapture()
    {
        // Text buffered earlier must reach the real standard error before the swap, or it would
        // land in the capture.
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = ::dup(2);
        ::dup2(::fileno(file_), 2);
        // The text is static and would still hold what an earlier instance caught.
        captured() = {};
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { captured() += text.toStdString() + "\n"; });
    }
    ~LogCapture() { stop(); }
    std::string stop()
    {
        // A null file_ means the capture has already ended, so the destructor running after an
        // explicit stop() restores nothing a second time.
        if (file_) {
            qInstallMessageHandler(previous_);
            // Flushed while descriptor 2 still points at the file; later, the buffered text would
            // escape the capture.
            std::fflush(stderr);
            ::dup2(saved_, 2);
            ::close(saved_);
            // The duplicated descriptor shares its position with file_, so the writes left it at
            // the end.
            std::rewind(file_);
            char buf[4096];
            std::size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0) captured().append(buf, n);
            std::fclose(file_);
            file_ = nullptr;
        }
        return captured();
    }

private:
    // Static because a Qt message handler is a plain function pointer and its lambda can capture
    // nothing. Two captures alive at once would therefore mix their text.
    static std::string& captured()
    {
        static std::string text;
        return text;
    }
    std::FILE* file_ = nullptr;
    int saved_ = -1;
    QtMessageHandler previous_ = nullptr;
};

class login : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // ACCESO05 repeats the master key in ACCESO to test which of the two wins, and ACCESO12
        // holds a key that the login must refuse.
        controlRecord("2026", {{"ACCESO", "JEFE"},
                               {"ACCESO03", "OPE3"},
                               {"ACCESO05", "JEFE"},
                               {"ACCESO10", "DIEZ"},
                               {"ACCESO12", "DOCE"},
                               {"NIVEL", 4}});
        CargarParametros(state, program());
    }

    // Runs the login; `drive` acts on the form once it shows. Returns what Acceso answered.
    bool run(const std::function<void(TF_Clave&)>& drive)
    {
        shown = false;
        // Looks for a visible form and, finding none, queues itself again, so the step runs as
        // soon as the dialog is up, whatever the delay.
        std::function<void()> look = [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<TF_Clave*>(w); form && form->isVisible()) {
                    shown = true;
                    drive(*form);
                    return;
                }
            QTimer::singleShot(0, look);
        };
        // Has to be queued before the call to Acceso, which returns after the dialog has ended;
        // the dialog's own event loop runs it.
        QTimer::singleShot(0, look);
        // Bounds a run whose driving went wrong: the form would wait for ever.
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<TF_Clave*>(w); form && form->isVisible()) form->close();
        });
        bound.start(testsupport::ScaledMs(60000));
        return Acceso(state);
    }

    static QLineEdit* key(TF_Clave& form) { return form.findChild<QLineEdit*>(QStringLiteral("Edit2")); }
    static void enter(TF_Clave& form)
    {
        // With no child in focus, focusWidget() is null and the form itself gets the key.
        QWidget* at = form.focusWidget() ? form.focusWidget() : &form;
        QTest::keyClick(at, Qt::Key_Return);
    }
    int refusals() const
    {
        // Title and text must both match, so comparing this count with boxes.size() reveals a box
        // of another kind.
        int n = 0;
        for (const auto& b : boxes)
            if (b.title == kRefusalTitle && b.text == kRefusal) ++n;
        return n;
    }
    // Without the reset to the default options, operator 03 from one case would still be current
    // in the next, which may expect 00.
    void fresh()
    {
        boxes.clear();
        state.Restringido = false;
        state.OpcionesGenerales.Asignar(kOpcionesPorDefecto);
    }

    bool shown = false;
};

}  // namespace

TEST_F(login, KeysTypedAtTheForm)
{
    enum class Leave { EnterTwice, Button, Esc, Close, Done };
    struct Case {
        const char* name;
        const char* typed;
        Leave leave;
        bool accepted, restricted;
        const char* operador;
    };
    // A refused key that is wrong leaves the state restricted, while an empty or blank one leaves
    // it as fresh() set it. The operator moves from 00 when an operator's key matches: "ope3"
    // matches ACCESO03 and gives 03.
    const Case cases[] = {
        {"master key in small letters", "jefe", Leave::EnterTwice, true, false, "00"},
        {"master key, accept button", "JEFE", Leave::Button, true, false, "00"},
        {"master key equal to an operator's: the master wins", "Jefe", Leave::EnterTwice, true, false, "00"},
        {"operator key 3", "ope3", Leave::EnterTwice, true, true, "03"},
        {"operator key 10", "diez", Leave::Button, true, true, "10"},
        {"operator key, left by Esc: checked as it closes", "ope3", Leave::Esc, true, true, "03"},
        {"operator key, window closed: checked as it closes", "ope3", Leave::Close, true, true, "03"},
        {"operator key, dialog ended from outside: checked as it ends", "ope3", Leave::Done, true, true, "03"},
        {"no key, dialog ended from outside", "", Leave::Done, false, false, "00"},
        {"key of ACCESO12 only", "doce", Leave::EnterTwice, false, true, "00"},
        {"wrong key", "nadie", Leave::EnterTwice, false, true, "00"},
        {"wrong key, left by Esc", "nadie", Leave::Esc, false, true, "00"},
        {"empty key", "", Leave::EnterTwice, false, false, "00"},
        {"empty key, left by Esc", "", Leave::Esc, false, false, "00"},
        {"blanks only", "   ", Leave::Button, false, false, "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const bool accepted = run([&](TF_Clave& form) {
            QTest::keyClicks(key(form), QString::fromUtf8(c.typed));
            switch (c.leave) {
            case Leave::EnterTwice:
                enter(form);  // from the key to the button
                enter(form);  // accepts
                break;
            case Leave::Button:
                QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("BtnAceptar")), Qt::LeftButton);
                break;
            case Leave::Esc: QTest::keyClick(form.focusWidget(), Qt::Key_Escape); break;
            case Leave::Close: form.close(); break;
            // Ends the dialog without key or button, so the check cannot depend on the button's
            // handler.
            case Leave::Done: form.accept(); break;
            }
        });
        EXPECT_TRUE(shown);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(state.Restringido, c.restricted);
        EXPECT_EQ(state.OpcionesGenerales.OperadorActual(), c.operador);
        EXPECT_EQ(refusals(), c.accepted ? 0 : 1);  // the refusal shows once, however the form is left
        EXPECT_EQ(boxes.size(), static_cast<std::size_t>(refusals()));
    }
    fresh();
    run([](TF_Clave& form) {
        QTest::keyClicks(key(form), QStringLiteral("ope3"));
        enter(form);
        enter(form);
    });
    EXPECT_EQ(TextoOperador(state), "Operador Actual : 03-S");
}

TEST_F(login, TheKeyFieldIsMaskedInCapitalsAndTheFirstEnterMovesToTheButton)
{
    run([](TF_Clave& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral(" Acceso"));
        QLineEdit* edit = key(form);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(edit->maxLength(), 12);
        QTest::keyClicks(edit, QStringLiteral("ope3"));
        EXPECT_EQ(edit->text(), QStringLiteral("OPE3"));
        EXPECT_EQ(form.focusWidget(), edit);
        enter(form);
        EXPECT_EQ(form.focusWidget(), form.findChild<QPushButton*>(QStringLiteral("BtnAceptar")));
        EXPECT_TRUE(form.isVisible());
        // The first Enter moved the focus and checked nothing, hence the pending result; the
        // second one presses the button.
        EXPECT_EQ(form.resultado(), TF_Clave::Resultado::Pendiente);
        enter(form);
        EXPECT_EQ(form.resultado(), TF_Clave::Resultado::Restringido);
    });
}

TEST_F(login, NoMasterKeyNoLoginAndFullAccess)
{
    // A key of blanks counts as no master key. Restringido starts as true to prove that Acceso
    // clears it even when it shows no form.
    state.ClaveAcceso = "   ";
    state.Restringido = true;
    EXPECT_TRUE(run([](TF_Clave& form) { form.close(); }));
    EXPECT_FALSE(shown);
    EXPECT_FALSE(state.Restringido);
}

TEST_F(login, NoKeyIsWrittenToAnyLog)
{
    LogCapture log;
    for (const char* typed : {"jefe", "ope3", "secreta"}) {
        fresh();
        run([&](TF_Clave& form) {
            QTest::keyClicks(key(form), QString::fromUtf8(typed));
            enter(form);
            enter(form);
        });
    }
    const std::string text = log.stop();
    // Typed keys are sought in both cases because the field turns them into capitals. DIEZ and
    // DOCE are not typed here, but a dump of the control record would show them.
    for (const char* secret : {"jefe", "JEFE", "ope3", "OPE3", "secreta", "SECRETA", "DIEZ", "DOCE"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
        for (const auto& b : boxes) EXPECT_EQ(b.text.find(secret), std::string::npos) << secret;
    }
}

TEST_F(login, AControlTableThatCannotBeOpenedLetsOnlyTheMasterKeyIn)
{
    // Overwrites the table after SetUp has loaded the parameters, so the master key is still in
    // state while the operators' keys can no longer be read.
    dir.write("Datos/control.dbf", std::string(40, '\x7F'));
    for (const auto& caso : {std::pair{"jefe", true}, std::pair{"ope3", false}}) {
        const char* const typed = caso.first;  // named apart: the form's step captures it
        const bool accepted = caso.second;
        SCOPED_TRACE(typed);
        fresh();
        const bool ok = run([&](TF_Clave& form) {
            QTest::keyClicks(key(form), QString::fromUtf8(typed));
            enter(form);
            enter(form);
        });
        EXPECT_EQ(ok, accepted);
        ASSERT_FALSE(boxes.empty());
        // The failure to open is told first and for both keys; "ope3" then gets the refusal as
        // well.
        EXPECT_EQ(boxes[0].text, "Se ha producido un Error: No se puede abrir el Fichero de Control");
        EXPECT_EQ(refusals(), accepted ? 0 : 1);
    }
    EXPECT_FALSE(dm->TB_CONTROL.Active());
}
