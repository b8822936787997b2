// Zap with each of its file calls refused in turn (a write, a cut, a commit, a rename or a
// removal the disk turns down): the table keeps its records with tags that walk them,
// or it is empty with empty tags; and the next desktop that opens it sees the same.
#include <filesystem>
#include <iostream>
#include <map>

#include "engine/tablecmds.h"
#include "platform/core/faults.h"
#include "tests/engine/stresscheck.h"

using namespace engine;
namespace fs = std::filesystem;
namespace pf = platform::faults;

namespace {

constexpr int kRecords = 40;

class zaprefused : public stresscheck::SharedTableTest {
protected:
    std::string path;
    std::map<std::string, std::string> pristine;

    void SetUp() override
    {
        stresscheck::SharedTableTest::SetUp();
        path = makeTable("caja.dbf");
        openExclusive(path);
        ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
        for (int n = 1; n <= kRecords; ++n) {
            appendFirstVersion(n);
            if (HasFatalFailure()) return;
        }
        CloseAllAreas();
        for (const auto& e : fs::directory_iterator(dir.path()))
            pristine[e.path().filename().string()] = dir.read(e.path().filename().string());
    }
    void TearDown() override
    {
        pf::disarm();
        stresscheck::SharedTableTest::TearDown();
    }

    void restore()
    {
        CloseAllAreas();
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        for (const auto& [name, bytes] : pristine) dir.write(name, bytes);
    }

    // Every record whole with every tag walking them, or none and empty tags.
    void expectWholeOrEmpty(const std::string& where)
    {
        SCOPED_TRACE(where);
        const std::vector<stresscheck::Stored> rows = stresscheck::ReadTable();
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        ASSERT_TRUE(rows.empty() || rows.size() == kRecords) << rows.size() << " records";
        for (const stresscheck::Stored& r : rows) EXPECT_TRUE(stresscheck::Whole(r));
        for (int tag = 1; tag <= 3; ++tag)
            EXPECT_EQ(stresscheck::Walk(tag), stresscheck::ExpectedOrder(rows, tag)) << "tag " << tag;
    }
};

TEST_F(zaprefused, aCallRefusedAtAnyStepLeavesTheTableWholeOrEmpty)
{
    const pf::Kind kinds[] = {pf::Kind::Write, pf::Kind::Truncate, pf::Kind::Commit, pf::Kind::Rename, pf::Kind::Remove};
    int refused = 0;
    for (const pf::Kind kind : kinds) {
        for (long n = 1; n < 200; ++n) {
            restore();
            openAsNextDesktop(path, true);
            pf::arm(kind, n, platform::winerr::kWriteError);
            const bool done = Zap();
            const long failed = pf::failed();
            const std::string at = pf::firstFailedPath();
            pf::disarm();
            const std::string where = "call " + std::to_string(n) + " of kind " + std::to_string(static_cast<int>(kind)) +
                                      " refused: " + at;
            if (failed == 0) {
                EXPECT_TRUE(done) << LastErrorText();
                expectWholeOrEmpty("nothing refused");
                break;
            }
            ++refused;
            EXPECT_FALSE(done);
            SetErrorCode(0);  // the refusal, reported
            expectWholeOrEmpty(where + ", in the same desktop");
            openAsNextDesktop(path, false);
            expectWholeOrEmpty(where + ", opened again");
        }
    }
    EXPECT_GT(refused, 5);
    std::cout << "[  ZAP     ] " << refused << " refused calls" << std::endl;
}

}  // namespace
