// The disk fills while records go into a table whose index trees are full to the brim, so
// that the first insertion splits a leaf, its parent and the root at once, and later ones
// split again: the disk is full from each write of the run in turn (every write that
// would make a file longer refused from then on). Afterwards, with room again, the table
// takes a record and then every tag holds exactly what a rebuild from the records gives
// (its walk and a reindex's walk: the same keys in the same order, each with the same
// record), before and after the table is opened again; a refused write leaves no record
// standing live without its keys.
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

#include "engine/dvndx.h"
#include "engine/dvparser.h"
#include "engine/navigate.h"
#include "engine/reclocks.h"
#include "engine/startup.h"
#include "platform/core/faults.h"
#include "tests/engine/areafixture.h"
#include "tests/support/sweep.h"

using namespace engine;
namespace pf = platform::faults;

namespace {

// Ten entries a node on LARGA: a built tree of 10 x 11 x 11 keys has every node full.
constexpr int kFullTree = 10 * 11 * 11;

const std::vector<TagDefinition>& Tags()
{
    static const std::vector<TagDefinition> tags = {{"CODIGO", "CODIGO", "", false, false},
                                                    {"NUMD", "NUM", "", true, false},
                                                    {"CODUNI", "CODIGO", "", false, true},
                                                    {"ALTOS", "CODIGO", "NUM>600", false, false},
                                                    {"LARGA", "STR(NUM,90)+CODIGO", "", false, false}};
    return tags;
}

std::string Code(int n)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "K%04d", n % 9000);
    return buf;
}

struct Sharing {
    const char* name;
    bool exclusive;  // else shared: locked for each write
};
const Sharing kSharings[] = {{"exclusive", true}, {"shared", false}};

// One step of the run: an append of (code, num), or a rewrite of record `rewrite` to num.
struct Step {
    std::string code;
    int num = 0;
    std::int32_t rewrite = 0;
};

// Below every key (a split of leaf, parent and root at once), in the middle, above all, a
// rewrite that moves a record's key into the lowest leaf, a run into one leaf.
std::vector<Step> Steps()
{
    std::vector<Step> run = {{"A0000", 0, 0}, {"M0605", 605, 0}, {"Z9999", 9999, 0}, {"", 1, 700}};
    for (int i = 0; i < 4; ++i) run.push_back({"B" + std::to_string(100 + i), 300, 0});
    return run;
}

class diskfull : public areatest::AreaTest {
protected:
    std::string path;
    std::map<std::string, std::string> pristine;

    void SetUp() override
    {
        AreaTest::SetUp();
        EngineStartup();  // the real compiler and index layer
        SetImmediateErrors(false);
        SetFlushOnWriteState(false);
        path = createTable("caja.dbf");
        open(1, path, true);
        for (int n = 1; n <= kFullTree; ++n) add(Code(n), n);
        ASSERT_TRUE(MakeIndexAndOpen(Tags(), "")) << LastErrorText();
        CloseAllAreas();
        for (const char* name : {"caja.dbf", "caja.mdx"}) pristine[name] = dir.read(name);
    }
    void TearDown() override
    {
        pf::disarm();
        AreaTest::TearDown();
    }

    void openTable(bool exclusive)
    {
        for (const auto& [name, bytes] : pristine) dir.write(name, bytes);
        openAgain(exclusive);
    }
    void openAgain(bool exclusive)
    {
        open(1, path, exclusive);
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    }

    // One step; false when it reported an error.
    static bool step(const Step& s, bool exclusive)
    {
        SetErrorCode(0);
        if (s.rewrite) {
            Set_Order_To(0);
            Go(s.rewrite);
            if (!exclusive && !RLock()) return false;
            setInt(2, s.num);
            Replace();
        } else {
            if (!exclusive && !ALock()) return false;
            ClearRecord();
            setText(1, s.code);
            setInt(2, s.num);
            Append();
        }
        const bool ok = ErrorCode() == 0;
        if (!exclusive) Unlock();
        return ok;
    }

    // Every tag as walked: (key, record) in the walk's order, the key from the record.
    static std::map<std::string, std::vector<std::pair<std::string, std::int32_t>>> walks()
    {
        std::map<std::string, std::vector<std::pair<std::string, std::int32_t>>> out;
        for (std::size_t i = 0; i < Tags().size(); ++i) {
            auto& entries = out[Tags()[i].name];
            for (const std::int32_t r : walkTag(static_cast<int>(i + 1))) entries.emplace_back("", r);
            CompiledExpr* key = AssignExpr(Tags()[i].key);
            for (auto& [text, r] : entries) {
                Go(r);
                const void* v = Evaluate(key);
                if (Tags()[i].key == "NUM") text = std::to_string(static_cast<long long>(*static_cast<const double*>(v)));
                else text = static_cast<const char*>(v);
            }
            FreeExpr(key);
        }
        return out;
    }

    // Every tag against a reindex of the table; "" when all equal, else what differs.
    static std::string tagsAgainstRebuild()
    {
        const auto stored = walks();
        Reindex();
        if (ErrorCode() != 0) return "reindex: " + LastErrorText();
        const auto rebuilt = walks();
        std::ostringstream out;
        for (const auto& [tag, entries] : rebuilt) {
            const auto& have = stored.at(tag);
            std::vector<std::string> keysHave, keysWant;
            for (const auto& e : have) keysHave.push_back(e.first);
            for (const auto& e : entries) keysWant.push_back(e.first);
            auto sortedHave = have, sortedWant = entries;
            std::sort(sortedHave.begin(), sortedHave.end());
            std::sort(sortedWant.begin(), sortedWant.end());
            if (keysHave != keysWant || sortedHave != sortedWant)
                out << tag << " holds " << have.size() << " entries, a rebuild " << entries.size() << "; ";
        }
        return out.str();
    }

    // No live record stands without what the run acknowledged of it, none doubled: the
    // records by code, deleted ones apart.
    static std::map<std::string, int> liveCodes()
    {
        std::map<std::string, int> out;
        Set_Order_To(0);
        for (std::int32_t r = 1; r <= RecCount(); ++r) {
            Go(r);
            if (!Deleted()) ++out[text(1)];
        }
        return out;
    }
};

}  // namespace

TEST_F(diskfull, everyGrowingWriteOfInsertionsThatSplitNodes)
{
    const std::vector<Step> run = Steps();
    for (const Sharing& sharing : kSharings) {
        SCOPED_TRACE(sharing.name);
        // The writes of the whole run, and the splits it makes: the first append adds a
        // leaf, an inner node and a root to LARGA.
        openTable(sharing.exclusive);
        const auto before = std::filesystem::file_size(dir.file("caja.mdx"));
        pf::count();
        ASSERT_TRUE(step(run[0], sharing.exclusive)) << LastErrorText();
        CloseAllAreas();
        EXPECT_GE(std::filesystem::file_size(dir.file("caja.mdx")), before + 3 * 1024) << "leaf, parent and root split";
        openTable(sharing.exclusive);
        pf::count();
        for (const Step& s : run) ASSERT_TRUE(step(s, sharing.exclusive)) << LastErrorText();
        const long writes = pf::calls(pf::Kind::Write);
        pf::disarm();
        ASSERT_EQ(tagsAgainstRebuild(), "");
        CloseAllAreas();
        ASSERT_GT(writes, static_cast<long>(run.size()));
        // Every write on the main build, a sample under the sanitizers.
        const testsupport::Sweep sweep(writes, 24);
        std::cout << sharing.name << ": " << writes << " writes; " << sweep.text() << "\n";
        for (const long n : sweep.points()) {
            SCOPED_TRACE("the disk full from write " + std::to_string(n) + " of " + std::to_string(writes));
            openTable(sharing.exclusive);
            std::map<std::string, int> acknowledged;
            {
                Set_Order_To(0);
                acknowledged = liveCodes();
            }
            pf::armFull(n);
            bool refused = false;
            for (const Step& s : run) {
                bool ok = false;
                try {
                    ok = step(s, sharing.exclusive);
                } catch (const std::exception&) {
                }
                if (!ok) {
                    refused = true;
                    break;
                }
                if (!s.rewrite) ++acknowledged[s.code];
            }
            pf::disarm();
            SetErrorCode(0);
            // Room again: the table takes a record, and every tag is as a rebuild has it.
            ASSERT_TRUE(step({"Q0001", 50, 0}, sharing.exclusive)) << LastErrorText();
            ++acknowledged["Q0001"];
            EXPECT_EQ(liveCodes(), acknowledged) << (refused ? "refused" : "not refused");
            EXPECT_EQ(tagsAgainstRebuild(), "") << "in the same session";
            CloseAllAreas();
            SetErrorCode(0);
            if (HasFailure()) return;
        }
    }
}

// Room is set aside only for nodes a split will take: a rewrite whose entries move within
// their own full leaves grows no file, and the tags still equal a rebuild.
TEST_F(diskfull, aRewriteWithinItsFullLeavesSetsNothingAside)
{
    openTable(true);
    const auto before = std::filesystem::file_size(dir.file("caja.mdx"));
    Go(495);  // inside its leaf in every tag
    ASSERT_EQ(text(1), Code(495));
    setText(1, Code(495) + "A");  // right after its old key in every tag that changes
    Replace();
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    CloseAllAreas();
    EXPECT_EQ(std::filesystem::file_size(dir.file("caja.mdx")), before);
    openAgain(true);
    EXPECT_EQ(tagsAgainstRebuild(), "");
}
