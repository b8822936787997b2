// The wholesaler readers on a busy shop (bench/tiendagrande.h's 200,000 articles with 3 bar
// codes each, in VENDARO_BENCH_DIR or /var/tmp/vendaro-lectores, a local disk):
// - an Ayala file read from "&Aceptar" to the review shown: the file read and checked, its
//   rows written into the work table (each completed from its article and posted with its
//   marks), the delivery list and the legend;
// - the parsing and checking of that file alone (file read, lines, fields, checks).
// The file holds 9,999 delivery lines in deliveries of 50, nine in ten of known articles:
// the most the work table's line number (N 4) takes; a longer file is refused at its line
// 10,000. Each reports the file system it ran on.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/commits.h"
#include "bench/principal.h"
#include "bench/tiempos.h"
#include "bench/tiendaarticulos.h"
#include "bench/tiendagrande.h"
#include "purchasing/ayala.h"
#include "purchasing/f_ayala.h"
#include "purchasing/lectores_registro.h"
#include "purchasing/lectoresayala.h"
#include "purchasing/textomayorista.h"

namespace {

using purchasing::forms::Tf_ayala;

constexpr int kLineas = 9999;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-lectores"); }

std::unique_ptr<tiendaarticulos::Programa> g_programa;

tiendaarticulos::Programa& programa() { return tiendaarticulos::ProgramaDe(g_programa, carpeta()); }

std::string campo(std::string linea, std::size_t columna, const std::string& texto)
{
    if (linea.size() < columna - 1 + texto.size()) linea.resize(columna - 1 + texto.size(), ' ');
    linea.replace(columna - 1, texto.size(), texto);
    return linea;
}

// The Ayala file of kLineas lines; its path.
std::string ficheroAyala()
{
    const std::string ruta = carpeta() + "/pedido_ayala.txt";
    std::ofstream out(ruta, std::ios::binary);
    for (int n = 0; n < kLineas; ++n) {
        const int articulo = 1 + (n * 7919) % tiendagrande::kArticulos;
        const bool nueva = n % 10 == 9;
        char albaran[16], cantidad[16], costo[16];
        std::snprintf(albaran, sizeof albaran, "%08d", 1000 + n / 50);
        std::snprintf(cantidad, sizeof cantidad, "%8d", 1 + n % 12);
        std::snprintf(costo, sizeof costo, "%5d,%02d", 1 + n % 30, n % 100);
        std::string l = campo({}, 1, albaran);
        l = campo(l, 16, "240315");
        l = campo(l, 19, "03");
        l = campo(l, 22, "15");
        l = campo(l, 32, "ARTICULO " + std::to_string(articulo));
        l = campo(l, 69, nueva ? "99" + std::to_string(1000000 + n) : tiendagrande::barras(articulo, n % 3));
        l = campo(l, 82, cantidad);
        l = campo(l, 91, costo);
        l = campo(l, 110, std::to_string(1 + n % 3));
        out << l << "\r\n";
    }
    return ruta;
}

void BM_ReadAyalaFile(benchmark::State& state)
{
    programa();
    std::fprintf(stderr, "file system of %s: %s\n", carpeta().c_str(), sistemaDeFicheros(carpeta()).c_str());
    purchasing::forms::RegistrarLectores();
    const std::string ruta = ficheroAyala();
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        purchasing::BorrarRevision(programa().menu->DirDatos);
        auto f = std::make_unique<Tf_ayala>();
        f->show();
        f->ComboBox1->setCurrentIndex(0);
        f->Edit1->setText(QString::fromStdString(ruta));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        f->btn_aceptarClick();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
        state.PauseTiming();
        if (f->TotalLineas != kLineas) state.SkipWithError("the file was not read");
        f->btn_salirClick();
        f.reset();
        state.ResumeTiming();
    }
    benchtiempos::Informar(state, ms);
    state.counters["lines"] = kLineas;
    state.SetLabel(sistemaDeFicheros(carpeta()));
    purchasing::BorrarRevision(programa().menu->DirDatos);
}
BENCHMARK(BM_ReadAyalaFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ParseAyalaFile(benchmark::State& state)
{
    programa();
    const std::string ruta = ficheroAyala();
    purchasing::AjustesLectura ajustes;
    ajustes.tiposIva = {210000, 100000, 40000, 0};
    std::vector<double> ms;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        const purchasing::LecturaMayorista l = purchasing::LeerAyala(purchasing::LineasFichero(ruta), ajustes);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
        if (l.filas.size() != kLineas) state.SkipWithError("the file was not parsed");
        benchmark::DoNotOptimize(l);
    }
    benchtiempos::Informar(state, ms);
    state.counters["lines"] = kLineas;
    state.SetLabel(sistemaDeFicheros(carpeta()));
}
BENCHMARK(BM_ParseAyalaFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    return benchprincipal::Correr(argc, argv, [] {
        Tf_ayala::OlvidarServicios();
        tiendaarticulos::Cerrar(g_programa);
    });
}
