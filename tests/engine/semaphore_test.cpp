// Index semaphore files: the bytes of the ".@S@" record through logins, read and write
// sections and logouts, stale files, the waits between desktops and the error texts.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/semaphore.h"
#include "engine/startup.h"
#include "platform/core/events.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "tests/engine/semareas.h"
#include "tests/support/testsupport.h"

using namespace engine;
using testsupport::ProgramSession;
using testsupport::ScratchDir;

namespace {

using Bytes = std::vector<int>;
const std::string kSemaphoreErrorText =
    "Error # 1202 (Semaphore file error. Possible solutions: log into network or load SHARE.EXE before running "
    "Windows)\r\n";
const std::string kInternalErrorText = "Error # 254 (Dorvo internal error)\r\n";

class semaphore : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string table = dir.file("datos.dbf");
    std::string semFile = dir.file("datos.@S@");

    void SetUp() override { ASSERT_EQ(semtest::startWithTable(table), 0); }

    void TearDown() override
    {
        semtest::closeAll();
        ResetSemaphores();
        platform::resetTerminateRequest();
        platform::setWaitMessagesHook(nullptr);
        SetSemaphoreTimeoutSeconds(kSemaphoreDefaultTimeout);
    }

    // The record as another desktop would read it; empty when there is no file.
    Bytes record() const
    {
        if (!std::filesystem::exists(semFile)) return {};
        Bytes out;
        for (unsigned char c : dir.read("datos.@S@")) out.push_back(c);
        return out;
    }

    void writeSemaphore(const Bytes& bytes, bool yesterday = false) const
    {
        std::string raw;
        for (int b : bytes) raw.push_back(static_cast<char>(b));
        dir.write("datos.@S@", raw);
        if (yesterday)
            std::filesystem::last_write_time(semFile,
                                             std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
    }

    void login(int area)
    {
        semtest::select(area);
        HandleSemafore(kSemLogin);
    }
    void logout(int area)
    {
        semtest::select(area);
        HandleSemafore(kSemLogout);
    }
    // Areas 1 and 2 of this desktop logged in to the table.
    void twoAreasLoggedIn()
    {
        semtest::use(1, table);
        semtest::use(2, table);
        login(1);
        login(2);
    }

    // The message of the EDorvoError that f raises; empty when it raises none.
    static std::string raised(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const EDorvoError& e) {
            return e.what();
        }
        return {};
    }

    // Another desktop keeping the semaphore file open, as one logged in does.
    std::unique_ptr<testsupport::ProbeHolder> heldByAnotherDesktop() const
    {
        auto holder = std::make_unique<testsupport::ProbeHolder>(
            std::vector<std::string>{semFile, std::to_string(platform::fmode::kSharedReadWrite)});
        EXPECT_EQ(holder->greeting(), "ready 0 0");
        return holder;
    }

    // Area 1 and another desktop logged in to the table; the other desktop then obeys
    // `first` (a probe command such as "read" or "write").
    std::unique_ptr<ProgramSession> bothLoggedIn(const std::string& first)
    {
        semtest::use(1, table);
        login(1);
        auto other = std::make_unique<ProgramSession>(std::vector<std::string>{VENDARO_SEMPROBE});
        EXPECT_EQ(other->ask("use " + table), "0");
        EXPECT_EQ(other->ask("login"), "ok");
        EXPECT_EQ(other->ask(first), "ok");
        return other;
    }
};

}  // namespace

TEST_F(semaphore, Names)
{
    EXPECT_EQ(SemaphoreFileName("/datos/Articulo.DBF"), "/datos/Articulo.@S@");
    EXPECT_EQ(SemaphoreFileName("/datos/clientes.dbf"), "/datos/clientes.@S@");
    const std::vector<std::string> names = {"LOGIN", "LOGOUT", "INCREAD", "DECREAD", "LOCKSEMAPHORE", "UNLOCKSEMAPHORE"};
    for (int action = 0; action < 6; ++action) EXPECT_EQ(SemaphoreActionName(action), names[action]);
}

TEST_F(semaphore, LoginsOfAreasAndDesktopsAndTheLastLogout)
{
    ASSERT_EQ(semtest::use(1, table), 0);
    ASSERT_EQ(semtest::use(2, table), 0);
    ProgramSession other({VENDARO_SEMPROBE});
    ASSERT_EQ(other.ask("use " + table), "0");

    login(1);
    EXPECT_EQ(record(), (Bytes{1, 0, 0, 0}));
    EXPECT_TRUE(SemaphoreLoggedIn());
    login(1);  // already logged in: nothing
    EXPECT_EQ(record(), (Bytes{1, 0, 0, 0}));
    ASSERT_EQ(other.ask("login"), "ok");
    EXPECT_EQ(record(), (Bytes{2, 0, 0, 0}));
    login(2);
    EXPECT_EQ(record(), (Bytes{3, 0, 0, 0}));

    // A write section left open by a closing area ends with its logout.
    semtest::select(2);
    SetLockSemaphoreProc(true);
    EXPECT_EQ(record(), (Bytes{3, 1, 0, 0}));
    logout(2);
    EXPECT_FALSE(SemaphoreLoggedIn());
    EXPECT_EQ(record(), (Bytes{2, 0, 0, 0}));
    ASSERT_EQ(other.ask("logout"), "ok");
    EXPECT_EQ(record(), (Bytes{1, 0, 0, 0}));
    logout(1);
    EXPECT_EQ(record(), Bytes{});
    EXPECT_FALSE(std::filesystem::exists(semFile));
}

TEST_F(semaphore, WriteSectionsCountChangesThatReadersSee)
{
    twoAreasLoggedIn();

    semtest::select(2);
    SetLockSemaphoreProc(true);
    EXPECT_EQ(record(), (Bytes{2, 1, 0, 0}));
    SetLockSemaphoreProc(true);  // nested: no second section
    SetLockSemaphoreProc(false);
    EXPECT_EQ(record(), (Bytes{2, 1, 0, 0}));
    SetLockSemaphoreProc(false);
    EXPECT_EQ(record(), (Bytes{2, 0, 1, 0}));
    EXPECT_FALSE(IndexChangedElsewhere());  // the writer knows its own change

    semtest::select(1);
    EXPECT_FALSE(IndexChangedElsewhere());  // not read since
    SetReadSemaphoreProc(true);
    EXPECT_EQ(record(), (Bytes{2, 1, 1, 0}));
    EXPECT_TRUE(IndexChangedElsewhere());
    EXPECT_FALSE(IndexChangedElsewhere());  // seen now
    SetReadSemaphoreProc(false);
    EXPECT_EQ(record(), (Bytes{2, 0, 1, 0}));

    // A read bracket inside the area's own write section leaves the record alone.
    semtest::select(2);
    SetLockSemaphoreProc(true);
    SetReadSemaphoreProc(true);
    EXPECT_EQ(record(), (Bytes{2, 1, 1, 0}));
    SetReadSemaphoreProc(false);
    EXPECT_EQ(record(), (Bytes{2, 1, 1, 0}));
    SetLockSemaphoreProc(false);
    EXPECT_EQ(record(), (Bytes{2, 0, 2, 0}));
}

// A write section takes in its own change only: a change of another area (or desktop)
// that the section found on the record, and that no change check took in before it
// ended, is still seen by the next check.
TEST_F(semaphore, AWriteSectionLeavesAChangeItDidNotMakeToBeSeen)
{
    twoAreasLoggedIn();
    semtest::select(1);
    EXPECT_FALSE(IndexChangedElsewhere());

    semtest::select(2);
    SetLockSemaphoreProc(true);
    SetLockSemaphoreProc(false);
    semtest::select(1);
    SetLockSemaphoreProc(true);
    SetLockSemaphoreProc(false);
    EXPECT_EQ(record(), (Bytes{2, 0, 2, 0}));
    EXPECT_TRUE(IndexChangedElsewhere()) << "area 2's write, found by area 1's section";
    EXPECT_FALSE(IndexChangedElsewhere());

    // Its own sections alone: nothing to see.
    SetLockSemaphoreProc(true);
    SetLockSemaphoreProc(false);
    SetLockSemaphoreProc(true);
    SetLockSemaphoreProc(false);
    EXPECT_EQ(record(), (Bytes{2, 0, 4, 0}));
    EXPECT_FALSE(IndexChangedElsewhere());
}

TEST_F(semaphore, TheCounterWrapsAfter65534)
{
    writeSemaphore({0, 0, 0xFE, 0xFF});
    const auto holder = heldByAnotherDesktop();
    semtest::use(1, table);
    login(1);
    EXPECT_EQ(record(), (Bytes{1, 0, 0xFE, 0xFF}));
    SetLockSemaphoreProc(true);
    SetLockSemaphoreProc(false);
    EXPECT_EQ(record(), (Bytes{1, 0, 0, 0}));
    SetLockSemaphoreProc(true);
    SetLockSemaphoreProc(false);
    EXPECT_EQ(record(), (Bytes{1, 0, 1, 0}));
}

// Every desktop logged in holds the file open, so a file nobody holds was left by desktops
// that stopped without logging out (a power cut may leave a reader or a writer counted
// that is gone for good): it is reset, whatever its date.
TEST_F(semaphore, AFileNobodyHoldsIsResetWhateverItsDate)
{
    struct Case {
        const char* what;
        bool yesterday;
        bool heldElsewhere;
        Bytes after;
    };
    const Case cases[] = {
        {"yesterday's, nobody holds it: reset", true, false, {1, 0, 0, 0}},
        {"yesterday's, another desktop holds it: in use", true, true, {6, 3, 7, 0}},
        {"today's, nobody holds it: reset", false, false, {1, 0, 0, 0}},
        {"today's, another desktop holds it: in use", false, true, {6, 3, 7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeSemaphore({5, 3, 7, 0}, c.yesterday);
        std::unique_ptr<testsupport::ProbeHolder> holder;
        if (c.heldElsewhere) holder = heldByAnotherDesktop();
        semtest::use(1, table);
        login(1);
        EXPECT_EQ(record(), c.after);
        ResetSemaphores();
        semtest::closeAll();
    }
}

TEST_F(semaphore, FileInUseAtOpen)
{
    EXPECT_FALSE(SemaphoreFileInUse(table));
    writeSemaphore({1, 0, 0, 0}, true);
    EXPECT_FALSE(SemaphoreFileInUse(table));
    EXPECT_FALSE(std::filesystem::exists(semFile));  // erased
    writeSemaphore({1, 0, 0, 0});
    EXPECT_TRUE(SemaphoreFileInUse(table));
    EXPECT_TRUE(std::filesystem::exists(semFile));
}

TEST_F(semaphore, TheReadersByteStopsAt127)
{
    writeSemaphore({1, 127, 0, 0});
    const auto holder = heldByAnotherDesktop();
    semtest::use(1, table);
    login(1);
    HandleSemafore(kSemIncRead);
    EXPECT_EQ(record(), (Bytes{2, 127, 0, 0}));
    HandleSemafore(kSemDecRead);
    EXPECT_EQ(record(), (Bytes{2, 126, 0, 0}));
}

TEST_F(semaphore, BracketsNestAndRefuseAnExtraClose)
{
    semtest::use(1, table);
    login(1);
    struct Case {
        const char* routine;
        void (*bracket)(bool);
        Bytes inside;
    };
    const Case cases[] = {
        {"SetReadSemaphoreProc", &SetReadSemaphoreProc, {1, 1, 0, 0}},
        {"SetLockSemaphoreProc", &SetLockSemaphoreProc, {1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        c.bracket(true);
        c.bracket(true);
        EXPECT_EQ(record(), c.inside);
        c.bracket(false);
        EXPECT_EQ(record(), c.inside);
        c.bracket(false);
        EXPECT_EQ(record()[1], 0);
        EXPECT_EQ(raised([&] { c.bracket(false); }), kInternalErrorText + "Non-symmetrical Lock-Unlock [" + c.routine + "]");
        EXPECT_EQ(ErrorCode(), 254);
        // The counter is back at 0: the next bracket works as the first one did.
        c.bracket(true);
        EXPECT_EQ(record()[1], 1);
        c.bracket(false);
        EXPECT_EQ(record()[1], 0);
    }
}

TEST_F(semaphore, UnbalancedActionsRaiseWithTheEngineExceptionsOff)
{
    semtest::use(1, table);
    login(1);
    EXPECT_EQ(raised([] { HandleSemafore(kSemDecRead); }),
              kInternalErrorText + "Unbalanced IncRead/DecRead for semaphore file: " + semFile + " DECREAD");
    EXPECT_EQ(raised([] { HandleSemafore(kSemUnlockSemaphore); }),
              kInternalErrorText + "Unbalanced Lock/Unlock for semaphore file: " + semFile + " UNLOCKSEMAPHORE");
    EXPECT_EQ(ErrorCode(), 254);
    EXPECT_EQ(record(), (Bytes{1, 0, 0, 0}));
    // The nesting is balanced again afterwards.
    HandleSemafore(kSemIncRead);
    EXPECT_EQ(record(), (Bytes{1, 1, 0, 0}));
    HandleSemafore(kSemDecRead);
    EXPECT_EQ(record(), (Bytes{1, 0, 0, 0}));
}

TEST_F(semaphore, AreasThatTakeNoPart)
{
    semtest::use(1, table, true);  // exclusive
    login(1);
    SetReadSemaphoreProc(true);
    SetReadSemaphoreProc(false);
    EXPECT_FALSE(SemaphoreLoggedIn());
    EXPECT_FALSE(std::filesystem::exists(semFile));

    semtest::select(3);  // empty area
    HandleSemafore(kSemLogin);
    EXPECT_FALSE(SemaphoreLoggedIn());

    semtest::use(35, table);
    EXPECT_EQ(raised([] { HandleSemafore(kSemLogin); }),
              kInternalErrorText + "Work area [35] out of range. [HandleSemafore]");
    EXPECT_FALSE(std::filesystem::exists(semFile));
}

TEST_F(semaphore, AWriterWaitsForAnotherDesktopsReader)
{
    auto other = bothLoggedIn("read");
    EXPECT_EQ(record(), (Bytes{2, 1, 0, 0}));
    // The writer waits for the reader with the application's messages running: their
    // first turn is the reader's cue to leave, and it has left when the hook returns.
    int pauses = 0;
    platform::setWaitMessagesHook([&] {
        if (pauses++ == 0) {
            EXPECT_EQ(other->ask("endread"), "ok");
        }
    });
    SetLockSemaphoreProc(true);
    platform::setWaitMessagesHook(nullptr);
    EXPECT_GE(pauses, 1) << "the writer did not wait for the reader";
    EXPECT_EQ(record(), (Bytes{2, 1, 0, 0}));  // now the writer's
    SetLockSemaphoreProc(false);
    EXPECT_EQ(record(), (Bytes{2, 0, 1, 0}));

    // The other desktop learns of the change at its next read section.
    EXPECT_EQ(other->ask("changed"), "0");
    EXPECT_EQ(other->ask("read"), "ok");
    EXPECT_EQ(other->ask("changed"), "1");
    EXPECT_EQ(other->ask("changed"), "0");
    EXPECT_EQ(other->ask("endread"), "ok");
}

TEST_F(semaphore, AWriterKeepsNewReadersOut)
{
    auto other = bothLoggedIn("write");
    EXPECT_EQ(record(), (Bytes{2, 1, 0, 0}));
    // The writer holds the region for its whole section, so the reader's first try is
    // refused; its first pause before the next try is the writer's cue to leave, and the
    // writer has left when the hook returns.
    int pauses = 0;
    platform::setWaitMessagesHook([&] {
        if (pauses++ == 0) {
            EXPECT_EQ(other->ask("endwrite"), "ok");
        }
    });
    SetReadSemaphoreProc(true);
    platform::setWaitMessagesHook(nullptr);
    EXPECT_GE(pauses, 1) << "the reader did not wait for the writer";
    EXPECT_EQ(record(), (Bytes{2, 1, 1, 0}));
    EXPECT_TRUE(IndexChangedElsewhere());
    SetReadSemaphoreProc(false);
    EXPECT_EQ(record(), (Bytes{2, 0, 1, 0}));
}

TEST_F(semaphore, AWriterGivesUpWhenAReaderStays)
{
    SetSemaphoreTimeoutSeconds(1);
    auto other = bothLoggedIn("read");
    EXPECT_EQ(raised([] { SetLockSemaphoreProc(true); }),
              kSemaphoreErrorText + "1 second timeout, cannot read: " + semFile + "\r\n" +
                  "Possible cause: Other user's program has terminated abnormally.\r\n" +
                  "Cure: Log all users of this application off the network,\r\n" + "then delete " + semFile);
    EXPECT_EQ(ErrorCode(), 1202);
    EXPECT_EQ(record(), (Bytes{2, 1, 0, 0}));  // only the reader is counted

    // The refused bracket was never entered: once the reader has left, writing works.
    ASSERT_EQ(other->ask("endread"), "ok");
    SetLockSemaphoreProc(true);
    EXPECT_EQ(record(), (Bytes{2, 1, 0, 0}));
    SetLockSemaphoreProc(false);
    EXPECT_EQ(record(), (Bytes{2, 0, 1, 0}));
}

TEST_F(semaphore, LockWaitsGiveUpWithTheirTexts)
{
    // While the program is ending the 100 ms waits end at once, so the 10,001 tries pass quickly.
    auto other = bothLoggedIn("write");
    platform::requestTerminate();
    EXPECT_EQ(raised([] { SetReadSemaphoreProc(true); }),
              kSemaphoreErrorText + "10 second timeout: Cannot lock index semaphore file: " + semFile +
                  " INCREAD\r\nPossible cause: Network lock limit exceeded\r\n Lock result code: 33");
    EXPECT_EQ(record(), (Bytes{2, 1, 0, 0}));
    platform::resetTerminateRequest();
    ASSERT_EQ(other->ask("endwrite"), "ok");
    ASSERT_EQ(other->ask("logout"), "ok");
    logout(1);
    EXPECT_EQ(record(), Bytes{});

    // Another desktop holding the table's header lock keeps LOGIN out.
    {
        testsupport::ProbeHolder header(
            {table, std::to_string(platform::fmode::kSharedReadWrite), std::to_string(0x40000000u), "1"});
        ASSERT_EQ(header.greeting(), "ready 0 0");
        platform::requestTerminate();
        EXPECT_EQ(raised([this] { login(1); }),
                  kSemaphoreErrorText + "Cannot lock database for: " + semFile + " Action=LOGIN [Database Semaphore]");
        platform::resetTerminateRequest();
    }
    EXPECT_FALSE(SemaphoreLoggedIn());  // a failed login leaves the area logged out
    EXPECT_EQ(record(), Bytes{});
    login(1);
    EXPECT_EQ(record(), (Bytes{1, 0, 0, 0}));
}
