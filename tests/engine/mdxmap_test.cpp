// An exclusive table's index is written through a shared mapping instead of one write
// call a node: the files must come out byte for byte as the write calls leave them, and
// a program killed between two appends must leave every appended record in the index.
#include <algorithm>
#include <csignal>
#include <random>

#include "engine/dvndx.h"
#include "engine/mdxstate.h"
#include "engine/navigate.h"
#include "engine/reclocks.h"
#include "engine/startup.h"
#include "platform/core/files.h"
#include "tests/engine/areafixture.h"
#include "tests/engine/mdxfixture.h"

using namespace engine;

namespace {

class mdxmap : public areatest::AreaTest {
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        EngineStartup();  // the real compiler and index layer
        SetImmediateErrors(false);
        SetFlushOnWriteState(false);
    }

    // Whether the file system of the scratch folder takes shared mappings of exclusive
    // files at all (some refuse them, and the index then stays on write calls).
    bool mappingPossible()
    {
        const std::string probe = dir.file("probe.bin");
        platform::File f;
        EXPECT_EQ(f.create(probe), 0);
        return f.mapExclusive();
    }

    // "ventas.dbf" in `folder`: CODIGO C(6), NUM N(4,0), PRECIO N(8,2) with a production
    // index of three tags; one of them ten entries a node, so that a few thousand keys
    // make a deep tree.
    std::string indexedTable(const std::string& folder)
    {
        EXPECT_EQ(platform::createDirectory(dir.file(folder)), 0u);
        const std::string path = createTable(folder + "/ventas.dbf");
        open(1, path, true);
        EXPECT_TRUE(MakeIndexAndOpen({{"CODIGO", "CODIGO", "", false, false},
                                      {"NUMD", "NUM", "", true, false},
                                      {"LARGA", "STR(NUM,90)+CODIGO", "", false, false}},
                                     ""))
            << LastErrorText();
        CloseArea();
        return path;
    }

    // What tag i orders by, for each record of a walk (records of equal keys may stand
    // in any order).
    static std::vector<std::string> keysOf(int i, const std::vector<std::int32_t>& records)
    {
        std::vector<std::string> keys;
        for (std::int32_t r : records) {
            Go(r);
            const std::string num = std::to_string(intValue(2));
            keys.push_back(i == 1 ? text(1) : i == 2 ? num : num + "|" + text(1));
        }
        return keys;
    }

    // Every tag walks all `records` records, in the key order a rebuild gives.
    static void expectEveryTagEqualsARebuild(int records)
    {
        std::vector<std::vector<std::int32_t>> kept;
        for (int i = 1; i <= 3; ++i) {
            kept.push_back(walkTag(i));
            EXPECT_EQ(static_cast<int>(kept.back().size()), records) << "tag " << i;
            std::vector<std::int32_t> sorted = kept.back();
            std::sort(sorted.begin(), sorted.end());
            EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) << "tag " << i;
        }
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        Reindex();
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(keysOf(i, kept[static_cast<std::size_t>(i - 1)]), keysOf(i, walkTag(i))) << "tag " << i;
    }

    // The same table and index in two folders: "exclusiva" open exclusively in area 1,
    // "compartida" shared in area 2; answers the two table paths.
    std::pair<std::string, std::string> twoTables()
    {
        const std::string a = indexedTable("exclusiva");
        const std::string b = indexedTable("compartida");
        open(1, a, true);
        EXPECT_TRUE(SetIndexTo("")) << LastErrorText();
        open(2, b, false, "COMPARTIDA");
        EXPECT_TRUE(SetIndexTo("")) << LastErrorText();
        return {a, b};
    }

    static std::string code(std::mt19937& rng)
    {
        char c[8];
        std::snprintf(c, sizeof c, "C%05u", static_cast<unsigned>(rng() % 100000u));
        return c;
    }
};

}  // namespace

// The same appends on an exclusive table (mapped index) and on a shared one (write
// calls under the append lock): splits up to new roots, the file growing node by node,
// and both tables end with the same bytes in their .dbf and .mdx.
TEST_F(mdxmap, anExclusiveTableWritesTheSameBytesAsASharedOne)
{
    const bool mappable = mappingPossible();
    const auto [a, b] = twoTables();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(ALock());
    EXPECT_EQ(mdx::AreaIndex(1)->file.isMapped(), mappable);
    EXPECT_FALSE(mdx::AreaIndex(2)->file.isMapped());
    const std::size_t before = testmdx::readFile(dir.file("exclusiva/ventas.mdx")).size();
    std::mt19937 rng(11);
    for (int n = 1; n <= 3000; ++n) {
        const std::string c = code(rng);
        const auto num = static_cast<std::int32_t>(rng() % 10000u);
        for (int area : {1, 2}) {
            Select(area);
            add(c, num);
        }
    }
    CloseAllAreas();
    const std::string mapped = testmdx::readFile(dir.file("exclusiva/ventas.mdx"));
    const std::string written = testmdx::readFile(dir.file("compartida/ventas.mdx"));
    EXPECT_GT(mapped.size(), before + 300 * 1024);              // hundreds of nodes appended
    EXPECT_EQ(testmdx::le32(mapped, 32), mapped.size() / 512);  // the block counter
    std::size_t at = 0;
    while (at < std::min(mapped.size(), written.size()) && mapped[at] == written[at]) ++at;
    EXPECT_TRUE(mapped == written) << "the index files differ at byte " << at << " (" << mapped.size() << " / "
                                   << written.size() << " bytes)";
    EXPECT_TRUE(testmdx::readFile(a) == testmdx::readFile(b)) << "the tables differ";
    open(1, a, true);
    ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    expectEveryTagEqualsARebuild(3000);
}

// Rewrites through the mapping: keys moved by a replace land where the write calls put
// them, and the index is committed with the flush switches on.
TEST_F(mdxmap, rewritesAndFlushedAppendsMatchTheSharedTable)
{
    const auto [a, b] = twoTables();
    ASSERT_FALSE(HasFailure());
    SetFlushOnWriteState(true);
    std::mt19937 rng(5);
    for (int n = 1; n <= 400; ++n) {
        const std::string c = code(rng);
        const auto num = static_cast<std::int32_t>(rng() % 10000u);
        const auto target = static_cast<std::int32_t>(1 + rng() % static_cast<unsigned>(n));
        for (int area : {1, 2}) {
            Select(area);
            ASSERT_TRUE(ALock());
            add(c, num);
            Unlock();
            if (n % 3 != 0) continue;
            Go(target);
            ASSERT_TRUE(RLock());
            setText(1, c.substr(0, 3) + "X");
            setInt(2, num / 2);
            Replace();
            EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
            Unlock();
        }
    }
    SetFlushOnWriteState(false);
    CloseAllAreas();
    EXPECT_TRUE(testmdx::readFile(dir.file("exclusiva/ventas.mdx")) == testmdx::readFile(dir.file("compartida/ventas.mdx")));
    EXPECT_TRUE(testmdx::readFile(a) == testmdx::readFile(b));
}

// A program appending to an exclusive table with flush-on-write off is killed (SIGKILL)
// between two appends: reopened, the table holds every record whose append returned and
// every tag walks them all, as a rebuild orders them.
TEST_F(mdxmap, aKilledProgramLeavesEveryReturnedAppendInItsIndex)
{
    const std::string path = indexedTable("datos");
    constexpr int kAppends = 1500;
    // The pipe to a killed program is closed: writing its last line must not end the test.
    struct IgnorePipe {
        void (*was)(int) = std::signal(SIGPIPE, SIG_IGN);
        ~IgnorePipe() { std::signal(SIGPIPE, was); }
    } ignorePipe;
    {
        testsupport::ProgramSession other({VENDARO_ENGINEPROBE});
        ASSERT_EQ(other.ask("flush 0"), "ok");
        ASSERT_EQ(other.ask("exclusive " + path), "0");
        ASSERT_EQ(other.ask("index"), "1");
        EXPECT_EQ(other.ask("mapped"), mappingPossible() ? "1" : "0");
        std::mt19937 rng(3);
        for (int n = 1; n <= kAppends; ++n) ASSERT_EQ(other.ask("append " + code(rng)), "0|") << "append " << n;
        EXPECT_EQ(other.ask("kill"), "");  // no answer: gone
    }
    const bool recount = SetRecountOnOpen(true);  // the header's count was never written
    open(1, path, true);
    SetRecountOnOpen(recount);
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    ASSERT_EQ(RecCount(), kAppends);
    ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    const std::string file = testmdx::readFile(dir.file("datos/ventas.mdx"));
    EXPECT_EQ(testmdx::le32(file, 32), file.size() / 512);
    expectEveryTagEqualsARebuild(kAppends);
}
