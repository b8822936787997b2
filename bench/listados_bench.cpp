// The client and supplier listings on the big shop (bench/tiendagrande.h) with 20,000
// clients and 2,000 suppliers: the listing of every client by name rendered to PDF (under
// 10 s), the filter walk alone (the name range set as the selection form sets it, then every
// passing client visited in name order; under 0.5 s), and the address labels of every
// client to PDF (under 10 s).
//
// The shop is written once into the bench's folder (VENDARO_BENCH_DIR, or
// /var/tmp/vendaro-listados) and reused; the PDF files go there too.
#include <benchmark/benchmark.h>

#include <QString>
#include <filesystem>
#include <string>

#include "bench/principal.h"
#include "bench/tiendaanual.h"
#include "bench/tiendagrande.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "reports/eti_cli.h"
#include "reports/prn_cli.h"
#include "reports/tiposeleccion.h"

namespace {

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-listados"); }

// The clients table as the selection form leaves it for a print of item `tag` and kind
// `tipo` with empty bounds: opened after the payment methods, in the item's order, filtered
// on the defaults and on its first passing record.
void seleccionar(const char* tag, reports::TipoSeleccion tipo, const char* campo)
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    for (engine::TDvDbf* t : {&dm.TB_FPAGOS, &dm.TB_CLIENTES}) {
        t->SetHideDeletedRecs(true);
        if (!t->Active()) t->Open();
    }
    dm.TB_CLIENTES.SetOrderToTag(tag);
    const platform::DateTime hoy{};
    const reports::Seleccion s = reports::Seleccionar(tipo, campo, reports::Defecto(tipo, false, hoy),
                                                      reports::Defecto(tipo, true, hoy));
    dm.TB_CLIENTES.SetFilterTo("");
    dm.TB_CLIENTES.SetFilterTo(s.filtro);
    dm.TB_CLIENTES.GoTop();
}

void cerrar()
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    dm.TB_CLIENTES.SetFilterTo("");
    dm.TB_CLIENTES.Close();
    dm.TB_FPAGOS.Close();
}

template <class Listado>
void aPdf(benchmark::State& state, const char* tag, reports::TipoSeleccion tipo, const char* campo, const char* fichero)
{
    tiendagrande::prepararTerceros(carpeta());
    const QString pdf = QString::fromStdString(carpeta() + "/" + fichero);
    bool bien = true;
    QString error;
    tiendaanual::ConTienda(carpeta(), tiendagrande::kAno, [&] {
        for (auto _ : state) {
            seleccionar(tag, tipo, campo);
            Listado listado(datamodel::DM_TABLAS->TB_CLIENTES);
            bien = listado.exportPdf(pdf, &error) && bien;
            state.PauseTiming();
            cerrar();
            state.ResumeTiming();
        }
    });
    if (!bien) state.SkipWithError(error.toStdString().c_str());
    state.counters["kB"] = static_cast<double>(std::filesystem::file_size(pdf.toStdString())) / 1024.0;
}

void BM_ClientListingByNameToPdf(benchmark::State& state)
{
    aPdf<reports::forms::Tprn_clientes>(state, "Datos_C2", reports::TipoSeleccion::Nombre, "NOMBRE", "clientes.pdf");
}
BENCHMARK(BM_ClientListingByNameToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ClientFilterWalk(benchmark::State& state)
{
    tiendagrande::prepararTerceros(carpeta());
    int vistos = 0;
    tiendaanual::ConTienda(carpeta(), tiendagrande::kAno, [&] {
        for (auto _ : state) {
            seleccionar("Datos_C2", reports::TipoSeleccion::Nombre, "NOMBRE");
            engine::TDvDbf& t = datamodel::DM_TABLAS->TB_CLIENTES;
            vistos = 0;
            for (; !t.Eof(); t.Next()) ++vistos;
            state.PauseTiming();
            cerrar();
            state.ResumeTiming();
        }
    });
    if (vistos != tiendagrande::kClientes) state.SkipWithError("the walk did not visit every client");
    state.counters["records"] = vistos;
}
BENCHMARK(BM_ClientFilterWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ClientLabelsToPdf(benchmark::State& state)
{
    aPdf<reports::forms::Tprn_eticli>(state, "Datos_C1", reports::TipoSeleccion::Codigo, "CODIGO", "etiquetas.pdf");
}
BENCHMARK(BM_ClientLabelsToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return benchprincipal::Correr(argc, argv); }
