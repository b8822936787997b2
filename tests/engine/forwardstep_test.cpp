// The forward step inside a run of reads, taken from the leaf the tag's cursor holds: a
// walk with it gives the records the general skip gives, in the same order, over deleted
// records (hidden or shown), repeated keys and the ends of leaves, and when another
// desktop writes in the middle of a walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/dvcommon.h"
#include "engine/dvndx.h"
#include "engine/forwardstep.h"
#include "engine/navigate.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "platform/core/clock.h"
#include "tests/engine/areafixture.h"
#include "tests/engine/sharedtable.h"
#include "tests/support/testsupport.h"

using namespace engine;
using sharedtable::code;
using sharedtable::join;
using testsupport::ProgramSession;

namespace {

// The step switched on or off for one scope.
class StepInLeaf {
public:
    explicit StepInLeaf(bool on) : was_(ForwardStepInLeaf()) { ForwardStepInLeaf() = on; }
    ~StepInLeaf() { ForwardStepInLeaf() = was_; }
    StepInLeaf(const StepInLeaf&) = delete;
    StepInLeaf& operator=(const StepInLeaf&) = delete;

private:
    bool was_;
};

using Walk = std::vector<std::pair<std::int32_t, std::string>>;  // record, code

class ForwardStepTest : public areatest::AreaTest {
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        EngineStartup();
        SetImmediateErrors(false);
        SetFlushOnWriteState(false);
    }

    // 600 records of 200 codes, each code on three records far apart (record i has code
    // i mod 200), so that the tag's order is not the records' order; the records of codes
    // 60 to 129 are deleted (a run of deleted entries across leaves) and so is every
    // seventh record. Open shared in area 1 in CODIGO order.
    std::string lines()
    {
        const std::string path = createTable("lin.dbf");
        open(1, path, true);
        for (int i = 1; i <= 600; ++i) {
            const int key = i % 200;
            add(code(key), i, (key >= 60 && key < 130) || i % 7 == 0);
        }
        EXPECT_TRUE(MakeIndexAndOpen({{"CODIGO", "CODIGO", "", false, false}}, "")) << LastErrorText();
        CloseArea();
        open(1, path, false);
        EXPECT_TRUE(SetIndexTo("")) << LastErrorText();
        EXPECT_TRUE(SetOrderToTag("CODIGO"));
        return path;
    }

    // The lines open with deleted records hidden and another desktop on them, for `body`.
    void withAnotherDesktop(const std::function<void(ProgramSession&)>& body)
    {
        const std::string path = lines();
        SetIgnoreDel(1);
        ProgramSession other({VENDARO_ENGINEPROBE});
        join(other, path);
        body(other);
        other.finish();
        SetIgnoreDel(0);
    }

    // A walk as the general skip makes it, after whatever was written.
    static Walk walkWithoutStep(const std::string& from)
    {
        StepInLeaf off(false);
        return walk(from);
    }

    static bool shows(const Walk& w, const std::pair<std::int32_t, std::string>& record)
    {
        return std::find(w.begin(), w.end(), record) != w.end();
    }

    // From `from` (the top when empty) to the end, one step at a time inside a run of
    // reads: each record and its code. Started anew when the run is read again.
    static Walk walk(const std::string& from, const std::function<void(int)>& atMove = {})
    {
        return walkFrom(
            [&from] {
                if (from.empty()) GoTop();
                else FindNear(from);
            },
            atMove);
    }

    // The same from where `place` puts the area (where it stands when `place` does nothing).
    static Walk walkFrom(const std::function<void()>& place, const std::function<void(int)>& atMove = {})
    {
        Walk seen;
        int runs = 0;
        ReadRun([&] {
            ++runs;
            seen.clear();
            place();
            for (int move = 0; !dEOF() && move < 100000; ++move) {
                seen.emplace_back(RecNo(), SlotText(FieldAddress(1)));
                if (runs == 1 && atMove) atMove(move);
                Skip(1);
            }
        });
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        return seen;
    }
};

using engine_forwardstep = ForwardStepTest;

}  // namespace

// Deleted records hidden and shown, from the top and from the middle of a run of
// repeated keys: the walk with the step equals the walk without it, and both are the
// records a plain reading of the table expects.
TEST_F(engine_forwardstep, AWalkWithTheStepEqualsAWalkWithout)
{
    lines();
    struct Case {
        const char* what;
        bool hide;
        const char* from;
    };
    const Case cases[] = {{"deleted hidden, from the top", true, ""},
                          {"deleted shown, from the top", false, ""},
                          {"deleted hidden, from a repeated key", true, "C00017"},
                          {"deleted hidden, from just before the deleted run", true, "C00059"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetIgnoreDel(c.hide ? 1 : 0);
        Walk with, without;
        {
            StepInLeaf on(true);
            const std::uint64_t before = ForwardStepsTaken();
            with = walk(c.from);
            // Most steps stay inside a leaf.
            EXPECT_GT(ForwardStepsTaken() - before, with.size() / 2);
        }
        {
            StepInLeaf off(false);
            const std::uint64_t before = ForwardStepsTaken();
            without = walk(c.from);
            EXPECT_EQ(ForwardStepsTaken(), before);
        }
        EXPECT_EQ(with, without);
        // What the table holds: codes in order, each code's records in record order.
        Walk want;
        for (int key = 0; key < 200; ++key)
            for (int i = key == 0 ? 200 : key; i <= 600; i += 200)
                if (code(key) >= c.from && !(c.hide && ((key >= 60 && key < 130) || i % 7 == 0)))
                    want.emplace_back(i, code(key));
        EXPECT_EQ(with, want);
    }
    SetIgnoreDel(0);
}

// Another desktop rewrites a record ahead of the walk (its code moved to the end) and
// appends one into the part still to be walked, in the middle of the walk: the run is read
// again, with the step or without, and shows what a walk after the writes shows.
TEST_F(engine_forwardstep, AWriteByAnotherDesktopInTheMiddleOfAWalkIsSeenAsWithoutTheStep)
{
    struct Case {
        const char* what;
        bool step;
        std::vector<std::pair<std::string, std::string>> writes;  // command, answer
        std::pair<std::int32_t, std::string> shown;               // a record as written
    };
    const Case cases[] = {
        {"rewrite, with the step",
         true,
         {{"rlock 150", "1"}, {"replace 150 C00300", "0|"}, {"unlock", "ok"}},
         {150, "C00300"}},
        {"rewrite, without the step",
         false,
         {{"rlock 151", "1"}, {"replace 151 C00301", "0|"}, {"unlock", "ok"}},
         {151, "C00301"}},
        {"append, with the step", true, {{"alock", "1"}, {"append C00175 900", "0|"}, {"unlock", "ok"}}, {601, "C00175"}},
        {"append, without the step",
         false,
         {{"alock", "1"}, {"append C00176 901", "0|"}, {"unlock", "ok"}},
         {602, "C00176"}}};
    withAnotherDesktop([&cases](ProgramSession& other) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            StepInLeaf step(c.step);
            const std::uint64_t before = ForwardStepsTaken();
            const Walk seen = walk("", [&](int move) {
                if (move != 40) return;
                for (const auto& [command, answer] : c.writes) EXPECT_EQ(other.ask(command), answer) << command;
            });
            EXPECT_EQ(ForwardStepsTaken() > before, c.step);
            EXPECT_EQ(seen, walkWithoutStep(""));
            EXPECT_TRUE(shows(seen, c.shown)) << c.shown.second;
        }
    });
}

// Another desktop moves a record ahead of where this one stands to another key between two
// operations; the next run of reads starts with a step from there, with no seek of its own:
// it sees the record under its new key, with the step or without.
TEST_F(engine_forwardstep, AWriteBetweenTwoRunsIsSeenByTheFirstStepOfTheNext)
{
    struct Case {
        const char* what;
        bool step;
        int record;
        const char* moved;
    };
    const Case cases[] = {{"with the step", true, 12, "C00190"}, {"without the step", false, 16, "C00191"}};
    withAnotherDesktop([&cases](ProgramSession& other) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            walk("");  // the leaves this desktop holds are the file's before the write
            ASSERT_TRUE(FindNear("C00010"));
            const std::string n = std::to_string(c.record);
            EXPECT_EQ(other.ask("rlock " + n), "1");
            EXPECT_EQ(other.ask("replace " + n + " " + c.moved), "0|");
            EXPECT_EQ(other.ask("unlock"), "ok");
            // What this desktop last read of the semaphore is older than the span it stands for
            // an opening read: the run reads it again, finds the write made, and stands.
            platform::sleepMs(300);
            StepInLeaf step(c.step);
            const Walk seen = walkFrom([] {});
            EXPECT_EQ(seen, walkWithoutStep("C00010"));
            EXPECT_TRUE(shows(seen, {c.record, c.moved}));
        }
    });
}
