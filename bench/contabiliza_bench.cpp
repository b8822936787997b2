// The booking of a big wholesaler file: 5,000 reviewed lines of 50 deliveries (one line in
// ten a new article) booked into the bench shop (bench/tiendagrande.h: 200,000 articles with
// 3 bar codes each, in its own folder: VENDARO_BENCH_DIR or /var/tmp/vendaro-contabiliza, a
// local disk), with the engine's flush switches on as the program runs and the review's
// mark rule on every post of a work line, as the import form has it. Reports the seconds of
// the whole booking (wall and processor) and of its checks before the first write, the
// file commits (fdatasync and fsync) it made (and those of its first phase, the articles),
// each booking's commits by the file committed, and the file system the shop is on.
//
// Each run books other deliveries with other new references, so no run is refused as
// already booked; the articles file grows by 500 articles a run.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "bench/commits.h"
#include "bench/principal.h"
#include "bench/tiendaarticulos.h"
#include "bench/tiendagrande.h"
#include "datamodel/sincommit.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/core/fields.h"
#include "purchasing/ayala.h"
#include "purchasing/contabilizacion.h"

namespace {

constexpr int kAlbaranes = 50;
constexpr int kLineasPorAlbaran = 100;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-contabiliza"); }

std::unique_ptr<tiendaarticulos::Programa> g_programa;

double segundosDeProceso()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

tiendaarticulos::Programa& programa() { return tiendaarticulos::ProgramaDe(g_programa, carpeta()); }

// The review as a reader leaves it: 50 deliveries of 100 lines, every tenth line a new
// reference; `vuelta` makes the deliveries and the new references its own.
purchasing::ListaAlbaranes escribirRevision(engine::TDvDbf& t, int vuelta)
{
    const datamodel::SinCommitPorRegistro sinCommit;
    t.Zap();
    int n = 0;
    for (int a = 0; a < kAlbaranes; ++a) {
        const std::string albaran = "R" + std::to_string(vuelta) + "-" + std::to_string(a);
        for (int l = 0; l < kLineasPorAlbaran; ++l, ++n) {
            const bool nueva = n % 10 == 9;
            const int codigo = 1 + (n * 37) % tiendagrande::kArticulos;
            char nuevaRef[32];
            std::snprintf(nuevaRef, sizeof nuevaRef, "77%05d%06d", vuelta % 100000, n);
            t.Append();
            t.FieldByName("N_ALBARAN").SetAsString(albaran);
            t.FieldByName("LINEA").SetAsInteger(l + 1);
            t.FieldByName("CODIGO").SetAsInteger(nueva ? 0 : codigo);
            t.FieldByName("REFERENCIA").SetAsString(nueva ? std::string(nuevaRef) : tiendagrande::barras(codigo, n % 3));
            t.FieldByName("DESCRIPCIO").SetAsString("ARTICULO LEIDO " + std::to_string(n));
            t.FieldByName("CANTIDAD").SetAsInteger(1 + n % 12);
            t.FieldByName("COSTO_EU").SetAsFloat(1.0 + n % 50);
            t.FieldByName("COSTOI_EU").SetAsFloat(1.21 * (1.0 + n % 50));
            t.FieldByName("PVP_N_EU").SetAsFloat(2.0 + n % 70);
            t.FieldByName("PVP_O_EU").SetAsFloat(2.0 + n % 60);
            t.FieldByName("IVA").SetAsInteger(1 + n % 4);
            t.Post();
        }
    }
    purchasing::ListaAlbaranes lista = purchasing::AlbaranesDe(t);
    t.CloseIndexes();
    t.First();
    return lista;
}

void BM_BookWholesalerFile(benchmark::State& state)
{
    const tiendaarticulos::Programa& p = programa();
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    for (engine::TDvDbf* t : {&dm.TB_FAMILIAS, &dm.TB_ARTICULOS, &dm.TB_REFERENCIA}) {
        t->SetHideDeletedRecs(true);
        t->Open();
    }
    dm.TB_ARTICULOS.SetOrderToTag("Datos_a1");
    dm.TB_REFERENCIA.SetOrderToTag("Datos_2");
    engine::TDvDbf trabajo;
    purchasing::PrepararTablaAyala(trabajo, p.menu->DirDatos);
    trabajo.BeforePost = [&](platform::DataSet&) { purchasing::MarcarLinea(trabajo, dm.TB_REFERENCIA, dm.TB_ARTICULOS); };
    std::fprintf(stderr, "file system of %s: %s\n", carpeta().c_str(), sistemaDeFicheros(carpeta()).c_str());
    long commits = 0, commitsArticulos = 0;
    double segundos = 0, comprobaciones = 0, proceso = 0;
    // Runs of earlier processes left their deliveries: this process's numbers are new.
    int vuelta = static_cast<int>(std::chrono::system_clock::now().time_since_epoch().count() / 1000000000 % 100000);
    for (auto _ : state) {
        state.PauseTiming();
        trabajo.Close();
        trabajo.Open();
        const purchasing::ListaAlbaranes lista = escribirRevision(trabajo, ++vuelta);
        purchasing::DatosTrasvase d;
        d.mayorista = 0;
        d.fechaFichero = "15/03/2024";
        d.albaranes = lista.Textos();
        d.anoTrabajo = p.menu->AnoTrabajo;
        d.fechaTrabajo = platform::encodeDate(2024, 3, 15);
        d.hoy = d.fechaTrabajo;
        tomarCommitsPorFichero();
        const long antes = gCommits.load();
        const double procesoAntes = segundosDeProceso();
        const auto inicio = std::chrono::steady_clock::now();
        auto escritura = inicio;
        long enArticulos = 0;
        state.ResumeTiming();
        const purchasing::ResultadoTrasvase r = purchasing::ContabilizarTrasvase(
            trabajo, d, dm, [&](purchasing::FaseTrasvase f) {
                if (f == purchasing::FaseTrasvase::Articulos) {
                    escritura = std::chrono::steady_clock::now();
                    enArticulos = gCommits.load();
                } else {
                    commitsArticulos += gCommits.load() - enArticulos;
                }
            });
        state.PauseTiming();
        const auto fin = std::chrono::steady_clock::now();
        proceso += segundosDeProceso() - procesoAntes;
        for (const auto& [fichero, n] : tomarCommitsPorFichero())
            std::fprintf(stderr, "  commits of %s: %ld\n", fichero.c_str(), n);
        segundos += std::chrono::duration<double>(fin - inicio).count();
        comprobaciones += std::chrono::duration<double>(escritura - inicio).count();
        commits += gCommits.load() - antes;
        if (r.estado != purchasing::ResultadoTrasvase::Estado::Hecho || r.compras.size() != kAlbaranes ||
            r.articulosNuevos != kAlbaranes * kLineasPorAlbaran / 10)
            state.SkipWithError(("the booking did not finish: " + r.mensaje).c_str());
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["lines"] = kAlbaranes * kLineasPorAlbaran;
    state.counters["seconds_per_booking"] = segundos / n;
    state.counters["cpu_seconds_per_booking"] = proceso / n;
    state.counters["seconds_of_checks"] = comprobaciones / n;
    state.counters["commits_per_booking"] = static_cast<double>(commits) / n;
    state.counters["commits_of_articles"] = static_cast<double>(commitsArticulos) / n;
    state.SetLabel(sistemaDeFicheros(carpeta()));
    trabajo.Close();
    for (engine::TDvDbf* t : {&dm.TB_FAMILIAS, &dm.TB_ARTICULOS, &dm.TB_REFERENCIA}) t->Close();
}
BENCHMARK(BM_BookWholesalerFile)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    return benchprincipal::Correr(argc, argv, [] { tiendaarticulos::Cerrar(g_programa); });
}
