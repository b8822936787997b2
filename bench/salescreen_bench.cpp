// From program start to the cash sale screen ready for the first scan, on a shop the size
// of a busy one: 200,000 articles with 3 bar codes each and a year of 1,000,000 ticket
// lines (50,000 tickets of 20 lines). One iteration is what a cashier waits for after the
// start-up's splash: the engine started, the data module and the main window's settings
// made, the cash screen built, its tables opened, shown on the year's last ticket with
// its lines. The splash's own wait is not counted.
//
// The shop (tiendagrande.h) is written once into the bench's folder (VENDARO_BENCH_DIR,
// or /var/tmp/vendaro-salescreen) and reused.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/principal.h"
#include "bench/tiendagrande.h"
#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/sysmsg.h"
#include "sales/f_venta.h"
#include "shell/fmenu.h"
#include "shell/menusettings.h"

namespace {

using namespace tiendagrande;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-salescreen"); }
std::string datos() { return carpeta() + "/Datos"; }

// The start-up's part that is not the splash, then the cash screen until it waits for
// the first key.
void BM_CashScreenReady(benchmark::State& state)
{
    prepararTienda(carpeta());
    std::int64_t ultimo = 0;
    int lineas = 0;
    for (auto _ : state) {
        engine::EngineStartup();
        engine::EngineExceptionsOff();
        engine::SetFlushOnWrite();
        engine::SetIndexFlush();
        SetProgramNumberFormat();
        datamodel::CreateDataModule();
        {
            shell::TfMenu menu;
            shell::fMenu = &menu;
            menu.DirDatos = datos();
            menu.AnoTrabajo = kAno;
            menu.MesTrabajo = 6;
            const QDate hoy = QDate::currentDate();
            menu.FechaTrabajo = platform::encodeDate(hoy.year(), hoy.month(), hoy.day());
            menu.OpcionesGenerales.Asignar(shell::kOpcionesPorDefecto);
            menu.TiposIva = {210000, 100000, 40000, 0};
            shell::MenuSettingsView vista(menu);
            SetMenuSettings(&vista);
            {
                sales::forms::Tf_vcdo pantalla(menu, *datamodel::DM_TABLAS, &menu);
                pantalla.show();
                QCoreApplication::processEvents();
                ultimo = datamodel::DM_TABLAS->TB_CTDO_CAB.FieldByName("N_ALBARAN").AsInteger();
                benchmark::DoNotOptimize(ultimo);
                state.PauseTiming();
                lineas = datamodel::DM_TABLAS->TB_CTDO_DET.GetFilteredCount();
                pantalla.close();
            }
            SetMenuSettings(nullptr);
            shell::fMenu = nullptr;
        }
        datamodel::FreeDataModule();
        engine::ShutdownAreas();
        state.ResumeTiming();
    }
    if (ultimo != kTickets || lineas != kLineasPorTicket)
        state.SkipWithError("the screen did not open on the last ticket and its lines");
    state.counters["last_ticket"] = static_cast<double>(ultimo);
    state.counters["lines_shown"] = lineas;
}
BENCHMARK(BM_CashScreenReady)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return benchprincipal::Correr(argc, argv); }
