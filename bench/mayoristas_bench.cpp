// The wholesaler review on a busy shop (bench/tiendagrande.h's 200,000 articles with their
// bar codes, in VENDARO_BENCH_DIR or /var/tmp/vendaro-mayoristas, a local disk), driven by
// keys offscreen as a person does:
// - one grid edit of a review of 5,000 lines: a margin typed into a line and Enter, which
//   posts it with its marks, opens the work table again and recounts the legend (a seek
//   of every line's reference); median, 95th and 99th percentiles;
// - the recovery of a review of 20,000 lines left by an earlier session: the delivery list
//   and the legend of every line, from the click on "&Recupera".
// Each reports the file system it ran on.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/commits.h"
#include "bench/principal.h"
#include "bench/tiempos.h"
#include "bench/tiendaarticulos.h"
#include "bench/tiendagrande.h"
#include "engine/udvfds.h"
#include "platform/core/fields.h"
#include "platform/qt/dbgrid.h"
#include "purchasing/ayala.h"
#include "purchasing/f_ayala.h"

namespace {

using purchasing::forms::Tf_ayala;

std::string carpeta() { return tiendagrande::carpeta("/var/tmp/vendaro-mayoristas"); }

std::unique_ptr<tiendaarticulos::Programa> g_programa;

tiendaarticulos::Programa& programa() { return tiendaarticulos::ProgramaDe(g_programa, carpeta()); }

// A reader of `lineas` lines in deliveries of 50: nine in ten of known articles (their
// main bar code), one in ten new.
void lector(int lineas)
{
    Tf_ayala::RegistrarLector("LeerAyala", [lineas](Tf_ayala& f) {
        f.AbrirDetalle();
        engine::TDvDbf& t = f.F_Des_det;
        for (int n = 0; n < lineas; ++n) {
            const int articulo = 1 + (n * 7919) % tiendagrande::kArticulos;
            const bool nueva = n % 10 == 9;
            t.Append();
            t.FieldByName("N_ALBARAN").SetAsString("ALB-" + std::to_string(n / 50));
            t.FieldByName("LINEA").SetAsInteger(n % 50 + 1);
            t.FieldByName("REFERENCIA")
                .SetAsString(nueva ? "99" + std::to_string(1000000 + n) : tiendagrande::barras(articulo, 0));
            t.FieldByName("DESCRIPCIO").SetAsString("ARTICULO " + std::to_string(articulo));
            t.FieldByName("CANTIDAD").SetAsInteger(1 + n % 12);
            t.FieldByName("COSTOI_EU").SetAsFloat(1 + n % 30);
            t.FieldByName("COSTO_EU").SetAsFloat((1 + n % 30) / 1.21);
            t.FieldByName("COSTOOI_EU").SetAsFloat(nueva ? 0 : 1 + (n + 1) % 30);
            t.FieldByName("PVP_O_EU").SetAsFloat(nueva ? 0 : 2 + n % 40);
            t.FieldByName("PVP_N_EU").SetAsFloat(nueva ? 0 : 2 + n % 40);
            t.FieldByName("IVA").SetAsInteger(1 + n % 3);
            t.FieldByName("VALOR1").SetAsString(nueva ? "X" : " ");
            t.Post();
        }
        const purchasing::ListaAlbaranes lista = purchasing::AlbaranesDe(t);
        f.MostrarAlbaranes(lista, QString::fromStdString(purchasing::TextoAlbaranes(lista.Textos().size())));
        t.CloseIndexes();
        t.First();
    });
}

// A review read from `lineas` lines by a form that is then left (the work files stay).
void revisionDejada(int lineas)
{
    purchasing::BorrarRevision(programa().menu->DirDatos);
    lector(lineas);
    Tf_ayala f;
    f.show();
    f.ComboBox1->setCurrentIndex(0);
    f.Edit1->setText(QStringLiteral("/media/disco/pedido.txt"));
    f.btn_aceptarClick();
    f.btn_salirClick();
}

// Answers the next message box (the recovery question) with Enter once it shows.
void responder()
{
    QTimer::singleShot(0, [] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return responder();
        QTest::keyClick(w, Qt::Key_Return);
    });
}

void BM_ReviewGridEdit(benchmark::State& state)
{
    programa();
    std::fprintf(stderr, "file system of %s: %s\n", carpeta().c_str(), sistemaDeFicheros(carpeta()).c_str());
    purchasing::BorrarRevision(programa().menu->DirDatos);
    lector(5000);
    Tf_ayala f;
    f.show();
    QApplication::setActiveWindow(&f);
    f.ComboBox1->setCurrentIndex(0);
    f.Edit1->setText(QStringLiteral("/media/disco/pedido.txt"));
    f.btn_aceptarClick();
    if (!f.DBGrid1->isEnabled() || f.TotalLineas != 5000) state.SkipWithError("the review was not read");
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.F_Des_det.Go(1 + (n * 997) % 5000);
        f.DBGrid1->SetSelectedColumn(5);
        f.DBGrid1->setFocus();
        QCoreApplication::processEvents();
        const QString margen = QString::number(20 + n % 30);
        ++n;
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        QTest::keyClicks(f.DBGrid1, margen.left(1));
        QTest::keyClicks(f.editor, margen.mid(1));
        QTest::keyClick(f.editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
    }
    if (f.TotalLineas != 5000 || f.F_Des_det.FieldByName("BENEFICIO").AsInteger() < 20)
        state.SkipWithError("the edit did not post");
    benchtiempos::Informar(state, ms);
    state.counters["lines"] = 5000;
    state.SetLabel(sistemaDeFicheros(carpeta()));
    f.btn_salirClick();
}
BENCHMARK(BM_ReviewGridEdit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

void BM_ReviewRecovery(benchmark::State& state)
{
    programa();
    revisionDejada(20000);
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        responder();
        auto f = std::make_unique<Tf_ayala>();
        f->show();
        f->ComboBox1->setCurrentIndex(0);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        f->btn_recuperaClick();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
        state.PauseTiming();
        if (f->TotalLineas != 20000) state.SkipWithError("the review was not recovered");
        f->btn_salirClick();
        f.reset();
        state.ResumeTiming();
    }
    benchtiempos::Informar(state, ms);
    state.counters["lines"] = 20000;
    state.SetLabel(sistemaDeFicheros(carpeta()));
    purchasing::BorrarRevision(programa().menu->DirDatos);
}
BENCHMARK(BM_ReviewRecovery)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    return benchprincipal::Correr(argc, argv, [] {
        Tf_ayala::OlvidarServicios();
        tiendaarticulos::Cerrar(g_programa);
    });
}
