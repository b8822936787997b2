// A day's cash record computed again in a busy shop's year: 300,000 sale headers (cash
// and credit), of which 31 consecutive days hold 2,000 sales each, with their pending
// and collected payments, till payments and invoices. Two figures: one day recomputed,
// and the run over the 31 days from the first.
//
// The shop is written once into the bench's folder (VENDARO_BENCH_DIR, or
// /var/tmp/vendaro-cashrecord: a local disk) and reused; its tables are written without
// record rules and their indexes built afterwards, as a restored backup leaves them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ajustesbench.h"
#include "cash/cajadiaria.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "platform/core/sysmsg.h"

namespace {

constexpr int kAno = 2014;
// The busy days take 31 x 2,000 = 62,000 of these; the other 238,000 are there to make the year's
// tables large.
constexpr int kCabeceras = 300000;
constexpr int kDias = 31;
constexpr int kVentasPorDia = 2000;

std::string carpeta()
{
    const char* d = std::getenv("VENDARO_BENCH_DIR");
    return d && *d ? d : "/var/tmp/vendaro-cashrecord";
}
std::string datos() { return carpeta() + "/Datos"; }
std::string ano() { return datos() + "/" + std::to_string(kAno); }
std::string listo() { return carpeta() + "/.completo"; }

using benchajustes::Ajustes;

// A date's value counts days, so adding n moves n days on from 1 March: dia(0) is 1 March, dia(15)
// is 16 March and dia(30) is 31 March.
platform::DateTime dia(int n) { return platform::DateTime{platform::encodeDate(kAno, 3, 1).value + n}; }

// A table of the data module written as it stands, its tags built once all records are in.
class Carga {
public:
    // Sets the table's index list aside and empties it before the file is created, so that
    // appending records has no tags to keep up. The old .dbf and its .mdx go first:
    // CreateIfNotFound then starts from an empty table, and no index of earlier records stays
    // beside it.
    Carga(const char* componente, const std::string& path)
    {
        datamodel::ConfigureTable(t, *datamodel::FindTable(componente));
        indices_ = t.IndexList;
        t.IndexList.clear();
        std::filesystem::remove(path);
        std::filesystem::remove(std::filesystem::path(path).replace_extension(".mdx"));
        t.SetDbfFileName(path);
        t.CreateIfNotFound = true;
        t.Open();
    }
    // The tags are built by the second open, which finds the index list restored. A Carga
    // therefore has to be destroyed before the engine's areas are shut down; escribirTienda() sees
    // to it by holding them in blocks.
    ~Carga()
    {
        t.Close();
        t.IndexList = indices_;
        t.Open();
        t.Close();
    }
    // Varies the sale by i. Every 17th is a refund of 5.00 with no second payment; the rest total
    // 15.40, paid as 10.00 and 10.00. For i = 4, FCOBRO is 1 and FCOBRO1 is 3; for i = 17 they are
    // 2 and 0. FCOBRO1 is 3 just where i % 4 is 0, which are the sales the caller sends to the
    // credit table.
    void venta(int numero, platform::DateTime fecha, int i)
    {
        t.Append();
        t.FieldByName("N_ALBARAN").SetAsInteger(numero);
        t.FieldByName("C_ALBARAN").SetAsString(std::to_string(numero));
        t.FieldByName("FECHA").SetValue(fecha);
        t.FieldByName("TOTAL_EU").SetAsFloat(i % 17 == 0 ? -5.0 : 15.40);
        t.FieldByName("ENTREGA").SetAsFloat(i % 17 == 0 ? -5.0 : 10.0);
        t.FieldByName("FCOBRO").SetAsInteger(i % 3);
        t.FieldByName("ENTREGA1").SetAsFloat(i % 17 == 0 ? 0.0 : 10.0);
        t.FieldByName("FCOBRO1").SetAsInteger(i % 4 == 0 ? 3 : 0);
        t.Post();
    }
    engine::TDvDbf t;

private:
    std::vector<std::string> indices_;
};

void escribirTienda()
{
    // Makes the Datos folder above it as well.
    std::filesystem::create_directories(ano());
    {
        Carga fp("TB_FPAGOS", datos() + "/datos_fp.dbf");
        const char* kinds[] = {"S", "N", "V", "S"};
        for (int c = 0; c < 4; ++c) {
            fp.t.Append();
            fp.t.FieldByName("CODIGO").SetAsInteger(c + 1);
            fp.t.FieldByName("FPAGO").SetAsString("METODO " + std::to_string(c + 1));
            fp.t.FieldByName("INCREMENTA").SetAsString(kinds[c]);
            fp.t.Post();
        }
    }
    {
        // The 31 busy days are cash and credit sales; the rest of the year falls on
        // other months.
        Carga cc("TB_CTDO_CAB", ano() + "/datos_cc.dbf");
        Carga cd("TB_CDTO_CAB", ano() + "/datos_dc.dbf");
        // One counter serves both tables, so no number is used by a cash and a credit sale alike.
        // Each busy day puts 500 of its 2,000 sales in credit and 1,500 in cash.
        int numero = 0;
        for (int d = 0; d < kDias; ++d)
            for (int i = 0; i < kVentasPorDia; ++i) (i % 4 == 0 ? cd : cc).venta(++numero, dia(d), i);
        // Starts at 62,000, where the busy days ended. Months run from April to December and days
        // to 28, so none of these sales falls in March: i = 62,000 becomes credit sale 62,001 of 9
        // December.
        for (int i = numero; i < kCabeceras; ++i) {
            const platform::DateTime otro = platform::encodeDate(kAno, 4 + i % 9, 1 + i % 28);
            (i % 4 == 0 ? cd : cc).venta(++numero, otro, i);
        }
    }
    {
        Carga p("TB_PAGOS", ano() + "/datos_cj.dbf");
        Carga im("TB_IMPAGADOS", datos() + "/datos_i.dbf");
        Carga pg("TB_PAGADOS", datos() + "/datos_ip.dbf");
        Carga fc("TB_FAC_CTDO", ano() + "/datos_fc.dbf");
        Carga fd("TB_FAC_CDTO", ano() + "/datos_fd.dbf");
        Carga caja("TB_CAJA", ano() + "/datos_cd.dbf");
        for (int d = 0; d < kDias; ++d) {
            for (int i = 0; i < 20; ++i) {
                p.t.Append();
                p.t.FieldByName("FECHA").SetValue(dia(d));
                p.t.FieldByName("IMPORTE_EU").SetAsFloat(12.5);
                p.t.FieldByName("EFECTIVO").SetAsString(i % 2 ? "S" : "N");
                p.t.Post();
                // The pending and the collected table get the same record; the collected one also
                // has its collection date, on the same day.
                for (auto* t : {&im.t, &pg.t}) {
                    t->Append();
                    t->FieldByName("TIPO").SetAsString(i % 2 ? "CT" : "CR");
                    t->FieldByName("FECHA").SetValue(dia(d));
                    if (t == &pg.t) t->FieldByName("FECHA_C").SetValue(dia(d));
                    t->FieldByName("PTE_EU").SetAsFloat(3.25);
                    t->FieldByName("TOTAL_EU").SetAsFloat(6.5);
                    t->Post();
                }
                for (auto* t : {&fc.t, &fd.t}) {
                    t->Append();
                    // Twenty numbers a day without repeats, from 1 to 620: the first invoice of
                    // the second day is 21. Both invoice tables use the same numbers.
                    t->FieldByName("FACTURA").SetAsInteger(d * 20 + i + 1);
                    t->FieldByName("FECHA").SetValue(dia(d));
                    t->FieldByName("REQ1_EU").SetAsFloat(0.52);
                    t->Post();
                }
            }
            // One open cash record a day, appended in date order; these are the records the
            // benchmarks recompute.
            caja.t.Append();
            caja.t.FieldByName("FECHA").SetValue(dia(d));
            caja.t.FieldByName("CERRADA").SetAsString("N");
            caja.t.FieldByName("CAMBIO_EU").SetAsFloat(100);
            caja.t.Post();
        }
    }
}

// The marker is written after the tables are closed, so a load cut short is done again, each Carga
// removing its own old files. A finished shop is reused whatever the constants now say, until the
// marker is deleted.
void prepararTienda()
{
    if (std::filesystem::exists(listo())) return;
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    escribirTienda();
    engine::ShutdownAreas();
    std::ofstream(listo()) << "ok\n";
}

// The data module as the program has it, the cash record's tables open, then `run`.
template <class Run> void conModulo(benchmark::State& state, Run&& run)
{
    prepararTienda();
    // Needed again even when the shop has just been written, because prepararTienda() ends by
    // shutting the areas down.
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    engine::SetFlushOnWrite();
    engine::SetIndexFlush();
    Ajustes ajustes(datos(), kAno);
    // The settings are in place before the data module is made and are withdrawn after the inner
    // block has destroyed it, so the module never outlives them.
    SetMenuSettings(&ajustes);
    {
        datamodel::TDM_TABLAS dm;
        cash::TCajaDiaria caja(dm);
        caja.Abrir();
        run(dm, caja);
        caja.Cerrar();
    }
    SetMenuSettings(nullptr);
    engine::ShutdownAreas();
}

void BM_RecalcularCaja(benchmark::State& state)
{
    conModulo(state, [&](datamodel::TDM_TABLAS& dm, cash::TCajaDiaria& caja) {
        cash::Recalculo r;
        for (auto _ : state) {
            state.PauseTiming();
            // Puts TB_CAJA on 16 March, in the middle of the busy days, without counting the
            // search in the time.
            dm.TB_CAJA.FindExact(platform::dateToStr(dia(15)));
            state.ResumeTiming();
            r = caja.RecalcularCaja();
        }
        // Checks the last iteration: the record was written, and its 1,500 cash and 500 credit
        // sales add up to the day's 2,000.
        if (r.escritura != cash::Recalculo::Escritura::Escrita ||
            r.operacionesContado + r.operacionesCredito != kVentasPorDia)
            state.SkipWithError("the day was not computed from its 2,000 sales");
        state.counters["sales"] = r.operacionesContado + r.operacionesCredito;
    });
}
BENCHMARK(BM_RecalcularCaja)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_RecalcularMesCaja(benchmark::State& state)
{
    conModulo(state, [&](datamodel::TDM_TABLAS& dm, cash::TCajaDiaria& caja) {
        for (auto _ : state) {
            state.PauseTiming();
            // Back to 1 March before each run, so that every iteration covers all 31 days.
            dm.TB_CAJA.First();
            state.ResumeTiming();
            caja.RecalcularMesCaja();
        }
        // The last record is 31 March. The loader leaves its CONTADO_EU unset, so an amount there
        // comes from a recalculation.
        dm.TB_CAJA.Last();
        if (dm.TB_CAJA.FieldByName("CONTADO_EU").AsFloat() == 0) state.SkipWithError("the last day was not computed");
    });
}
BENCHMARK(BM_RecalcularMesCaja)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // Messages go to stderr and are answered with 1 at once, so the run does not stop to wait for
    // a person. No QApplication is made: the cash calculation is run without any window.
    platform::setSystemMessageHandler([](const std::string& text, const std::string&, int) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return 1;
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
