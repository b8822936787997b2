// Packing and reindexing of the 26 shared tables on the busy shop of the counter benches
// (200,000 articles with 3 bar codes each and a year of 1,000,000 ticket lines), the
// form's whole run: every table held exclusively, its index and semaphore files deleted,
// its index built, the table packed and reindexed. The shop is written once into its own
// folder (VENDARO_BENCH_DIR, /var/tmp/vendaro-pack by default), with one ticket line in a
// hundred marked deleted so the first run has records to remove.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/tiempos.h"
#include "bench/tiendagrande.h"
#include "datamodel/udatos.h"
#include "platform/qt/messagebox.h"
#include "shell/fsort.h"
#include "shell/menusettings.h"
#include "shell/opciones.h"

namespace {

class Ajustes : public shell::MenuSettingsView {
public:
    using MenuSettingsView::MenuSettingsView;
    void MD(const std::string&) override {}
};

// One ticket line in a hundred marked deleted, once.
void marcarBorradas(const std::string& carpeta)
{
    const std::string marca = carpeta + "/.borradas";
    if (std::filesystem::exists(marca)) return;
    engine::TDvDbf det;
    datamodel::ConfigureTable(det, *datamodel::FindTable("TB_CTDO_DET"));
    det.SetDbfFileName(carpeta + "/Datos/" + std::to_string(tiendagrande::kAno) + "/datos_cl.dbf");
    det.CreateIfNotFound = false;
    det.Open();
    for (std::int32_t r = 1; r <= det.RecCount(); r += 100) {
        det.Go(r);
        det.Delete();
    }
    det.Close();
    std::ofstream(marca) << "ok\n";
}

void BM_OrdenarYEmpaquetar(benchmark::State& state)
{
    int argc = 1;
    char nombre[] = "bench_pack";
    char* argv[] = {nombre, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string carpeta = tiendagrande::carpeta("/var/tmp/vendaro-pack");
    tiendagrande::prepararTienda(carpeta);
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    marcarBorradas(carpeta);

    shell::TMenuState menu;
    menu.DirAplicacion = carpeta + "/";
    menu.DirDatos = carpeta + "/Datos";
    menu.AnoTrabajo = tiendagrande::kAno;
    menu.OpcionesGenerales.Asignar(shell::kOpcionesPorDefecto);
    Ajustes ajustes(menu);
    SetMenuSettings(&ajustes);
    platform::qt::TMessageBox md;
    platform::qt::setMD(&md);
    QTimer cajas;  // a message box would mean a failed run: it is answered and counted
    int fallos = 0;
    cajas.setInterval(0);
    QObject::connect(&cajas, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                ++fallos;
                box->done(QMessageBox::Ok);
            }
    });
    cajas.start();
    std::vector<double> ms;
    {
        datamodel::TDM_TABLAS dm;
        datamodel::DM_TABLAS = &dm;
        for (auto _ : state) {
            shell::forms::Tf_sort form(menu);
            const auto inicio = std::chrono::steady_clock::now();
            form.btn_aceptarClick();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
            if (form.result() != QDialog::Accepted || fallos) state.SkipWithError("the run failed");
        }
        datamodel::DM_TABLAS = nullptr;
    }
    benchtiempos::Informar(state, ms);
    platform::qt::setMD(nullptr);
    SetMenuSettings(nullptr);
    engine::ShutdownAreas();
}
BENCHMARK(BM_OrdenarYEmpaquetar)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
