// The accountant's per-day summary and the operations with third parties on the big shop's
// year (bench/tiendagrande.h: 200,000 cash-sale headers, with its 20,000 clients), extended
// once with 50,000 delivery notes and a year of 100,000 invoices (60,000 of tickets, 40,000
// of delivery notes; about five a client). Two figures: the per-day summary of the whole
// year, both work tables ("datos_z1.dbf", "datos_z2.dbf") from the old files removed to the
// tables open on their days (under 3 s); and the 347 over the 100,000 invoices, from the
// tables closed to both lists (under 2 s). The engine's flush switches are on, as the
// program runs.
//
// The shop is written once into the bench's folder (VENDARO_BENCH_DIR, or
// /var/tmp/vendaro-facturas: a local disk) and reused.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/principal.h"
#include "bench/tiendaanual.h"
#include "bench/tiendagrande.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "reports/modelo347.h"
#include "reports/resumendias.h"

namespace {

using tiendagrande::kAno;

constexpr int kAlbaranes = 50000;
constexpr int kFacturasTicket = 60000;
constexpr int kFacturasAlbaran = 40000;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-facturas"); }
std::string datos() { return carpeta() + "/Datos"; }
std::string ano() { return reports::CarpetaAno(datos(), kAno); }

platform::DateTime dia(int n) { return platform::encodeDate(kAno, 1 + n % 12, 1 + n % 28); }

// The year's delivery notes, with their bases and taxes.
void escribirAlbaranes()
{
    tiendagrande::Carga cab("TB_CDTO_CAB", ano() + "/datos_dc.dbf");
    for (int v = 1; v <= kAlbaranes; ++v) {
        cab.t.Append();
        cab.t.FieldByName("N_ALBARAN").SetAsInteger(v);
        cab.t.FieldByName("C_ALBARAN").SetAsString(std::to_string(v));
        cab.t.FieldByName("CLIENTE").SetAsInteger(1 + v % tiendagrande::kClientes);
        cab.t.FieldByName("FECHA").SetValue(dia(v));
        cab.t.FieldByName("NETO1_EU").SetAsFloat(5.00);
        cab.t.FieldByName("IVA1_EU").SetAsFloat(1.05);
        cab.t.FieldByName("TTBASE_EU").SetAsFloat(5.00);
        cab.t.FieldByName("TOTAL_EU").SetAsFloat(6.05);
        cab.t.Post();
    }
}

// `cuantas` invoices of the year in `fichero`, their clients spread over every client.
void escribirFacturas(const char* componente, const char* fichero, int cuantas)
{
    tiendagrande::Carga fac(componente, ano() + "/" + fichero);
    for (int f = 1; f <= cuantas; ++f) {
        const int cliente = 1 + (f * 7919) % tiendagrande::kClientes;
        const double importe = 100.0 + (f % 1000) * 1.5;
        fac.t.Append();
        fac.t.FieldByName("FACTURA").SetAsInteger(f);
        fac.t.FieldByName("C_FACTURA").SetAsString(std::to_string(f));
        fac.t.FieldByName("CLIENTE").SetAsInteger(cliente);
        fac.t.FieldByName("D_CLIENTE").SetAsString("CLIENTE " + std::to_string(cliente));
        fac.t.FieldByName("FECHA").SetValue(dia(f));
        fac.t.FieldByName("IMPORTE_EU").SetAsFloat(importe);
        fac.t.FieldByName("IVA1_EU").SetAsFloat(importe * 0.21);
        fac.t.FieldByName("TOTAL_EU").SetAsFloat(importe * 1.21);
        fac.t.Post();
    }
}

void prepararTienda()
{
    tiendagrande::prepararTerceros(carpeta());
    const std::string listo = carpeta() + "/.completo-facturas";
    if (std::filesystem::exists(listo)) return;
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    escribirAlbaranes();
    escribirFacturas("TB_FAC_CTDO", "datos_fc.dbf", kFacturasTicket);
    escribirFacturas("TB_FAC_CDTO", "datos_fd.dbf", kFacturasAlbaran);
    engine::ShutdownAreas();
    std::ofstream(listo) << "ok\n";
}

// A run on the shop as the program runs it: the program's settings and data module, the
// engine's flush switches on.
template <class Medir> void enLaTienda(Medir medir)
{
    prepararTienda();
    tiendaanual::ConTienda(carpeta(), kAno, [&] {
        engine::SetFlushOnWrite();
        engine::SetIndexFlush();
        medir(*datamodel::DM_TABLAS);
    });
}

void BM_ResumenDiasAno(benchmark::State& state)
{
    enLaTienda([&](datamodel::TDM_TABLAS&) {
        const reports::Periodo periodo = reports::PeriodoTrimestre(kAno, 0);
        int dias = 0;
        long registros = 0;
        for (auto _ : state) {
            dias = 0;
            registros = 0;
            for (reports::VentasDia tipo : {reports::VentasDia::Contado, reports::VentasDia::Credito}) {
                dias += reports::ResumirDias(ano(), tipo, periodo);
                // Opened as the form shows it, its tag built.
                engine::TDvDbf tabla;
                datamodel::ConfigureTable(tabla, reports::DeclaracionDias(tipo, "temp_z"));
                tabla.SetDbfFileName(ano() + "/" + reports::FicheroDias(tipo));
                tabla.Open();
                registros += tabla.RecordCount();
                tabla.Close();
            }
        }
        if (dias == 0 || registros != dias) state.SkipWithError("the days were not written");
        state.counters["days"] = dias;
        state.counters["headers"] = tiendagrande::kTickets + kAlbaranes;
    });
}
BENCHMARK(BM_ResumenDiasAno)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Modelo347(benchmark::State& state)
{
    enLaTienda([&](datamodel::TDM_TABLAS& dm) {
        reports::Modelo347 m;
        for (auto _ : state) m = reports::Calcular347(dm, platform::Money::fromDouble(3000.06));
        if (m.tickets.clientes.empty() || m.tickets.clientes.front().cif.empty())
            state.SkipWithError("no client was listed with its tax number");
        state.counters["invoices"] = kFacturasTicket + kFacturasAlbaran;
        state.counters["listed"] = static_cast<double>(m.tickets.clientes.size() + m.albaranes.clientes.size());
    });
}
BENCHMARK(BM_Modelo347)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return benchprincipal::Correr(argc, argv); }
