// The quote editor on a busy shop (bench/tiendagrande.h: 200,000 articles with 3 bar codes
// each, in its own folder: VENDARO_BENCH_DIR or /var/tmp/vendaro-presupuestos, a local
// disk), driven by keys as at the counter:
// - BM_QuoteLine: each reference typed into a quote growing to 100 lines, from the first
//   key of the reference to its line filled, posted and the quote's totals shown with the
//   next line waiting on its quantity; the median, 95th and 99th percentiles and the file
//   commits per line, with the engine's flush switches as the program runs.
// - BM_QuoteToNote: the "F6" button on a quote of 200 lines, the question answered Yes, to
//   the delivery note made (every line through the credit-line rules with its stock, the
//   note totalled from its lines), in seconds, with the flush switches on (as the program
//   runs) and off (the figure without the file commits).
// - BM_OrderLine: the same for the client-order editor on an order growing to 100 lines,
//   with its pole display on a pseudo-terminal: from the first key of the reference to the
//   line confirmed (description and price left as filled), posted, the order's totals and
//   the display's bytes written, the next line waiting on its quantity.
// - BM_OrderToNote: "F6" on an order of 200 lines, as BM_QuoteToNote.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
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
#include "bench/visorpty.h"
#include "datamodel/cdbedit.h"
#include "datamodel/udatos.h"
#include "documents/f_ped_cli.h"
#include "documents/f_pto.h"
#include "engine/dvcommon.h"

namespace {

using documents::forms::Tf_pedcli;
using documents::forms::Tf_ppto;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-presupuestos"); }

std::unique_ptr<tiendaarticulos::Programa> g_programa;

tiendaarticulos::Programa& programa() { return tiendaarticulos::ProgramaDe(g_programa, carpeta()); }

using benchteclado::asentar;
using benchteclado::escribir;
using benchteclado::SiATodo;

void tecla(Tf_ppto& form, Qt::Key k)
{
    QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, k);
    asentar();
}

template <class Form = Tf_ppto> std::unique_ptr<Form> abrir()
{
    auto form = std::make_unique<Form>();
    form->show();
    QApplication::setActiveWindow(form.get());
    asentar();
    return form;
}

// F2 (the operator is the one logged in), client 0: the focus on the first quantity.
bool nuevo(Tf_ppto& form)
{
    tecla(form, Qt::Key_F2);
    escribir(QStringLiteral("0"));
    return form.focusWidget() == form.findChild<QWidget*>(QStringLiteral("CDBEdit1"));
}

QString referencia(int n)
{
    return QString::fromStdString(tiendagrande::barras(1 + (n * 7919) % tiendagrande::kArticulos, n % 3));
}

// Esc to the quote's discount, Enter: the quote finished.
void terminar(Tf_ppto& form)
{
    tecla(form, Qt::Key_Escape);
    tecla(form, Qt::Key_Return);
}

int g_linea = 0;

// `lineas` lines typed into a new document of Form, each timed by `linea` from the first key
// of its reference to the next line waiting on its quantity.
template <class Form, class Linea> void lineas(benchmark::State& state, Linea linea, const char* etiqueta)
{
    programa();
    std::fprintf(stderr, "file system of %s: %s\n", carpeta().c_str(), sistemaDeFicheros(carpeta()).c_str());
    std::vector<double> ms;
    long commits = 0;
    for (auto _ : state) {
        auto form = abrir<Form>();
        if (!nuevo(*form)) state.SkipWithError("the document did not start");
        for (int i = 0; i < 100; ++i) {
            escribir(QStringLiteral("1"));
            const long antes = gCommits.load();
            const auto inicio = std::chrono::steady_clock::now();
            const bool bien = linea(*form);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
            commits += gCommits.load() - antes;
            if (!bien) {
                state.SkipWithError("a line was not posted");
                break;
            }
        }
        terminar(*form);
        form->close();
    }
    benchtiempos::Informar(state, ms);
    state.counters["commits_per_line"] = ms.empty() ? 0 : static_cast<double>(commits) / static_cast<double>(ms.size());
    state.SetLabel(etiqueta + sistemaDeFicheros(carpeta()));
}

// "F6" on a document of Form of 200 lines typed with `linea`, the question answered Yes.
template <class Form, class Linea> void aAlbaran(benchmark::State& state, Linea linea)
{
    programa();
    SiATodo si;
    const bool flush = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = abrir<Form>();
        // The 200 lines typed beforehand without the flush switches.
        engine::SetFlushOnWriteState(false);
        engine::SetIndexFlushState(false);
        bool bien = nuevo(*form);
        for (int i = 0; i < 200 && bien; ++i) {
            escribir(QStringLiteral("1"));
            bien = linea(*form);
        }
        terminar(*form);
        if (!bien) state.SkipWithError("the document could not be typed");
        engine::SetFlushOnWriteState(flush);
        engine::SetIndexFlushState(flush);
        const long notas = datamodel::DM_TABLAS->TB_CONTROL.FieldByName("N_CREDITO").AsInteger();
        const long antes = gCommits.load();
        const auto inicio = std::chrono::steady_clock::now();
        state.ResumeTiming();
        QTest::mouseClick(form->template findChild<QPushButton*>(QStringLiteral("btn_factura")), Qt::LeftButton);
        asentar();
        state.PauseTiming();
        state.counters["seconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        state.counters["commits"] = static_cast<double>(gCommits.load() - antes);
        datamodel::DM_TABLAS->TB_CONTROL.Refresh();
        if (datamodel::DM_TABLAS->TB_CONTROL.FieldByName("N_CREDITO").AsInteger() != notas + 1)
            state.SkipWithError("no delivery note was made");
        engine::SetFlushOnWriteState(true);
        engine::SetIndexFlushState(true);
        form->close();
        state.ResumeTiming();
    }
    state.SetLabel(std::string(flush ? "flush on" : "flush off") + ", " + sistemaDeFicheros(carpeta()));
}

// A quote's line: the reference typed, the line posted at once.
bool lineaPresupuesto(Tf_ppto& form)
{
    escribir(referencia(g_linea++));
    return form.focusWidget() == form.findChild<QWidget*>(QStringLiteral("CDBEdit1"));
}

void BM_QuoteLine(benchmark::State& state) { lineas<Tf_ppto>(state, lineaPresupuesto, ""); }
BENCHMARK(BM_QuoteLine)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

void BM_QuoteToNote(benchmark::State& state) { aAlbaran<Tf_ppto>(state, lineaPresupuesto); }
BENCHMARK(BM_QuoteToNote)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The order's pole display on a pseudo-terminal for the runs of the order editor.
class ConVisor {
public:
    ConVisor()
    {
        shell::TfMenu& menu = *programa().menu;
        menu.PtoVisor = "COM7";
        menu.DispositivosPuerto = {{"COM7", visor_.device()}};
    }
    ~ConVisor()
    {
        shell::TfMenu& menu = *programa().menu;
        menu.PtoVisor = "Nada";
        menu.DispositivosPuerto.clear();
    }
    long lecturas() const { return visor_.lecturas(); }

private:
    benchvisor::Visor visor_;
};

// A line of the order: the reference with its description and price confirmed as filled;
// true when the focus is back on the next quantity.
bool lineaPedido(Tf_pedcli& form)
{
    escribir(referencia(g_linea++));
    if (form.focusWidget() != form.findChild<QWidget*>(QStringLiteral("CDBEdit3"))) return false;
    tecla(form, Qt::Key_Return);
    tecla(form, Qt::Key_Return);
    return form.focusWidget() == form.findChild<QWidget*>(QStringLiteral("CDBEdit1"));
}

void BM_OrderLine(benchmark::State& state)
{
    ConVisor visor;
    lineas<Tf_pedcli>(state, lineaPedido, "pole display on a pty, ");
    state.counters["display_reads"] = static_cast<double>(visor.lecturas());
}
BENCHMARK(BM_OrderLine)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

void BM_OrderToNote(benchmark::State& state) { aAlbaran<Tf_pedcli>(state, lineaPedido); }
BENCHMARK(BM_OrderToNote)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return benchprincipal::Correr(argc, argv, [] { tiendaarticulos::Cerrar(g_programa); });
}
