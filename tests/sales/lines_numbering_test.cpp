// Two desktops selling at once on one data folder, each through its own cash screen: the
// stored sales carry every number once, and the only numbers missing are those of the
// sales given up; the article both sold holds the stock both took.
#include <set>
#include <sstream>

#include "tests/sales/surtido.h"
#include "tests/support/escalatiempo.h"

using namespace salestest;

namespace {

std::vector<std::int64_t> numeros(const std::string& texto)
{
    std::vector<std::int64_t> n;
    if (texto == "-") return n;
    std::stringstream s(texto);
    std::string uno;
    while (std::getline(s, uno, ',')) n.push_back(std::stoll(uno));
    return n;
}

}  // namespace

class LinesNumberingTest : public QObject {
    Q_OBJECT
private slots:
    void twoDesktopsSellingAtOnce()
    {
        Tienda tienda;
        tienda.Abrir({});
        Surtido surtido(tienda);
        // The tables a network desktop expects to find.
        auto& d = tienda.dm();
        for (engine::TDvDbf* t : {&d.TB_FPAGOS, &d.TB_FAMILIAS, &d.TB_CTDO_DET, &d.TB_CTDO_CAB}) {
            t->Open();
            t->Close();
        }
        constexpr int kVentas = 12;
        const std::vector<std::string> args = {VENDARO_SALEPROBE, tienda.menu->DirDatos, std::to_string(Tienda::kAno),
                                               std::to_string(kVentas)};
        testsupport::ProgramSession uno(args), otro(args);
        const auto limite = std::chrono::steady_clock::now() + testsupport::Scaled(std::chrono::seconds(60));
        std::string linea;
        QVERIFY(uno.answer(linea, limite));
        QCOMPARE(linea, std::string("ready"));
        QVERIFY(otro.answer(linea, limite));
        QCOMPARE(linea, std::string("ready"));
        uno.release();
        otro.release();

        std::vector<std::int64_t> vendidas, abandonadas;
        for (testsupport::ProgramSession* p : {&uno, &otro}) {
            QVERIFY(p->answer(linea, limite));
            std::stringstream s(linea);
            std::string done, sold, v, abandoned, a, notices;
            int avisos = -1;
            s >> done >> sold >> v >> abandoned >> a >> notices >> avisos;
            QVERIFY2(done == "done", linea.c_str());
            QCOMPARE(avisos, 0);
            for (std::int64_t n : numeros(v)) vendidas.push_back(n);
            for (std::int64_t n : numeros(a)) abandonadas.push_back(n);
        }
        uno.finish();
        otro.finish();
        QCOMPARE(vendidas.size(), std::size_t(2 * (kVentas - kVentas / 4)));
        QCOMPARE(abandonadas.size(), std::size_t(2 * (kVentas / 4)));

        // What the sales file holds.
        engine::TDvDbf cab;
        cab.SetDbfFileName(tienda.anoDir() + "/datos_cc.dbf");
        cab.Open();
        cab.SetHideDeletedRecs(true);
        std::vector<std::int64_t> guardadas;
        for (cab.First(); !cab.Eof(); cab.Next()) guardadas.push_back(cab.FieldByName("N_ALBARAN").AsInteger());
        cab.Close();
        const std::set<std::int64_t> unicas(guardadas.begin(), guardadas.end());
        QCOMPARE(unicas.size(), guardadas.size());  // no number twice
        QCOMPARE(unicas, std::set<std::int64_t>(vendidas.begin(), vendidas.end()));
        // Every number from 1 on was taken once: stored, or given up with its sale.
        std::set<std::int64_t> todas(unicas);
        for (std::int64_t n : abandonadas) QVERIFY(todas.insert(n).second);
        QCOMPARE(static_cast<std::int64_t>(todas.size()), std::int64_t(2 * kVentas));
        QCOMPARE(*todas.begin(), std::int64_t(1));
        QCOMPARE(*todas.rbegin(), std::int64_t(2 * kVentas));
        // Each sale made took one unit of the article.
        QCOMPARE(surtido.Existencia("CAMISA"), 50.0 - static_cast<double>(vendidas.size()));
        // And each stored sale has its one line.
        for (std::int64_t n : vendidas) QCOMPARE(LineasGuardadas(tienda, "datos_cl.dbf", n).size(), std::size_t(1));
    }
};

QTEST_MAIN(LinesNumberingTest)
#include "lines_numbering_test.moc"
