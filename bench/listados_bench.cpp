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
#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/principal.h"
#include "bench/tiendaanual.h"
#include "bench/tiendagrande.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/core/filecalls.h"
#include "reports/articulos.h"
#include "reports/datostmp.h"
#include "reports/eti_cli.h"
#include "reports/filtrostock.h"
#include "reports/modeloetiqueta.h"
#include "reports/prn_art1.h"
#include "reports/prn_art4a.h"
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
    dm.TB_CLIENTES.SetFilterToAndGoTop(s.filtro);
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

// The article listing on the shop's 200,000 articles: every article by description to PDF
// (about 4,000 pages; under 60 s), the filter walk with the four filter boxes filled (under
// 1 s), and 500 picked codes copied into "datos_tmp.dbf" (under 1 s).

// The articles table as TF_IMP_ART leaves it for a print by description with empty bounds
// and the filter boxes `cajas`: opened after the families, filtered, on its first record.
void seleccionarArticulos(const std::array<std::string, 4>& cajas)
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    dm.TB_ARTICULOS.SetHideDeletedRecs(true);
    if (!dm.TB_ARTICULOS.Active()) dm.TB_ARTICULOS.Open();
    dm.TB_ARTICULOS.SetOrderToTag("Datos_A2");
    const platform::DateTime hoy{};
    const reports::TipoSeleccion tipo = reports::TipoSeleccion::Nombre;
    const reports::Seleccion s = reports::Seleccionar(tipo, "DESCRIPCIO", reports::Defecto(tipo, false, hoy),
                                                      reports::Defecto(tipo, true, hoy));
    dm.TB_ARTICULOS.SetFilterTo("");
    dm.TB_ARTICULOS.SetFilterToAndGoTop(reports::FiltroArticulos(s.filtro, cajas).filtro);
}

void cerrarArticulos()
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    dm.TB_ARTICULOS.SetFilterTo("");
    dm.TB_ARTICULOS.Close();
}

void BM_ArticleListingByDescriptionToPdf(benchmark::State& state)
{
    tiendagrande::prepararTienda(carpeta());
    const QString pdf = QString::fromStdString(carpeta() + "/articulos.pdf");
    bool bien = true;
    QString error;
    tiendaanual::ConTienda(carpeta(), tiendagrande::kAno, [&] {
        for (auto _ : state) {
            seleccionarArticulos({});
            reports::forms::Tprn_Articulos1 listado(datamodel::DM_TABLAS->TB_ARTICULOS);
            bien = listado.exportPdf(pdf, &error) && bien;
            state.PauseTiming();
            cerrarArticulos();
            state.ResumeTiming();
        }
    });
    if (!bien) state.SkipWithError(error.toStdString().c_str());
    state.counters["kB"] = static_cast<double>(std::filesystem::file_size(pdf.toStdString())) / 1024.0;
}
BENCHMARK(BM_ArticleListingByDescriptionToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// `cajas`: the filter boxes; no article of the shop has a type, design, size or colour.
// The file reads of the selection and the walk are reported (they do not depend on load).
void caminarArticulos(benchmark::State& state, const std::array<std::string, 4>& cajas)
{
    tiendagrande::prepararTienda(carpeta());
    int vistos = 0;
    long lecturas = 0;
    tiendaanual::ConTienda(carpeta(), tiendagrande::kAno, [&] {
        for (auto _ : state) {
            const platform::FileCallCounts antes = platform::fileCalls();
            seleccionarArticulos(cajas);
            engine::TDvDbf& t = datamodel::DM_TABLAS->TB_ARTICULOS;
            vistos = 0;
            for (; !t.Eof(); t.Next()) ++vistos;
            lecturas = (platform::fileCalls() - antes).of(platform::FileCall::Read);
            state.PauseTiming();
            cerrarArticulos();
            state.ResumeTiming();
        }
    });
    state.counters["records"] = vistos;
    state.counters["file_reads"] = static_cast<double>(lecturas);
}

// The range alone: every article passes.
void BM_ArticleFilterWalk(benchmark::State& state) { caminarArticulos(state, {}); }
BENCHMARK(BM_ArticleFilterWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The four boxes filled: the walk reads every record and lists none.
void BM_ArticleFilterWalkWithFilterBoxes(benchmark::State& state) { caminarArticulos(state, {"AB", "D1", "40", "ROJO"}); }
BENCHMARK(BM_ArticleFilterWalkWithFilterBoxes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PickFiveHundredArticles(benchmark::State& state)
{
    tiendagrande::prepararTienda(carpeta());
    int copiados = 0;
    tiendaanual::ConTienda(carpeta(), tiendagrande::kAno, [&] {
        datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
        for (auto _ : state) {
            dm.TB_ARTICULOS.SetHideDeletedRecs(true);
            dm.TB_ARTICULOS.Open();
            dm.TB_ARTICULOS.SetOrderToTag("Datos_A1");
            engine::TDvDbf tmp;
            reports::AbrirDatosTmp(tmp, carpeta() + "/Datos");
            copiados = 0;
            for (int i = 1; i <= 500; ++i)
                if (dm.TB_ARTICULOS.FindExact(std::to_string(i * 397 % tiendagrande::kArticulos + 1))) {
                    reports::CopiarArticulo(dm.TB_ARTICULOS, tmp);
                    ++copiados;
                }
            tmp.Close();
            state.PauseTiming();
            dm.TB_ARTICULOS.Close();
            state.ResumeTiming();
        }
    });
    if (copiados != 500) state.SkipWithError("not every picked code was copied");
    state.counters["records"] = copiados;
}
BENCHMARK(BM_PickFiveHundredArticles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The article labels (TF_IMP_ART4) on the same shop: the labels of a range of 2,000 codes
// rendered to PDF in each of the three layouts (under 5 s). Their picked codes are copied
// into "datos_tmp.dbf" as the listing's are (BM_PickFiveHundredArticles).
void BM_ArticleLabelsOfTwoThousandToPdf(benchmark::State& state)
{
    tiendagrande::prepararTienda(carpeta());
    const QString pdf = QString::fromStdString(carpeta() + "/etiquetas.pdf");
    bool bien = true;
    QString error;
    int paginas = 0;
    tiendaanual::ConTienda(carpeta(), tiendagrande::kAno, [&] {
        datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
        for (auto _ : state) {
            dm.TB_ARTICULOS.SetHideDeletedRecs(true);
            if (!dm.TB_ARTICULOS.Active()) dm.TB_ARTICULOS.Open();
            dm.TB_ARTICULOS.SetOrderToTag("Datos_A1");
            const reports::Seleccion s = reports::Seleccionar(reports::TipoSeleccion::Codigo, "CODIGO", "1001", "3000");
            dm.TB_ARTICULOS.SetFilterTo("");
            dm.TB_ARTICULOS.SetFilterToAndGoTop(s.filtro);
            auto etiquetas = reports::forms::CrearEtiqueta(static_cast<int>(state.range(0)), dm.TB_ARTICULOS);
            const report::PreparedReport hecho = etiquetas->prepare();
            paginas = hecho.pageCount();
            bien = hecho.writePdf(pdf, &error) && bien;
            state.PauseTiming();
            cerrarArticulos();
            state.ResumeTiming();
        }
    });
    if (!bien) state.SkipWithError(error.toStdString().c_str());
    state.counters["pages"] = paginas;
    state.counters["kB"] = static_cast<double>(std::filesystem::file_size(pdf.toStdString())) / 1024.0;
}
BENCHMARK(BM_ArticleLabelsOfTwoThousandToPdf)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The stock listings on the shop's 200,000 articles (stock 50, minimum 5 each): the valued
// inventory grouped by family, its filtered walk with the family sums and the grand sums
// of cost value, sale value and stock (under 3 s) and the same listing to PDF (figure
// only); and the below-minimum walk by code, which reads every article and lists none
// (under 2 s).

// The articles table as a stock form leaves it for a print of item `tag` and kind `tipo`
// with empty bounds and the condition `condicion` added behind the range.
void seleccionarExistencias(const char* tag, reports::TipoSeleccion tipo, const char* campo,
                            const std::function<std::string(const std::string&)>& condicion)
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    for (engine::TDvDbf* t : {&dm.TB_FAMILIAS, &dm.TB_ARTICULOS}) {
        t->SetHideDeletedRecs(true);
        if (!t->Active()) t->Open();
    }
    dm.TB_ARTICULOS.SetOrderToTag(tag);
    const platform::DateTime hoy{};
    const reports::Seleccion s = reports::Seleccionar(tipo, campo, reports::Defecto(tipo, false, hoy),
                                                      reports::Defecto(tipo, true, hoy));
    dm.TB_ARTICULOS.SetFilterTo("");
    dm.TB_ARTICULOS.SetFilterToAndGoTop(condicion(reports::FiltroArticulos(s.filtro, {}).filtro));
}

void cerrarExistencias()
{
    cerrarArticulos();
    datamodel::DM_TABLAS->TB_FAMILIAS.Close();
}

std::string conStockPositivo(const std::string& filtro)
{
    return reports::ConStock(filtro, reports::CondicionStock::Mayor, 0);
}

void BM_ValuedInventoryByFamilyWalk(benchmark::State& state)
{
    tiendagrande::prepararTienda(carpeta());
    int vistos = 0, grupos = 0;
    double costo = 0, venta = 0, existencia = 0;
    tiendaanual::ConTienda(carpeta(), tiendagrande::kAno, [&] {
        for (auto _ : state) {
            seleccionarExistencias("Datos_A5", reports::TipoSeleccion::Familia, "FAMILIA", conStockPositivo);
            engine::TDvDbf& t = datamodel::DM_TABLAS->TB_ARTICULOS;
            vistos = grupos = 0;
            costo = venta = existencia = 0;
            // The fields found once, as the layout's columns are bound once.
            auto& fFamilia = t.FieldByName("FAMILIA");
            auto& fNombre = t.FieldByName("D_FAMILIA");
            auto& fCosto = t.FieldByName("valor_eu");
            auto& fVenta = t.FieldByName("VALOR_V_EU");
            auto& fExistencia = t.FieldByName("EXISTENCIA");
            long long familia = -1;
            double costoGrupo = 0, ventaGrupo = 0;
            for (; !t.Eof(); t.Next()) {
                const long long f = fFamilia.AsInteger();
                if (f != familia) {
                    benchmark::DoNotOptimize(costoGrupo + ventaGrupo);
                    benchmark::DoNotOptimize(fNombre.AsString());
                    costoGrupo = ventaGrupo = 0;
                    familia = f;
                    ++grupos;
                }
                const double c = fCosto.AsFloat(), v = fVenta.AsFloat();
                costoGrupo += c;
                ventaGrupo += v;
                costo += c;
                venta += v;
                existencia += fExistencia.AsFloat();
                ++vistos;
            }
            state.PauseTiming();
            cerrarExistencias();
            state.ResumeTiming();
        }
    });
    if (vistos != tiendagrande::kArticulos || grupos != tiendagrande::kFamilias)
        state.SkipWithError("the walk did not visit every article in its family");
    state.counters["records"] = vistos;
    state.counters["groups"] = grupos;
    state.counters["stock"] = existencia;
}
BENCHMARK(BM_ValuedInventoryByFamilyWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ValuedInventoryByFamilyToPdf(benchmark::State& state)
{
    tiendagrande::prepararTienda(carpeta());
    const QString pdf = QString::fromStdString(carpeta() + "/inventario.pdf");
    bool bien = true;
    QString error;
    tiendaanual::ConTienda(carpeta(), tiendagrande::kAno, [&] {
        for (auto _ : state) {
            seleccionarExistencias("Datos_A5", reports::TipoSeleccion::Familia, "FAMILIA", conStockPositivo);
            reports::forms::Tprn_Articulos4a listado(datamodel::DM_TABLAS->TB_ARTICULOS);
            bien = listado.exportPdf(pdf, &error) && bien;
            state.PauseTiming();
            cerrarExistencias();
            state.ResumeTiming();
        }
    });
    if (!bien) state.SkipWithError(error.toStdString().c_str());
    state.counters["kB"] = static_cast<double>(std::filesystem::file_size(pdf.toStdString())) / 1024.0;
}
BENCHMARK(BM_ValuedInventoryByFamilyToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_BelowMinimumWalk(benchmark::State& state)
{
    tiendagrande::prepararTienda(carpeta());
    int vistos = -1;
    tiendaanual::ConTienda(carpeta(), tiendagrande::kAno, [&] {
        for (auto _ : state) {
            seleccionarExistencias("Datos_A1", reports::TipoSeleccion::Codigo, "CODIGO", reports::BajoMinimo);
            engine::TDvDbf& t = datamodel::DM_TABLAS->TB_ARTICULOS;
            vistos = 0;
            for (; !t.Eof(); t.Next()) ++vistos;
            state.PauseTiming();
            cerrarExistencias();
            state.ResumeTiming();
        }
    });
    if (vistos != 0) state.SkipWithError("an article over its minimum was listed");
    state.counters["records"] = vistos;
}
BENCHMARK(BM_BelowMinimumWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return benchprincipal::Correr(argc, argv); }
