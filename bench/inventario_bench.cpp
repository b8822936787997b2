// The quick inventory count of a busy shop: 20,000 counted rows applied to the 200,000
// articles of the bench shop (bench/tiendagrande.h, its articles and bar codes, in its own
// folder: VENDARO_BENCH_DIR or /var/tmp/vendaro-inventario, a local disk), then the work
// table emptied and its index rebuilt, as F5 does. The articles are opened shared, as on
// a network folder. Reports the time of each application, the file commits (fdatasync and
// fsync) it made and the file system the shop is on.
//
// Each run counts the same articles with new quantities, so every run writes every one.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/commits.h"
#include "bench/principal.h"
#include "bench/tiendaarticulos.h"
#include "bench/tiendagrande.h"
#include "datamodel/sincommit.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/udvfds.h"
#include "platform/core/fields.h"
#include "purchasing/inventario.h"

namespace {

constexpr int kFilas = 20000;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-inventario"); }

std::unique_ptr<tiendaarticulos::Programa> g_programa;

tiendaarticulos::Programa& programa() { return tiendaarticulos::ProgramaDe(g_programa, carpeta()); }

// The count typed at the counter: every tenth article, `vuelta` giving new quantities.
void escribirRecuento(engine::TDvDbf& temp, int vuelta)
{
    // Typed at the counter each row is committed as it is posted; here they are only
    // the setting of the measured step.
    const datamodel::SinCommitPorRegistro sinCommit;
    for (int i = 0; i < kFilas; ++i) {
        const int codigo = 1 + i * (tiendagrande::kArticulos / kFilas);
        temp.Append();
        temp.FieldByName("CODIGO").SetAsInteger(codigo);
        temp.FieldByName("REFERENCIA").SetAsString(tiendagrande::barras(codigo, 0));
        temp.FieldByName("DESCRIPCIO").SetAsString("ARTICULO " + std::to_string(codigo));
        temp.FieldByName("INICIAL").SetAsFloat(50);
        temp.FieldByName("EXISTENCIA").SetAsFloat((i + vuelta) % 100);
        temp.Post();
    }
}

void BM_ApplyCount(benchmark::State& state)
{
    const tiendaarticulos::Programa& p = programa();
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    engine::TDvDbf& articulos = dm.TB_ARTICULOS;
    articulos.SetHideDeletedRecs(true);
    articulos.Open();
    articulos.SetOrderToTag("Datos_a1");
    engine::TDvDbf temp;
    purchasing::PrepararTablaInventario(temp, p.menu->DirDatos);
    temp.Open();
    if (!purchasing::VaciarRecuento(temp)) state.SkipWithError("the count's table could not be emptied");
    std::fprintf(stderr, "file system of %s: %s\n", carpeta().c_str(), sistemaDeFicheros(carpeta()).c_str());
    long commits = 0;
    double segundos = 0;
    int vuelta = 0;
    for (auto _ : state) {
        state.PauseTiming();
        escribirRecuento(temp, ++vuelta);
        const long antes = gCommits.load();
        const auto inicio = std::chrono::steady_clock::now();
        state.ResumeTiming();
        const purchasing::ResultadoRecuento r = purchasing::AplicarRecuento(temp, articulos);
        const bool vaciado = purchasing::VaciarRecuento(temp);
        state.PauseTiming();
        segundos += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        commits += gCommits.load() - antes;
        if (!r.hecho || !vaciado) state.SkipWithError("the count was not applied");
        // A counted article carries its count.
        articulos.FindExact("1");
        if (articulos.FieldByName("EXISTENCIA").AsFloat() != vuelta % 100) state.SkipWithError("wrong stock");
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rows"] = kFilas;
    state.counters["seconds_per_count"] = segundos / n;
    state.counters["commits_per_count"] = static_cast<double>(commits) / n;
    state.SetLabel(sistemaDeFicheros(carpeta()));
    temp.Close();
    articulos.Close();
}
BENCHMARK(BM_ApplyCount)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return benchprincipal::Correr(argc, argv, [] { tiendaarticulos::Cerrar(g_programa); });
}
