// The pending collections on a shop with 20,000 pending sales of 2,000 clients (ten each):
// the form opened (tables opened, the index rebuilt as it is at every open, both tabs'
// totals walked, shown), and the client filter (F7) switched on for one client, with that
// client's total. Each should take under a second.
//
// The pending table is written once into the bench's folder (VENDARO_BENCH_DIR, or
// /var/tmp/vendaro-cobros) and reused.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/principal.h"
#include "bench/tiendaanual.h"
#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "documents/fimpagados.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/sysmsg.h"
#include "shell/fmenu.h"
#include "shell/menusettings.h"

namespace {

constexpr int kPendientes = 20000;
constexpr int kClientes = 2000;
constexpr int kAno = 2024;

std::string carpeta()
{
    const char* dir = std::getenv("VENDARO_BENCH_DIR");
    return dir && *dir ? std::string(dir) : std::string("/var/tmp/vendaro-cobros");
}
std::string datos() { return carpeta() + "/Datos"; }
std::string cliente(int n)
{
    char t[32];
    std::snprintf(t, sizeof t, "CLIENTE %04d", n);
    return t;
}

// The settings and data module of one run, around `paso`.
template <class Paso> void conTienda(Paso paso) { tiendaanual::ConTienda(carpeta(), kAno, paso); }

// The pending table, written when it is not complete there yet.
void prepararTienda()
{
    const std::string listo = carpeta() + "/.completo";
    if (std::filesystem::exists(listo)) return;
    std::filesystem::remove_all(datos());
    std::filesystem::create_directories(datos() + "/" + std::to_string(kAno));
    conTienda([] {
        engine::TDvDbf& t = datamodel::DM_TABLAS->TB_IMPAGADOS;
        t.SetExclusive(true);
        t.Open();
        for (int i = 0; i < kPendientes; ++i) {
            char numero[8];
            std::snprintf(numero, sizeof numero, "%6d", i + 1);
            t.Append();
            t.FieldByName("TIPO").SetAsString(i % 3 == 0 ? "CR " : "CT ");
            t.FieldByName("N_ALBARAN").SetAsString(numero);
            t.FieldByName("ANO").SetAsString(std::to_string(kAno));
            t.FieldByName("CLIENTE").SetAsString(cliente(i % kClientes));
            t.FieldByName("FECHA").SetAsDateTime(platform::encodeDate(kAno, 1 + i % 12, 1 + i % 28));
            t.FieldByName("TOTAL_EU").SetAsFloat(10 + i % 500);
            t.FieldByName("PTE_EU").SetAsFloat(5 + i % 250);
            t.Post();
        }
        t.Close();
        t.SetExclusive(false);
    });
    std::ofstream(listo) << "ok\n";
}

void BM_OpenCollections(benchmark::State& state)
{
    prepararTienda();
    int registros = 0;
    conTienda([&] {
        for (auto _ : state) {
            documents::forms::Tf_impagados form;
            form.show();
            QCoreApplication::processEvents();
            state.PauseTiming();
            registros = datamodel::DM_TABLAS->TB_IMPAGADOS.GetFilteredCount();
            form.close();
            state.ResumeTiming();
        }
    });
    if (registros != kPendientes) state.SkipWithError("the form did not show every pending sale");
    state.counters["records"] = registros;
}
BENCHMARK(BM_OpenCollections)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ClientFilter(benchmark::State& state)
{
    prepararTienda();
    int registros = 0;
    conTienda([&] {
        documents::forms::Tf_impagados form;
        form.show();
        QCoreApplication::processEvents();
        engine::TDvDbf& t = datamodel::DM_TABLAS->TB_IMPAGADOS;
        int n = 0;
        for (auto _ : state) {
            state.PauseTiming();
            t.Go(1 + (n++ * 7919) % kPendientes);  // another client each time
            state.ResumeTiming();
            QTest::mouseClick(form.BTN_F7, Qt::LeftButton);  // on
            QCoreApplication::processEvents();
            state.PauseTiming();
            registros = t.GetFilteredCount();
            QTest::mouseClick(form.BTN_F7, Qt::LeftButton);  // off again
            state.ResumeTiming();
        }
        form.close();
    });
    if (registros != kPendientes / kClientes) state.SkipWithError("the filter did not keep one client's sales");
    state.counters["records"] = registros;
}
BENCHMARK(BM_ClientFilter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return benchprincipal::Correr(argc, argv); }
