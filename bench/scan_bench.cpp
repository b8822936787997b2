// From a bar code scanned to its line shown on the cash screen: the reference typed into
// the reference box and Enter, the look-up in the references and the articles, the
// pricing, the line's post with its stock movement, the header's totals and the grid
// redrawn with the new line. Sales of 20 lines, as at a busy counter; the time of each
// scan is taken on its own and the median and the 95th percentile reported.
//
// The shop (tiendagrande.h) is written once into VENDARO_BENCH_DIR, or
// /var/tmp/vendaro-scan, and reused; each run adds its sales to it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <random>

#include "bench/tiempos.h"
#include "bench/tiendagrande.h"
#include "datamodel/_func3.h"
#include "datamodel/cdbedit.h"
#include "platform/core/sysmsg.h"
#include "platform/qt/dbgrid.h"
#include "sales/f_venta.h"
#include "shell/fmenu.h"
#include "shell/menusettings.h"

namespace {

using namespace tiendagrande;

constexpr int kLineasPorVenta = 20;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-scan"); }

void pulsar(Qt::Key tecla) { QTest::keyClick(QApplication::focusWidget(), tecla); }

// F2 and the operator: the screen waits in the quantity box.
bool empezarVenta(sales::forms::TfVenta& v)
{
    QTest::keyClick(&v, Qt::Key_F2);
    pulsar(Qt::Key_Return);
    return QApplication::focusWidget() == v.CDBEdit1;
}

// What the finishing step does with the sale's records.
void terminarVenta(sales::forms::TfVenta& v, datamodel::TDM_TABLAS& dm)
{
    dm.TB_CTDO_DET.Cancel();
    dm.TB_CTDO_CAB.Post();
    v.ModoConsulta();
}

void BM_ScanToLineShown(benchmark::State& state)
{
    prepararTienda(carpeta());
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    // As the program runs: every write committed to the disk at once (VENDARO_BENCH_NOSYNC
    // leaves the commits out, to tell the disk's share from the program's).
    if (std::getenv("VENDARO_BENCH_NOSYNC") == nullptr) {
        engine::SetFlushOnWrite();
        engine::SetIndexFlush();
    }
    SetProgramNumberFormat();
    datamodel::CreateDataModule();
    std::vector<double> tiempos;
    int lineas = 0;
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
        shell::MenuSettingsView vista(menu);
        SetMenuSettings(&vista);
        {
            datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
            sales::forms::Tf_vcdo v(menu, dm, &menu);
            v.show();
            v.activateWindow();
            QTest::qWaitForWindowActive(&v);
            std::mt19937 azar(12345);
            std::uniform_int_distribution<int> articulo(1, kArticulos);
            std::uniform_int_distribution<int> codigo(0, kCodigosPorArticulo - 1);
            for (auto _ : state) {
                state.PauseTiming();
                if (lineas % kLineasPorVenta == 0) {
                    if (lineas > 0) terminarVenta(v, dm);
                    if (!empezarVenta(v)) {
                        state.SkipWithError("F2 began no sale");
                        break;
                    }
                }
                pulsar(Qt::Key_Return);  // the quantity: 1
                const QString barras = QString::fromStdString(tiendagrande::barras(articulo(azar), codigo(azar)));
                QTest::keyClicks(v.CDBEdit2, barras);
                state.ResumeTiming();
                const auto t0 = std::chrono::steady_clock::now();
                QTest::keyClick(v.CDBEdit2, Qt::Key_Return);
                v.p_datos->viewport()->repaint();
                const auto t1 = std::chrono::steady_clock::now();
                state.PauseTiming();
                tiempos.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                // The line is stored and the next one waits with the next number.
                const std::int64_t siguiente = lineas % kLineasPorVenta + 2;
                if (QApplication::focusWidget() != v.CDBEdit1 || dm.TB_CTDO_DET.FieldByName("N_LINEA").AsInteger() != siguiente) {
                    state.SkipWithError("the scan gave no line");
                    break;
                }
                ++lineas;
                state.ResumeTiming();
            }
            terminarVenta(v, dm);
            v.close();
        }
        SetMenuSettings(nullptr);
        shell::fMenu = nullptr;
    }
    datamodel::FreeDataModule();
    engine::ShutdownAreas();
    benchtiempos::Informar(state, tiempos);
    state.counters["scans"] = static_cast<double>(tiempos.size());
}
BENCHMARK(BM_ScanToLineShown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2000);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::setSystemMessageHandler([](const std::string& text, const std::string&, int) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return 1;
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
