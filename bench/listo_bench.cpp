// Ready to sell: a fresh process runs the program's own start-up on the big shop (a till
// of the network: no master key, no folders to make, the day's copy not its business),
// shows the main window, opens the cash screen from MOVIMIENTOS and presses F2, until the
// quantity box has the focus. The splash's fixed pause is set to nothing through its seam
// and counted apart: the total a cashier waits is the figure plus that pause. Each
// iteration is one process; the median of five is the figure.
//
// The shop is the scan benchmark's (tiendagrande.h in VENDARO_BENCH_DIR, or
// /var/tmp/vendaro-scan), written first when it is not there; the program's folder with
// its Vendaro.INI is made beside it.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/cajasventa.h"
#include "bench/tiempos.h"
#include "bench/tiendagrande.h"
#include "datamodel/cdbedit.h"
#include "sales/f_venta.h"
#include "sales/ventas.h"
#include "shell/fmenu.h"
#include "shell/formasshell.h"
#include "shell/formregistry.h"
#include "shell/startup.h"

extern char** environ;

namespace pv = benchventa;

namespace {

constexpr int kPausaDelFlash = 5000;  // the splash's own wait in the program, in ms

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-scan"); }
std::string programa() { return carpeta() + "/programa/"; }

long long ahoraUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The program's folder: its settings name the shop's folder as the network's application
// folder, so the data folder is the shop's "Datos".
void prepararPrograma()
{
    std::filesystem::create_directories(programa());
    std::ofstream ini(programa() + "Vendaro.INI");
    ini << "[Red]\r\nDirectorio Applicacion=" << carpeta() << "/\r\n";
}

// One start in this process, timed from `desdeUs` (the parent's clock before it started
// the process): the figure in ms on standard output, or -1 when the cash screen was not
// ready to sell.
int unaVez(int argc, char** argv, long long desdeUs)
{
    QApplication app(argc, argv);
    shell::startProgram(app);
    shell::RegisterForms();
    sales::RegisterForms();
    double ms = -1;
    {
        shell::TfMenu window;
        shell::fMenu = &window;
        shell::Arranque arranque;
        arranque.carpeta = programa();
        arranque.esperaFlashMs = 0;
        // A day of the shop's year: the start-up opens that year's control record.
        arranque.reloj = [] { return QDateTime(QDate(tiendagrande::kAno, 12, 30), QTime(10, 0)); };
        if (shell::IniciarMenu(window, arranque)) {
            window.Mostrar();
            // Once the cash screen shows: F2, the operator when it is asked, and the time.
            std::function<void()> mirar = [&] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    auto* v = qobject_cast<sales::forms::TfVenta*>(w);
                    if (!v || !v->isVisible()) continue;
                    v->activateWindow();
                    (void)QTest::qWaitForWindowActive(v);
                    QTest::keyClick(v, Qt::Key_F2);
                    if (QApplication::focusWidget() == pv::operador(*v)) QTest::keyClick(pv::operador(*v), Qt::Key_Return);
                    QCoreApplication::processEvents();
                    if (QApplication::focusWidget() == pv::cantidad(*v))
                        ms = static_cast<double>(ahoraUs() - desdeUs) / 1000.0;
                    // The figure taken, the till ends as one switched off: its sale stays
                    // behind as a till's sale does when the power goes.
                    std::printf("%.3f\n", ms);
                    std::fflush(stdout);
                    std::_Exit(ms < 0 ? 1 : 0);
                }
                QTimer::singleShot(0, mirar);
            };
            QTimer::singleShot(0, mirar);
            if (const shell::FormOpener* abrir = shell::FormFor(4, 1)) (*abrir)();
        }
        shell::fMenu = nullptr;
    }
    shell::endProgram();
    std::printf("%.3f\n", ms);
    return ms < 0 ? 1 : 0;
}

// Starts this program for one start and reads its figure.
double arrancar(const char* yo)
{
    int tubo[2];
    if (pipe(tubo) != 0) return -1;
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], 1);
    posix_spawn_file_actions_addclose(&acciones, tubo[0]);
    const std::string desde = std::to_string(ahoraUs());
    char* args[] = {const_cast<char*>(yo), const_cast<char*>("--una"), const_cast<char*>(desde.c_str()), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, yo, &acciones, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&acciones);
    close(tubo[1]);
    std::string salida;
    char b[256];
    for (ssize_t n; (n = read(tubo[0], b, sizeof b)) > 0;) salida.append(b, static_cast<std::size_t>(n));
    close(tubo[0]);
    int estado = 0;
    if (rc == 0) waitpid(pid, &estado, 0);
    const auto fin = salida.find_last_of('\n', salida.size() >= 2 ? salida.size() - 2 : 0);
    return rc == 0 && WIFEXITED(estado) && WEXITSTATUS(estado) == 0
               ? std::atof(salida.substr(fin == std::string::npos ? 0 : fin + 1).c_str())
               : -1;
}

const char* gYo = nullptr;

void BM_ReadyToSell(benchmark::State& state)
{
    tiendagrande::prepararTienda(carpeta());
    prepararPrograma();
    std::vector<double> tiempos;
    for (auto _ : state) {
        const double ms = arrancar(gYo);
        if (ms < 0) {
            state.SkipWithError("the cash screen was not ready to sell");
            break;
        }
        tiempos.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    benchtiempos::Informar(state, tiempos);
    if (!tiempos.empty()) {
        std::sort(tiempos.begin(), tiempos.end());
        state.counters["with_splash_ms"] = tiempos[tiempos.size() / 2] + kPausaDelFlash;
    }
}
BENCHMARK(BM_ReadyToSell)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::string(argv[1]) == "--una") return unaVez(argc, argv, std::atoll(argv[2]));
    gYo = "/proc/self/exe";
    static const std::string yo = std::filesystem::read_symlink("/proc/self/exe").string();
    gYo = yo.c_str();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
