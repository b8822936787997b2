// Packs of a table with memos cut at each file swap: a desktop killed with SIGKILL just
// before a chosen rename or removal (vendaro_packprobe says where it stands, then the test
// kills it), and a rename refused in-process. After the next open the table holds its
// records as before the pack or as after it, every memo belongs to its record, every tag
// equals a rebuild, only the program's temporaries are left beside it, and the notice of
// a finished swap was shown exactly once when a swap had been left half-way.
#include <filesystem>
#include <map>
#include <set>

#include "engine/memo.h"
#include "engine/reclocks.h"
#include "engine/tablecmds.h"
#include "platform/core/faults.h"
#include "platform/core/swapjournal.h"
#include "platform/core/sysmsg.h"
#include "tests/engine/stresscheck.h"
#include "tests/support/probestep.h"

using namespace engine;
namespace fs = std::filesystem;
namespace pf = platform::faults;

namespace {

constexpr int kRecords = 60;
bool Gone(int n) { return n % 4 == 0; }  // marked deleted before the pack

class packswap : public stresscheck::SharedTableTest {
protected:
    std::string path;
    std::map<std::string, std::string> pristine;  // file name -> bytes
    std::vector<std::string> notices;

    void SetUp() override
    {
        stresscheck::SharedTableTest::SetUp();
        platform::setSystemMessageHandler([this](const std::string& text, const std::string&, int) {
            notices.push_back(text);
            return platform::mb::kIdOk;
        });
        path = makeTable("caja.dbf");
        openExclusive(path);
        ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
        for (int n = 1; n <= kRecords; ++n) {
            ClearRecord();
            const std::string code = stresstable::Code(1, n);
            const std::int32_t block = Memos().addMemo(stresstable::MemoText(code, 1));
            ASSERT_GT(block, 0) << LastErrorText();
            SetSlotText(FieldAddress(1), code, static_cast<std::size_t>(FieldLen(1)));
            SetSlotInt(FieldAddress(2), stresstable::Num(1, n, 1));
            SetSlotInt(FieldAddress(3), 1);
            SetSlotInt(FieldAddress(4), block);
            Append();
            ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
            if (Gone(n)) DeleteRec();
        }
        CloseAllAreas();
        for (const auto& e : fs::directory_iterator(dir.path()))
            pristine[e.path().filename().string()] = dir.read(e.path().filename().string());
        ASSERT_EQ(pristine.size(), 3u) << "the table, its index and its memo file";
    }
    void TearDown() override
    {
        pf::disarm();
        platform::setSystemMessageHandler(nullptr);
        stresscheck::SharedTableTest::TearDown();
    }

    void restore()
    {
        CloseAllAreas();
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        for (const auto& [name, bytes] : pristine) dir.write(name, bytes);
        notices.clear();
    }

    // The pack of the table as it was, call `n` of `kind` refused with `error`: whether it
    // said done, and the calls refused (none past the last) with the first one's file.
    bool packRefusing(pf::Kind kind, long n, platform::WinError error, long& failed, std::string& failedPath)
    {
        restore();
        EngineStartup();
        SetImmediateErrors(false);
        openExclusive(path);
        EXPECT_TRUE(SetIndexTo("")) << LastErrorText();
        pf::arm(kind, n, error);
        const bool packed = Pack();
        failed = pf::failed();
        failedPath = pf::firstFailedPath();
        pf::disarm();
        return packed;
    }

    // The table as the next desktop opens it: shared, with its index.
    void reopen()
    {
        CloseAllAreas();
        EngineStartup();
        SetImmediateErrors(false);
        Select(1);
        UseRequest r;
        r.path = path;
        Use(r);
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    }

    // The records before the pack (all, some deleted) or after it (the kept ones), each
    // whole with its own memo; every tag as a rebuild orders them; no file but the
    // table's own and the program's temporaries.
    void expectBeforeOrAfter(const std::string& where)
    {
        SCOPED_TRACE(where);
        const std::vector<stresscheck::Stored> rows = stresscheck::ReadTable();
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        std::vector<std::pair<std::string, bool>> expected;
        const bool before = rows.size() == kRecords;
        for (int n = 1; n <= kRecords; ++n)
            if (before || !Gone(n)) expected.emplace_back(stresstable::Code(1, n), before && Gone(n));
        ASSERT_EQ(rows.size(), expected.size()) << "neither the table before the pack nor after it";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].code, expected[i].first) << "record " << i + 1;
            EXPECT_EQ(rows[i].deleted, expected[i].second) << rows[i].code;
            EXPECT_TRUE(stresscheck::Whole(rows[i]));
        }
        for (int tag = 1; tag <= 3; ++tag)
            EXPECT_EQ(stresscheck::Walk(tag), stresscheck::ExpectedOrder(rows, tag)) << "tag " << tag;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            const bool own = pristine.count(name) || name == "caja.@S@";  // the shared open's semaphore
            EXPECT_TRUE(own || (platform::IsProgramTemporary(name) && name != platform::kSwapJournal))
                << name << " left beside the table";
        }
    }
};

struct KillRow {
    const char* kind;
    const char* lastFile;  // a stop that must come: the memo swap's
};

TEST_F(packswap, killedAtEveryRenameAndRemoval)
{
    for (const KillRow row : {KillRow{"rename", ".$$$"}, KillRow{"remove", ".VNDANT"}}) {
        std::vector<std::string> stops;
        for (long n = 1; n < 60; ++n) {
            restore();
            testsupport::ProgramSession probe({VENDARO_PACKPROBE, path, row.kind, std::to_string(n)});
            const std::string line = probe.next();
            if (line.rfind("done", 0) == 0) {
                EXPECT_EQ(line, "done 1");
                probe.finish();
                reopen();
                expectBeforeOrAfter(std::string("finished pack, ") + row.kind + " sweep");
                EXPECT_TRUE(notices.empty());
                break;
            }
            ASSERT_EQ(line.rfind(std::string("stop ") + row.kind, 0), 0u) << line;
            probe.kill();
            stops.push_back(line);
            const bool swapLeft = fs::exists(dir.file(platform::kSwapJournal));
            reopen();
            expectBeforeOrAfter(line);
            EXPECT_EQ(notices.size(), swapLeft ? 1u : 0u) << line;
            reopen();  // the next desktop finds nothing more to say
            expectBeforeOrAfter(line + ", opened again");
            EXPECT_EQ(notices.size(), swapLeft ? 1u : 0u) << line;
        }
        bool memoSwap = false;
        for (const std::string& s : stops) memoSwap = memoSwap || s.find(row.lastFile) != std::string::npos;
        EXPECT_TRUE(memoSwap) << row.kind << ": no stop in the memo swap";
    }
}

TEST_F(packswap, renameRefusedHalfWay)
{
    for (long n = 1; n < 60; ++n) {
        long failed = 0;
        std::string failedPath;
        const bool packed = packRefusing(pf::Kind::Rename, n, platform::winerr::kAccessDenied, failed, failedPath);
        EXPECT_EQ(packed, failed == 0) << LastErrorText();
        reopen();
        expectBeforeOrAfter("rename " + std::to_string(n) + " refused: " + failedPath);
        EXPECT_FALSE(fs::exists(dir.file(platform::kSwapJournal)));
        EXPECT_TRUE(notices.empty());
        if (failed == 0) break;
    }
}

// Every file the pack and its reindex rename into place is committed first: a commit
// refused at each point in turn names, among them, the packed table's copy and the
// rebuilt index, and each refusal fails the pack with the table before or after it.
TEST_F(packswap, everyRebuiltFileIsCommittedBeforeItsRename)
{
    std::set<std::string> refused;  // names of the files whose commit was refused
    for (long n = 1; n < 60; ++n) {
        long failed = 0;
        std::string failedPath;
        const bool packed = packRefusing(pf::Kind::Commit, n, platform::winerr::kWriteError, failed, failedPath);
        EXPECT_EQ(packed, failed == 0) << "commit " << n << " of " << failedPath;
        reopen();
        expectBeforeOrAfter("commit " + std::to_string(n) + " refused: " + failedPath);
        EXPECT_FALSE(fs::exists(dir.file(platform::kSwapJournal)));
        if (failed == 0) break;
        refused.insert(fs::path(failedPath).filename().string());
    }
    auto refusedOne = [&](const std::string& prefix) {
        for (const std::string& name : refused)
            if (name.rfind(prefix, 0) == 0 && platform::IsProgramTemporary(name)) return true;
        return false;
    };
    EXPECT_TRUE(refusedOne("PACK")) << "the packed table's copy is committed before its rename";
    EXPECT_TRUE(refusedOne("MDX")) << "the rebuilt index is committed before its rename";
}

}  // namespace
