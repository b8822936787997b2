// Tills killed with SIGKILL in the middle of their sales, as a desktop that loses power: a
// till of its own process sells on the cash or the credit screen, reporting each step,
// and is killed once the test has read a random number of its reports - wherever it then
// stands. A new till is started each time and must sell on. After each kill: no number is
// stored twice, and a number is missing only when the kill may have fallen between taking
// it and storing its header; every line a till saw stored is there once; each article's
// stock differs from its stored lines by no more than the line whose write the kill may
// have cut; every tag equals a rebuild.
//
// VENDARO_KILL_CYCLES sets the number of kills for a longer run (10 by default); a run of
// hundreds needs QTEST_FUNCTION_TIMEOUT (ms) past QtTest's five minutes, as the checks
// after each kill read files that grow with every sale.
#include <signal.h>

#include <cstdlib>
#include <random>

#include "tests/sales/cajas.h"
#include "tests/sales/carga.h"
#include "tests/support/escalatiempo.h"

using namespace salestest;

namespace {

constexpr auto kLimite = std::chrono::seconds(60);  // for one till's step, a run gone wrong

int Ciclos()
{
    const char* texto = std::getenv("VENDARO_KILL_CYCLES");
    const int n = texto ? std::atoi(texto) : 0;
    return n > 0 ? n : 10;
}

struct Clase {
    const char* cabeceras;
    const char* lineas;
    const char* contador;
};
const Clase kClases[] = {{"datos_cc.dbf", "datos_cl.dbf", "N_CONTADO"}, {"datos_dc.dbf", "datos_dl.dbf", "N_CREDITO"}};

// What the kills of one kind of sale may have left undone.
struct Cortes {
    int numerosSinInforme = 0;               // a number taken, the kill before "begun"
    std::map<std::string, long long> stock;  // by article code: quantities of cut line writes
};

// The lines of a report text that ended: the last one may be cut short by the kill.
std::vector<std::string> LineasEnteras(const std::string& texto)
{
    std::vector<std::string> r;
    std::size_t desde = 0;
    for (std::size_t fin; (fin = texto.find('\n', desde)) != std::string::npos; desde = fin + 1)
        r.push_back(texto.substr(desde, fin - desde));
    return r;
}

}  // namespace

class LoadKillTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;
    std::map<std::string, std::string> articuloDe;  // reference -> article code

    std::int64_t Contador(const char* campo)
    {
        for (const Registro& c : LeerDbf(tienda->menu->DirDatos + "/control.dbf"))
            if (c["REFERENCIA"] == std::to_string(Tienda::kAno)) return std::stoll(c[campo]);
        return -1;
    }

    // A till started on the screen of `credito`, ready to sell the shop's references.
    std::unique_ptr<testsupport::ProgramSession> Caja(bool credito)
    {
        auto caja = AbrirCaja(*tienda, credito);
        const auto limite = std::chrono::steady_clock::now() + testsupport::Scaled(kLimite);
        std::string linea;
        if (!caja->answer(linea, limite) || linea != "ready") {
            qWarning("the till did not start: %s", linea.c_str());
            caja->kill();
            return nullptr;
        }
        caja->tell(std::string("refs ") + kReferenciasDeCaja);
        if (!caja->answer(linea, limite) || linea != "ok") return nullptr;
        return caja;
    }

    // The sales of one kind as the files hold them, against what its tills reported and
    // what their kills may have cut.
    void Comprobar(const Clase& clase, const Informe& informe, const Cortes& cortes)
    {
        QVERIFY2(informe.extranas.empty(), informe.extranas.empty() ? "" : informe.extranas.front().c_str());
        std::set<std::int64_t> guardadas;
        for (const Registro& c : LeerDbf(tienda->anoDir() + "/" + clase.cabeceras)) {
            QVERIFY(!c.borrado);
            QVERIFY2(guardadas.insert(std::stoll(c["N_ALBARAN"])).second, ("twice: " + c["N_ALBARAN"]).c_str());
        }
        for (std::int64_t n : informe.terminadas) QVERIFY2(guardadas.count(n), std::to_string(n).c_str());
        for (std::int64_t n : informe.abandonadas) QVERIFY2(!guardadas.count(n), std::to_string(n).c_str());
        // Every number up to the counter: stored, given up, a sale its till was killed in,
        // or taken by a till killed before it said so.
        const std::int64_t ultimo = Contador(clase.contador);
        int sinInforme = 0;
        for (std::int64_t n = 1; n <= ultimo; ++n)
            if (!guardadas.count(n) && !informe.abandonadas.count(n) && !informe.empezadas.count(n)) ++sinInforme;
        QVERIFY2(sinInforme <= cortes.numerosSinInforme,
                 (std::to_string(sinInforme) + " numbers missing, " + std::to_string(cortes.numerosSinInforme) +
                  " kills fell where one could be taken unreported")
                     .c_str());
        QVERIFY(guardadas.empty() || *guardadas.rbegin() <= ultimo);
        // Every line seen stored is there, once.
        std::map<std::int64_t, std::map<int, std::pair<std::string, long long>>> lineas;
        for (const Registro& l : LeerDbf(tienda->anoDir() + "/" + clase.lineas)) {
            QVERIFY(!l.borrado);
            const std::int64_t n = std::stoll(l["N_ALBARAN"]);
            QVERIFY(n >= 1 && n <= ultimo);
            QVERIFY2(
                lineas[n].emplace(std::stoi(l["N_LINEA"]), std::pair{l["REFERENCIA"], Centesimas(l["CANTIDAD"])}).second,
                ("line " + l["N_LINEA"] + " of sale " + l["N_ALBARAN"] + " twice").c_str());
        }
        for (const auto& [n, vistas] : informe.lineas)
            for (const LineaVista& v : vistas) {
                const auto it = lineas[n].find(v.n);
                QVERIFY2(it != lineas[n].end(), ("line " + std::to_string(v.n) + " of sale " + std::to_string(n)).c_str());
                QCOMPARE(it->second, std::make_pair(v.ref, v.centesimas));
            }
    }

    void ComprobarStock(const std::map<std::string, long long>& cortado)
    {
        const Existencias e = ExistenciasYLineas(tienda->menu->DirDatos, tienda->anoDir());
        for (const Articulo& a : Articulos()) {
            const std::string codigo = std::to_string(surtido->codigos.at(a.clave));
            const long long vendida = e.vendida.count(codigo) ? e.vendida.at(codigo) : 0;
            const long long diferencia = e.guardada.at(codigo) - (std::llround(a.existencia * 100) - vendida);
            const long long margen = cortado.count(codigo) ? cortado.at(codigo) : 0;
            QVERIFY2(std::llabs(diferencia) <= margen,
                     (std::string(a.clave) + ": the stock is " + std::to_string(diferencia) +
                      " hundredths off its lines, the cut writes " + std::to_string(margen))
                         .c_str());
        }
    }

    void ComprobarEtiquetas()
    {
        auto& d = tienda->dm();
        for (engine::TDvDbf* t :
             {&d.TB_CTDO_CAB, &d.TB_CTDO_DET, &d.TB_CDTO_CAB, &d.TB_CDTO_DET, &d.TB_ARTICULOS, &d.TB_CONTROL})
            QCOMPARE(EtiquetasComoReconstruidas(d, *t), std::string());
    }

private slots:
    void initTestCase() { ::signal(SIGPIPE, SIG_IGN); }

    void tillsKilledMidSaleLeaveNoNumberTwiceAndEveryLineTheySaw()
    {
        tienda = std::make_unique<Tienda>();
        tienda->Abrir({});
        surtido = std::make_unique<Surtido>(*tienda);
        TablasDeRed(*tienda);
        for (const Articulo& a : Articulos())
            for (const char* r : a.referencias) articuloDe[r] = std::to_string(surtido->codigos.at(a.clave));
        const unsigned semilla = std::random_device{}();
        qInfo("seed %u", semilla);
        std::mt19937 azar(semilla);
        Informe informes[2];
        Cortes cortes[2];
        std::map<std::string, long long> stockCortado;
        const int ciclos = Ciclos();
        for (int ciclo = 1; ciclo <= ciclos; ++ciclo) {
            const int clase = static_cast<int>(azar() % 2);
            Informe& informe = informes[clase];
            auto caja = Caja(clase == 1);
            QVERIFY2(caja, ("cycle " + std::to_string(ciclo) + ": no till started after the last kill").c_str());
            caja->tell("run 1000 " + std::to_string(azar()));
            // Killed after a random number of reports: wherever it then is.
            const int informes_ = 1 + static_cast<int>(azar() % 14);
            const auto limite = std::chrono::steady_clock::now() + testsupport::Scaled(kLimite);
            std::string linea;
            for (int i = 0; i < informes_; ++i) {
                QVERIFY2(caja->answer(linea, limite), ("cycle " + std::to_string(ciclo) + ": the till stopped").c_str());
                QVERIFY2(informe.Tomar(linea), linea.c_str());
            }
            caja->kill();
            std::string resto;
            QVERIFY(caja->rest(resto, limite));
            for (const std::string& l : LineasEnteras(resto)) QVERIFY2(informe.Tomar(l), l.c_str());
            // What the kill may have cut, after the last step the till reported.
            if (informe.ultimo == "next") {
                stockCortado[articuloDe.at(informe.siguiente.ref)] += informe.siguiente.centesimas;
            } else if (informe.ultimo == "finished" || informe.ultimo == "abandoned") {
                ++cortes[clase].numerosSinInforme;
            }
            for (int k = 0; k < 2; ++k) Comprobar(kClases[k], informes[k], cortes[k]);
            ComprobarStock(stockCortado);
            ComprobarEtiquetas();
            if (QTest::currentTestFailed()) {
                qWarning("after kill %d of %d", ciclo, ciclos);
                return;
            }
            if (ciclo % 100 == 0) qInfo("%d kills, every check held after each", ciclo);
        }
        // After the last kill a till starts and sells a whole sale: it completes the stock
        // moves the killed till left owed, with the stock journal's notice.
        {
            auto caja = Caja(false);
            QVERIFY(caja);
            for (const char* paso : {"begin", "line 2002 1", "finish"}) {
                const std::string r = caja->ask(paso);
                QVERIFY2(informes[0].Tomar(r), r.c_str());
            }
            QCOMPARE(caja->finish(), 0);
        }
        // Then a till sells a whole sale on each screen without a notice.
        for (int clase = 0; clase < 2; ++clase) {
            auto caja = Caja(clase == 1);
            QVERIFY(caja);
            Informe& informe = informes[clase];
            for (const char* paso : {"begin", "line 2002 1", "finish"}) {
                const std::string r = caja->ask(paso);
                QVERIFY2(informe.Tomar(r), r.c_str());
            }
            QCOMPARE(caja->ask("notices"), std::string("notices 0"));
            QCOMPARE(caja->finish(), 0);
            Comprobar(kClases[clase], informe, cortes[clase]);
        }
        ComprobarStock(stockCortado);
        ComprobarEtiquetas();
        std::size_t lineas = 0;
        for (const Informe& i : informes)
            for (const auto& [n, v] : i.lineas) lineas += v.size();
        long long cortadas = 0;
        for (const auto& [codigo, c] : stockCortado) cortadas += c;
        qInfo(
            "%d kills: %zu sales finished, %zu given up, %zu lines seen; %d kills after a finish, %lld hundredths in "
            "cut line writes",
            ciclos, informes[0].terminadas.size() + informes[1].terminadas.size(),
            informes[0].abandonadas.size() + informes[1].abandonadas.size(), lineas,
            cortes[0].numerosSinInforme + cortes[1].numerosSinInforme, cortadas);
    }
    void cleanup()
    {
        surtido.reset();
        tienda.reset();
    }
};

QTEST_MAIN(LoadKillTest)
#include "load_kill_test.moc"
