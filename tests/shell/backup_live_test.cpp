// A backup taken while another desktop sells: a till (vendaro_tillprobe, a process of
// its own driving the data module) sells 1,002 lines, and the backup is taken again and
// again while it goes on, each at a moment the till's own pace decides. Every archive,
// restored into an empty folder and opened as the next desktop opens it, holds articles
// whose stock is their start less the lines it holds, tags equal to a rebuild, and no
// desktop's semaphore file. Then a till stopped where a write spanning tables is half
// made (vendaro_stockprobe): alive between a line and its article, and dead inside a
// record's write before its keys, and at each other such point.
#include <chrono>
#include <filesystem>
#include <map>

#include "datamodel/diarioexistencias.h"
#include "platform/qt/ziparchive.h"
#include "shell/copias.h"
#include "shell/restauracion.h"
#include "tests/datamodel/dmtablas_fixture.h"
#include "tests/datamodel/shopfiles.h"
#include "tests/support/escalatiempo.h"

namespace fs = std::filesystem;
using namespace shopfiles;

namespace {

constexpr int kSales = 334;  // three lines each
constexpr double kStartStock = 10000;
// A till that says nothing for this long is stuck (a bound for a run gone wrong).
constexpr auto kQuietBound = std::chrono::seconds(120);

class live : public dmtest::ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        control({{"N_CONTADO", 0}, {"N_ARTICULO", 0}});
        for (int i = 1; i <= 5; ++i)
            article({{"REFERENCIA", "R" + std::to_string(i)},
                     {"IVA", 1},
                     {"PVP0_EU", 1.21},
                     {"PVP_EU", 1.0},
                     {"EXISTENCIA", kStartStock}});
        dm->TB_CLIENTES.Open();
        dm->TB_CTDO_CAB.Open();
        dm->TB_CTDO_DET.Open();
        for (engine::TDvDbf* t : dm->Tables()) t->Close();
        state.DirAplicacion = dir.path() + "/";
        state.ClaveCopias = "prueba1";
    }

    // Articles whose stock is not their start less the lines a folder holds, read from
    // its files; `lines` receives how many lines it holds.
    int wrongArticles(const std::string& carpeta, int& lines)
    {
        std::map<std::string, long long> sold;
        const auto rows = readDbf(carpeta + "/2014/datos_cl.dbf");
        lines = static_cast<int>(rows.size());
        for (const DbfRecord& l : rows)
            if (!l.deleted) sold[l["CODIGO"]] += cents(l["CANTIDAD"]);
        int wrong = 0;
        for (const DbfRecord& a : readDbf(carpeta + "/datos_a.dbf"))
            if (a["EXISTENCIA"] != money(std::llround(kStartStock * 100) - sold[a["CODIGO"]])) ++wrong;
        return wrong;
    }

    // The archive restored into an empty folder and opened as the next desktop opens it:
    // the articles and the lines, which complete what the stock journal still owes, each
    // tag checked against a rebuild. Answers wrongArticles then; `asRestored` receives it
    // as the archive held the files.
    int restoredWrongArticles(const std::string& archivo, int& lines, int* asRestored = nullptr)
    {
        const std::string otra = dir.path() + "/restaurada";
        fs::remove_all(otra);
        fs::create_directories(otra);
        platform::qt::ZipOpciones o;
        o.clave = state.ClaveCopias;
        const shell::Restauracion r = shell::RestaurarEnCarpeta(archivo, otra, false, o);
        EXPECT_TRUE(r.ok()) << platform::qt::TextoResultado(r.zip);
        if (asRestored) *asRestored = wrongArticles(otra, lines);
        dm.reset();
        menu.dirDatos = otra;
        dm = std::make_unique<datamodel::TDM_TABLAS>();
        dm->TB_ARTICULOS.Open();
        dm->TB_CTDO_DET.Open();
        dm->TB_CTDO_CAB.Open();
        for (engine::TDvDbf* t : {&dm->TB_CTDO_CAB, &dm->TB_CTDO_DET, &dm->TB_ARTICULOS}) expectTagsEqualRebuild(*dm, *t);
        for (engine::TDvDbf* t : dm->Tables()) t->Close();
        return wrongArticles(otra, lines);
    }

    shell::TMenuState state;

    // A stock-journal till of `sales` sales told to stop at `stop`, let go; `answer`
    // receives what it says then ("stopped <point>", or "done ..." past its last point).
    std::unique_ptr<testsupport::ProgramSession> stockTill(int sales, const std::string& stop, std::string& answer)
    {
        auto till = std::make_unique<testsupport::ProgramSession>(std::vector<std::string>{
            VENDARO_STOCKPROBE, dataFolder(), std::to_string(menu.ano), "1", std::to_string(sales), stop});
        const auto bound = std::chrono::steady_clock::now() + testsupport::Scaled(kQuietBound);
        EXPECT_TRUE(till->answer(answer, bound));
        EXPECT_EQ(answer, "ready");
        till->release();
        EXPECT_TRUE(till->answer(answer, bound));
        return till;
    }
    std::string backup()
    {
        const std::string carpeta = dir.path() + "/copia";
        fs::create_directories(carpeta);
        const auto r = shell::HacerCopia(state, carpeta, false, {});
        EXPECT_EQ(r, platform::qt::ZipResultado::Ok) << platform::qt::TextoResultado(r);
        return carpeta + "/COPIA.ZIP";
    }
};

TEST_F(live, aBackupTakenWhileATillSellsRestoresStockEqualToItsLines)
{
    testsupport::ProgramSession till(
        {VENDARO_TILLPROBE, dataFolder(), std::to_string(menu.ano), "1", std::to_string(kSales), "0", "0"});
    const auto quiet = [] { return std::chrono::steady_clock::now() + testsupport::Scaled(kQuietBound); };
    std::string answer;
    ASSERT_TRUE(till.answer(answer, quiet()));
    ASSERT_EQ(answer, "ready");
    till.release();
    // A backup after every 25th sale the till says: it goes on selling meanwhile.
    std::vector<std::string> archivos;
    int sold = 0;
    while (till.answer(answer, quiet()) && answer.rfind("sold ", 0) == 0) {
        if (++sold % 25 != 0) continue;
        const std::string carpeta = dir.path() + "/copia" + std::to_string(sold);
        fs::create_directories(carpeta);
        const auto r = shell::HacerCopia(state, carpeta, false, {});
        EXPECT_EQ(r, platform::qt::ZipResultado::Ok) << "after sale " << sold << ": " << platform::qt::TextoResultado(r);
        if (r == platform::qt::ZipResultado::Ok) archivos.push_back(carpeta + "/COPIA.ZIP");
    }
    EXPECT_EQ(answer, "done " + std::to_string(kSales) + " notices 0");
    ASSERT_EQ(archivos.size(), static_cast<std::size_t>(kSales / 25));

    int lastLines = 0;
    for (const std::string& archivo : archivos) {
        for (const std::string& e : platform::qt::EntradasZip(archivo))
            EXPECT_FALSE(platform::wildcardMatch("*.@S@", fs::path(e).filename().string())) << archivo << ": " << e;
        int lines = 0;
        EXPECT_EQ(restoredWrongArticles(archivo, lines), 0) << archivo << " (" << lines << " lines)";
        EXPECT_GE(lines, lastLines);
        lastLines = lines;
    }
    EXPECT_GT(lastLines, 0);
    EXPECT_EQ(readDbf(dir.file("Datos") + "/2014/datos_cl.dbf").size(), static_cast<std::size_t>(3 * kSales));
}

// The till alive between a line and its article: the archive holds the line without its
// move, and the stock journal that owes it; the restored shop completes it at its first
// open.
TEST_F(live, aTillStoppedBetweenALineAndItsArticleIsCompletedInTheRestoredShop)
{
    std::string answer;
    auto till = stockTill(5, "line", answer);
    ASSERT_EQ(answer, "stopped line");
    const std::string archivo = backup();
    till->kill();
    bool owed = false;
    for (const std::string& e : platform::qt::EntradasZip(archivo)) owed = owed || e == datamodel::kDiarioExistencias;
    EXPECT_TRUE(owed) << "the stock journal travels with the tables";
    int lines = 0, asRestored = 0;
    EXPECT_EQ(restoredWrongArticles(archivo, lines, &asRestored), 0);
    EXPECT_EQ(asRestored, 1) << "the archive holds the line without its article's move";
    EXPECT_GT(lines, 0);
}

// A till killed at each point of its first sales where a death leaves something behind
// (a line's moves journaled, a record written before its keys, a line before its
// articles, an article before the rest), nobody else in, then the backup. The stock
// journal completes what the dead till owed, and a semaphore file marking a write cut
// before its keys travels with its table, so the restored shop mends that index at its
// first open (its tags are checked against a rebuild there); no other semaphore file goes.
TEST_F(live, aTillKilledAtEachPointLeavesAnArchiveTheRestoredShopMakesWhole)
{
    std::map<std::string, int> points;
    for (int n = 1; n <= 24; ++n) {
        std::string answer;
        auto till = stockTill(2, std::to_string(n), answer);
        if (answer.rfind("done", 0) == 0) break;
        ASSERT_EQ(answer.rfind("stopped ", 0), 0u) << answer;
        till->kill();
        const std::string what = answer.substr(8);
        ++points[what];
        const std::string archivo = backup();
        int semaforos = 0;
        for (const std::string& e : platform::qt::EntradasZip(archivo))
            semaforos += platform::wildcardMatch("*.@S@", fs::path(e).filename().string());
        EXPECT_EQ(semaforos, what == "keys" ? 1 : 0) << "point " << n << ", " << what;
        int lines = 0;
        EXPECT_EQ(restoredWrongArticles(archivo, lines), 0) << "point " << n << ", " << what;
        // The shop itself again, for the next till.
        dm.reset();
        menu.dirDatos = dir.file("Datos");
        dm = std::make_unique<datamodel::TDM_TABLAS>();
    }
    for (const char* what : {"journal", "keys", "line", "article"}) EXPECT_GT(points[what], 0) << what;
}

}  // namespace
