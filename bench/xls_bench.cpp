// The article import from a spreadsheet on the article shop of bench/tiendaarticulos.h
// (200,000 articles with 3 bar codes each, in its own folder: VENDARO_BENCH_DIR or
// /var/tmp/vendaro-xls, a local disk): a 20,000-row .xlsx written by openpyxl, half of its
// references known bar codes and half new ones, read and checked whole (BM_ReadAndCheck),
// and imported with the "Añadir" operation and the engine's flush switches on as the
// program runs (BM_Import). Reports the seconds, the file commits of each import and the
// file system the shop is on.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/commits.h"
#include "bench/principal.h"
#include "bench/tiendaarticulos.h"
#include "bench/tiendagrande.h"
#include "masters/importacionxls.h"
#include "platform/qt/hojacalculo.h"

namespace {

constexpr int kFilas = 20000;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-xls"); }

std::unique_ptr<tiendaarticulos::Programa> g_programa;

tiendaarticulos::Programa& programa() { return tiendaarticulos::ProgramaDe(g_programa, carpeta()); }

// The sheet of run `vuelta`: even rows a known article's main bar code, odd rows a reference
// no article has yet; its path.
std::string escribirHoja(int vuelta)
{
    // The shop keeps what earlier runs imported: the new references carry the run's clock.
    const std::string sello = std::to_string((std::time(nullptr) + vuelta) % 100000);
    std::filesystem::create_directories(carpeta());
    const std::string json = carpeta() + "/filas.json";
    const std::string hoja = carpeta() + "/hoja.xlsx";
    {
        std::ofstream f(json);
        f << "[[\"Referencia\",\"Descripcion\",\"IVA\",\"Costo\",\"PVP\",\"Stock\",\"Inc\"]";
        for (int i = 0; i < kFilas; ++i) {
            const std::string ref = i % 2 == 0 ? tiendagrande::barras(1 + i * 7, 0) : "X" + sello + "-" + std::to_string(i);
            f << ",[\"" << ref << "\",\"ARTICULO IMPORTADO " << i << "\",21," << (i % 50) + 1.5 << "," << (i % 50) * 2 + 3.25
              << "," << (i % 9) + 1 << ",\"" << (i % 3 == 0 ? "N" : "S") << "\"]";
        }
        f << "]";
    }
    const std::string orden = std::string("/usr/bin/python3 '") + VENDARO_HOJAXLS + "' libro '" + hoja + "' '" + json + "'";
    if (std::system(orden.c_str()) != 0) return {};
    return hoja;
}

void BM_ReadAndCheck(benchmark::State& state)
{
    const std::string hoja = escribirHoja(0);
    if (hoja.empty()) state.SkipWithError("the sheet could not be written");
    for (auto _ : state) {
        const platform::qt::LecturaHoja l = platform::qt::LeerPrimeraHoja(hoja);
        const masters::HojaComprobada c = masters::ComprobarHoja(l.hoja);
        if (l.error != platform::qt::ErrorHoja::Ninguno || c.filas.size() != kFilas)
            state.SkipWithError("the sheet was not read whole");
    }
    state.counters["rows"] = kFilas;
}
BENCHMARK(BM_ReadAndCheck)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Import(benchmark::State& state)
{
    programa();
    int vuelta = 0;  // each run's new references are new again
    double segundos = 0;
    long commits = 0;
    std::fprintf(stderr, "file system of %s: %s\n", carpeta().c_str(), sistemaDeFicheros(carpeta()).c_str());
    for (auto _ : state) {
        state.PauseTiming();
        const std::string hoja = escribirHoja(++vuelta);
        const long antes = gCommits.load();
        const auto inicio = std::chrono::steady_clock::now();
        state.ResumeTiming();
        const platform::qt::LecturaHoja l = platform::qt::LeerPrimeraHoja(hoja);
        const masters::HojaComprobada c = masters::ComprobarHoja(l.hoja);
        const masters::ResultadoXls r = masters::ImportarArticulos(c.filas, masters::OperacionXls::Anadir, {});
        state.PauseTiming();
        segundos += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        commits += gCommits.load() - antes;
        if (r.filaFallida || r.sinTablas || r.nuevos != kFilas / 2 || r.actualizados != kFilas / 2) {
            state.SkipWithError("the import did not run whole");
            break;
        }
        state.ResumeTiming();
    }
    state.SetLabel(sistemaDeFicheros(carpeta()));
    const double vueltas = std::max(1.0, static_cast<double>(state.iterations()));
    state.counters["commits_per_import"] = static_cast<double>(commits) / vueltas;
    state.counters["seconds_per_import"] = segundos / vueltas;
    state.counters["rows"] = kFilas;
}
BENCHMARK(BM_Import)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    return benchprincipal::Correr(argc, argv, [] { tiendaarticulos::Cerrar(g_programa); });
}
