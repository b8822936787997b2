// The automatic invoicing of a year of 50,000 credit delivery notes of 1,000 clients, of
// which the last 5,000 (five a client) are pending: one run makes 1,000 invoices and stamps
// the 5,000 notes. Target: under 30 s.
//
// The shop is written once into the bench's folder (VENDARO_BENCH_DIR, or
// /var/tmp/vendaro-autofactura) and copied afresh before each run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/principal.h"
#include "bench/tiempos.h"
#include "bench/tiendaanual.h"
#include "bench/tiendagrande.h"
#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "documents/apcdto_proceso.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "shell/fmenu.h"
#include "shell/menusettings.h"

namespace {

constexpr int kAno = 2024;
constexpr int kNotas = 50000;
constexpr int kPendientes = 5000;
constexpr int kClientes = 1000;
// The 45,000 notes already invoiced, at five to an invoice, give 9,000. TB_CONTROL's N_FACT_CR
// starts from the same figure, so the counter agrees with the highest invoice number stamped on
// the notes.
constexpr int kFacturasAntes = 9000;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-autofactura"); }
std::string base() { return carpeta() + "/base"; }
std::string trabajo() { return carpeta() + "/Datos"; }

// Builds the reusable base once. The marker file is written last, so an interrupted build leaves
// none and the next call deletes base() and starts again. Only the marker's existence is tested:
// after a change to a constant or a field here, the marker has to be deleted or the old shop goes
// on being used.
void escribirTienda()
{
    const std::string listo = carpeta() + "/.completo";
    if (std::filesystem::exists(listo)) return;
    std::filesystem::remove_all(base());
    const std::string ano = base() + "/" + std::to_string(kAno);
    std::filesystem::create_directories(ano);
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    {
        // Each table is loaded in its own block, so its Carga is destroyed before the next one is
        // made and before ShutdownAreas() below.
        tiendagrande::Carga c("TB_CONTROL", base() + "/control.dbf");
        c.t.Append();
        c.t.FieldByName("REFERENCIA").SetAsString(std::to_string(kAno));
        c.t.FieldByName("N_FACT_CR").SetAsInteger(kFacturasAntes);
        c.t.FieldByName("N_CREDITO").SetAsInteger(kNotas);
        c.t.Post();
    }
    {
        tiendagrande::Carga c("TB_CLIENTES", base() + "/datos_c.dbf");
        for (int k = 1; k <= kClientes; ++k) {
            c.t.Append();
            c.t.FieldByName("CODIGO").SetAsInteger(k);
            c.t.FieldByName("NOMBRE").SetAsString("CLIENTE " + std::to_string(k));
            c.t.Post();
        }
    }
    {
        // Gets no records, but the benchmark opens this table too.
        tiendagrande::Carga c("TB_FPAGOS", base() + "/datos_fp.dbf");
    }
    {
        tiendagrande::Carga c("TB_FAC_CDTO", ano + "/datos_fd.dbf");
    }
    {
        tiendagrande::Carga c("TB_CDTO_CAB", ano + "/datos_dc.dbf");
        for (int v = 1; v <= kNotas; ++v) {
            // Notes 45,001 to 50,000 cover five full rounds of the 1,000 clients, so each client
            // has five pending: client 2 gets 45,001, 46,001, 47,001, 48,001 and 49,001.
            const int cliente = 1 + v % kClientes;
            const bool pendiente = v > kNotas - kPendientes;
            c.t.Append();
            c.t.FieldByName("N_ALBARAN").SetAsInteger(v);
            c.t.FieldByName("C_ALBARAN").SetAsString(std::to_string(v));
            c.t.FieldByName("CLIENTE").SetAsInteger(cliente);
            c.t.FieldByName("C_CLIENTE").SetAsString(std::to_string(cliente));
            c.t.FieldByName("NOMBRE").SetAsString("CLIENTE " + std::to_string(cliente));
            // Days stop at 28, so every month takes them; note 45,001 falls on 6 February.
            c.t.FieldByName("FECHA").SetValue(platform::encodeDate(kAno, 1 + v % 12, 1 + v % 28));
            c.t.FieldByName("NETO1_EU").SetAsFloat(100);
            c.t.FieldByName("IVA1_EU").SetAsFloat(21);
            c.t.FieldByName("TTBASE_EU").SetAsFloat(100);
            c.t.FieldByName("TOTAL_EU").SetAsFloat(121);
            // The division comes before the remainder: note 12 gives 12 / 5 = 2, so invoice 3.
            // Note 45,000 gives 9,000 % 9,000 = 0 and goes back to invoice 1, which keeps the
            // numbers within 1 to 9,000.
            c.t.FieldByName("FACTURA").SetAsString(pendiente ? "        " : std::to_string(1 + v / 5 % kFacturasAntes));
            c.t.FieldByName("FACTURADO").SetAsString(pendiente ? "" : "S");
            c.t.Post();
        }
    }
    engine::ShutdownAreas();
    std::ofstream(listo) << "ok\n";
}

// A run stamps the pending notes, so the next one needs a fresh copy of the base to have the same
// 5,000 to invoice.
void copiarBase()
{
    std::filesystem::remove_all(trabajo());
    std::filesystem::copy(base(), trabajo(), std::filesystem::copy_options::recursive);
}

void BM_AutomaticInvoicing(benchmark::State& state)
{
    escribirTienda();
    std::vector<double> ms;
    documents::TResultadoFacturacion r;
    for (auto _ : state) {
        state.PauseTiming();
        copiarBase();
        tiendaanual::ConTienda(carpeta(), kAno, [&] {
            datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
            for (engine::TDvDbf* t : {&dm.TB_FPAGOS, &dm.TB_CLIENTES, &dm.TB_CDTO_CAB, &dm.TB_FAC_CDTO}) {
                t->SetHideDeletedRecs(true);
                t->Open();
            }
            documents::TFacturacionAutomatica proceso(dm, shell::fMenu->FechaTrabajo);
            proceso.MostrarPendientes();
            // Only Ejecutar() is timed; the copy, the opening of the tables and
            // MostrarPendientes() are done by now. The separate clock keeps one figure per run for
            // Informar(), beside the library's average.
            state.ResumeTiming();
            const auto t0 = std::chrono::steady_clock::now();
            r = proceso.Ejecutar();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            state.PauseTiming();
            for (engine::TDvDbf* t : {&dm.TB_CDTO_CAB, &dm.TB_FAC_CDTO, &dm.TB_CLIENTES, &dm.TB_FPAGOS}) t->Close();
        });
        // The timer has to be running when the loop comes round, as the next iteration begins by
        // pausing it.
        state.ResumeTiming();
    }
    // r holds the last run's result: one invoice for each client, 1,000 in all.
    if (r.facturas != kClientes || !r.error.empty()) state.SkipWithError("the run did not invoice every client");
    state.counters["invoices"] = r.facturas;
    benchtiempos::Informar(state, ms);
}
BENCHMARK(BM_AutomaticInvoicing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return benchprincipal::Correr(argc, argv); }
