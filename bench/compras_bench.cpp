// The goods receipt on a busy shop (bench/tiendagrande.h: 200,000 articles with 3 bar
// codes each, in its own folder: VENDARO_BENCH_DIR or /var/tmp/vendaro-compras, a local
// disk), driven by keys as at the counter:
// - BM_ReceiptLine: each reference typed into a purchase of 100 lines, from the first key
//   of the reference to its line posted (stock, costs, prices and supplier slots written
//   into the article) and the next line ready on its quantity box; the median, 95th and
//   99th percentiles and the file commits per line, with the engine's flush switches as
//   the program runs (on) and off.
// - BM_Renumber: F4 onto a new number of a purchase of 500 lines, every line moved (each
//   through the purchase-line rules again), in seconds.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/commits.h"
#include "bench/principal.h"
#include "bench/teclado.h"
#include "bench/tiempos.h"
#include "bench/tiendaarticulos.h"
#include "bench/tiendagrande.h"
#include "datamodel/cdbedit.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "purchasing/fcompras.h"

namespace {

using purchasing::forms::TF_Compras;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-compras"); }

std::unique_ptr<tiendaarticulos::Programa> g_programa;

tiendaarticulos::Programa& programa()
{
    if (!g_programa) {
        tiendaarticulos::Preparar(carpeta(), tiendagrande::kArticulos, tiendagrande::kCodigosPorArticulo);
        g_programa = std::make_unique<tiendaarticulos::Programa>(carpeta());
    }
    return *g_programa;
}

using benchteclado::asentar;
using benchteclado::escribir;
using benchteclado::SiATodo;

std::unique_ptr<TF_Compras> abrir()
{
    auto form = std::make_unique<TF_Compras>();
    form->show();
    QApplication::setActiveWindow(form.get());
    asentar();
    QTest::keyClick(form.get(), Qt::Key_F9);  // quick mode: leaving the reference posts the line
    return form;
}

// F2, the number, the date as proposed, supplier 0: the focus on the first quantity.
bool nuevaCompra(TF_Compras& form, const QString& numero)
{
    QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key_F2);
    asentar();
    escribir(numero);
    escribir({});
    escribir(QStringLiteral("0"));
    return form.focusWidget() == form.findChild<QWidget*>(QStringLiteral("CANTIDAD"));
}

// One line: quantity 1 and the reference of `articulo`; true when the line was posted and
// the next one waits on its quantity.
bool linea(TF_Compras& form, int articulo, int codigo)
{
    escribir(QStringLiteral("1"));
    escribir(QString::fromStdString(tiendagrande::barras(articulo, codigo)));
    return form.focusWidget() == form.findChild<QWidget*>(QStringLiteral("CANTIDAD"));
}

void terminar(TF_Compras& form)
{
    QTest::keyClick(form.focusWidget(), Qt::Key_Escape);
    asentar();
}

int g_compra = 0;

void BM_ReceiptLine(benchmark::State& state)
{
    programa();
    const bool flush = state.range(0) != 0;
    engine::SetFlushOnWriteState(flush);
    engine::SetIndexFlushState(flush);
    std::fprintf(stderr, "file system of %s: %s\n", carpeta().c_str(), sistemaDeFicheros(carpeta()).c_str());
    std::vector<double> ms;
    long commits = 0;
    int n = 0;
    for (auto _ : state) {
        auto form = abrir();
        if (!nuevaCompra(*form, QStringLiteral("B%1-%2").arg(getpid()).arg(++g_compra)))
            state.SkipWithError("the purchase did not start");
        for (int i = 0; i < 100; ++i) {
            const int articulo = 1 + static_cast<int>((static_cast<long long>(n) * 7919) % tiendagrande::kArticulos);
            escribir(QStringLiteral("1"));
            const long antes = gCommits.load();
            const auto inicio = std::chrono::steady_clock::now();
            QWidget* w = QApplication::focusWidget();
            QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(w, Qt::Key_Backspace);
            QTest::keyClicks(w, QString::fromStdString(tiendagrande::barras(articulo, n % 3)));
            QTest::keyClick(w, Qt::Key_Return);
            asentar();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
            commits += gCommits.load() - antes;
            ++n;
            if (form->focusWidget() != form->findChild<QWidget*>(QStringLiteral("CANTIDAD"))) {
                state.SkipWithError("a line was not posted");
                break;
            }
        }
        terminar(*form);
        form->close();
    }
    benchtiempos::Informar(state, ms);
    state.counters["commits_per_line"] = ms.empty() ? 0 : static_cast<double>(commits) / static_cast<double>(ms.size());
    state.SetLabel(std::string(flush ? "flush on" : "flush off") + ", " + sistemaDeFicheros(carpeta()));
    engine::SetFlushOnWriteState(true);
    engine::SetIndexFlushState(true);
}
BENCHMARK(BM_ReceiptLine)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

void BM_Renumber(benchmark::State& state)
{
    programa();
    SiATodo si;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = abrir();
        const QString numero = QStringLiteral("R%1-%2").arg(getpid()).arg(++g_compra);
        bool bien = nuevaCompra(*form, numero);
        // The 500 lines typed beforehand without the flush switches: only their setting.
        engine::SetFlushOnWriteState(false);
        engine::SetIndexFlushState(false);
        for (int i = 0; i < 500 && bien; ++i) bien = linea(*form, 1 + i * 397, 0);
        engine::SetFlushOnWriteState(true);
        engine::SetIndexFlushState(true);
        terminar(*form);
        if (!bien) state.SkipWithError("the purchase could not be typed");
        QTest::keyClick(form.get(), Qt::Key_F4);
        asentar();
        const auto inicio = std::chrono::steady_clock::now();
        state.ResumeTiming();
        escribir(numero + QStringLiteral("N"));  // the question answered Yes: every line moves
        state.PauseTiming();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        state.counters["seconds"] = s;
        escribir({});
        escribir({});
        terminar(*form);
        if (form->findChild<QLineEdit*>(QStringLiteral("N_ALBARAN"))->text().trimmed() != numero + QStringLiteral("N"))
            state.SkipWithError("the purchase was not renumbered");
        form->close();
        state.ResumeTiming();
    }
    state.counters["lines"] = 500;
}
BENCHMARK(BM_Renumber)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return benchprincipal::Correr(argc, argv, [] { tiendaarticulos::Cerrar(g_programa); });
}
