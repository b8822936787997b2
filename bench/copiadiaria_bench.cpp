// The start-up's daily copy of a busy shop's data folder (200,000 articles with 3 bar
// codes each and a year of 1,000,000 ticket lines, the shop of the sale-screen bench):
// the whole folder archived at the fastest level under the backup password. One iteration
// is one copy, written into the shop's "diaria" folder and removed afterwards.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/tiendagrande.h"
#include "shell/copias.h"

namespace {

void BM_CopiaDiaria(benchmark::State& state)
{
    const std::string carpeta = tiendagrande::carpeta("/var/tmp/vendaro-salescreen");
    tiendagrande::prepararTienda(carpeta);
    shell::TMenuState menu;
    menu.DirAplicacion = carpeta + "/";
    menu.DirDatos = carpeta + "/Datos";
    std::filesystem::create_directories(menu.DirAplicacion + "diaria");
    const std::string archivo = menu.DirAplicacion + "diaria/bench.zip";
    std::uintmax_t datos = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(menu.DirDatos))
        if (e.is_regular_file()) datos += e.file_size();
    std::uintmax_t tamano = 0;
    for (auto _ : state) {
        if (!shell::CopiaDiaria(menu, archivo)) state.SkipWithError("the daily copy failed");
        state.PauseTiming();
        tamano = std::filesystem::file_size(archivo);
        std::filesystem::remove(archivo);
        state.ResumeTiming();
    }
    state.counters["data_MB"] = static_cast<double>(datos) / 1e6;
    state.counters["zip_MB"] = static_cast<double>(tamano) / 1e6;
}
BENCHMARK(BM_CopiaDiaria)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
