// What a sub-button does beyond the access rules: sibling programs and their fallbacks,
// functions not built yet, the main window's own steps around the sale screens, the
// statistics chooser and the parameters, the sub-buttons after a form, keys and timers.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <stdexcept>

#include "cajas.h"
#include "engine/udvfds.h"
#include "shell/espera.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"
#include "shell/preferencias.h"
#include "stubprograma.h"

using namespace shell;
using shelltest::Cajas;
using shelltest::StubPrograma;

namespace {

// findChild looks through the window's whole child tree by object name and returns null when
// nothing matches, so the names passed here must equal the names the window gives its buttons.
QPushButton* boton(TfMenu& w, const QString& nombre) { return w.findChild<QPushButton*>(nombre); }

// The section comes first because it decides what the sub-buttons mean: pulsar(w, 2, 3) clicks
// BTN_2 and then SBTN_3. mouseClick delivers the event before it returns, so a test can read its
// counters straight afterwards.
void pulsar(TfMenu& w, int s, int n)
{
    QTest::mouseClick(boton(w, QStringLiteral("BTN_%1").arg(s)), Qt::LeftButton);
    QTest::mouseClick(boton(w, QStringLiteral("SBTN_%1").arg(n)), Qt::LeftButton);
}

// isVisible() is false for a child of a window that has not been shown, so a test must call show()
// first or it gets an empty list.
QStringList captionsVisibles(TfMenu& w)
{
    QStringList out;
    for (int n = 1; n <= 8; ++n) {
        QPushButton* b = boton(w, QStringLiteral("SBTN_%1").arg(n));
        if (b->isVisible()) out << b->text();
    }
    return out;
}

// The form registry outlives a single test, and the registered lambdas capture locals by
// reference. Clearing in the destructor as well removes them even when a failed QCOMPARE returns
// early from the test.
struct SinFormas {
    SinFormas() { ClearForms(); }
    ~SinFormas() { ClearForms(); }
};

}  // namespace

class MenuDispatchTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Qt Test runs this before each test function and each data row, so a test starts with a
        // hook that does nothing unless it sets its own, as the blinking test does.
        SetEsperaHook([](int) {});
    }
    void cleanup()
    {
        // This runs after a failed row too. A hook left in place could still hold references to
        // the locals of a test that has ended.
        SetEsperaHook(nullptr);
        ClearForms();
    }

    void siblingProgramGetsExactlyItsArgument_data()
    {
        QTest::addColumn<int>("s");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QString>("argumento");
        QTest::newRow("supplier labels") << 2 << 3 << "rotulex.exe"
                                         << "ZDR_PRV";
        QTest::newRow("client labels") << 3 << 3 << "rotulex.exe"
                                       << "ZDR_CLI";
        QTest::newRow("shop transfers") << 8 << 4 << "VENDAMOVEDOR.EXE"
                                        << "otra clave";
        // 0/0 is no sub-button: the test body takes s == 0 as a click on the tool button btn_eti
        // instead of calling pulsar.
        QTest::newRow("label button") << 0 << 0 << "rotulex.exe"
                                      << "ZD1";
    }
    void siblingProgramGetsExactlyItsArgument()
    {
        QFETCH(int, s);
        QFETCH(int, n);
        QFETCH(QString, programa);
        QFETCH(QString, argumento);
        QTemporaryDir dir;
        StubPrograma stub(dir.path(), programa);
        SinFormas limpio;
        // One counter serves both possible fallbacks, the sub-button's own form and the label
        // notice, so a zero at the end rules out either of them for whichever row is running.
        int fallback = 0;
        RegisterForm(s, n, [&] { ++fallback; });
        RegisterForm(extra::kSeccion, extra::kAvisoEtiquetas, [&] { ++fallback; });
        TfMenu w;
        w.show();
        // QTemporaryDir::path() ends without a slash, so one is added to make the value a
        // directory prefix.
        w.DirAplicacion = dir.path().toStdString() + "/";
        w.CarpetaPrograma = w.DirAplicacion;
        // The key contains a blank on purpose: it has to reach the program as one argument and not
        // as two.
        w.ClaveTraspasos = "otra clave";
        if (s == 0) QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("btn_eti")), Qt::LeftButton);
        else pulsar(w, s, n);
        // The expected output is "1" followed by the argument in brackets, so the transfer row
        // must give "1" and "[otra clave]". The brackets make stray blanks or quotes around the
        // argument show up as a difference.
        QCOMPARE(stub.salida(), (QStringList{QStringLiteral("1"), QLatin1Char('[') + argumento + QLatin1Char(']')}));
        QCOMPARE(fallback, 0);
    }

    void missingProgramOpensTheFallbackForm_data()
    {
        QTest::addColumn<bool>("presente");  // present but not executable
        QTest::newRow("missing") << false;
        QTest::newRow("not executable") << true;
    }
    void missingProgramOpensTheFallbackForm()
    {
        QFETCH(bool, presente);
        QTemporaryDir dir;
        // The pointer stays null in the "missing" row, which leaves the directory empty. The other
        // row puts a file there under the right name but without permission to run.
        std::unique_ptr<StubPrograma> stub;
        if (presente) stub = std::make_unique<StubPrograma>(dir.path(), QStringLiteral("rotulex.exe"), false);
        SinFormas limpio;
        int proveedores = 0, aviso = 0;
        // Two counters keep the paths apart: sub-button 2/3 must open the form registered for 2/3,
        // and the label button must open the notice. One shared counter would also reach 2 if both
        // went to the same form.
        RegisterForm(2, 3, [&] { ++proveedores; });
        RegisterForm(extra::kSeccion, extra::kAvisoEtiquetas, [&] { ++aviso; });
        TfMenu w;
        w.show();
        w.DirAplicacion = dir.path().toStdString() + "/";
        w.CarpetaPrograma = w.DirAplicacion;
        pulsar(w, 2, 3);
        QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("btn_eti")), Qt::LeftButton);
        QCOMPARE(proveedores, 1);
        QCOMPARE(aviso, 1);
        if (stub) QVERIFY(stub->callado());
    }

    void programNameIsFoundWhateverItsCase()
    {
        QTemporaryDir dir;
        // The file name is in capitals while the other tests create it in small letters. On a
        // case-sensitive file system an exact name lookup could not satisfy both.
        StubPrograma stub(dir.path(), QStringLiteral("ROTULEX.EXE"));
        SinFormas limpio;
        TfMenu w;
        w.show();
        w.DirAplicacion = dir.path().toStdString() + "/";
        pulsar(w, 3, 3);
        QCOMPARE(stub.salida(), (QStringList{QStringLiteral("1"), QStringLiteral("[ZDR_CLI]")}));
    }

    void functionNotBuiltYetSaysSoPlainly()
    {
        SinFormas limpio;
        TfMenu w;
        w.show();
        // This is set up before the click because the box opens and closes while the click is
        // being handled. The checks afterwards read what was recorded.
        Cajas cajas;
        pulsar(w, 1, 2);
        QCOMPARE(cajas.vistas(), 1);
        QCOMPARE(cajas.textos[0], QString::fromStdString(NoDisponibleText("Familias")));
        // The comparison above takes its expected text from NoDisponibleText itself, so this line
        // makes sure the function's name really is in the message.
        QVERIFY(cajas.textos[0].contains(QStringLiteral("Familias")));
        QVERIFY(w.isVisible());
    }

    void importLabelsSayNotThereYetUntilRegistered()
    {
        SinFormas limpio;
        engine::TDvDbf detalle;
        {
            Cajas cajas;
            QVERIFY(!RunEtiquetasImportacion(detalle));
            QCOMPARE(cajas.textos, QStringList{QString::fromStdString(NoDisponibleText("Etiquetas de la importación"))});
        }
        // Comparing addresses shows that the callback receives the caller's own table and not a
        // copy, so whatever it does to the table reaches the caller.
        engine::TDvDbf* recibida = nullptr;
        RegisterEtiquetasImportacion([&](engine::TDvDbf& t) { recibida = &t; });
        Cajas cajas;
        QVERIFY(RunEtiquetasImportacion(detalle));
        QCOMPARE(recibida, &detalle);
        QCOMPARE(cajas.vistas(), 0);
        // ClearForms must drop this callback along with the forms. The call after it returns false
        // again, and its notice falls to the Cajas object still in scope.
        ClearForms();
        QVERIFY(!RunEtiquetasImportacion(detalle));
    }

    void saleScreensPauseTheIdleTexts_data()
    {
        QTest::addColumn<QString>("puerto");
        QTest::addColumn<int>("boton");
        QTest::addColumn<bool>("pausa");
        QTest::newRow("cash, display") << "COM2" << 1 << true;
        // Blanks around a port name do not stop it from counting as a display, while "Nada" and a
        // port made up of blanks both mean there is none.
        QTest::newRow("credit, display") << " COM1 " << 2 << true;
        QTest::newRow("cash, no display") << "Nada" << 1 << false;
        QTest::newRow("credit, blank port") << "  " << 2 << false;
    }
    void saleScreensPauseTheIdleTexts()
    {
        QFETCH(QString, puerto);
        // This local hides the helper function of the same name inside the test body. pulsar is
        // defined outside and still uses the function.
        QFETCH(int, boton);
        QFETCH(bool, pausa);
        SinFormas limpio;
        TfMenu w;
        w.show();
        w.PtoVisor = puerto.toStdString();
        w.Timer1()->start();
        int veces = 0;
        // The start value equals what the rows without a display expect, so it proves nothing
        // unless the form ran. That is why veces is compared first.
        bool activoDentro = true;
        RegisterForm(4, boton, [&] {
            ++veces;
            activoDentro = w.Timer1()->isActive();
        });
        pulsar(w, 4, boton);
        QCOMPARE(veces, 1);
        // With "COM2" pausa is true and the timer must be stopped while the form runs; with "Nada"
        // it must keep running. In both cases it has to be active once the form has closed.
        QCOMPARE(activoDentro, !pausa);
        QVERIFY(w.Timer1()->isActive());
    }

    void saleScreenErrorStillResumesTheIdleTexts()
    {
        SinFormas limpio;
        TfMenu w;
        w.show();
        w.PtoVisor = "COM1";
        w.Timer1()->start();
        // Nothing in the test catches this exception, so the window has to stop it, and it must
        // restart the timer on that path as well as after a normal return.
        RegisterForm(4, 1, [] { throw std::runtime_error("fallo de la venta"); });
        pulsar(w, 4, 1);
        QVERIFY(w.Timer1()->isActive());
    }

    void statisticsChooserRunsInItsContext()
    {
        SinFormas limpio;
        TfMenu w;
        w.show();
        // -1 is neither the idle context 0 nor the chooser's 1, so a form that never ran cannot
        // pass the check.
        int dentro = -1;
        RegisterForm(6, 1, [&] { dentro = w.ContextoLlamada; });
        pulsar(w, 6, 1);
        QCOMPARE(dentro, 1);
        QCOMPARE(w.ContextoLlamada, 0);
        // A throwing form must also leave the context at 0; otherwise functions opened later would
        // run as if called from the chooser.
        RegisterForm(6, 1, [] { throw std::runtime_error("fallo"); });
        pulsar(w, 6, 1);
        QCOMPARE(w.ContextoLlamada, 0);
    }

    void parametersAreReadAgainAfterTheirForm()
    {
        QTemporaryDir dir;
        SinFormas limpio;
        TPreferencias prefs(dir.path().toStdString() + "/", "Vendaro.INI");
        Preferencias = &prefs;
        TfMenu w;
        w.show();
        w.CarpetaPrograma = dir.path().toStdString() + "/";
        // The window gets options of its own before the form opens, so that a match with
        // prefs.General afterwards points to a fresh read. The registered form itself changes
        // nothing.
        w.OpcionesGenerales = TOpciones("NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN");
        RegisterForm(8, 1, [] {});
        pulsar(w, 8, 1);
        // The global pointer refers to a local object. It is reset before the comparisons because
        // a failing QCOMPARE returns at once and would leave it dangling.
        Preferencias = nullptr;
        QCOMPARE(w.OpcionesGenerales.Texto(), prefs.General.Texto());
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("statusp_0"))->text(),
                 QStringLiteral("Operador Actual : ") + QString::fromStdString(prefs.General.OperadorActual()) +
                     QLatin1Char('-') + QLatin1Char(prefs.General.En(1)));
    }

    // After a form closes the sub-buttons still show the section whose functions they open.
    void subButtonsShowTheCurrentSectionAfterAForm()
    {
        SinFormas limpio;
        TfMenu w;
        w.show();
        int proveedores = 0;
        RegisterForm(2, 1, [&] {
            ++proveedores;
            QDialog d(&w);
            // The zero timer fires once exec() is running its event loop, so the dialog really
            // opens over the window and then closes itself without input.
            QTimer::singleShot(0, &d, &QDialog::reject);
            d.exec();
        });
        pulsar(w, 2, 1);
        const QStringList seccion2 = {QStringLiteral("Mantenimiento"), QStringLiteral("Listados"),
                                      QStringLiteral("Etiquetas"), QStringLiteral("Estadísticas"),
                                      QStringLiteral("Estadísticas Generales")};
        QCOMPARE(captionsVisibles(w), seccion2);
        w.FormActivate();  // the window active again
        QCOMPARE(captionsVisibles(w), seccion2);
        // No section button is clicked again here. The count of 2 shows that SBTN_1 still opens
        // 2/1, in agreement with the captions on screen.
        QTest::mouseClick(boton(w, QStringLiteral("SBTN_1")), Qt::LeftButton);
        QCOMPARE(proveedores, 2);
    }

    void escapeOnASubButtonGoesBackToItsSection()
    {
        SinFormas limpio;
        TfMenu w;
        w.show();
        QTest::mouseClick(boton(w, QStringLiteral("BTN_5")), Qt::LeftButton);
        boton(w, QStringLiteral("SBTN_3"))->setFocus();
        QTest::keyClick(boton(w, QStringLiteral("SBTN_3")), Qt::Key_Escape);
        // The window's own focusWidget() gives the focused child even when the window is not
        // active, so this test need not wait for activation.
        QCOMPARE(w.focusWidget(), boton(w, QStringLiteral("BTN_5")));
        QVERIFY(w.isVisible());
        // Elsewhere Esc closes the window, which asks first: No keeps it.
        Cajas cajas({Qt::Key_Escape});
        QTest::keyClick(boton(w, QStringLiteral("BTN_5")), Qt::Key_Escape);
        QCOMPARE(cajas.vistas(), 1);
        QCOMPARE(cajas.textos[0], QStringLiteral("¿Desea Abandonar la aplicación?."));
        QVERIFY(w.isVisible());
    }

    void theKeyboardAloneReachesAFunction()
    {
        SinFormas limpio;
        int clientes = 0;
        RegisterForm(3, 1, [&] { ++clientes; });
        TfMenu w;
        w.show();
        w.activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, and the
        // keys below are sent to whatever it returns.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        boton(w, QStringLiteral("BTN_3"))->setFocus();
        // Keys go to the current focus and not to a named button, so each step depends on the one
        // before: BTN_3, Return to SBTN_1, Return to open 3/1, Escape back to BTN_3.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.Seccion, 3);
        QCOMPARE(QApplication::focusWidget(), boton(w, QStringLiteral("SBTN_1")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(clientes, 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), boton(w, QStringLiteral("BTN_3")));
    }

    void controlKeysOpenTheCashPanelAndOneImportForm()
    {
        SinFormas limpio;
        TfMenu w;
        w.show();
        QTest::keyClick(boton(w, QStringLiteral("BTN_1")), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(w.findChild<QWidget*>(QStringLiteral("pn_caja"))->isVisible());

        int creadas = 0;
        std::unique_ptr<QWidget> importacion;
        RegisterForm(extra::kSeccion, extra::kImportacionXls, [&] {
            ++creadas;
            importacion = std::make_unique<QWidget>();
            importacion->setObjectName(QStringLiteral("fxls"));
            importacion->show();
        });
        QTest::keyClick(boton(w, QStringLiteral("BTN_1")), Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(creadas, 1);
        // The test owns the form, so hiding it does not destroy it. The next key press must find
        // it again and show it, with creadas still at 1.
        importacion->hide();
        // The key is sent to a different button this time, so the shortcut cannot belong to BTN_1
        // alone.
        QTest::keyClick(boton(w, QStringLiteral("BTN_2")), Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(creadas, 1);
        QVERIFY(importacion->isVisible());  // brought forward, not made again
    }

    void secondTimerShowsTheWorkDateAndBlinks()
    {
        TfMenu w;
        w.show();
        w.FechaTrabajo = platform::encodeDate(2024, 3, 12);
        w.AnoTrabajo = 2024;
        auto* sol = w.findChild<QLabel*>(QStringLiteral("imagen_sol"));
        auto* sol1 = w.findChild<QLabel*>(QStringLiteral("Imagen_sol1"));
        // The starting state is read instead of assumed. After one tick the two pictures must have
        // opposite states, whichever was showing before.
        const bool antes = sol->isVisible();
        w.Timer2Timer();
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("statusp_1"))->text(), QStringLiteral("martes, 12 de marzo de 2024"));
        QCOMPARE(sol->isVisible(), !antes);
        QCOMPARE(sol1->isVisible(), antes);
        // While the refusal picture is up the pictures stay as they are.
        bool quietos = false;
        // The hook runs during the wait in which the refusal picture is up and ticks the timer by
        // hand. quietos starts as false, so the test also fails if no wait takes place.
        SetEsperaHook([&](int) {
            const bool a = sol->isVisible();
            w.Timer2Timer();
            quietos = sol->isVisible() == a;
        });
        w.Restringido = true;
        w.NivelSeguridad = 5;
        pulsar(w, 1, 1);
        QVERIFY(quietos);
    }

    void firstTimerShowsLevelTimeNetworkAndIdleTexts()
    {
        SinFormas limpio;
        int visor = 0;
        RegisterVisorReposo([&] { ++visor; });
        TfMenu w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.NivelSeguridad = 3;
        w.DirRed = " ";
        w.Timer1Timer();
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("statusp_4"))->text(), QStringLiteral("Seguridad : 3"));
        // The time changes from run to run, so only its length is checked: eight characters, as in
        // 08:05:09.
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("statusp_2"))->text().size(), 8);
        QVERIFY(!w.findChild<QToolButton*>(QStringLiteral("CP_RED"))->isVisible());
        QCOMPARE(visor, 0);  // no display port
        w.DirRed = "/srv/tienda/";
        w.PtoVisor = "COM3";
        w.Timer1Timer();
        QVERIFY(w.findChild<QToolButton*>(QStringLiteral("CP_RED"))->isVisible());
        QCOMPARE(visor, 1);
        // There is no check after the next tick: reaching the end of the test is the result, since
        // an exception leaving Timer1Timer would not be caught here.
        RegisterVisorReposo([] { throw std::runtime_error("visor"); });
        w.Timer1Timer();  // a failing display is swallowed
    }
};

// This main creates the QApplication that widgets need before the tests run. The class is declared
// in a .cpp file, so its moc output is included right after.
QTEST_MAIN(MenuDispatchTest)
#include "menu_dispatch_test.moc"
