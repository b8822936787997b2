// From program start to the cash sale screen ready for the first scan, on a shop the size
// of a busy one: 200,000 articles with 3 bar codes each and a year of 1,000,000 ticket
// lines (50,000 tickets of 20 lines). One iteration is what a cashier waits for after the
// start-up's splash: the engine started, the data module and the main window's settings
// made, the cash screen built, its tables opened, shown on the year's last ticket with
// its lines. The splash's own wait is not counted.
//
// The shop is written once into the bench's folder (VENDARO_BENCH_DIR, or
// /var/tmp/vendaro-salescreen: a local disk, not a memory file system) and reused; its
// tables are written without record rules and their indexes built afterwards, as a
// restored backup leaves them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/tiendabench.h"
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

constexpr int kAno = 2014;
constexpr int kArticulos = 200000;
constexpr int kCodigosPorArticulo = 3;
constexpr int kTickets = 50000;
constexpr int kLineasPorTicket = 20;

std::string carpeta()
{
    const char* d = std::getenv("VENDARO_BENCH_DIR");
    return d && *d ? d : "/var/tmp/vendaro-salescreen";
}
std::string datos() { return carpeta() + "/Datos"; }
std::string listo() { return carpeta() + "/.completo"; }

using benchshop::barras;
using benchshop::Carga;

void escribirTienda()
{
    std::filesystem::create_directories(datos() + "/" + std::to_string(kAno));
    {
        Carga c("TB_CONTROL", datos() + "/control.dbf");
        c.t.Append();
        c.t.FieldByName("REFERENCIA").SetAsString(std::to_string(kAno));
        c.t.FieldByName("N_CONTADO").SetAsInteger(kTickets);
        c.t.Post();
    }
    benchshop::escribirArticulos(datos(), kArticulos, kCodigosPorArticulo);
    const std::string ano = datos() + "/" + std::to_string(kAno);
    Carga cab("TB_CTDO_CAB", ano + "/datos_cc.dbf");
    Carga det("TB_CTDO_DET", ano + "/datos_cl.dbf");
    for (int v = 1; v <= kTickets; ++v) {
        cab.t.Append();
        cab.t.FieldByName("N_ALBARAN").SetAsInteger(v);
        cab.t.FieldByName("C_ALBARAN").SetAsString(std::to_string(v));
        cab.t.FieldByName("FECHA").SetValue(platform::encodeDate(kAno, 1 + v % 12, 1 + v % 28));
        cab.t.FieldByName("OPERADOR").SetAsInteger(1);
        cab.t.FieldByName("TOTAL_EU").SetAsFloat(24.2);
        cab.t.Post();
        for (int l = 1; l <= kLineasPorTicket; ++l) {
            const int articulo = 1 + (v * 37 + l * 101) % kArticulos;
            det.t.Append();
            det.t.FieldByName("N_ALBARAN").SetAsString(std::to_string(v));
            det.t.FieldByName("N_LINEA").SetAsInteger(l);
            det.t.FieldByName("CODIGO").SetAsInteger(articulo);
            det.t.FieldByName("REFERENCIA").SetAsString(barras(articulo, 0));
            det.t.FieldByName("DESCRIPCIO").SetAsString("ARTICULO " + std::to_string(articulo));
            det.t.FieldByName("CANTIDAD").SetAsFloat(1);
            det.t.FieldByName("PVP").SetAsFloat(1.21);
            det.t.FieldByName("IMPORTE").SetAsFloat(1.21);
            det.t.Post();
        }
    }
}

void prepararTienda()
{
    if (std::filesystem::exists(listo())) return;
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    escribirTienda();
    engine::ShutdownAreas();
    std::ofstream(listo()) << "ok\n";
}

// The start-up's part that is not the splash, then the cash screen until it waits for
// the first key.
void BM_CashScreenReady(benchmark::State& state)
{
    prepararTienda();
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

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::setSystemMessageHandler([](const std::string& text, const std::string&, int) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return 1;
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
