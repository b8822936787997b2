// A supplier order of 300 lines being typed in a busy shop: each line posted through the
// data module's line rule and the order's totals worked out again over all its lines, as
// the order form does when the reference (or the cost) box is left. The shop is the bench
// shop's 200,000 articles with their bar codes (bench/tiendagrande.h, in its own folder:
// VENDARO_BENCH_DIR or /var/tmp/vendaro-pedidos, a local disk), with the engine's flush
// switches on as the program runs. Reports the median, 95th and 99th percentiles, the file
// commits of each line and the file system the shop is on.
//
// The order stays at 300 lines: each measured line is taken away again outside the timing.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/commits.h"
#include "bench/principal.h"
#include "bench/tiempos.h"
#include "bench/tiendaarticulos.h"
#include "bench/tiendagrande.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/core/fields.h"

namespace {

constexpr int kLineas = 300;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-pedidos"); }

std::unique_ptr<tiendaarticulos::Programa> g_programa;

tiendaarticulos::Programa& programa() { return tiendaarticulos::ProgramaDe(g_programa, carpeta()); }

// The order's lines only, highest first, as the form's line filter shows them.
void filtro(engine::TDvDbf& cab, engine::TDvDbf& det)
{
    det.SetWhileTo("");
    const std::string clave = cab.FieldAsKey("C_PEDIDO");
    det.Find(clave);
    det.SetWhileTo("N_PEDIDO==\"" + clave + "\"");
}

// A line as the form leaves it: quantity and reference, the article found and posted.
void linea(datamodel::TDM_TABLAS& dm, int n)
{
    const int codigo = 1 + (n * 611) % tiendagrande::kArticulos;
    engine::TDvDbf& det = dm.TB_PED_DET;
    dm.TB_ARTICULOS.FindExact(std::to_string(codigo));
    det.Insert();
    det.FieldByName("CANTIDAD").SetAsFloat(1 + n % 7);
    det.FieldByName("REFERENCIA").SetAsString(tiendagrande::barras(codigo, 0));
    det.FieldByName("CODIGO").SetAsInteger(codigo);
    det.Post();
    filtro(dm.TB_PED_CAB, det);
    dm.RecalcularTotalesPedido();
    filtro(dm.TB_PED_CAB, det);
}

void BM_OrderLine(benchmark::State& state)
{
    programa();
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    for (engine::TDvDbf* t : {&dm.TB_CONTROL, &dm.TB_PROVEEDORES, &dm.TB_FPAGOS, &dm.TB_REFERENCIA, &dm.TB_ARTICULOS,
                              &dm.TB_PED_DET, &dm.TB_PED_CAB}) {
        t->SetHideDeletedRecs(true);
        t->Open();
    }
    dm.TB_REFERENCIA.SetOrderToTag("Datos_2");
    dm.TB_ARTICULOS.SetOrderToTag("Datos_a1");
    std::fprintf(stderr, "file system of %s: %s\n", carpeta().c_str(), sistemaDeFicheros(carpeta()).c_str());
    // A new order of 300 lines, its header in edit while its lines are typed.
    dm.SiguienteLineaPedido = 0;
    dm.TB_PED_CAB.Insert();
    dm.TB_PED_CAB.FieldByName("PROVEEDOR").SetAsInteger(1);
    dm.TB_PED_CAB.Post();
    dm.TB_PED_CAB.Edit();
    filtro(dm.TB_PED_CAB, dm.TB_PED_DET);
    for (int n = 0; n < kLineas; ++n) linea(dm, n);
    std::vector<double> ms;
    long commits = 0;
    int n = kLineas;
    for (auto _ : state) {
        const long antes = gCommits.load();
        const auto inicio = std::chrono::steady_clock::now();
        linea(dm, n++);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
        commits += gCommits.load() - antes;
        state.PauseTiming();
        dm.TB_PED_DET.First();  // the line just posted: the highest
        dm.TB_PED_DET.Delete();
        state.ResumeTiming();
    }
    if (dm.TB_PED_DET.GetFilteredCount() != kLineas) state.SkipWithError("the order does not hold its 300 lines");
    benchtiempos::Informar(state, ms);
    state.counters["lines"] = kLineas;
    state.counters["commits_per_line"] = static_cast<double>(commits) / static_cast<double>(state.iterations());
    state.SetLabel(sistemaDeFicheros(carpeta()));
    dm.TB_PED_CAB.Post();
    // The bench's order is taken away with its lines, so the next run starts alike.
    dm.TB_PED_CAB.Delete();
    for (engine::TDvDbf* t : {&dm.TB_PED_CAB, &dm.TB_PED_DET, &dm.TB_ARTICULOS, &dm.TB_REFERENCIA, &dm.TB_FPAGOS,
                              &dm.TB_PROVEEDORES, &dm.TB_CONTROL})
        t->Close();
}
BENCHMARK(BM_OrderLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace

int main(int argc, char** argv)
{
    return benchprincipal::Correr(argc, argv, [] { tiendaarticulos::Cerrar(g_programa); });
}
