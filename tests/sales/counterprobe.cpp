// A till at the counter in a process of its own: the cash or the credit sale screen opened
// on a shared data folder and driven with keys as a cashier drives it, a step for each
// line it is asked, each step answered with a line once the screen shows it done.
//
//   vendaro_counterprobe DATADIR YEAR contado|credito
//
// It opens the screen and prints "ready", then answers:
//   begin            F2: "begun <number>" (the number taken, the focus on the operator)
//   abandon          Esc in the operator field: "abandoned <number>"
//   line REF QTY     the operator (and client 0) when still there, then the quantity and the
//                    reference: "line <number> <n> REF QTY", the sale's n-th line shown and
//                    the focus back on the quantity
//   finish           Esc, Enter on the discount, Enter through the payment panel and on
//                    "Finaliza Venta": "finished <number>", browsing again
//   run SALES SEED   SALES sales of 1 to 3 lines over REFS (one in five given up in the
//                    operator field), each step's answer printed as it is taken, and before
//                    each line "next line <number> <n> REF QTY", then "done notices <count>"
//   refs R1,R2,...   the references `run` picks from (it says "ok")
//   notices          "notices <count>": the messages and boxes shown so far (a sale a
//                    killed till left half-done, put right with its notice, is not one;
//                    nor is a refused lock, whose step the till confirms again)
// A step another desktop's lock refused is confirmed again, as the cashier confirms it
// (tryagain.h): F2, Enter on the reference or on the finish, Esc in the operator field.
// A step the screen did not take answers "error <what>" and the probe ends.
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "datamodel/_func3.h"
#include "datamodel/cdbedit.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/events.h"
#include "platform/core/exceptions.h"
#include "platform/core/sysmsg.h"
#include "shell/fmenu.h"
#include "shell/menusettings.h"
#include "tests/sales/pantallaventa.h"
#include "tests/support/probestep.h"
#include "tests/support/tryagain.h"

namespace pv = salestest::pv;

namespace {

using sales::forms::TfVenta;

struct Fallo {
    std::string que;
};

int gAvisos = 0;

void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

void teclear(const QString& texto)
{
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) e->selectAll();
    if (!texto.isEmpty()) QTest::keyClicks(QApplication::focusWidget(), texto);
    enter();
}

// A box some step showed is a notice: it is counted, said on the error output and closed,
// so a till never sits behind a box nobody answers.
void cerrarCajas()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<QDialog*>(w);
        if (!d || !d->isVisible() || qobject_cast<TfVenta*>(d)) continue;
        auto* box = qobject_cast<QMessageBox*>(d);
        if (box && box->text().contains(QStringLiteral("quedó sin terminar"))) {
            // A sale a killed till left half-done, put right as the screen showed it: the
            // screen's own doing, not a step that went wrong.
            std::cerr << "put right: " << box->text().toStdString() << "\n";
            d->reject();
            // The screen under it takes the keyboard back (offscreen nobody gives it back).
            QTimer::singleShot(0, [] {
                for (QWidget* s : QApplication::topLevelWidgets())
                    if (qobject_cast<TfVenta*>(s) && s->isVisible()) QApplication::setActiveWindow(s);
            });
            continue;
        }
        if (box) std::cerr << "notice: " << box->text().toStdString() << "\n";
        else std::cerr << "notice: window " << d->objectName().toStdString() << "\n";
        ++gAvisos;
        d->reject();
    }
}

class Caja {
public:
    explicit Caja(TfVenta& v) : v_(v) {}

    std::string Empezar()
    {
        // A new sale takes its number under the control record's lock.
        const bool empezada = testsupport::probe::confirmAgain("F2", [this] {
            QTest::keyClick(&v_, Qt::Key_F2);
            return v_.ModoVenta() == TfVenta::Modo::Edicion;
        });
        if (!empezada || QApplication::focusWidget() != pv::operador(v_)) throw Fallo{"F2 began no sale"};
        lineas_ = 0;
        return "begun " + std::to_string(v_.VentaEnCurso());
    }

    std::string Abandonar()
    {
        const std::int64_t numero = v_.VentaEnCurso();
        if (QApplication::focusWidget() != pv::operador(v_)) throw Fallo{"not in the operator field"};
        if (!testsupport::probe::confirmAgain("Esc", [this] {
                QTest::keyClick(pv::operador(v_), Qt::Key_Escape);
                return v_.ModoVenta() == TfVenta::Modo::Consulta;
            }))
            throw Fallo{"Esc left the sale open"};
        return "abandoned " + std::to_string(numero);
    }

    std::string Linea(const std::string& ref, const std::string& cantidad)
    {
        if (QApplication::focusWidget() == pv::operador(v_)) {
            enter();
            if (pv::cliente(v_) && QApplication::focusWidget() == pv::cliente(v_)) teclear(QStringLiteral("0"));
        }
        if (QApplication::focusWidget() != pv::cantidad(v_)) throw Fallo{"the quantity has not the focus"};
        teclear(QString::fromStdString(cantidad));
        teclear(QString::fromStdString(ref));
        // A line refused keeps the cashier in the reference, which still shows it: Enter
        // confirms it again. A line taken puts the focus back on the quantity.
        const bool tomada = QApplication::focusWidget() == pv::cantidad(v_) ||
                            testsupport::probe::confirmAgain("line of " + ref, [this] {
                                if (QApplication::focusWidget() != pv::referencia(v_)) return false;
                                enter();
                                return QApplication::focusWidget() == pv::cantidad(v_);
                            });
        if (!tomada) throw Fallo{"the line of " + ref + " was not taken"};
        ++lineas_;
        return "line " + std::to_string(v_.VentaEnCurso()) + " " + std::to_string(lineas_) + " " + ref + " " + cantidad;
    }

    std::string Terminar()
    {
        const std::int64_t numero = v_.VentaEnCurso();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        enter();  // the header discount as it is
        for (int i = 0; i < 8 && !pv::panelCobro(v_)->isHidden() && QApplication::focusWidget() != pv::btnFin(v_); ++i)
            enter();
        if (QApplication::focusWidget() != pv::btnFin(v_)) throw Fallo{"the payment panel did not reach its finish"};
        // A sale whose write was refused stays on the finish button for another Enter.
        if (!testsupport::probe::confirmAgain("finish", [this] {
                if (QApplication::focusWidget() != pv::btnFin(v_)) return false;
                enter();
                return v_.ModoVenta() == TfVenta::Modo::Consulta;
            }))
            throw Fallo{"the sale was not finished"};
        return "finished " + std::to_string(numero);
    }

    void Correr(int ventas, unsigned semilla, const std::vector<std::string>& refs)
    {
        std::mt19937 azar(semilla);
        for (int i = 0; i < ventas; ++i) {
            testsupport::probe::say(Empezar());
            if (azar() % 5 == 0) {
                testsupport::probe::say(Abandonar());
                continue;
            }
            const int lineas = 1 + static_cast<int>(azar() % 3);
            for (int l = 0; l < lineas; ++l) {
                const std::string ref = refs[azar() % refs.size()], cantidad = std::to_string(1 + azar() % 2);
                testsupport::probe::say("next line " + std::to_string(v_.VentaEnCurso()) + " " +
                                        std::to_string(lineas_ + 1) + " " + ref + " " + cantidad);
                testsupport::probe::say(Linea(ref, cantidad));
            }
            testsupport::probe::say(Terminar());
        }
        testsupport::probe::say("done notices " + std::to_string(gAvisos));
    }

private:
    TfVenta& v_;
    int lineas_ = 0;
};

std::vector<std::string> partir(const std::string& texto)
{
    std::vector<std::string> r;
    std::stringstream s(texto);
    std::string uno;
    while (std::getline(s, uno, ',')) r.push_back(uno);
    return r;
}

// Answers the commands until the input ends; false when a step failed.
bool atender(Caja& caja)
{
    std::vector<std::string> refs = {"1001"};
    std::string linea;
    while (std::getline(std::cin, linea) && linea != "quit") {
        std::stringstream s(linea);
        std::string orden, a, b;
        s >> orden >> a >> b;
        try {
            if (orden == "begin") testsupport::probe::say(caja.Empezar());
            else if (orden == "abandon") testsupport::probe::say(caja.Abandonar());
            else if (orden == "line") testsupport::probe::say(caja.Linea(a, b));
            else if (orden == "finish") testsupport::probe::say(caja.Terminar());
            else if (orden == "run") caja.Correr(std::atoi(a.c_str()), static_cast<unsigned>(std::stoul(b)), refs);
            else if (orden == "refs") {
                refs = partir(a);
                testsupport::probe::say("ok");
            } else if (orden == "notices") testsupport::probe::say("notices " + std::to_string(gAvisos));
            else testsupport::probe::say("error unknown command " + orden);
        } catch (const Fallo& f) {
            testsupport::probe::say("error " + f.que);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " DATADIR YEAR contado|credito\n";
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    // The program's own switches: every write on the disk before it is reported done.
    engine::SetFlushOnWrite();
    engine::SetIndexFlush();
    platform::setWaitMessagesHook([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    SetProgramNumberFormat();
    platform::setSystemMessageHandler([](const std::string& text, const std::string&, int) {
        std::cerr << "notice: " << text << "\n";
        if (!testsupport::probe::isRefusal(text)) ++gAvisos;
        return platform::mb::kIdOk;
    });
    // An error the program would show in its box counts as a notice too.
    platform::setExceptionReporter([](const std::string& message) {
        std::cerr << "notice: " << message << "\n";
        ++gAvisos;
    });
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, cerrarCajas);
    vigia.start(50);
    int rc = 0;
    {
        shell::TfMenu menu;
        shell::fMenu = &menu;
        menu.DirDatos = argv[1];
        menu.DirRed = "//servidor";  // a desktop of the network: it creates no table
        menu.AnoTrabajo = std::atoi(argv[2]);
        const QDate hoy = QDate::currentDate();
        menu.MesTrabajo = hoy.month();
        menu.FechaTrabajo = platform::encodeDate(hoy.year(), hoy.month(), hoy.day());
        // Option 1 "N": a new sale waits in the operator field, where it can be given up.
        menu.OpcionesGenerales.Asignar("NS" + std::string(28, 'N'));
        menu.TiposIva = {210000, 100000, 40000, 0};
        menu.ModoPrecios = "C";
        menu.FormasCobroVenta = "1";
        shell::MenuSettingsView vista(menu);
        SetMenuSettings(&vista);
        datamodel::CreateDataModule();
        {
            std::unique_ptr<TfVenta> v;
            if (std::string(argv[3]) == "credito") v = std::make_unique<sales::forms::Tf_vtdo>(menu, *datamodel::DM_TABLAS);
            else v = std::make_unique<sales::forms::Tf_vcdo>(menu, *datamodel::DM_TABLAS);
            v->show();
            v->activateWindow();
            if (!QTest::qWaitForWindowActive(v.get()) || !v->TablasAbiertas()) {
                testsupport::probe::say("error the screen did not open");
                rc = 1;
            } else {
                testsupport::probe::say("ready");
                Caja caja(*v);
                if (!atender(caja)) rc = 1;
            }
        }
        datamodel::FreeDataModule();
        SetMenuSettings(nullptr);
        shell::fMenu = nullptr;
    }
    engine::ShutdownAreas();
    return rc;
}
