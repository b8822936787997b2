// From a bar code scanned to its line shown on the cash screen: the reference typed into
// the reference box as a reader types it and Enter, the look-up in the references and the
// articles, the pricing, the line's post with its stock movement, the header's totals,
// and the event loop run until it is idle with the line in the grid and the focus back
// on the quantity. Sales of 10 to 20 lines finished through the payment panel; the
// references drawn at random among the articles' main, secondary and third bar codes and
// the weighing scale's labels. Each scan is timed on its own: median, 95th and 99th
// percentiles, and the file commits (fdatasync) each scan made - with the program's own
// engine switches (every write committed at once), again with them off, and a third time
// with the switches on and the pole display on a pseudo-terminal, whose far end a thread
// reads as the display would, to tell the display's cost apart. Between keys the event
// loop runs until it has nothing left to do, as the program's does while the cashier
// reaches for the next article.
//
// The shop (tiendagrande.h) is written once into VENDARO_BENCH_DIR, or
// /var/tmp/vendaro-scan, and reused; each run adds its sales to it. The run prints the
// file system the shop is on, and the file calls of a scan by kind (calls_per_scan,
// read_per_scan, ...): on a network folder each is a round trip (scripts/bench-netfolder
// runs this benchmark with the shop behind the network-folder simulator).
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDate>
#include <QtTest>

#include <QFrame>
#include <QPushButton>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "bench/cajasventa.h"
#include "bench/commits.h"
#include "bench/principal.h"
#include "bench/tiempos.h"
#include "bench/tiendagrande.h"
#include "bench/visorpty.h"
#include "datamodel/_func3.h"
#include "datamodel/cdbedit.h"
#include "platform/core/filecalls.h"
#include "platform/qt/dbgrid.h"
#include "sales/f_venta.h"
#include "shell/fmenu.h"
#include "shell/menusettings.h"

namespace pv = benchventa;

namespace {

using namespace tiendagrande;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-scan"); }

void pulsar(Qt::Key tecla) { QTest::keyClick(QApplication::focusWidget(), tecla); }

// The event loop run until it has nothing left to do: one pass may post more (a layout
// posts the layout of the window around it, a drawing request), as the running program's
// loop would go on to handle them before the next key.
void hastaReposo()
{
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    for (int i = 0; i < 100 && d->processEvents(QEventLoop::AllEvents); ++i) {}
}

// F2 and the operator: the screen waits in the quantity box.
bool empezarVenta(sales::forms::TfVenta& v)
{
    QTest::keyClick(&v, Qt::Key_F2);
    pulsar(Qt::Key_Return);
    return QApplication::focusWidget() == pv::cantidad(v);
}

// Esc ends the lines, Enter takes the header discount as it is, Enter through the payment
// panel and on "Finaliza Venta".
bool terminarVenta(sales::forms::TfVenta& v)
{
    pulsar(Qt::Key_Escape);
    pulsar(Qt::Key_Return);
    for (int i = 0; i < 8 && QApplication::focusWidget() != pv::btnFin(v); ++i) pulsar(Qt::Key_Return);
    if (QApplication::focusWidget() != pv::btnFin(v)) return false;
    pulsar(Qt::Key_Return);
    return v.ModoVenta() == sales::forms::TfVenta::Modo::Consulta;
}

// A reference as the counter's reader sends it: an article's bar code (main, secondary or
// third) or, one time in eight, a weighing scale's label.
std::string referenciaAlAzar(std::mt19937& azar)
{
    if (azar() % 8 == 0)
        return etiquetaBascula(1 + static_cast<int>(azar() % kArticulosDeBascula), 100 + static_cast<int>(azar() % 2000));
    const int articulo = 1 + static_cast<int>(azar() % kArticulos);
    return barras(articulo, static_cast<int>(azar() % kCodigosPorArticulo));
}

void BM_ScanToLineShown(benchmark::State& state)
{
    const bool flush = state.range(0) != 0;
    const bool conVisor = state.range(0) == 2;
    std::unique_ptr<benchvisor::Visor> visor;
    if (conVisor) visor = std::make_unique<benchvisor::Visor>();
    prepararTienda(carpeta());
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    // As the program runs: every write committed to the disk at once; the second run
    // leaves the commits out, to tell the disk's share from the program's.
    engine::SetFlushOnWriteState(flush);
    engine::SetIndexFlushState(flush);
    SetProgramNumberFormat();
    datamodel::CreateDataModule();
    std::vector<double> tiempos;
    long commits = 0;
    platform::FileCallCounts llamadas;  // the file calls of the timed scans, by kind
    {
        shell::TfMenu menu;
        shell::fMenu = &menu;
        menu.DirDatos = carpeta() + "/Datos";
        menu.AnoTrabajo = kAno;
        const QDate hoy = QDate::currentDate();
        menu.MesTrabajo = hoy.month();
        menu.FechaTrabajo = platform::encodeDate(hoy.year(), hoy.month(), hoy.day());
        menu.OpcionesGenerales.Asignar(shell::kOpcionesPorDefecto);
        menu.OpcionesGenerales.Poner(shell::Opcion::OperadorFijo, 'N');
        menu.TiposIva = {210000, 100000, 40000, 0};
        menu.BasculaActivada = "S";
        menu.FormasCobroVenta = "1";
        if (visor) {
            menu.PtoVisor = "COM7";
            menu.DispositivosPuerto = {{"COM7", visor->device()}};
        }
        shell::MenuSettingsView vista(menu);
        SetMenuSettings(&vista);
        {
            datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
            sales::forms::Tf_vcdo v(menu, dm, &menu);
            // Found once: the timed scan sends its keys and nothing else.
            QWidget* const referencia = pv::referencia(v);
            QWidget* const cantidad = pv::cantidad(v);
            v.show();
            v.activateWindow();
            if (!QTest::qWaitForWindowActive(&v)) state.SkipWithError("the cash screen did not become active");
            std::mt19937 azar(static_cast<unsigned>(12345 + state.range(0)));
            int enVenta = 0, largo = 0;
            for (auto _ : state) {
                state.PauseTiming();
                if (enVenta == largo) {
                    if (largo > 0 && !terminarVenta(v)) {
                        state.SkipWithError("the sale did not finish");
                        break;
                    }
                    if (!empezarVenta(v)) {
                        state.SkipWithError("F2 began no sale");
                        break;
                    }
                    enVenta = 0;
                    largo = 10 + static_cast<int>(azar() % 11);
                }
                hastaReposo();
                pulsar(Qt::Key_Return);  // the quantity: 1
                hastaReposo();
                const QString barras = QString::fromStdString(referenciaAlAzar(azar));
                QTest::keyClicks(referencia, barras);
                hastaReposo();
                const long antes = gCommits.load();
                const platform::FileCallCounts llamadasAntes = platform::fileCalls();
                state.ResumeTiming();
                const auto t0 = std::chrono::steady_clock::now();
                QTest::keyClick(referencia, Qt::Key_Return);
                hastaReposo();  // the grid drawn, the boxes told
                const auto t1 = std::chrono::steady_clock::now();
                state.PauseTiming();
                commits += gCommits.load() - antes;
                const platform::FileCallCounts gasto = platform::fileCalls() - llamadasAntes;
                for (std::size_t k = 0; k < platform::kFileCallKinds; ++k) llamadas.calls[k] += gasto.calls[k];
                tiempos.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                // The line is stored and the next one waits with the next number.
                ++enVenta;
                if (QApplication::focusWidget() != cantidad ||
                    dm.TB_CTDO_DET.FieldByName("N_LINEA").AsInteger() != enVenta + 1) {
                    state.SkipWithError(("the scan of " + barras.toStdString() + " gave no line").c_str());
                    break;
                }
                state.ResumeTiming();
            }
            terminarVenta(v);
            v.close();
        }
        SetMenuSettings(nullptr);
        shell::fMenu = nullptr;
    }
    datamodel::FreeDataModule();
    engine::ShutdownAreas();
    benchtiempos::Informar(state, tiempos);
    state.counters["scans"] = static_cast<double>(tiempos.size());
    state.counters["commits_per_scan"] = tiempos.empty()
                                             ? 0
                                             : static_cast<double>(commits) / static_cast<double>(tiempos.size());
    // The file calls of a scan, by kind: on a network folder each one is a round trip.
    const double escaneos = tiempos.empty() ? 1.0 : static_cast<double>(tiempos.size());
    state.counters["calls_per_scan"] = static_cast<double>(llamadas.total()) / escaneos;
    for (std::size_t k = 0; k < platform::kFileCallKinds; ++k)
        if (llamadas.calls[k] > 0)
            state.counters[std::string(platform::fileCallName(static_cast<platform::FileCall>(k))) + "_per_scan"] =
                static_cast<double>(llamadas.calls[k]) / escaneos;
    if (visor) state.counters["display_reads"] = static_cast<double>(visor->lecturas());
    state.SetLabel(std::string(flush ? "flush on" : "flush off") + (visor ? ", pole display on a pty" : "") + ", " +
                   sistemaDeFicheros(carpeta()));
}
// Scans per run: 2,000, or VENDARO_BENCH_SCANS (a run on a slow folder, a first run that
// only writes the shop).
int escaneosPorRun()
{
    const char* n = std::getenv("VENDARO_BENCH_SCANS");
    const int v = n ? std::atoi(n) : 0;
    return v > 0 ? v : 2000;
}
BENCHMARK(BM_ScanToLineShown)
    ->Arg(1)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(escaneosPorRun());

}  // namespace

int main(int argc, char** argv) { return benchprincipal::Correr(argc, argv); }
