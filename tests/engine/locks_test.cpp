// Record and append locks of shared tables, seen from this process and from a second one
// (the lock probe finds the regions at their byte offsets; the engine probe is another
// desktop running the engine), delete and recall, reopening and the pumping wait.
#include "engine/semaphore.h"
#include "platform/core/clock.h"
#include "platform/core/events.h"
#include "platform/core/exceptions.h"
#include "tests/engine/areafixture.h"

using namespace engine;
using areatest::AreaTest;
using testsupport::ProbeHolder;
using testsupport::ProgramSession;
using testsupport::runProbe;

namespace {

class locks : public AreaTest {
protected:
    // What a second process gets when it tries to lock `length` bytes at `offset`.
    std::string probeLock(const std::string& path, std::uint64_t offset, std::uint64_t length)
    {
        return runProbe({"lock", path, "66", std::to_string(offset), std::to_string(length)});
    }
    static constexpr std::uint64_t B = 0x40000000;
    // The layout of the default table: 3 fields, header 32 + 3 x 32 + 1, record 1 + 6 + 4 + 8.
    static constexpr std::uint64_t kHeader = 129;
    static constexpr std::uint64_t kRecord = 19;
};

TEST_F(locks, theLockRegionsLieAtTheirOffsets)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}, {"B", 2, false}, {"C", 3, false}});
    open(1, path);
    ASSERT_TRUE(ALock());
    EXPECT_EQ(probeLock(path, B + 1, 1), "0 33");
    EXPECT_EQ(probeLock(path, B, 1), "0 0");
    EXPECT_EQ(probeLock(path, B + 2, 1), "0 0");
    Unlock();
    EXPECT_EQ(probeLock(path, B + 1, 1), "0 0");

    Go(3);
    ASSERT_TRUE(RLock());
    const std::uint64_t record3 = B + kHeader + 2 * kRecord;
    EXPECT_EQ(probeLock(path, record3, kRecord), "0 33");
    EXPECT_EQ(probeLock(path, record3 + kRecord - 1, 1), "0 33");
    EXPECT_EQ(probeLock(path, record3 - 1, 1), "0 0");
    EXPECT_EQ(probeLock(path, record3 + kRecord, 1), "0 0");
    Unlock();
    EXPECT_EQ(probeLock(path, record3, kRecord), "0 0");

    ASSERT_TRUE(LockBaseByte());
    EXPECT_EQ(probeLock(path, B, 1), "0 33");
    EXPECT_EQ(probeLock(path, B + 1, 1), "0 0");
    UnlockBaseByte();
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(probeLock(path, B, 1), "0 0");
}

TEST_F(locks, recordLocksGatherInOneListUntilUnlock)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}, {"B", 2, false}});
    open(1, path);
    Go(1);
    EXPECT_TRUE(RLock());
    EXPECT_TRUE(RLock());
    EXPECT_EQ(CurrentWorkArea()->lockedRecords, std::vector<std::int32_t>{1});
    Go(2);
    EXPECT_TRUE(RLock());
    EXPECT_EQ(CurrentWorkArea()->lockedRecords, (std::vector<std::int32_t>{2, 1}));
    EXPECT_TRUE(IsLocked(1));
    EXPECT_FALSE(ALock());  // record locks and the append lock exclude each other
    Unlock();
    EXPECT_FALSE(IsLocked(1));
    EXPECT_EQ(probeLock(path, B + kHeader, 2 * kRecord), "0 0");
    EXPECT_TRUE(ALock());
    EXPECT_FALSE(RLock());
    Unlock();
}

TEST_F(locks, twoAreasOfOneProcessCompeteLikeTwoDesktops)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}, {"B", 2, false}, {"C", 3, false}});
    open(1, path, false, "ONE");
    open(2, path, false, "TWO");
    Select(1);
    Go(2);
    ASSERT_TRUE(RLock());
    ASSERT_TRUE(ALock() == false);
    Select(2);
    Go(2);
    EXPECT_FALSE(RLock());
    Go(3);
    EXPECT_TRUE(RLock());
    Unlock();
    EXPECT_TRUE(ALock());
    Select(1);
    Unlock();
    EXPECT_FALSE(ALock());  // area 2 holds it
}

TEST_F(locks, closingAnAreaFreesItsRecordAndAppendLocksForTheOthers)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}, {"B", 2, false}});
    for (const bool appendLock : {false, true}) {
        SCOPED_TRACE(appendLock ? "append lock" : "record lock");
        open(1, path, false, "ONE");
        open(2, path, false, "TWO");
        Select(1);
        Go(2);
        ASSERT_TRUE(appendLock ? ALock() : RLock());
        Select(2);
        Go(2);
        ASSERT_FALSE(appendLock ? ALock() : RLock());
        Select(1);
        CloseArea();
        EXPECT_EQ(probeLock(path, appendLock ? B + 1 : B + kHeader + kRecord, appendLock ? 1 : kRecord), "0 0");
        Select(2);
        EXPECT_TRUE(appendLock ? ALock() : RLock());
        Unlock();
        // Opened again, the area starts on the first record and holds no lock.
        open(1, path, false, "ONE");
        EXPECT_EQ(RecNo(), 1);
        EXPECT_EQ(text(1), "A");
        EXPECT_EQ(CurrentWorkArea()->lockState, LockState::None);
        EXPECT_FALSE(IsLocked(2));
        CloseAllAreas();
    }
}

TEST_F(locks, anExclusiveTableNeedsNoLocks)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}, {"B", 2, false}});
    open(1, path, true);
    EXPECT_EQ(runProbe({"open", path, "66"}), "32");
    Go(1);
    DeleteRec();
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(dir.read("t.dbf")[kHeader], '*');
    RecallRec();
    EXPECT_EQ(dir.read("t.dbf")[kHeader], ' ');
    EXPECT_TRUE(ALock());
    Unlock();
    EXPECT_TRUE(RLock());
    EXPECT_TRUE(IsLocked(1));
    Unlock();

    // On the phantom: nothing to delete, nothing to recall.
    Go(2);
    Skip(1);
    DeleteRec();
    EXPECT_EQ(ErrorCode(), 0);
    RecallRec();
    EXPECT_EQ(ErrorCode(), 1103);
    EXPECT_EQ(detail(), path + " at EOF [RecallRec]");
}

TEST_F(locks, deleteAndRecallOnASharedTableNeedTheRecordLock)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}, {"B", 2, false}});
    open(1, path);
    Go(2);
    DeleteRec();
    EXPECT_EQ(ErrorCode(), 1200);
    EXPECT_EQ(detail(), path + " Record not locked [DeleteRec]");
    ASSERT_TRUE(ALock());
    RecallRec();
    EXPECT_EQ(ErrorCode(), 1200);
    EXPECT_EQ(detail(), path + " Record not locked [RecallRec]");
    Unlock();

    ASSERT_TRUE(RLock());
    DeleteRec();
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(Deleted());
    EXPECT_EQ(dir.read("t.dbf")[kHeader + kRecord], '*');
    RecallRec();
    EXPECT_FALSE(Deleted());
    EXPECT_EQ(dir.read("t.dbf")[kHeader + kRecord], ' ');
    Unlock();
    Skip(1);
    DeleteRec();  // the phantom is never locked
    EXPECT_EQ(ErrorCode(), 1200);
}

TEST_F(locks, reopenMakesASharedTableExclusiveAndBack)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}});
    open(1, path);
    ASSERT_TRUE(RLock());
    EXPECT_EQ(ReopenTable(true), 0);
    EXPECT_FALSE(IsLocked(1));  // the locks went with the old handle
    EXPECT_TRUE(CurrentWorkArea()->exclusive);
    EXPECT_EQ(runProbe({"open", path, "66"}), "32");
    EXPECT_EQ(ReopenTable(false), 0);
    EXPECT_FALSE(CurrentWorkArea()->exclusive);
    EXPECT_EQ(runProbe({"open", path, "66"}), "0");

    {
        ProbeHolder other({path, "66"});
        ASSERT_EQ(other.greeting(), "ready 0 0");
        EXPECT_EQ(ReopenTable(true), 32);
        EXPECT_FALSE(CurrentWorkArea()->table.file.isOpen());
        EXPECT_EQ(ReopenTable(false), 0);
    }
    EXPECT_EQ(RecCount(), 1);

    open(2, path, true, "SOLA");
    EXPECT_EQ(ErrorCode(), 32);  // area 1 still has it open
    Select(1);
    CloseArea();
    open(2, path, true, "SOLA");
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(ReopenTable(false), 5);  // opened with EXCLUSIVE: stays exclusive
}

TEST_F(locks, pumpWaitRunsMessagesOnlyForLongerWaitsAndStopsWhenTheProgramEnds)
{
    int pumped = 0;
    platform::setWaitMessagesHook([&] { ++pumped; });
    PumpWait(5);
    EXPECT_EQ(pumped, 0);
    PumpWait(100);
    EXPECT_GT(pumped, 0);

    // Asked to end, a long wait returns at once: well before half of it however loaded the
    // machine (a wait that went on to its end would take all of it).
    platform::requestTerminate();
    const std::uint64_t start = platform::tickCountMs();
    PumpWait(60000);
    EXPECT_LT(platform::tickCountMs() - start, 30000u);
    platform::resetTerminateRequest();
    platform::setWaitMessagesHook(nullptr);
}

TEST_F(locks, aHandlerThatSelectsAnotherAreaDuringAWaitLeavesTheWaitingAreaCurrent)
{
    // A grid painting its rows while a write of another table waits: its own table's area
    // is selected meanwhile; the waiting table's area is current again after every turn,
    // whichever engine wait let the handler run.
    open(1, tableWith("a.dbf", {{"A", 1, false}}));
    open(2, tableWith("b.dbf", {{"B", 1, false}}));
    Select(1);
    int turns = 0;
    platform::setWaitMessagesHook([&] {
        ++turns;
        Select(2);
    });
    PumpWait(50);
    EXPECT_GT(turns, 0);
    EXPECT_EQ(CurrentArea(), 1);
    ASSERT_NE(Semaphores().waitMessages, nullptr);
    turns = 0;
    Semaphores().waitMessages();
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(CurrentArea(), 1);
    platform::setWaitMessagesHook(nullptr);
}

TEST_F(locks, twoProcessesShareOneTable)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}, {"B", 2, false}});
    open(1, path);
    ProgramSession other({VENDARO_ENGINEPROBE});
    ASSERT_EQ(other.ask("use " + path), "0");

    // The other desktop appends; this one sees the records without reopening.
    EXPECT_EQ(other.ask("append X"), "5|File must be locked to append: " + path + " [APPEND]");
    EXPECT_EQ(other.ask("alock"), "1");
    EXPECT_FALSE(ALock());
    EXPECT_EQ(other.ask("append X"), "0|");
    EXPECT_EQ(other.ask("append Y"), "0|");
    EXPECT_EQ(other.ask("unlock"), "ok");
    // This side's append goes after them without anything having been reread first.
    EXPECT_TRUE(ALock());
    add("Z", 5);
    EXPECT_EQ(RecNo(), 5);
    Unlock();
    EXPECT_EQ(other.ask("reccount"), "5");
    Go(4);
    EXPECT_EQ(text(1), "Y");
    EXPECT_EQ(RecCount(), 5);

    // A record locked here can be neither locked nor replaced there.
    Go(2);
    ASSERT_TRUE(RLock());
    EXPECT_EQ(other.ask("rlock 2"), "0");
    EXPECT_EQ(other.ask("replace 2 OTRO"), "1200|Record #2 in " + path + " [REPLACE]");
    EXPECT_EQ(other.ask("rlock 3"), "1");
    EXPECT_EQ(other.ask("replace 3 OTRO"), "0|");
    Unlock();
    EXPECT_EQ(other.ask("unlock"), "ok");
    EXPECT_EQ(other.ask("rlock 2"), "1");
    Go(3);
    EXPECT_EQ(text(1), "OTRO");
    Go(2);
    EXPECT_FALSE(RLock());
}

}  // namespace
