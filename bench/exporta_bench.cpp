// The accounting export on a busy shop's year: the shop of the counter benchmarks with its
// 20,000 clients (bench/tiendagrande.h), extended once with a year of 50,000 invoices, half
// of delivery notes and half of tickets, about four journal lines each (every invoice taxed
// in slot 1, one in two also in slot 2, one in four with a surcharge). One figure: the whole
// export as "&Comenzar" runs it, from the invoice tables filtered to the year by dates to
// the three files swapped into the export folder, with the engine's flush switches on as
// the program runs; the file commits it made are reported (one per file written).
//
// The shop is written once into the bench's folder (VENDARO_BENCH_DIR, or
// /var/tmp/vendaro-exporta: a local disk) and reused.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/ajustesbench.h"
#include "bench/commits.h"
#include "bench/tiendagrande.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/filtertext.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "reports/exportacontable.h"

namespace {

using tiendagrande::kAno;

constexpr int kFacturas = 50000;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-exporta"); }
std::string datos() { return carpeta() + "/Datos"; }
std::string destino() { return carpeta() + "/Contaplus"; }

using benchajustes::Ajustes;

// The year's invoices: odd numbers of delivery notes, even numbers of tickets.
void escribirFacturas()
{
    const std::string ano = datos() + "/" + std::to_string(kAno);
    tiendagrande::Carga cdto("TB_FAC_CDTO", ano + "/datos_fd.dbf");
    tiendagrande::Carga ctdo("TB_FAC_CTDO", ano + "/datos_fc.dbf");
    for (int f = 1; f <= kFacturas; ++f) {
        engine::TDvDbf& t = f % 2 ? cdto.t : ctdo.t;
        t.Append();
        t.FieldByName("FACTURA").SetAsInteger(f);
        t.FieldByName("C_FACTURA").SetAsString(std::to_string(f));
        t.FieldByName("CLIENTE").SetAsInteger(1 + f % tiendagrande::kClientes);
        t.FieldByName("FECHA").SetValue(platform::encodeDate(kAno, 1 + f % 12, 1 + f % 28));
        const double base1 = 10.0 + f % 100, base2 = f % 2 ? 0 : 5.0;
        const double iva1 = base1 * 0.21, iva2 = base2 * 0.10, req1 = f % 4 == 0 ? base1 * 0.052 : 0;
        t.FieldByName("NETO1_EU").SetAsFloat(base1);
        t.FieldByName("IVA1_EU").SetAsFloat(iva1);
        t.FieldByName("REQ1_EU").SetAsFloat(req1);
        t.FieldByName("NETO2_EU").SetAsFloat(base2);
        t.FieldByName("IVA2_EU").SetAsFloat(iva2);
        t.FieldByName("TOTAL_EU").SetAsFloat(base1 + base2 + iva1 + iva2 + req1);
        t.Post();
    }
}

void prepararTienda()
{
    tiendagrande::prepararTerceros(carpeta());
    std::filesystem::create_directories(destino());
    const std::string listo = carpeta() + "/.completo-facturas";
    if (std::filesystem::exists(listo)) return;
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    escribirFacturas();
    engine::ShutdownAreas();
    std::ofstream(listo) << "ok\n";
}

void BM_ExportacionAno(benchmark::State& state)
{
    prepararTienda();
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    engine::SetFlushOnWrite();
    engine::SetIndexFlush();
    Ajustes menu(datos(), kAno);
    SetMenuSettings(&menu);
    reports::ContadoresExportacion hechos;
    long commits = 0;
    {
        datamodel::TDM_TABLAS dm;
        reports::AjustesContables a;
        a.digitos = "10";
        a.ctaCtdo = "7000000000";
        a.ctaCdto = "7000000001";
        a.ctaIva = {"4770000021", "4770000010", "4770000004", "4770000000"};
        a.ctaReq = {"4770000052", "4770000014", "4770000005", "4770000001"};
        a.ubicacion = destino();
        const std::string filtro = "FECHA>=" + engine::FilterDateLiteral(platform::encodeDate(kAno, 1, 1)) +
                                   " .AND. FECHA<=" + engine::FilterDateLiteral(platform::encodeDate(kAno, 12, 31));
        for (auto _ : state) {
            const long antes = gCommits.load();
            // As the form: the tables opened, in invoice-number order, filtered to the year.
            for (engine::TDvDbf* t : {&dm.TB_CLIENTES, &dm.TB_FAC_CDTO, &dm.TB_FAC_CTDO}) t->Open();
            for (engine::TDvDbf* t : {&dm.TB_FAC_CDTO, &dm.TB_FAC_CTDO}) {
                t->SetOrderToTag("DATOS_1");
                t->First();
                t->SetFilterTo(filtro);
            }
            reports::ExportacionContable e(a, reports::FacturasExportadas::Todas,
                                           {platform::Money::fromRaw(210000), platform::Money::fromRaw(100000),
                                            platform::Money::fromRaw(40000), platform::Money()});
            e.Ejecutar(dm.TB_FAC_CDTO, dm.TB_FAC_CTDO, dm.TB_CLIENTES, {});
            hechos = e.Contadores();
            commits = gCommits.load() - antes;
            for (engine::TDvDbf* t : {&dm.TB_CLIENTES, &dm.TB_FAC_CDTO, &dm.TB_FAC_CTDO}) t->Close();
        }
    }
    if (hechos.asientos != kFacturas) state.SkipWithError("not every invoice was exported");
    state.counters["entries"] = static_cast<double>(hechos.asientos);
    state.counters["lines"] = static_cast<double>(hechos.apuntes);
    state.counters["accounts"] = static_cast<double>(hechos.cuentas);
    state.counters["commits"] = static_cast<double>(commits);
    state.SetLabel(sistemaDeFicheros(destino()));
    SetMenuSettings(nullptr);
    engine::ShutdownAreas();
}
BENCHMARK(BM_ExportacionAno)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
