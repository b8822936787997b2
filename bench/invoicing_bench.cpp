// The delivery-note invoicing on a year of 50,000 delivery notes of 2,000 clients
// (twenty-five each): the note picker opened for one client (its table opened on the
// year's file and the client's pending notes listed), and the typed-number check of the
// invoicing form (the note sought, locked, read again, stamped, and the invoice's amounts
// summed again). Each should take under a second.
//
// The year is written once into the bench's folder (VENDARO_BENCH_DIR, or
// /var/tmp/vendaro-facturacion) and reused; the stamps a run makes are taken off again.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/principal.h"
#include "bench/tiempos.h"
#include "bench/tiendaanual.h"
#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "documents/fbclicdto.h"
#include "documents/ffactura_notas.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/sysmsg.h"
#include "shell/fmenu.h"
#include "shell/menusettings.h"

namespace {

constexpr int kNotas = 50000;
constexpr int kClientes = 2000;
constexpr int kAno = 2024;

std::string carpeta()
{
    const char* dir = std::getenv("VENDARO_BENCH_DIR");
    return dir && *dir ? std::string(dir) : std::string("/var/tmp/vendaro-facturacion");
}
std::string datos() { return carpeta() + "/Datos"; }
std::string anual() { return datos() + "/" + std::to_string(kAno); }
// Note i belongs to client 1 + i % kClientes; a client's every fifth note is invoiced.
bool facturada(int i) { return (i / kClientes) % 5 == 0; }

// The settings and data module of one run, around `paso`.
template <class Paso> void conTienda(Paso paso)
{
    tiendaanual::ConTienda(carpeta(), kAno, paso, [](shell::TfMenu& m) { m.TiposReq = {52000, 14000, 5000, 0}; });
}

// The year's notes (a fifth of each client's invoiced already) and its control record, written
// when they are not complete there yet.
void prepararTienda()
{
    const std::string listo = carpeta() + "/.completo2";
    if (std::filesystem::exists(listo)) return;
    std::filesystem::remove_all(datos());
    std::filesystem::create_directories(anual());
    conTienda([] {
        auto& dm = *datamodel::DM_TABLAS;
        dm.TB_CONTROL.Open();
        dm.TB_CONTROL.Append();
        dm.TB_CONTROL.FieldByName("REFERENCIA").SetAsString(std::to_string(kAno));
        dm.TB_CONTROL.FieldByName("N_FACT_CR").SetAsInteger(kNotas / 5);
        dm.TB_CONTROL.Post();
        dm.TB_CONTROL.Close();
        for (engine::TDvDbf* t : {&dm.TB_CLIENTES, &dm.TB_FPAGOS, &dm.TB_FAC_CDTO}) {
            t->Open();
            t->Close();
        }
        // Written through a bare component of the same file, without the record rules.
        engine::TDvDbf t;
        datamodel::ConfigureTable(t, dm.Decl(dm.TB_CDTO_CAB));
        t.CreateIfNotFound = true;
        t.SetDbfFileName(anual() + "/datos_dc.dbf");
        t.SetExclusive(true);
        t.Open();
        for (int i = 1; i <= kNotas; ++i) {
            t.Append();
            t.FieldByName("N_ALBARAN").SetAsInteger(i);
            t.FieldByName("C_ALBARAN").SetAsString(std::to_string(i));
            t.FieldByName("CLIENTE").SetAsInteger(1 + i % kClientes);
            t.FieldByName("FECHA").SetAsDateTime(platform::encodeDate(kAno, 1 + i % 12, 1 + i % 28));
            t.FieldByName("NETO1_EU").SetAsFloat(10 + i % 90);
            t.FieldByName("IVA1_EU").SetAsFloat((10 + i % 90) * 0.21);
            t.FieldByName("TTBASE_EU").SetAsFloat(10 + i % 90);
            t.FieldByName("TOTAL_EU").SetAsFloat((10 + i % 90) * 1.21);
            t.FieldByName("FACTURA").SetAsString(facturada(i) ? std::to_string(1 + i / kClientes) : "");
            t.FieldByName("FACTURADO").SetAsString(facturada(i) ? "S" : "N");
            t.Post();
        }
        t.Close();
    });
    std::ofstream(listo) << "ok\n";
}

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_PickerOneClient(benchmark::State& state)
{
    prepararTienda();
    int filas = 0;
    std::vector<double> tiempos;
    conTienda([&] {
        int n = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            documents::forms::TFBCLICDTO picker(anual() + "/datos_dc.dbf", QStringLiteral("CLiente : "));
            filas = picker.Cargar(1 + (n++ * 7919) % kClientes);
            tiempos.push_back(ms(std::chrono::steady_clock::now() - t0));
        }
    });
    // Twenty-five notes a client, one in five invoiced.
    if (filas != kNotas / kClientes * 4 / 5) state.SkipWithError("the picker did not list the client's pending notes");
    state.counters["rows"] = filas;
    benchtiempos::Informar(state, tiempos);
}
BENCHMARK(BM_PickerOneClient)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_TypedNumberCheck(benchmark::State& state)
{
    prepararTienda();
    std::vector<double> tiempos;
    bool marcadas = true;
    conTienda([&] {
        auto& dm = *datamodel::DM_TABLAS;
        for (engine::TDvDbf* t : {&dm.TB_FPAGOS, &dm.TB_CLIENTES, &dm.TB_CDTO_CAB, &dm.TB_FAC_CDTO}) {
            t->SetHideDeletedRecs(true);
            t->Open();
        }
        dm.TB_CDTO_CAB.SetOrderToTag("Datos_5");
        documents::TFacturacion factura(documents::ClaseAlbaranes(), dm);
        factura.InstalarEnlace();
        factura.Nueva(platform::encodeDate(kAno, 12, 31));
        int n = 0;
        for (auto _ : state) {
            const int nota = 1 + (n++ * 7919) % kNotas;
            if (facturada(nota)) continue;
            const auto t0 = std::chrono::steady_clock::now();
            const auto marca = factura.Anadir(std::to_string(nota));
            factura.Sumar(shell::fMenu->TiposReq);
            tiempos.push_back(ms(std::chrono::steady_clock::now() - t0));
            marcadas = marcadas && marca == documents::TFacturacion::Marca::Marcada;
        }
        // The notes stamped by the run are released again (FACTURADO "N", as they were).
        factura.Cancelar();
        for (engine::TDvDbf* t : {&dm.TB_FAC_CDTO, &dm.TB_CDTO_CAB, &dm.TB_CLIENTES, &dm.TB_FPAGOS}) t->Close();
    });
    if (!marcadas) state.SkipWithError("a typed note was not stamped");
    benchtiempos::Informar(state, tiempos);
}
BENCHMARK(BM_TypedNumberCheck)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

}  // namespace

int main(int argc, char** argv) { return benchprincipal::Correr(argc, argv); }
