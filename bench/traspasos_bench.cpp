// A transfer between two busy shops: two copies of the bench shop's articles (bench/
// tiendagrande.h, 200,000 articles with 3 bar codes each) in "A" and "B" of the bench's
// folder (VENDARO_BENCH_DIR or /var/tmp/vendaro-traspasos, a local disk), the "drive" a
// folder beside them. Shop A sends 2,000 lines (every hundredth article): the set written,
// read back and the stock taken out, as F9 does; shop B reads the set and applies it, as
// F2 and "Datos correctos" do. The engine's flush switches are on, as the program runs.
// Reports the seconds of the writing, the reading and the applying, and the file commits
// of each, and the file system the shops are on.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/commits.h"
#include "bench/principal.h"
#include "bench/tiendaarticulos.h"
#include "bench/tiendagrande.h"
#include "datamodel/_func3.h"
#include "datamodel/sincommit.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/core/fields.h"
#include "purchasing/traspasoaplicacion.h"
#include "purchasing/traspasolectura.h"
#include "purchasing/traspasolineas.h"
#include "purchasing/traspasosalida.h"

namespace {

constexpr int kLineas = 2000;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-traspasos"); }
std::string unidad() { return carpeta() + "/unidad"; }

std::unique_ptr<tiendaarticulos::Programa> g_programa;

// The program on shop `nombre` ("A" or "B"): its data module made again on its folders.
void en(const char* nombre)
{
    const std::string raiz = carpeta() + "/" + nombre;
    tiendaarticulos::Preparar(raiz, tiendagrande::kArticulos, tiendagrande::kCodigosPorArticulo);
    if (!g_programa) g_programa = std::make_unique<tiendaarticulos::Programa>(raiz);
    datamodel::FreeDataModule();
    datamodel::CreateDataModule();
    g_programa->menu->DirAplicacion = raiz + "/";
    g_programa->menu->DirDatos = raiz + "/Datos";
    std::filesystem::create_directories(raiz + "/traspasos");
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    for (engine::TDvDbf* t : {&dm.TB_FAMILIAS, &dm.TB_REFERENCIA, &dm.TB_ARTICULOS, &dm.TB_PROVEEDORES, &dm.TB_TRASPASO}) {
        t->SetHideDeletedRecs(true);
        t->Open();
    }
    dm.TB_REFERENCIA.SetOrderToTag("Datos_2");
    dm.TB_ARTICULOS.SetOrderToTag("Datos_a1");
}

void cerrar()
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    for (engine::TDvDbf* t : {&dm.TB_FAMILIAS, &dm.TB_REFERENCIA, &dm.TB_ARTICULOS, &dm.TB_PROVEEDORES, &dm.TB_TRASPASO,
                              &dm.TB_CONTROL, &dm.TEMP_ARTICULOS, &dm.TEMP_REFERENCIA})
        t->Close();
}

// The lines typed at the counter: every hundredth article by its main code, each posted
// with the data module's pricing rule on its reference row.
void teclearLineas()
{
    // Typed at the counter each line is committed as it is posted; here they are only the
    // setting of the measured steps.
    const datamodel::SinCommitPorRegistro sinCommit;
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    purchasing::VaciarLineas(dm.TB_TRASPASO);
    for (int i = 0; i < kLineas; ++i) {
        const int codigo = 1 + i * (tiendagrande::kArticulos / kLineas);
        dm.TB_REFERENCIA.FindExact(::PadR(tiendagrande::barras(codigo, 0), 13));
        dm.TB_ARTICULOS.FindExact(std::to_string(codigo));
        engine::TDvDbf& t = dm.TB_TRASPASO;
        t.Append();
        t.FieldByName("CANTIDAD").SetAsFloat(1);
        t.FieldByName("DISCO").SetAsString("5");
        t.FieldByName("DISCO1").SetAsString("1");
        for (const char* f : {"CODIGO", "FAMILIA", "REFERENCIA", "REF_SECUN", "DESCRIPCIO", "IVA"})
            t.FieldByName(f).SetValue(dm.TB_ARTICULOS.FieldByName(f).Value());
        t.FieldByName("TIENDA_O").SetAsString("TIENDA 01");
        t.FieldByName("TIENDA_D").SetAsString("TIENDA 02");
        t.FieldByName("FECHA").SetAsDateTime(g_programa->menu->FechaTrabajo);
        t.Post();
    }
}

double segundosDesde(std::chrono::steady_clock::time_point inicio)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

void BM_Transfer(benchmark::State& state)
{
    std::filesystem::create_directories(unidad());
    std::fprintf(stderr, "file system of %s: %s\n", carpeta().c_str(), sistemaDeFicheros(carpeta()).c_str());
    double escribir = 0, leer = 0, aplicar = 0;
    long cEscribir = 0, cLeer = 0, cAplicar = 0;
    for (auto _ : state) {
        state.PauseTiming();
        en("A");
        teclearLineas();
        purchasing::DatosSalida s;
        s.carpeta = unidad();
        s.dirAplicacion = g_programa->menu->DirAplicacion;
        s.fechaTrabajo = g_programa->menu->FechaTrabajo;
        s.tiendaDestino = 1;
        long antes = gCommits.load();
        auto inicio = std::chrono::steady_clock::now();
        state.ResumeTiming();
        const purchasing::ResultadoSalida r = purchasing::GenerarDisco(*datamodel::DM_TABLAS, s);
        state.PauseTiming();
        escribir += segundosDesde(inicio);
        cEscribir += gCommits.load() - antes;
        if (!r.hecho) state.SkipWithError(("the set was not written: " + r.error).c_str());
        cerrar();

        en("B");
        purchasing::DatosEntrada e;
        e.carpeta = unidad();
        e.dirAplicacion = g_programa->menu->DirAplicacion;
        e.fechaTrabajo = g_programa->menu->FechaTrabajo;
        antes = gCommits.load();
        inicio = std::chrono::steady_clock::now();
        state.ResumeTiming();
        const purchasing::ResultadoLectura l = purchasing::LeerDisco(*datamodel::DM_TABLAS, e);
        state.PauseTiming();
        leer += segundosDesde(inicio);
        cLeer += gCommits.load() - antes;
        if (!l.hecho) state.SkipWithError(("the set was not read: " + l.error).c_str());
        antes = gCommits.load();
        inicio = std::chrono::steady_clock::now();
        state.ResumeTiming();
        const purchasing::ResultadoAplicacion a = purchasing::AplicarTraspaso(*datamodel::DM_TABLAS,
                                                                              g_programa->menu->AnoTrabajo);
        state.PauseTiming();
        aplicar += segundosDesde(inicio);
        cAplicar += gCommits.load() - antes;
        if (!a.hecho || a.actualizados != kLineas) state.SkipWithError(("the set was not applied: " + a.error).c_str());
        cerrar();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["lines"] = kLineas;
    state.counters["write_s"] = escribir / n;
    state.counters["read_s"] = leer / n;
    state.counters["apply_s"] = aplicar / n;
    state.counters["write_commits"] = static_cast<double>(cEscribir) / n;
    state.counters["read_commits"] = static_cast<double>(cLeer) / n;
    state.counters["apply_commits"] = static_cast<double>(cAplicar) / n;
    state.SetLabel(sistemaDeFicheros(carpeta()));
}
BENCHMARK(BM_Transfer)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return benchprincipal::Correr(argc, argv, [] { tiendaarticulos::Cerrar(g_programa); });
}
