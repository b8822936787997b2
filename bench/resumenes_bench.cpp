// The per-article summaries between two dates (Z, returns, gifts) on a busy shop's year:
// the shop of the counter benchmarks (200,000 articles, 200,000 cash sales of 1,000,000
// lines), extended once with 20,000 clients and the year's credit sales (50,000 delivery
// notes of 250,000 lines). Two figures: the Z of one month and of the whole year, each
// from the removal of the old work files to the work table open on its rows, the line
// tables open shared as the forms open them. The file calls per line read are reported:
// the walks read the lines in runs, so they stay well under one call a line.
//
// The three totals summaries between two dates (cash totals, taxes, sellers) are timed on
// the same shop, with the year's till payments and pending collections added once: one
// month and the whole year, from the tables closed to the sums.
//
// The per-family summary (both work tables, with taxes) over one month and over the whole
// year, and the restocking of one family over the year, are timed on the same shop from the
// removal of the old work files to the work tables open on their rows.
//
// One client's summary per article (client 7: three delivery notes in the year, one in
// March) over one month and over the whole year, from the removal of the old work files to
// the work table open on its rows.
//
// The movement tracking of one article over the year (by code and by reference), from the
// filters set on the three open line tables (cash sales, credit sales and the year's goods
// receipts, 2,000 receipts of 10 lines added once) through the first window of lines a
// grid reads and the nine sums; and one client's monthly statistics (client 7's delivery
// notes of the year, the table opened and closed as the form does).
//
// The shop is written once into the bench's folder (VENDARO_BENCH_DIR, or
// /var/tmp/vendaro-resumenes: a local disk) and reused.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/ajustesbench.h"
#include "bench/comprasanuales.h"
#include "bench/creditosanuales.h"
#include "bench/principal.h"
#include "bench/tiendagrande.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "platform/core/filecalls.h"
#include "statistics/reposicion.h"
#include "statistics/resumencliente.h"
#include "statistics/resumenfamilias.h"
#include "statistics/resumenz.h"
#include "statistics/seguimiento.h"
#include "statistics/sumasmensuales.h"
#include "statistics/totalesfechas.h"

namespace {

using tiendagrande::kAno;

constexpr int kPagos = 10000;
constexpr int kImpagados = 20000;
constexpr int kCompras = 2000;
constexpr int kLineasPorCompra = 10;
// An article with lines in all three tables: five cash-sale lines, credit-sale and receipt lines.
constexpr int kArticuloSeguido = 97;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-resumenes"); }
std::string datos() { return carpeta() + "/Datos"; }

using benchajustes::Ajustes;

// The year's till payments (one in ten unpaid, one in four not in cash) and pending
// collections of three kinds.
void escribirPagos()
{
    const std::string ano = datos() + "/" + std::to_string(kAno);
    tiendagrande::Carga pagos("TB_PAGOS", ano + "/datos_cj.dbf");
    for (int p = 1; p <= kPagos; ++p) {
        pagos.t.Append();
        pagos.t.FieldByName("FECHA").SetValue(tiendagrande::diaDelAno(p, kPagos));
        pagos.t.FieldByName("IMPORTE_EU").SetAsFloat(12.5);
        pagos.t.FieldByName("PAGADO").SetAsString(p % 10 == 0 ? "N" : "S");
        pagos.t.FieldByName("EFECTIVO").SetAsString(p % 4 == 0 ? "N" : "S");
        pagos.t.Post();
    }
    tiendagrande::Carga impagados("TB_IMPAGADOS", datos() + "/datos_i.dbf");
    static const char* tipos[] = {"CT", "CR", "XX"};
    for (int i = 1; i <= kImpagados; ++i) {
        impagados.t.Append();
        impagados.t.FieldByName("TIPO").SetAsString(tipos[i % 3]);
        impagados.t.FieldByName("FECHA").SetValue(tiendagrande::diaDelAno(i, kImpagados));
        impagados.t.FieldByName("PTE_EU").SetAsFloat(3.25);
        impagados.t.Post();
    }
}

// The year's goods receipts: headers and lines over the articles, a line in ten a return.
void escribirCompras()
{
    comprasanuales::escribirCompras(datos(), kCompras, kLineasPorCompra, [](engine::TDvDbf& det, int c, int l) {
        const int articulo = 1 + (c * 89 + l * 7) % tiendagrande::kArticulos;
        det.FieldByName("CODIGO").SetAsInteger(articulo);
        det.FieldByName("REFERENCIA").SetAsString(tiendagrande::barras(articulo, 0));
        det.FieldByName("CANTIDAD").SetAsFloat(l == 10 ? -1 : 12);
        det.FieldByName("COSTO_EU").SetAsFloat(0.5);
        det.FieldByName("COSTOI_EU").SetAsFloat(0.605);
    });
}

void prepararTienda()
{
    tiendagrande::prepararTienda(carpeta());
    const std::string listo = carpeta() + "/.completo-resumenes-por-dias";
    if (std::filesystem::exists(listo)) return;
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    creditosanuales::escribirCreditos(datos());
    engine::ShutdownAreas();
    std::ofstream(listo) << "ok\n";
}

// Writes what `escribir` adds to the shop once: the mark `marca` in the bench's folder says
// it is there.
void unaVez(const char* marca, void (*escribir)())
{
    const std::string listo = carpeta() + "/" + marca;
    if (std::filesystem::exists(listo)) return;
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    escribir();
    engine::ShutdownAreas();
    std::ofstream(listo) << "ok\n";
}

void prepararPagos() { unaVez(".completo-totales-por-dias", escribirPagos); }

// A summary's run on the shop as the program runs it (the engine's flush switches on): the
// data module made, `medir` given it, its line tables closed again afterwards.
template <class Medir> void enLaTienda(Medir medir)
{
    prepararTienda();
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    engine::SetFlushOnWrite();
    engine::SetIndexFlush();
    Ajustes ajustes(datos(), kAno);
    SetMenuSettings(&ajustes);
    {
        datamodel::TDM_TABLAS dm;
        medir(dm);
        dm.TB_CTDO_DET.Close();
        dm.TB_CDTO_DET.Close();
    }
    SetMenuSettings(nullptr);
    engine::ShutdownAreas();
}

// One summary as the form computes it: the old work files removed, the lines walked and
// summed, the rows written and the work table opened on them.
template <class Rango> void resumen(benchmark::State& state, statistics::LineasZ lineas, Rango rango)
{
    enLaTienda([&](datamodel::TDM_TABLAS& dm) {
        const std::string ruta = statistics::RutaDatosZ(datos(), kAno);
        engine::TDvDbf tempZ;
        statistics::ConfigurarDatosZ(tempZ, statistics::DisenoZ::Doce, ruta);
        statistics::PeticionZ p;
        p.lineas = lineas;
        rango(p);
        statistics::ResultadoZ r;
        long llamadas = 0, lecturas = 0;
        for (auto _ : state) {
            const platform::FileCallCounts antes = platform::fileCalls();
            tempZ.Close();
            if (!statistics::BorrarDatosZ(ruta)) state.SkipWithError("the old work file stays");
            r = statistics::RellenarDatosZ(dm, p, ruta, statistics::DisenoZ::Doce);
            tempZ.Open();
            const platform::FileCallCounts hechas = platform::fileCalls() - antes;
            llamadas = hechas.total();
            lecturas = hechas.of(platform::FileCall::Read);
        }
        if (r.lineas == 0 || tempZ.RecordCount() == 0) state.SkipWithError("no line was summed");
        state.counters["lines"] = static_cast<double>(r.lineas);
        state.counters["articles"] = static_cast<double>(r.articulos);
        state.counters["calls_per_line"] = static_cast<double>(llamadas) / static_cast<double>(r.lineas);
        state.counters["reads_per_line"] = static_cast<double>(lecturas) / static_cast<double>(r.lineas);
        tempZ.Close();
    });
}

void BM_ZMes(benchmark::State& state)
{
    resumen(state, statistics::LineasZ::Ventas, [](statistics::PeticionZ& p) {
        p.desde = platform::encodeDate(kAno, 3, 1);
        p.hasta = platform::encodeDate(kAno, 3, 31);
    });
}
BENCHMARK(BM_ZMes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ZAno(benchmark::State& state)
{
    resumen(state, statistics::LineasZ::Ventas, [](statistics::PeticionZ& p) {
        p.desde = platform::encodeDate(kAno, 1, 1);
        p.hasta = platform::encodeDate(kAno, 12, 31);
    });
}
BENCHMARK(BM_ZAno)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DevolucionesAno(benchmark::State& state)
{
    resumen(state, statistics::LineasZ::Devoluciones, [](statistics::PeticionZ& p) {
        p.desde = platform::encodeDate(kAno, 1, 1);
        p.hasta = platform::encodeDate(kAno, 12, 31);
    });
}
BENCHMARK(BM_DevolucionesAno)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The per-family summary as its form computes it: `meses` from March, or the whole year.
void familias(benchmark::State& state, int meses)
{
    enLaTienda([&](datamodel::TDM_TABLAS& dm) {
        using statistics::VentasFamilias;
        const std::string rutaContado = statistics::RutaFamilias(datos(), kAno, VentasFamilias::Contado);
        const std::string rutaCredito = statistics::RutaFamilias(datos(), kAno, VentasFamilias::Credito);
        engine::TDvDbf contado, credito;
        statistics::ConfigurarFamilias(contado, VentasFamilias::Contado, rutaContado, dm.TB_FAMILIAS);
        statistics::ConfigurarFamilias(credito, VentasFamilias::Credito, rutaCredito, dm.TB_FAMILIAS);
        const platform::DateTime desde = meses == 12 ? platform::encodeDate(kAno, 1, 1) : platform::encodeDate(kAno, 3, 1);
        const platform::DateTime hasta = meses == 12 ? platform::encodeDate(kAno, 12, 31)
                                                     : platform::encodeDate(kAno, 3, 31);
        statistics::ResultadoFamilias r;
        for (auto _ : state) {
            contado.Close();
            credito.Close();
            r = statistics::RellenarFamilias(dm, desde, hasta, true, rutaContado, rutaCredito);
            credito.Open();
            contado.Open();
        }
        if (r.lineas == 0 || contado.RecordCount() == 0) state.SkipWithError("no line was summed");
        state.counters["lines"] = static_cast<double>(r.lineas);
        state.counters["families"] = static_cast<double>(contado.RecordCount());
        contado.Close();
        credito.Close();
    });
}

void BM_FamiliasMes(benchmark::State& state) { familias(state, 1); }
BENCHMARK(BM_FamiliasMes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
void BM_FamiliasAno(benchmark::State& state) { familias(state, 12); }
BENCHMARK(BM_FamiliasAno)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The restocking of family 7 over the year as its form computes it.
void BM_ReposicionAno(benchmark::State& state)
{
    enLaTienda([&](datamodel::TDM_TABLAS& dm) {
        const std::string ruta = statistics::RutaDatosZ(datos(), kAno);
        engine::TDvDbf tempZ;
        statistics::ConfigurarReposicion(tempZ, ruta);
        statistics::ResultadoReposicion r;
        for (auto _ : state) {
            tempZ.Close();
            if (!statistics::BorrarDatosZ(ruta)) state.SkipWithError("the old work file stays");
            r = statistics::RellenarReposicion(dm, platform::encodeDate(kAno, 1, 1), platform::encodeDate(kAno, 12, 31), 7,
                                               ruta);
            tempZ.Open();
        }
        if (r.articulos.empty() || tempZ.RecordCount() == 0) state.SkipWithError("no line was summed");
        state.counters["lines"] = static_cast<double>(r.lineas);
        state.counters["articles"] = static_cast<double>(r.articulos.size());
        tempZ.Close();
    });
}
BENCHMARK(BM_ReposicionAno)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One totals summary as its form computes it, from the tables closed (as on a new form)
// to the sums; `meses` from March, or the whole year when 12.
template <class Calculo> void totales(benchmark::State& state, int meses, Calculo calcular)
{
    prepararTienda();
    prepararPagos();
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    Ajustes ajustes(datos(), kAno);
    SetMenuSettings(&ajustes);
    {
        datamodel::TDM_TABLAS dm;
        const platform::DateTime desde = meses == 12 ? platform::encodeDate(kAno, 1, 1) : platform::encodeDate(kAno, 3, 1);
        const platform::DateTime hasta = meses == 12 ? platform::encodeDate(kAno, 12, 31)
                                                     : platform::encodeDate(kAno, 3, 31);
        engine::TDvDbf* tablas[] = {&dm.TB_PAGOS, &dm.TB_IMPAGADOS, &dm.TB_CTDO_CAB, &dm.TB_CDTO_CAB};
        double total = 0;
        for (auto _ : state) {
            for (engine::TDvDbf* t : tablas) t->Close();
            total = calcular(dm, desde, hasta);
        }
        if (total == 0) state.SkipWithError("nothing was summed");
        state.counters["total"] = total;
        for (engine::TDvDbf* t : tablas) t->Close();
    }
    SetMenuSettings(nullptr);
    engine::ShutdownAreas();
}

double cajaFechas(datamodel::TDM_TABLAS& dm, platform::DateTime desde, platform::DateTime hasta)
{
    const statistics::TotalesCaja t = statistics::CalcularTotalesCaja(dm, desde, hasta);
    return (t.contado + t.credito + t.pendiente + t.pagosCaja).toDouble();
}
double impuestos(datamodel::TDM_TABLAS& dm, platform::DateTime desde, platform::DateTime hasta)
{
    return statistics::CalcularImpuestos(dm, desde, hasta, statistics::SeleccionVentas::Todas).caja.toDouble();
}
double vendedores(datamodel::TDM_TABLAS& dm, platform::DateTime desde, platform::DateTime hasta)
{
    const statistics::TotalesVendedores t = statistics::CalcularVendedores(dm, desde, hasta);
    return (t.totalContado + t.totalCredito).toDouble();
}

void BM_CajaFechasMes(benchmark::State& state) { totales(state, 1, cajaFechas); }
BENCHMARK(BM_CajaFechasMes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
void BM_CajaFechasAno(benchmark::State& state) { totales(state, 12, cajaFechas); }
BENCHMARK(BM_CajaFechasAno)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
void BM_ImpuestosMes(benchmark::State& state) { totales(state, 1, impuestos); }
BENCHMARK(BM_ImpuestosMes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
void BM_ImpuestosAno(benchmark::State& state) { totales(state, 12, impuestos); }
BENCHMARK(BM_ImpuestosAno)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
void BM_VendedoresMes(benchmark::State& state) { totales(state, 1, vendedores); }
BENCHMARK(BM_VendedoresMes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
void BM_VendedoresAno(benchmark::State& state) { totales(state, 12, vendedores); }
BENCHMARK(BM_VendedoresAno)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One client's per-article summary as its form computes it: `meses` from May (client 7 buys
// on a day of January, May and October), or the year.
void cliente(benchmark::State& state, int meses)
{
    enLaTienda([&](datamodel::TDM_TABLAS& dm) {
        const std::string ruta = statistics::RutaDatosZ(datos(), kAno);
        engine::TDvDbf tempZ;
        statistics::ConfigurarDatosZ(tempZ, statistics::DisenoZ::Doce, ruta);
        statistics::PeticionCliente p;
        p.cliente = 7;
        p.desde = meses == 12 ? platform::encodeDate(kAno, 1, 1) : platform::encodeDate(kAno, 5, 1);
        p.hasta = meses == 12 ? platform::encodeDate(kAno, 12, 31) : platform::encodeDate(kAno, 5, 31);
        statistics::ResultadoCliente r;
        for (auto _ : state) {
            tempZ.Close();
            if (!statistics::BorrarDatosZ(ruta)) state.SkipWithError("the old work file stays");
            r = statistics::RellenarCliente(dm, p, ruta);
            tempZ.Open();
        }
        if (r.filas == 0 || tempZ.RecordCount() == 0) state.SkipWithError("no line was summed");
        state.counters["articles"] = static_cast<double>(r.filas);
        tempZ.Close();
        dm.TB_CDTO_CAB.Close();
    });
}
void BM_ClienteMes(benchmark::State& state) { cliente(state, 1); }
BENCHMARK(BM_ClienteMes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
void BM_ClienteAno(benchmark::State& state) { cliente(state, 12); }
BENCHMARK(BM_ClienteAno)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The movement tracking of article 97 (its lines in a year of 1,000,000 cash-sale lines,
// 250,000 credit-sale lines and 20,000 receipt lines) as "  F8" runs it on the open tables,
// in the order the lines were written: each table's filter set from its first record (the
// table then stands on its last line of the article, with the window a grid shows read) and
// the nine sums; "sums_s" is the seconds of the sums alone.
void seguimiento(benchmark::State& state, bool porReferencia)
{
    unaVez(".completo-compras", escribirCompras);
    enLaTienda([&](datamodel::TDM_TABLAS&) {
        const std::string ano = datos() + "/" + std::to_string(kAno);
        engine::TDvDbf compras, cabeceras, tickets, albaranes;
        statistics::ConfigurarLineasCompra(compras, cabeceras);
        statistics::ConfigurarComoModulo(cabeceras, "TB_COMPRAS_CAB");
        statistics::ConfigurarComoModulo(tickets, "TB_CTDO_DET");
        statistics::ConfigurarComoModulo(albaranes, "TB_CDTO_DET");
        const std::pair<engine::TDvDbf*, const char*> ficheros[] = {{&cabeceras, "datos_pc.dbf"},
                                                                    {&compras, "datos_pd.dbf"},
                                                                    {&tickets, "datos_cl.dbf"},
                                                                    {&albaranes, "datos_dl.dbf"}};
        for (const auto& [t, f] : ficheros) {
            t->SetDbfFileName(ano + "/" + f);
            t->Open();
        }
        cabeceras.SetOrderToTag("DATOS_1");
        for (engine::TDvDbf* t : {&compras, &tickets, &albaranes}) t->SetOrderToTag("");
        statistics::PeticionSeguimiento p;
        if (porReferencia) p.referencia = tiendagrande::barras(kArticuloSeguido, 0);
        else p.codigo = std::to_string(kArticuloSeguido);
        std::string mensaje;
        const statistics::FiltrosSeguimiento filtros = *statistics::FiltrosDe(p, mensaje);
        statistics::SumasMovimientos s;
        double sumas = 0;
        for (auto _ : state) {
            state.PauseTiming();  // every line shown again, as "  F9" leaves the tables
            for (engine::TDvDbf* t : {&compras, &tickets, &albaranes}) {
                t->SetFilterTo("");
                t->First();
            }
            state.ResumeTiming();
            for (engine::TDvDbf* t : {&compras, &tickets, &albaranes}) {
                t->First();
                t->SetFilterTo(t == &compras ? filtros.compras : filtros.ventas);
            }
            const auto t0 = std::chrono::steady_clock::now();
            s = statistics::SumarMovimientos(compras, tickets, albaranes);
            sumas += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        state.counters["sums_s"] = sumas / static_cast<double>(state.iterations());
        const double lineas = (s.unidades[0] + s.unidades[1]).toDouble();
        if (lineas == 0 || s.unidades[2].raw() == 0) state.SkipWithError("no line of the article was summed");
        state.counters["cash_units"] = s.unidades[0].toDouble();
        state.counters["credit_units"] = s.unidades[1].toDouble();
        state.counters["received_units"] = s.unidades[2].toDouble();
        for (engine::TDvDbf* t : {&compras, &tickets, &albaranes}) t->SetFilterTo("");
        for (const auto& [t, f] : ficheros) t->Close();
    });
}
void BM_SeguimientoCodigo(benchmark::State& state) { seguimiento(state, false); }
BENCHMARK(BM_SeguimientoCodigo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
void BM_SeguimientoReferencia(benchmark::State& state) { seguimiento(state, true); }
BENCHMARK(BM_SeguimientoReferencia)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Client 7's monthly statistics as "F5" computes them: the delivery notes' table opened,
// the client's stretch summed month by month, the table closed.
void BM_ClienteMensual(benchmark::State& state)
{
    enLaTienda([&](datamodel::TDM_TABLAS& dm) {
        statistics::SumasMensuales s;
        for (auto _ : state) s = statistics::SumarParte(dm.TB_CDTO_CAB, "Datos_3", "CLIENTE", 7, "TOTAL_EU");
        if (s.total.raw() == 0) state.SkipWithError("nothing was summed");
        state.counters["total"] = s.total.toDouble();
    });
}
BENCHMARK(BM_ClienteMensual)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return benchprincipal::Correr(argc, argv); }
