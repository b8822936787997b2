// The references of a busy shop, 200,000 articles with 3 bar codes each: the duplicate
// check of a reference typed (a seek in the references file's second view), the article
// form's move to the next article with the references panel shown (the references file
// bounded again to the new article), and the tariff change over every article with the
// article file opened for this desktop alone. The first two report their median and 95th
// percentile; the change is one pass, timed whole.
//
// The shop is written once into the bench's folder (VENDARO_BENCH_DIR, or
// /var/tmp/vendaro-referencias, a local disk) and reused; the tables are opened shared, as
// on a network folder. The tariff change rewrites the first tariff from the cost, so every
// run leaves the same prices.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QtTest>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/principal.h"
#include "bench/tiempos.h"
#include "bench/tiendaarticulos.h"
#include "bench/tiendagrande.h"
#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "masters/cambiotarifa.h"
#include "masters/ffarticulos.h"
#include "masters/ficheroreferencias.h"
#include "masters/referenciasarticulo.h"
#include "platform/core/sysmsg.h"
#include "shell/fmenu.h"
#include "shell/menusettings.h"

namespace {

constexpr int kArticulos = 200000;
constexpr int kCodigosPorArticulo = 3;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-referencias"); }

std::unique_ptr<tiendaarticulos::Programa> g_programa;

// Made on first use over the shop written then, freed by main while the application still exists.
tiendaarticulos::Programa& programa()
{
    if (!g_programa) {
        tiendaarticulos::Preparar(carpeta(), kArticulos, kCodigosPorArticulo);
        g_programa = std::make_unique<tiendaarticulos::Programa>(carpeta(), [](shell::TfMenu& m) { m.ModoPrecios = "C"; });
    }
    return *g_programa;
}

using Reloj = std::chrono::steady_clock;
double ms(Reloj::time_point since) { return std::chrono::duration<double, std::milli>(Reloj::now() - since).count(); }

// A reference typed for an article: half of them another article's (refused), half its own.
void BM_DuplicateCheck(benchmark::State& state)
{
    programa();
    engine::TDvDbf& temp = datamodel::DM_TABLAS->TEMP_REFERENCIA;
    temp.SetHideDeletedRecs(true);
    temp.Open();
    std::vector<double> tiempos;
    int n = 0, refused = 0;
    for (auto _ : state) {
        const int articulo = 1 + (n * 7919) % kArticulos;
        const int para = n % 2 == 0 ? articulo : 1 + (articulo + 1) % kArticulos;
        const std::string ref = tiendagrande::barras(articulo, 1 + n % 2);
        ++n;
        const auto start = Reloj::now();
        const std::optional<long long> otro = masters::ArticuloConReferencia(temp, ref, para);
        tiempos.push_back(ms(start));
        if (otro) ++refused;
    }
    if (refused != n / 2) state.SkipWithError("the check did not refuse another article's references");
    benchtiempos::Informar(state, tiempos);
    temp.Close();
}
BENCHMARK(BM_DuplicateCheck)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2000);

// PgDn on the article form with the references panel shown.
void BM_PanelNextArticle(benchmark::State& state)
{
    programa();
    auto form = std::make_unique<masters::forms::TF_Articulos>();
    form->show();
    QApplication::setActiveWindow(form.get());
    QCoreApplication::processEvents();
    QTest::keyClick(form.get(), Qt::Key_F8);
    if (!form->Referencias().Visible()) state.SkipWithError("the references panel did not show");
    form->BTN_F2->setFocus();
    engine::TDvDbf& refs = datamodel::DM_TABLAS->TB_REFERENCIA;
    std::vector<double> tiempos;
    for (auto _ : state) {
        const auto start = Reloj::now();
        QTest::keyClick(form->BTN_F2, Qt::Key_PageDown);
        tiempos.push_back(ms(start));
        state.PauseTiming();
        if (refs.GetFilteredCount() != kCodigosPorArticulo) state.SkipWithError("the panel does not show 3 references");
        state.ResumeTiming();
    }
    benchtiempos::Informar(state, tiempos);
    form->close();
}
BENCHMARK(BM_PanelNextArticle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(500);

// Tariff 1 = the cost + 10 %, over every article.
void BM_TariffChange(benchmark::State& state)
{
    programa();
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    masters::CambioTarifa c;
    c.tarifa = 1;
    c.base = 6;
    c.porcentaje = 10;
    c.conImpuestos = true;
    int walked = 0;
    for (auto _ : state) {
        const bool hecho = masters::AplicarTarifa(
            c, dm.TB_ARTICULOS, dm.TB_FAMILIAS, [](long long tipo) { return tipo == 1 ? 21.0 : 10.0; },
            [&](int hechos, int) { walked = hechos; });
        if (!hecho) state.SkipWithError("the change failed");
    }
    state.counters["articles"] = walked;
}
BENCHMARK(BM_TariffChange)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return benchprincipal::Correr(argc, argv, [] { tiendaarticulos::Cerrar(g_programa); });
}
