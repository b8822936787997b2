// Tills killed while they sell (stockprobe.cpp): what their line writes owed the articles'
// stock is completed by the next desktop that opens the lines table, once, with a notice
// naming the articles; what belongs to a line that was never written is dropped. After
// every cut each article's stock is its start less its stored lines, and the index files
// stay within twice the size of a rebuild.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>

#include "datamodel/diarioexistencias.h"
#include "tests/datamodel/dmtablas_fixture.h"
#include "tests/datamodel/shopfiles.h"
#include "tests/support/escalatiempo.h"

namespace {

using namespace shopfiles;

constexpr int kTills = 8;
constexpr double kStartStock = 10000;
constexpr int kArticles = 5;
constexpr auto kBound = std::chrono::seconds(120);

// Cycles of the kill run: a few unless VENDARO_KILL_CYCLES asks for more.
int killCycles(int usual)
{
    const char* text = std::getenv("VENDARO_KILL_CYCLES");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : usual;
}

class stockjournal : public dmtest::ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        ::signal(SIGPIPE, SIG_IGN);
        control({{"N_CONTADO", 0}, {"N_ARTICULO", 0}});
        for (int i = 1; i <= kArticles; ++i)
            ASSERT_EQ(article({{"REFERENCIA", "R" + std::to_string(i)},
                               {"IVA", 1},
                               {"PVP0_EU", 1.21},
                               {"PVP_EU", 1.0},
                               {"EXISTENCIA", kStartStock}}),
                      i);
        dm->TB_CLIENTES.Open();
        dm->TB_CTDO_CAB.Open();
        dm->TB_CTDO_DET.Open();
        closeAll();
    }

    void closeAll()
    {
        for (engine::TDvDbf* t : dm->Tables()) t->Close();
    }

    std::unique_ptr<testsupport::ProgramSession> till(int n, const std::string& stop, int sales)
    {
        return std::make_unique<testsupport::ProgramSession>(std::vector<std::string>{
            VENDARO_STOCKPROBE, dataFolder(), std::to_string(menu.ano), std::to_string(n), std::to_string(sales), stop});
    }

    // Lets the tills go together; kills each at the point it stopped at. Answers how many
    // were killed; a till that reports an error or hangs fails the test.
    int runAndKill(std::vector<std::unique_ptr<testsupport::ProgramSession>>& tills)
    {
        const auto deadline = std::chrono::steady_clock::now() + testsupport::Scaled(kBound);
        std::string line;
        for (auto& t : tills) {
            EXPECT_TRUE(t->answer(line, deadline));
            EXPECT_EQ(line, "ready");
        }
        for (auto& t : tills) t->release();
        std::vector<bool> over(tills.size(), false);
        int killed = 0;
        for (std::size_t left = tills.size(); left > 0;) {
            for (std::size_t i = 0; i < tills.size(); ++i) {
                if (over[i]) continue;
                // A short wait on each in turn: a stopped till holds its locks until killed.
                if (!tills[i]->answer(line, std::chrono::steady_clock::now() + std::chrono::milliseconds(5))) {
                    if (std::chrono::steady_clock::now() > deadline) {
                        ADD_FAILURE() << "till " << i + 1 << " still selling";
                        tills[i]->kill();
                        over[i] = true;
                        --left;
                    }
                    continue;
                }
                if (line.rfind("stopped", 0) == 0 || line.rfind("stop write ", 0) == 0) {
                    tills[i]->kill();
                    ++killed;
                } else {
                    EXPECT_EQ(line.rfind("done", 0), 0u) << "till " << i + 1 << ": " << line;
                }
                over[i] = true;
                --left;
            }
        }
        return killed;
    }

    // The next desktop opens the articles and the lines (completing what is owed) and
    // the headers; then the tables are closed again.
    void nextOpen()
    {
        dm->TB_ARTICULOS.Open();
        dm->TB_ARTICULOS.SetOrderToTag("DATOS_A1");
        dm->TB_CTDO_DET.Open();
        dm->TB_CTDO_CAB.Open();
        closeAll();
    }

    // Each article's stock against its start less its stored lines: the articles whose
    // stock is not that.
    std::map<std::string, std::string> stockOff()
    {
        std::map<std::string, long long> sold;
        for (const DbfRecord& l : readDbf(yearFolder() + "/datos_cl.dbf"))
            if (!l.deleted) sold[l["CODIGO"]] += cents(l["CANTIDAD"]);
        std::map<std::string, std::string> off;
        for (const DbfRecord& a : readDbf(dataFolder() + "/datos_a.dbf")) {
            const std::string want = money(std::llround(kStartStock * 100) - sold[a["CODIGO"]]);
            if (a["EXISTENCIA"] != want) off[a["CODIGO"]] = a["EXISTENCIA"] + " instead of " + want;
        }
        return off;
    }

    std::string journal() const { return dataFolder() + "/" + datamodel::kDiarioExistencias; }
};

}  // namespace

// One till dies at each point of its first line's write: the moves are completed when the
// line was written, dropped when it was not, and the notice names the article only when
// its stock was moved for the dead till.
TEST_F(stockjournal, aDeadTillsLineMovesItsArticleOnceWithANotice)
{
    struct Case {
        const char* stop;
        bool moved;  // the line is stored and its stock moved for it
    };
    const Case cases[] = {{"journal", false}, {"line", true}, {"article", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop);
        menu.shown.clear();
        std::vector<std::unique_ptr<testsupport::ProgramSession>> one;
        one.push_back(till(1, c.stop, 1));
        ASSERT_EQ(runAndKill(one), 1);
        nextOpen();
        EXPECT_TRUE(stockOff().empty());
        if (c.moved) {
            ASSERT_EQ(menu.shown.size(), 1u);
            EXPECT_EQ(menu.shown[0].rfind("Un puesto se cerró sin terminar de mover existencias.\rSe han completado "
                                          "las de los artículos: ",
                                          0),
                      0u)
                << menu.shown[0];
        } else {
            EXPECT_TRUE(menu.shown.empty());
        }
        // Once: the next open finds nothing owed.
        menu.shown.clear();
        nextOpen();
        EXPECT_TRUE(menu.shown.empty());
        EXPECT_TRUE(stockOff().empty());
    }
    // The journal stays the program's own file in the data folder, every slot free.
    std::ifstream in(journal(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t at = 0; at < bytes.size(); at += 256) EXPECT_EQ(bytes[at], 0) << "slot " << at / 256;
}

// A completer takes a dead till's slot, then waits for an article another till holds;
// that till finds the move made, marks it and gives a line back, so the stock is again
// what the slot found. The completer, holding the article at last, must see the mark
// written after it took the slot (read from the file), not the copy it took.
TEST_F(stockjournal, aMoveMarkedMadeAfterItsSlotWasTakenIsSeenByItsCompleter)
{
    datamodel::ApunteDiario line;
    line.tabla = "2014/datos_cl.dbf";
    line.documento = "1";
    line.linea = 1;
    line.codigo = 3;
    line.cantidad = 3;
    line.movimientos = {{3, -3, kStartStock}};
    {
        datamodel::DiarioExistencias dead(dataFolder());
        dead.Anotar(line);
    }  // killed: its claim goes, its slot stays pending
    datamodel::DiarioExistencias completer(dataFolder());
    datamodel::DiarioExistencias writer(dataFolder());
    const auto pending = completer.Pendientes();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_FALSE(pending[0].vivo);
    datamodel::ApunteDiario taken;
    ASSERT_TRUE(completer.Tomar(pending[0].hueco, taken));
    ASSERT_EQ(taken.movimientos.size(), 1u);
    EXPECT_FALSE(taken.movimientos[0].hecho);
    EXPECT_FALSE(completer.Marcado(pending[0].hueco, 0, 3));
    ASSERT_EQ(writer.Pendientes().size(), 1u);  // what the writer holding the article reads
    writer.MarcarHecho(pending[0].hueco, 0, 3);
    EXPECT_TRUE(completer.Marcado(pending[0].hueco, 0, 3));
    EXPECT_FALSE(completer.Marcado(pending[0].hueco, 0, 4)) << "a mark names its article";
    completer.Liberar(pending[0].hueco);
    EXPECT_TRUE(completer.Pendientes().empty());
}

// A completer takes a dead till's articles in the order every line's write takes them
// (ascending code), whatever order the slot lists them in: waiting for an article another
// desktop holds, it holds none above it, which that desktop may be waiting for next. Taken
// in the slot's order, two desktops each waited the whole bound for the other, and the
// same again at every confirmation (eight tills killed at random points, on a busy machine).
TEST_F(stockjournal, aCompleterWaitingForAnArticleHoldsNoneAnotherWriteTakesAfterIt)
{
    // A stored line of article 1, its stock moved.
    dm->TB_CONTROL.Open();
    dm->TB_CLIENTES.Open();
    dm->TB_ARTICULOS.Open();
    dm->TB_ARTICULOS.SetOrderToTag("DATOS_A1");
    dm->SiguienteLinea = 0;
    add(dm->TB_CTDO_CAB, {{"FECHA", date(3, 2, 2014)}});
    add(dm->TB_CTDO_DET, {{"CODIGO", 1LL}, {"REFERENCIA", "R1"}, {"CANTIDAD", 2.0}});
    ASSERT_EQ(dm->TB_CTDO_DET.RecNo(), 1);
    // The dead till had given the last article its line back.
    ASSERT_TRUE(dm->TB_ARTICULOS.FindExact(std::to_string(kArticles)));
    dm->TB_ARTICULOS.Edit();
    dm->TB_ARTICULOS.FieldByName("EXISTENCIA").SetAsFloat(kStartStock + 2);
    dm->TB_ARTICULOS.Post();
    const std::vector<std::string> one = recordLockArgs(dm->TB_ARTICULOS, 1);
    const std::vector<std::string> five = recordLockArgs(dm->TB_ARTICULOS, kArticles);
    closeAll();
    // A till died changing that line from the last article to article 1 once it had
    // moved the last article's stock (a move the completer leaves, still holding the
    // article), its slot listing that move first.
    datamodel::ApunteDiario change;
    change.accion = datamodel::AccionLinea::Cambio;
    change.tabla = std::to_string(menu.ano) + "/datos_cl.dbf";
    change.registro = 1;
    change.documento = "1";
    change.linea = 1;
    change.codigo = 1;
    change.cantidad = 2;
    change.movimientos = {{kArticles, 2, kStartStock}, {1, -2, kStartStock - 2}};
    {
        datamodel::DiarioExistencias dead(dataFolder());
        dead.Anotar(change);
    }
    // Another desktop holds article 1; when the completer first waits, it is asked whether
    // the last article is free, then lets go.
    auto other = std::make_unique<testsupport::ProbeHolder>(one);
    ASSERT_EQ(other->greeting(), "ready 0 0");
    std::vector<bool> lastFree;
    platform::setWaitMessagesHook([&] {
        if (!other) return;
        lastFree.push_back(freeForOthers(five));
        other.reset();
    });
    nextOpen();  // opening the lines completes the slot
    platform::setWaitMessagesHook(nullptr);
    ASSERT_EQ(lastFree.size(), 1u) << "the completer did not wait for article 1";
    EXPECT_TRUE(lastFree[0]) << "the last article held while waiting for article 1";
    dm->TB_ARTICULOS.Open();
    dm->TB_ARTICULOS.SetOrderToTag("DATOS_A1");
    EXPECT_EQ(articleField(1, "EXISTENCIA"), money(std::llround((kStartStock - 4) * 100)));
    EXPECT_EQ(articleField(kArticles, "EXISTENCIA"), money(std::llround((kStartStock + 2) * 100)));
    closeAll();
}

// A till killed before each file write of a sale in turn (its header, three new lines, a
// changed line and a deleted one, with their journal, article, index and semaphore
// writes): after every cut and the next open each article's stock is its start less its
// stored lines, and the next open after that finds nothing owed.
TEST_F(stockjournal, aTillKilledBeforeEachWriteOfASaleLeavesNoStockOwed)
{
    int cuts = 0;
    for (long write = 1;; ++write) {
        SCOPED_TRACE("killed before write " + std::to_string(write));
        std::vector<std::unique_ptr<testsupport::ProgramSession>> one;
        one.push_back(till(7, "w" + std::to_string(write), 1));
        const int killed = runAndKill(one);
        ASSERT_FALSE(HasFailure());
        nextOpen();
        const auto off = stockOff();
        ASSERT_TRUE(off.empty()) << "article " << off.begin()->first << " holds " << off.begin()->second;
        if (killed == 0) break;  // the sale went through before that write
        ++cuts;
        menu.shown.clear();
        nextOpen();
        EXPECT_TRUE(menu.shown.empty()) << "owed moves completed twice";
    }
    EXPECT_GT(cuts, 40);
    std::printf("%d cuts, one before each write of a sale\n", cuts);
}

// Eight tills, each killed at a point of its writes chosen at random (new, changed and
// deleted lines, articles, index keys, or before any file write): after every cut and
// the next open every article's stock is its start less its stored lines; at the end the
// index files are within twice a rebuild's size and every tag equals a rebuild.
// scripts/soak-stock runs it for 1,000 cycles.
TEST_F(stockjournal, eightTillsKilledAtRandomPointsLeaveNoStockOwed)
{
    const int cycles = killCycles(3);
    // VENDARO_KILL_SEED: another series of kill points for a second long run.
    const char* seed = std::getenv("VENDARO_KILL_SEED");
    std::mt19937 random(seed && std::atoi(seed) > 0 ? static_cast<unsigned>(std::atoi(seed)) : 59u);
    // Half the tills stop at one of their named points, half before one of their file
    // writes (three sales make some 200).
    std::uniform_int_distribution<int> stopAt(1, 90);
    std::uniform_int_distribution<int> stopBeforeWrite(1, 220);
    int killed = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        std::vector<std::unique_ptr<testsupport::ProgramSession>> tills;
        for (int i = 1; i <= kTills; ++i)
            tills.push_back(till(i + cycle * kTills,
                                 i % 2 ? std::to_string(stopAt(random)) : "w" + std::to_string(stopBeforeWrite(random)), 3));
        killed += runAndKill(tills);
        nextOpen();
        const auto off = stockOff();
        ASSERT_TRUE(off.empty()) << "cycle " << cycle << ": article " << off.begin()->first << " holds "
                                 << off.begin()->second;
        if (cycle % 50 == 0) {
            std::printf("cycle %d: %d tills killed, stock exact; datos_cl.mdx %ju bytes, datos_cc.mdx %ju\n", cycle, killed,
                        std::filesystem::file_size(yearFolder() + "/datos_cl.mdx"),
                        std::filesystem::file_size(yearFolder() + "/datos_cc.mdx"));
            std::fflush(stdout);  // a long run's figures as they come
        }
    }
    std::map<std::string, std::uintmax_t> sizes;
    for (const char* f : {"/datos_cl.mdx", "/datos_cc.mdx"}) sizes[f] = std::filesystem::file_size(yearFolder() + f);
    sizes["/datos_a.mdx"] = std::filesystem::file_size(dataFolder() + "/datos_a.mdx");
    for (engine::TDvDbf* t : {&dm->TB_CTDO_CAB, &dm->TB_CTDO_DET, &dm->TB_ARTICULOS}) expectTagsEqualRebuild(*dm, *t);
    for (const auto& [f, before] : sizes) {
        const std::string path = (f == "/datos_a.mdx" ? dataFolder() : yearFolder()) + f;
        const std::uintmax_t rebuilt = std::filesystem::file_size(path);
        // Nodes filled one key at a time are about half full after their splits, where a
        // rebuild packs them; a till killed inside a split may leave a node or two unlinked
        // besides. What must not happen is growth with every cut.
        EXPECT_LE(before, 2 * rebuilt + 4 * 1024) << f;
        std::printf("%s: %ju bytes after the cuts, %ju rebuilt\n", f.c_str(), before, rebuilt);
    }
    std::printf("%d cycles, %d tills killed\n", cycles, killed);
}
