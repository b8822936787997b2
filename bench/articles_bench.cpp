// The article form on a busy shop's article file: 200,000 articles with 3 bar codes each.
// What a person waits for: the form opened on its first page, a keystroke in the list's
// search box, a page down in the list, the next article, a keystroke in the F10 search
// window. Each reports the file reads it made ("reads" per operation): none walks the file.
//
// The shop is written once into the bench's folder (VENDARO_BENCH_DIR, or
// /var/tmp/vendaro-articulos, a local disk) and reused; the tables are opened shared, as on
// a network folder, so every read is a counted call.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/principal.h"
#include "bench/tiendaarticulos.h"
#include "bench/tiendagrande.h"
#include "datamodel/_func3.h"
#include "datamodel/cedit.h"
#include "datamodel/frmview1.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "masters/ffarticulos.h"
#include "platform/core/filecalls.h"
#include "platform/core/sysmsg.h"
#include "platform/qt/dbgrid.h"
#include "shell/fmenu.h"
#include "shell/menusettings.h"

namespace {

constexpr int kArticulos = 200000;
constexpr int kCodigosPorArticulo = 3;

std::string carpeta()
{
    const char* d = std::getenv("VENDARO_BENCH_DIR");
    return d && *d ? d : "/var/tmp/vendaro-articulos";
}

std::unique_ptr<tiendaarticulos::Programa> g_programa;

// Made on first use over the shop written then, freed by main while the application still exists.
tiendaarticulos::Programa& programa()
{
    if (!g_programa) {
        tiendaarticulos::Preparar(carpeta(), kArticulos, kCodigosPorArticulo);
        g_programa = std::make_unique<tiendaarticulos::Programa>(carpeta());
    }
    return *g_programa;
}

long lecturas() { return platform::fileCalls().of(platform::FileCall::Read); }

void porOperacion(benchmark::State& state, long reads)
{
    state.counters["reads"] = benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kAvgIterations);
}

// The form shown, on the "Relación" page in reference order, the search box focused.
std::unique_ptr<masters::forms::TF_Articulos> formularioEnLista()
{
    programa();
    auto form = std::make_unique<masters::forms::TF_Articulos>();
    form->show();
    QApplication::setActiveWindow(form.get());
    QCoreApplication::processEvents();
    QTest::keyClick(form.get(), Qt::Key_R, Qt::ControlModifier);
    QTest::mouseClick(form->BTN_ORDEN, Qt::LeftButton);
    QCoreApplication::processEvents();
    return form;
}

void BM_OpenArticleForm(benchmark::State& state)
{
    programa();
    long reads = 0;
    for (auto _ : state) {
        const long before = lecturas();
        auto form = std::make_unique<masters::forms::TF_Articulos>();
        form->show();
        QCoreApplication::processEvents();
        reads += lecturas() - before;
        state.PauseTiming();
        if (form->PageControl1->currentWidget() != form->TS_Articulo) state.SkipWithError("not on its first page");
        form->close();
        form.reset();
        state.ResumeTiming();
    }
    porOperacion(state, reads);
}
BENCHMARK(BM_OpenArticleForm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same tables opened and closed without the form: what of the form's opening is the
// tables' own (their index files checked at open).
void BM_OpenArticleTables(benchmark::State& state)
{
    programa();
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    long reads = 0;
    for (auto _ : state) {
        const long before = lecturas();
        for (engine::TDvDbf* t : {&dm.TB_PROVEEDORES, &dm.TB_FAMILIAS, &dm.TB_REFERENCIA, &dm.TB_ARTICULOS,
                                  &dm.TEMP_REFERENCIA, &dm.TEMP_ARTICULOS}) {
            t->SetHideDeletedRecs(true);
            t->Open();
        }
        reads += lecturas() - before;
        state.PauseTiming();
        for (engine::TDvDbf* t : {&dm.TEMP_ARTICULOS, &dm.TEMP_REFERENCIA, &dm.TB_ARTICULOS, &dm.TB_REFERENCIA,
                                  &dm.TB_FAMILIAS, &dm.TB_PROVEEDORES})
            t->Close();
        state.ResumeTiming();
    }
    porOperacion(state, reads);
}
BENCHMARK(BM_OpenArticleTables)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_NearSeekKeystroke(benchmark::State& state)
{
    auto form = formularioEnLista();
    long reads = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (form->CEdit1->text().size() >= 12) form->CEdit1->clear();
        const QChar digit = QChar('0' + (n++ * 7) % 10);
        const long before = lecturas();
        state.ResumeTiming();
        QTest::keyClick(form->CEdit1, digit.toLatin1());
        reads += lecturas() - before;
    }
    porOperacion(state, reads);
    form->close();
}
BENCHMARK(BM_NearSeekKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

void BM_PageDownList(benchmark::State& state)
{
    auto form = formularioEnLista();
    long reads = 0;
    for (auto _ : state) {
        const long before = lecturas();
        QTest::keyClick(form->DBGrid1, Qt::Key_PageDown);
        reads += lecturas() - before;
    }
    porOperacion(state, reads);
    form->close();
}
BENCHMARK(BM_PageDownList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

void BM_NextArticle(benchmark::State& state)
{
    programa();
    auto form = std::make_unique<masters::forms::TF_Articulos>();
    form->show();
    QApplication::setActiveWindow(form.get());
    QCoreApplication::processEvents();
    form->BTN_F2->setFocus();
    long reads = 0;
    for (auto _ : state) {
        const long before = lecturas();
        QTest::keyClick(form->BTN_F2, Qt::Key_PageDown);
        reads += lecturas() - before;
    }
    porOperacion(state, reads);
    form->close();
}
BENCHMARK(BM_NextArticle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

// Each keystroke in the search window's box seeks the references file by the first
// column; the window is left with Esc afterwards.
void BM_SearchWindowKeystroke(benchmark::State& state)
{
    programa();
    auto form = std::make_unique<masters::forms::TF_Articulos>();
    form->show();
    QApplication::setActiveWindow(form.get());
    QCoreApplication::processEvents();
    long reads = 0;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<datamodel::forms::TfrmVisor1*>(QApplication::activeModalWidget());
        if (!v) return;
        shown = true;
        int n = 0;
        for (auto _ : state) {
            state.PauseTiming();
            if (v->ed_buscar->text().size() >= 12) v->ed_buscar->clear();
            const char digit = static_cast<char>('0' + (n++ * 3) % 10);
            const long before = lecturas();
            state.ResumeTiming();
            QTest::keyClick(v->ed_buscar, digit);
            reads += lecturas() - before;
        }
        QTest::keyClick(v->ed_buscar, Qt::Key_Escape);
    });
    QTest::keyClick(form.get(), Qt::Key_F10);
    if (!shown) state.SkipWithError("the search window did not show");
    porOperacion(state, reads);
    form->close();
}
BENCHMARK(BM_SearchWindowKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace

int main(int argc, char** argv)
{
    return benchprincipal::Correr(argc, argv, [] { tiendaarticulos::Cerrar(g_programa); });
}
