// Four tills selling at once on one folder, each a process of its own with its screen
// driven by keys: two on the cash screen and two on the credit screen, over the same few
// articles so that their locks meet, some sales given up in the operator field. Afterwards
// every number of each kind is a stored sale or one a till gave up, never twice; every line
// belongs to a stored sale and is the one its till saw; each article's stock is its start
// less its stored lines, exactly; every tag equals a rebuild; no till showed a notice.
#include <signal.h>

#include <random>

#include "tests/sales/cajas.h"
#include "tests/sales/carga.h"
#include "tests/support/escalatiempo.h"

using namespace salestest;

namespace {

// Sales each till makes: enough for their writes to meet, few enough for a short run.
constexpr int kVentasPorCaja = 16;
constexpr auto kLimite = std::chrono::seconds(180);

struct Clase {
    const char* cabeceras;
    const char* lineas;
    const char* contador;
};
const Clase kContado{"datos_cc.dbf", "datos_cl.dbf", "N_CONTADO"};
const Clase kCredito{"datos_dc.dbf", "datos_dl.dbf", "N_CREDITO"};

std::int64_t Contador(Tienda& t, const char* campo)
{
    for (const Registro& c : LeerDbf(t.menu->DirDatos + "/control.dbf"))
        if (c["REFERENCIA"] == std::to_string(Tienda::kAno)) return std::stoll(c[campo]);
    return -1;
}

}  // namespace

class LoadTillsTest : public QObject {
    Q_OBJECT

    // The stored sales of one kind against what its tills reported.
    static void Comprobar(Tienda& t, const Clase& clase, const Informe& informe)
    {
        QVERIFY2(informe.extranas.empty(), informe.extranas.empty() ? "" : informe.extranas.front().c_str());
        std::set<std::int64_t> guardadas;
        for (const Registro& c : LeerDbf(t.anoDir() + "/" + clase.cabeceras)) {
            QVERIFY(!c.borrado);
            QVERIFY2(guardadas.insert(std::stoll(c["N_ALBARAN"])).second, ("twice: " + c["N_ALBARAN"]).c_str());
        }
        QCOMPARE(guardadas, informe.terminadas);
        // Every number up to the counter: stored, or a sale given up - and only once.
        const std::int64_t ultimo = Contador(t, clase.contador);
        std::set<std::int64_t> todas = guardadas;
        for (std::int64_t n : informe.abandonadas) QVERIFY(todas.insert(n).second);
        QCOMPARE(static_cast<std::int64_t>(todas.size()), ultimo);
        QCOMPARE(*todas.begin(), std::int64_t(1));
        QCOMPARE(*todas.rbegin(), ultimo);
        QCOMPARE(informe.empezadas, todas);
        // Every line belongs to a stored sale and is one its till saw, once.
        std::map<std::int64_t, std::map<int, std::pair<std::string, long long>>> lineas;
        for (const Registro& l : LeerDbf(t.anoDir() + "/" + clase.lineas)) {
            QVERIFY(!l.borrado);
            const std::int64_t n = std::stoll(l["N_ALBARAN"]);
            QVERIFY2(guardadas.count(n), ("a line of sale " + l["N_ALBARAN"] + " not stored").c_str());
            QVERIFY(
                lineas[n].emplace(std::stoi(l["N_LINEA"]), std::pair{l["REFERENCIA"], Centesimas(l["CANTIDAD"])}).second);
        }
        for (const auto& [n, vistas] : informe.lineas) {
            if (!guardadas.count(n)) continue;
            std::map<int, std::pair<std::string, long long>> esperadas;
            for (const LineaVista& v : vistas) esperadas[v.n] = {v.ref, v.centesimas};
            QCOMPARE(lineas[n], esperadas);
        }
    }

private slots:
    void initTestCase() { ::signal(SIGPIPE, SIG_IGN); }

    void fourTillsOnBothScreensSellAtOnce()
    {
        Tienda tienda;
        tienda.Abrir({});
        Surtido surtido(tienda);
        TablasDeRed(tienda);
        const unsigned semilla = std::random_device{}();
        qInfo("seed %u", semilla);
        std::vector<std::unique_ptr<testsupport::ProgramSession>> cajas;
        for (bool credito : {false, true, false, true}) cajas.push_back(AbrirCaja(tienda, credito));
        const auto limite = std::chrono::steady_clock::now() + testsupport::Scaled(kLimite);
        std::string linea;
        for (auto& c : cajas) {
            QVERIFY(c->answer(linea, limite));
            QCOMPARE(linea, std::string("ready"));
            c->tell(std::string("refs ") + kReferenciasDeCaja);
            QVERIFY(c->answer(linea, limite));
            QCOMPARE(linea, std::string("ok"));
        }
        // All four go at once.
        for (std::size_t i = 0; i < cajas.size(); ++i)
            cajas[i]->tell("run " + std::to_string(kVentasPorCaja) + " " + std::to_string(semilla + i));
        Informe contado, credito;
        for (std::size_t i = 0; i < cajas.size(); ++i) {
            Informe& informe = i % 2 ? credito : contado;
            for (;;) {
                if (!cajas[i]->answer(linea, limite)) {
                    cajas[i]->kill();
                    QFAIL(("till " + std::to_string(i + 1) + " stopped reporting").c_str());
                }
                if (linea.rfind("done ", 0) == 0) break;
                QVERIFY2(informe.Tomar(linea), ("till " + std::to_string(i + 1) + ": " + linea).c_str());
            }
            QCOMPARE(linea, std::string("done notices 0"));
            QCOMPARE(cajas[i]->finish(), 0);
        }
        Comprobar(tienda, kContado, contado);
        Comprobar(tienda, kCredito, credito);
        QVERIFY(!contado.abandonadas.empty() || !credito.abandonadas.empty());

        // Each article's stock is its start less its stored lines, to the hundredth.
        const Existencias e = ExistenciasYLineas(tienda.menu->DirDatos, tienda.anoDir());
        for (const Articulo& a : Articulos()) {
            const std::string codigo = std::to_string(surtido.codigos.at(a.clave));
            QCOMPARE(e.guardada.at(codigo),
                     std::llround(a.existencia * 100) - (e.vendida.count(codigo) ? e.vendida.at(codigo) : 0));
        }
        auto& d = tienda.dm();
        for (engine::TDvDbf* t :
             {&d.TB_CTDO_CAB, &d.TB_CTDO_DET, &d.TB_CDTO_CAB, &d.TB_CDTO_DET, &d.TB_ARTICULOS, &d.TB_CONTROL})
            QCOMPARE(EtiquetasComoReconstruidas(d, *t), std::string());
        QCOMPARE(tienda.avisosMotor, std::vector<std::string>());
    }
};

QTEST_MAIN(LoadTillsTest)
#include "load_tills_test.moc"
