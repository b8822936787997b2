// From F10 in the cash screen's reference box to the references search window shown and
// positioned on a description typed into it, over the 600,000 references of the big shop
// (200,000 articles with 3 bar codes each). The window is then accepted and the chosen
// reference checked against the article typed for, outside the time.
//
// The shop (tiendagrande.h) is written once into VENDARO_BENCH_DIR, or
// /var/tmp/vendaro-search, and reused.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <random>

#include "bench/cajasventa.h"
#include "bench/principal.h"
#include "bench/tiempos.h"
#include "bench/tiendagrande.h"
#include "datamodel/_func3.h"
#include "datamodel/cdbedit.h"
#include "datamodel/frmview1.h"
#include "platform/core/sysmsg.h"
#include "sales/f_venta.h"
#include "shell/fmenu.h"
#include "shell/menusettings.h"

namespace pv = benchventa;

namespace {

using namespace tiendagrande;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-search"); }

// Runs `paso` on the search window once it shows over the screen.
void alAparecer(const std::function<void(datamodel::forms::TfrmVisor1&)>& paso)
{
    // A zero timer fires on the next turn of an event loop, after this function has returned, so
    // the lambda holds its own copy of `paso`.
    QTimer::singleShot(0, [paso] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* b = qobject_cast<datamodel::forms::TfrmVisor1*>(w);
            if (b && b->isVisible()) {
                paso(*b);
                return;
            }
        }
        // Not visible yet: the look is queued again, once per turn of the loop, until the window
        // shows.
        alAparecer(paso);
    });
}

void BM_SearchOpenedAndPositioned(benchmark::State& state)
{
    prepararTienda(carpeta());
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    SetProgramNumberFormat();
    datamodel::CreateDataModule();
    // Milliseconds per search, declared outside the block because they are reported after the
    // screen and the menu are gone.
    std::vector<double> tiempos;
    {
        // The block destroys the screen, the settings view and the menu, in that order, before the
        // data module is freed.
        shell::TfMenu menu;
        shell::fMenu = &menu;
        menu.DirDatos = carpeta() + "/Datos";
        menu.AnoTrabajo = kAno;
        const QDate hoy = QDate::currentDate();
        menu.MesTrabajo = hoy.month();
        menu.FechaTrabajo = platform::encodeDate(hoy.year(), hoy.month(), hoy.day());
        menu.OpcionesGenerales.Asignar(shell::kOpcionesPorDefecto);
        menu.OpcionesGenerales.Poner(shell::Opcion::OperadorFijo, 'N');
        menu.OpcionesGenerales.Poner(shell::Opcion::Busqueda, 'A');  // description first
        menu.TiposIva = {210000, 100000, 40000, 0};
        shell::MenuSettingsView vista(menu);
        SetMenuSettings(&vista);
        {
            datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
            sales::forms::Tf_vcdo v(menu, dm, &menu);
            v.show();
            v.activateWindow();
            if (!QTest::qWaitForWindowActive(&v)) state.SkipWithError("the cash screen did not become active");
            QTest::keyClick(&v, Qt::Key_F2);
            // The focused widget is asked for again at each key, as Enter can move the focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the operator
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the quantity: 1
            // SkipWithError does not return: the loop then makes no iterations and the closing
            // steps below still run.
            if (QApplication::focusWidget() != pv::referencia(v)) state.SkipWithError("no line to search for");
            // The fixed seed draws the same articles in the same order on every run.
            std::mt19937 azar(4321);
            std::uniform_int_distribution<int> articulo(1, kArticulos);
            for (auto _ : state) {
                if (QApplication::focusWidget() != pv::referencia(v)) break;
                const int buscado = articulo(azar);
                const QString texto = QStringLiteral("ARTICULO %1").arg(buscado);
                std::chrono::steady_clock::time_point t1;
                const auto t0 = std::chrono::steady_clock::now();
                // Queued before F10, because the key click is expected to return only once the
                // search window has closed; the step runs inside that call, so its references to
                // `texto` and `t1` are still valid.
                alAparecer([&](datamodel::forms::TfrmVisor1& b) {
                    QTest::keyClicks(b.ed_buscar, texto);
                    // Taken before Enter, so `tiempos` leaves out the accept, while the library's
                    // own clock runs on until PauseTiming.
                    t1 = std::chrono::steady_clock::now();
                    QTest::keyClick(b.ed_buscar, Qt::Key_Return);
                });
                QTest::keyClick(pv::referencia(v), Qt::Key_F10);
                state.PauseTiming();
                tiempos.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                // The next search needs the focus back in the reference box, which the top of the
                // loop checks.
                v.activateWindow();
                if (!QTest::qWaitForWindowActive(&v)) {
                    state.SkipWithError("the cash screen did not become active again");
                    break;
                }
                if (dm.TB_CTDO_DET.FieldByName("CODIGO").AsInteger() != buscado) {
                    state.SkipWithError("the search stopped on another article");
                    break;
                }
                state.ResumeTiming();
            }
            // The line and then the header are cancelled, dropping their pending edits before the
            // screen goes back to ModoConsulta and closes.
            dm.TB_CTDO_DET.Cancel();
            dm.TB_CTDO_CAB.Cancel();
            v.ModoConsulta();
            v.close();
        }
        // Both global pointers are cleared while the objects they point to still exist.
        SetMenuSettings(nullptr);
        shell::fMenu = nullptr;
    }
    datamodel::FreeDataModule();
    engine::ShutdownAreas();
    // With 100 times the percentiles take sorted positions 50, 95 and 99 counted from 0, so p99
    // equals the maximum.
    benchtiempos::Informar(state, tiempos);
}
// A fixed count spares the library from repeating the whole setup to find one.
BENCHMARK(BM_SearchOpenedAndPositioned)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);

}  // namespace

int main(int argc, char** argv) { return benchprincipal::Correr(argc, argv); }
