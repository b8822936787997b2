// The article statistics file on a busy shop's year: the shop of the counter benchmarks
// (200,000 articles, 200,000 cash sales of 1,000,000 lines) with the year's credit sales
// (50,000 delivery notes of 250,000 lines) and 100,000 purchase lines (10,000 deliveries
// of 10 lines) added once. One figure: the whole generation over the year, from the old
// file removed to the new one open exclusively on its six tags; its counters give the two
// sales walks alone ("sales_walks_s", from the first walk's start to the purchase walk's
// start) and the reading of the articles before them ("copy_s").
//
// A second figure: the file's short listing over every article (the code range the empty
// bounds give), rendered to PDF as the listing's form makes it; the file is generated first
// when it does not hold every article yet.
//
// The shop is written once into the bench's folder (VENDARO_BENCH_DIR, or
// /var/tmp/vendaro-estadisticas: a local disk) and reused.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <QCheckBox>

#include "bench/ajustesbench.h"
#include "bench/comprasanuales.h"
#include "bench/creditosanuales.h"
#include "bench/principal.h"
#include "bench/tiendaanual.h"
#include "bench/tiendagrande.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "platform/qt/report.h"
#include "reports/estadisticaarticulos.h"
#include "reports/fimp_eart.h"
#include "reports/tiposeleccion.h"
#include "statistics/generaestadistica.h"

namespace {

using tiendagrande::kAno;

constexpr int kCompras = 10000;
constexpr int kLineasPorCompra = 10;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-estadisticas"); }
std::string datos() { return carpeta() + "/Datos"; }

// The year's purchases: deliveries dated day by day, each of ten articles.
void escribirCompras()
{
    comprasanuales::escribirCompras(datos(), kCompras, kLineasPorCompra, [](engine::TDvDbf& det, int c, int l) {
        const int articulo = 1 + (c * 31 + l * 7919) % tiendagrande::kArticulos;
        det.FieldByName("CODIGO").SetAsInteger(articulo);
        det.FieldByName("FAMILIA").SetAsInteger(1 + articulo % tiendagrande::kFamilias);
        det.FieldByName("CANTIDAD").SetAsFloat(1 + l % 6);
        det.FieldByName("COSTO_EU").SetAsFloat(0.745 + (articulo % 100) * 0.013);
        det.FieldByName("COSTOI_EU").SetAsFloat(0.902 + (articulo % 100) * 0.016);
    });
}

void prepararTienda()
{
    tiendagrande::prepararTienda(carpeta());
    const std::string listo = carpeta() + "/.completo-estadisticas";
    if (std::filesystem::exists(listo)) return;
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    creditosanuales::escribirCreditos(datos());
    escribirCompras();
    engine::ShutdownAreas();
    std::ofstream(listo) << "ok\n";
}

void BM_GeneracionAnual(benchmark::State& state)
{
    prepararTienda();
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    engine::SetFlushOnWrite();
    engine::SetIndexFlush();
    benchajustes::Ajustes ajustes(datos(), kAno);
    SetMenuSettings(&ajustes);
    {
        datamodel::TDM_TABLAS dm;
        engine::TDvDbf tabla;
        reports::ConfigurarEstadistica(tabla, datos());
        statistics::PeticionEstadistica p{platform::encodeDate(kAno, 1, 1), platform::encodeDate(kAno, 12, 31), "C",
                                          datos()};
        using Reloj = std::chrono::steady_clock;
        double ventas = 0, copia = 0;
        int registros = 0;
        for (auto _ : state) {
            const Reloj::time_point inicio = Reloj::now();
            Reloj::time_point tickets{}, compras{};
            const auto r = statistics::GenerarEstadistica(dm, tabla, p,
                                                          [&](statistics::FaseEstadistica fase, int visitados, int) {
                                                              if (visitados != 0) return;
                                                              if (fase == statistics::FaseEstadistica::Tickets)
                                                                  tickets = Reloj::now();
                                                              if (fase == statistics::FaseEstadistica::Compras)
                                                                  compras = Reloj::now();
                                                          });
            if (r != statistics::ResultadoEstadistica::Hecha) state.SkipWithError("the generation failed");
            ventas = std::chrono::duration<double>(compras - tickets).count();
            copia = std::chrono::duration<double>(tickets - inicio).count();
            registros = tabla.RecordCount();
            tabla.Close();
        }
        state.counters["sales_walks_s"] = ventas;
        state.counters["copy_s"] = copia;
        state.counters["articles"] = registros;
    }
    SetMenuSettings(nullptr);
    engine::ShutdownAreas();
}
BENCHMARK(BM_GeneracionAnual)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

// The statistics file open shared, as the statistics form holds it, generated over the year
// when it lacks articles.
void abrirEstadistica(engine::TDvDbf& tabla)
{
    reports::ConfigurarEstadistica(tabla, datos());
    tabla.Open();
    if (tabla.RecordCount() >= tiendagrande::kArticulos) return;
    tabla.Close();
    statistics::PeticionEstadistica p{platform::encodeDate(kAno, 1, 1), platform::encodeDate(kAno, 12, 31), "C", datos()};
    statistics::GenerarEstadistica(*datamodel::DM_TABLAS, tabla, p);
    tabla.Close();
    tabla.SetExclusive(false);
    tabla.Open();
}

void BM_ListadoCortoPdf(benchmark::State& state)
{
    prepararTienda();
    const QString pdf = QString::fromStdString(carpeta() + "/estadisticas_corto.pdf");
    bool bien = true;
    QString error;
    int articulos = 0;
    tiendaanual::ConTienda(carpeta(), kAno, [&] {
        engine::TDvDbf tabla;
        abrirEstadistica(tabla);
        articulos = tabla.RecordCount();
        {
            reports::forms::TF_IMP_EART form(tabla);
            form.chk_resumen_corto->setChecked(true);
            const reports::Seleccion s = reports::Seleccionar(reports::TipoSeleccion::Codigo, "CODIGO", "0", "9999999");
            for (auto _ : state) {
                tabla.SetOrderToTag("DATOS_1");
                tabla.SetFilterTo("");
                tabla.SetFilterTo(s.filtro);
                tabla.GoTop();
                bien = form.Listado(tabla)->exportPdf(pdf, &error) && bien;
            }
        }
        tabla.SetFilterTo("");
        tabla.Close();
    });
    if (!bien) state.SkipWithError(error.toStdString().c_str());
    state.counters["articles"] = articulos;
    state.counters["kB"] = static_cast<double>(std::filesystem::file_size(pdf.toStdString())) / 1024.0;
}
BENCHMARK(BM_ListadoCortoPdf)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return benchprincipal::Correr(argc, argv); }
