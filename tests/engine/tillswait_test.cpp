// A till waiting to enter its read section while another desktop finishes an append. The
// wait runs the application's pending events (a grid resized by a label that changed its
// text, say), and such an event may read the same table on the same work area before the
// waiting read has its section. That read must see the table as it is: the other
// desktop's new record through the index and in the record count together, never an
// index entry past the count it kept from before the append.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/dvcommon.h"
#include "engine/dvndx.h"
#include "engine/navigate.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "platform/core/events.h"
#include "tests/engine/areafixture.h"
#include "tests/engine/sharedtable.h"
#include "tests/support/testsupport.h"

using namespace engine;
using sharedtable::code;
using testsupport::ProgramSession;

namespace {

class TillsWaitTest : public areatest::AreaTest {
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        EngineStartup();  // the real index layer and semaphores
        SetImmediateErrors(false);
    }
    void TearDown() override
    {
        platform::setWaitMessagesHook(nullptr);
        AreaTest::TearDown();
    }

    // A lines table of `count` records coded C00010, C00020, ... tagged on its code, open
    // shared in area 1 with the tag in control.
    std::string lines(const std::string& name, int count)
    {
        const std::string path = createTable(name);
        open(1, path, true);
        for (int i = 1; i <= count; ++i) add(code(10 * i), i);
        EXPECT_TRUE(MakeIndexAndOpen({{"CODIGO", "CODIGO", "", false, false}}, "")) << LastErrorText();
        CloseArea();
        open(1, path);
        EXPECT_TRUE(SetIndexTo("")) << LastErrorText();
        EXPECT_TRUE(SetOrderToTag("CODIGO"));
        return path;
    }

    static std::string current() { return SlotText(FieldAddress(1)); }
};

using tills = TillsWaitTest;

}  // namespace

// The order of events that showed an error box at a till: a run of reads (a totals walk)
// reads the count, the other desktop appends inside its write section, so the run does not
// stand and runs again in a read section; that waits for the write section, and the event
// run during the wait walks the table on the same area after the other desktop has
// finished (its record and keys written, its change counted). The walk ends on the new
// record, with no error, and the totals walk that follows sees it too.
TEST_F(tills, appendSeenBeforeItsCountByAReadRunDuringAWait)
{
    struct Case {
        const char* what;
        int records;  // lines in the table before the other desktop appends
        int added;    // the code it appends: past the last key, or among them
    };
    const Case cases[] = {{"the first line after one", 1, 20}, {"a line among others", 5, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = lines("lineas" + std::to_string(c.records) + ".dbf", c.records);
        ProgramSession other({VENDARO_ENGINEPROBE});
        sharedtable::join(other, path);
        ASSERT_EQ(other.ask("alock"), "1");

        // One key of the counter: everything below reads in the same operation, which
        // began with a read in a section of its own (the semaphore's record read in it).
        platform::beginOperation();
        {
            ReadBatch section;
            GoTop();
        }
        int runs = 0;
        int waits = 0;
        std::vector<std::string> seenInWait;
        std::uint16_t errorInWait = 0;
        std::string detailInWait;
        platform::setWaitMessagesHook([&] {
            if (waits++ != 0) return;
            // The other desktop ends its write section: record, keys and change counter.
            EXPECT_EQ(other.ask("go"), "ok");
            // What a grid filled during the wait reads: its window from the top.
            GoTop();
            for (int guard = 0; !dEOF() && ErrorCode() == 0 && guard < 100; ++guard) {
                seenInWait.push_back(current());
                Skip(1);
            }
            errorInWait = ErrorCode();
            if (errorInWait != 0) detailInWait = LastErrorText();
            SetErrorCode(0);
        });
        std::vector<std::string> seenInRun;
        ReadRun([&] {
            seenInRun.clear();
            GoTop();
            while (!dEOF() && ErrorCode() == 0) {
                seenInRun.push_back(current());
                Skip(1);
            }
            // Only in the first run: the other desktop appends after the count was read.
            if (runs++ == 0) ASSERT_EQ(other.ask("hold " + code(c.added)), "inside|0|");
        });
        platform::setWaitMessagesHook(nullptr);
        if (waits == 0) {
            EXPECT_EQ(other.ask("go"), "ok");  // so that the checks below end
        }
        ASSERT_EQ(other.ask("unlock"), "ok");

        ASSERT_GE(runs, 2) << "the run stood although the other desktop wrote meanwhile";
        ASSERT_GE(waits, 1) << "the run again did not wait for the write section";
        std::vector<std::string> all;
        for (int i = 1; i <= c.records; ++i) all.push_back(code(10 * i));
        all.insert(std::lower_bound(all.begin(), all.end(), code(c.added)), code(c.added));
        EXPECT_EQ(errorInWait, 0) << detailInWait;
        EXPECT_EQ(seenInWait, all);
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        EXPECT_EQ(seenInRun, all);
        EXPECT_EQ(RecCount(), c.records + 1);
        CloseArea();
    }
}
