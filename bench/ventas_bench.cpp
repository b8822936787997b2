// The cash-sale summaries grouped by payment method on the big shop's year of 200,000 cash
// sales (bench/tiendagrande.h), here with their payments: one sale in five paid by card and
// in cash with change given, the others in one method with change. Three figures: the
// per-payment copy into "datos_cc1.dbf" of one month (under 0.2 s) and of the whole year
// (under 2 s), each from the headers filtered and positioned as the selection form leaves
// them (that step not timed) to the work table open on its rows with its tags built; and a month's grouped listing with the
// tax breakdown rendered to PDF (figure only). And the year's listing with the tax breakdown
// (about 5,100 pages) in the preview: its time and the process's peak memory, the pages kept
// packed as the preview keeps them (under 300 MB) beside the same run held whole, as the
// preview held them before (over 1 GB).
//
// The sale headers are written once into the bench's folder (VENDARO_BENCH_DIR, or
// /var/tmp/vendaro-ventas: a local disk) and reused; the PDF goes there too.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/principal.h"
#include "bench/tiendaanual.h"
#include "bench/tiendagrande.h"
#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "reports/copiapagos.h"
#include "reports/listadoventas.h"
#include "reports/prn_rctdo1.h"
#include "reports/tiposeleccion.h"

namespace {

using tiendagrande::kAno;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-ventas"); }
std::string datos() { return carpeta() + "/Datos"; }

platform::DateTime dia(int v) { return tiendagrande::diaDelAno(v, tiendagrande::kTickets); }

void escribirVentas()
{
    std::filesystem::create_directories(datos() + "/" + std::to_string(kAno));
    {
        tiendagrande::Carga fp("TB_FPAGOS", datos() + "/datos_fp.dbf");
        const char* nombres[] = {"TARJETA", "METALICO", "TALON", "VALE"};
        const char* tipos[] = {"N", "S", "N", "V"};
        for (int c = 1; c <= 4; ++c) {
            fp.t.Append();
            fp.t.FieldByName("CODIGO").SetAsInteger(c);
            fp.t.FieldByName("FPAGO").SetAsString(nombres[c - 1]);
            fp.t.FieldByName("INCREMENTA").SetAsString(tipos[c - 1]);
            fp.t.Post();
        }
    }
    tiendagrande::Carga cab("TB_CTDO_CAB", datos() + "/" + std::to_string(kAno) + "/datos_cc.dbf");
    for (int v = 1; v <= tiendagrande::kTickets; ++v) {
        const double total = 1.21 * tiendagrande::kLineasPorTicket;
        cab.t.Append();
        cab.t.FieldByName("N_ALBARAN").SetAsInteger(v);
        cab.t.FieldByName("C_ALBARAN").SetAsString(std::to_string(v));
        cab.t.FieldByName("FECHA").SetValue(dia(v));
        cab.t.FieldByName("OPERADOR").SetAsInteger(1);
        cab.t.FieldByName("TOTAL_EU").SetAsFloat(total);
        cab.t.FieldByName("IVA1").SetAsFloat(21);
        cab.t.FieldByName("IVA1_EU").SetAsFloat(1.05);
        if (v % 5 == 0) {
            cab.t.FieldByName("FCOBRO").SetAsInteger(1);
            cab.t.FieldByName("ENTREGA").SetAsFloat(4);
            cab.t.FieldByName("FCOBRO1").SetAsInteger(2);
            cab.t.FieldByName("ENTREGA1").SetAsFloat(5);
        } else {
            cab.t.FieldByName("FCOBRO").SetAsInteger(v % 4);
            cab.t.FieldByName("ENTREGA").SetAsFloat(10);
        }
        cab.t.FieldByName("FPAGO").SetAsInteger(v % 5 == 0 ? 1 : v % 4);
        cab.t.Post();
    }
}

void prepararVentas()
{
    const std::string listo = carpeta() + "/.completo-ventas-por-dias";
    if (std::filesystem::exists(listo)) return;
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    escribirVentas();
    engine::ShutdownAreas();
    std::ofstream(listo) << "ok\n";
}

// The headers as TF_IMP_ACTDO leaves them for a print by date between the two days: opened
// after the payment methods, in date order, filtered, on their first passing record.
std::optional<reports::Tramo> seleccionar(platform::DateTime desde, platform::DateTime hasta)
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    for (engine::TDvDbf* t : {&dm.TB_FPAGOS, &dm.TB_CTDO_CAB}) {
        t->SetHideDeletedRecs(true);
        if (!t->Active()) t->Open();
    }
    dm.TB_FPAGOS.SetOrderToTag("DATOS_FP1");
    dm.TB_CTDO_CAB.SetOrderToTag("DATOS_2");
    const reports::Seleccion s = reports::Seleccionar(reports::TipoSeleccion::Fecha, "FECHA", platform::dateToStr(desde),
                                                      platform::dateToStr(hasta));
    dm.TB_CTDO_CAB.SetFilterTo("");
    dm.TB_CTDO_CAB.SetFilterTo(s.filtro);
    dm.TB_CTDO_CAB.GoTop();
    return reports::TramoDe(reports::TipoSeleccion::Fecha, "FECHA", platform::dateToStr(desde), platform::dateToStr(hasta));
}

void cerrar(engine::TDvDbf& temp_z)
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    temp_z.Close();
    dm.TB_CTDO_CAB.SetFilterTo("");
    dm.TB_CTDO_CAB.Close();
    dm.TB_FPAGOS.Close();
}

// The copy of the sales between the two days, timed from the filter to the work table open.
void copia(benchmark::State& state, platform::DateTime desde, platform::DateTime hasta)
{
    prepararVentas();
    long filas = 0;
    tiendaanual::ConTienda(carpeta(), kAno, [&] {
        datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
        engine::SetFlushOnWrite();
        const std::string ruta = reports::RutaCopiaPagos(reports::TipoVentas::Contado, datos(), kAno);
        engine::TDvDbf temp_z;
        for (auto _ : state) {
            // The headers filtered and on their first record as the form leaves them: the
            // family's step, not timed here.
            state.PauseTiming();
            const auto tramo = seleccionar(desde, hasta);
            state.ResumeTiming();
            reports::CopiarPagos(dm.TB_CTDO_CAB, reports::TipoVentas::Contado, ruta, reports::TipoDePago(dm.TB_FPAGOS),
                                 tramo);
            reports::AbrirCopiaPagos(temp_z, reports::TipoVentas::Contado, ruta, dm.TB_FPAGOS);
            state.PauseTiming();
            filas = temp_z.RecordCount();
            cerrar(temp_z);
            state.ResumeTiming();
        }
    });
    if (filas == 0) state.SkipWithError("no payment was copied");
    state.counters["rows"] = static_cast<double>(filas);
}

void BM_CopiaPagosMes(benchmark::State& state)
{
    copia(state, platform::encodeDate(kAno, 3, 1), platform::encodeDate(kAno, 3, 31));
}
BENCHMARK(BM_CopiaPagosMes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_CopiaPagosAno(benchmark::State& state)
{
    copia(state, platform::encodeDate(kAno, 1, 1), platform::encodeDate(kAno, 12, 31));
}
BENCHMARK(BM_CopiaPagosAno)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ListadoMesAgrupadoPdf(benchmark::State& state)
{
    prepararVentas();
    const QString pdf = QString::fromStdString(carpeta() + "/ventas_marzo.pdf");
    bool bien = true;
    QString error;
    tiendaanual::ConTienda(carpeta(), kAno, [&] {
        datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
        const std::string ruta = reports::RutaCopiaPagos(reports::TipoVentas::Contado, datos(), kAno);
        engine::TDvDbf temp_z;
        const auto tramo = seleccionar(platform::encodeDate(kAno, 3, 1), platform::encodeDate(kAno, 3, 31));
        reports::CopiarPagos(dm.TB_CTDO_CAB, reports::TipoVentas::Contado, ruta, reports::TipoDePago(dm.TB_FPAGOS), tramo);
        reports::AbrirCopiaPagos(temp_z, reports::TipoVentas::Contado, ruta, dm.TB_FPAGOS);
        for (auto _ : state) {
            reports::forms::Tprn_r_Ctdo1 listado(temp_z);
            listado.Titulo(QStringLiteral("Relación de Facturas Simplificadas / Serie : FS"));
            bien = listado.exportPdf(pdf, &error) && bien;
        }
        cerrar(temp_z);
    });
    if (!bien) state.SkipWithError(error.toStdString().c_str());
    state.counters["kB"] = static_cast<double>(std::filesystem::file_size(pdf.toStdString())) / 1024.0;
}
BENCHMARK(BM_ListadoMesAgrupadoPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A line of /proc/self/status in MB ("VmHWM", "VmRSS").
double estadoMb(const std::string& clave)
{
    std::ifstream f("/proc/self/status");
    std::string linea;
    while (std::getline(f, linea))
        if (linea.rfind(clave + ":", 0) == 0) return std::stod(linea.substr(clave.size() + 1)) / 1024.0;
    return 0;
}

// The process's peak resident memory while `paso` runs, in MB: the high-water mark is set
// back to the present size first, so each figure is its own whatever ran before.
double picoDe(const std::function<void()>& paso)
{
    std::ofstream("/proc/self/clear_refs") << "5";
    paso();
    return estadoMb("VmHWM");
}

// The year's cash sales with the tax breakdown, as TF_IMP_ACTDO prints them; `mostrar` is
// given the layout once it is built.
void listadoAno(benchmark::State& state, const std::function<int(report::Report&)>& mostrar)
{
    prepararVentas();
    int paginas = 0;
    double pico = 0, antes = 0;
    tiendaanual::ConTienda(carpeta(), kAno, [&] {
        datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
        engine::TDvDbf temp_z;
        for (auto _ : state) {
            state.PauseTiming();
            const auto tramo = seleccionar(platform::encodeDate(kAno, 1, 1), platform::encodeDate(kAno, 12, 31));
            antes = estadoMb("VmRSS");
            state.ResumeTiming();
            pico = picoDe([&] {
                auto listado = reports::forms::ListadoVentas(
                    reports::TipoVentas::Contado, dm.TB_CTDO_CAB, temp_z, dm.TB_FPAGOS, {true, false, false},
                    QStringLiteral("Relación de Facturas Simplificadas / Serie : FS"), tramo);
                paginas = mostrar(*listado);
            });
            state.PauseTiming();
            cerrar(temp_z);
            state.ResumeTiming();
        }
    });
    if (paginas < 1000) state.SkipWithError("the year's listing is not a long one");
    state.counters["pages"] = paginas;
    state.counters["peak_MB"] = pico;
    state.counters["before_MB"] = antes;
}

// The preview as it shows the listing: pages packed, the first and the last page drawn.
void BM_ListadoAnoVistaPrevia(benchmark::State& state)
{
    listadoAno(state, [](report::Report& listado) {
        datamodel::forms::TQRStandardPreview w(listado.preparePacked(), &listado);
        w.show();
        QApplication::processEvents();
        w.LastPageClick();
        w.grab();
        return w.pageCount();
    });
}
BENCHMARK(BM_ListadoAnoVistaPrevia)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same run with every page held whole, as the preview held it before.
void BM_ListadoAnoPaginasEnteras(benchmark::State& state)
{
    listadoAno(state, [](report::Report& listado) { return listado.prepare().pageCount(); });
}
BENCHMARK(BM_ListadoAnoPaginasEnteras)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return benchprincipal::Correr(argc, argv); }
