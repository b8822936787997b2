// The per-article summaries between two dates (Z, returns, gifts) on a busy shop's year:
// the shop of the counter benchmarks (200,000 articles, 200,000 cash sales of 1,000,000
// lines), extended once with 20,000 clients and the year's credit sales (50,000 delivery
// notes of 250,000 lines). Two figures: the Z of one month and of the whole year, each
// from the removal of the old work files to the work table open on its rows, the line
// tables open shared as the forms open them. The file calls per line read are reported:
// the walks read the lines in runs, so they stay well under one call a line.
//
// The shop is written once into the bench's folder (VENDARO_BENCH_DIR, or
// /var/tmp/vendaro-resumenes: a local disk) and reused.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/principal.h"
#include "bench/tiendagrande.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_settings.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "platform/core/filecalls.h"
#include "statistics/resumenz.h"

namespace {

using tiendagrande::kAno;

constexpr int kClientes = 20000;
constexpr int kAlbaranes = 50000;
constexpr int kLineasPorAlbaran = 5;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-resumenes"); }
std::string datos() { return carpeta() + "/Datos"; }

class Ajustes : public TMenuSettings {
public:
    std::string DirDatos() const override { return datos(); }
    std::string DirRed() const override { return ""; }
    int AnoTrabajo() const override { return kAno; }
    std::array<std::int64_t, 4> TiposIva() const override { return {210000, 100000, 40000, 0}; }
    std::string ModoPrecios() const override { return "C"; }
    std::string OpcionesGenerales() const override { return std::string(30, 'N'); }
    std::string IdxImpresoraTicket() const override { return "-1"; }
    void MD(const std::string&) override {}
};

// The clients and the year's delivery notes, with a line in twenty a return and one in
// fifty a gift.
void escribirCreditos()
{
    tiendagrande::Carga cli("TB_CLIENTES", datos() + "/datos_c.dbf");
    for (int c = 1; c <= kClientes; ++c) {
        cli.t.Append();
        cli.t.FieldByName("CODIGO").SetAsInteger(c);
        cli.t.FieldByName("NOMBRE").SetAsString("CLIENTE " + std::to_string(c));
        cli.t.Post();
    }
    const std::string ano = datos() + "/" + std::to_string(kAno);
    tiendagrande::Carga cab("TB_CDTO_CAB", ano + "/datos_dc.dbf");
    tiendagrande::Carga det("TB_CDTO_DET", ano + "/datos_dl.dbf");
    for (int v = 1; v <= kAlbaranes; ++v) {
        cab.t.Append();
        cab.t.FieldByName("N_ALBARAN").SetAsInteger(v);
        cab.t.FieldByName("C_ALBARAN").SetAsString(std::to_string(v));
        cab.t.FieldByName("CLIENTE").SetAsInteger(1 + v % kClientes);
        cab.t.FieldByName("FECHA").SetValue(platform::encodeDate(kAno, 1 + v % 12, 1 + v % 28));
        cab.t.FieldByName("TOTAL_EU").SetAsFloat(1.21 * kLineasPorAlbaran);
        cab.t.Post();
        for (int l = 1; l <= kLineasPorAlbaran; ++l) {
            const int articulo = 1 + (v * 53 + l * 97) % tiendagrande::kArticulos;
            const int n = v * kLineasPorAlbaran + l;
            const double cantidad = n % 20 == 0 ? -1 : 1;
            const double importe = n % 50 == 0 ? 0 : 1.21 * cantidad;
            det.t.Append();
            det.t.FieldByName("N_ALBARAN").SetAsString(std::to_string(v));
            det.t.FieldByName("N_LINEA").SetAsInteger(l);
            det.t.FieldByName("FECHA").SetValue(platform::encodeDate(kAno, 1 + v % 12, 1 + v % 28));
            det.t.FieldByName("CODIGO").SetAsInteger(articulo);
            det.t.FieldByName("FAMILIA").SetAsInteger(1 + articulo % tiendagrande::kFamilias);
            det.t.FieldByName("REFERENCIA").SetAsString(tiendagrande::barras(articulo, 0));
            det.t.FieldByName("DESCRIPCIO").SetAsString("ARTICULO " + std::to_string(articulo));
            det.t.FieldByName("CANTIDAD").SetAsFloat(cantidad);
            det.t.FieldByName("T_IVA").SetAsInteger(1 + articulo % 4);
            det.t.FieldByName("PVP").SetAsFloat(1.21);
            det.t.FieldByName("IMPORTE").SetAsFloat(importe);
            det.t.Post();
        }
    }
}

void prepararTienda()
{
    tiendagrande::prepararTienda(carpeta());
    const std::string listo = carpeta() + "/.completo-resumenes";
    if (std::filesystem::exists(listo)) return;
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    escribirCreditos();
    engine::ShutdownAreas();
    std::ofstream(listo) << "ok\n";
}

// One summary as the form computes it: the old work files removed, the lines walked and
// summed, the rows written and the work table opened on them.
template <class Rango> void resumen(benchmark::State& state, statistics::LineasZ lineas, Rango rango)
{
    prepararTienda();
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    engine::SetFlushOnWrite();
    engine::SetIndexFlush();
    Ajustes ajustes;
    SetMenuSettings(&ajustes);
    {
        datamodel::TDM_TABLAS dm;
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
        dm.TB_CTDO_DET.Close();
        dm.TB_CDTO_DET.Close();
    }
    SetMenuSettings(nullptr);
    engine::ShutdownAreas();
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

}  // namespace

int main(int argc, char** argv) { return benchprincipal::Correr(argc, argv); }
