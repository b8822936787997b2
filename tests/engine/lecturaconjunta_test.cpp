// Tables held for one reading (engine/lecturaconjunta.h) against the index semaphore
// files of other desktops (vendaro_semprobe, a process of its own) and of this desktop's
// own work areas: a writer inside its section is waited for, every writer waits until the
// reading ends, a dead writer's section is not read over while others are in, and a dead
// writer's file nobody holds is named for the archive. Each wait is stepped through the
// application's messages: its first turn is the other side's cue.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/dvcommon.h"
#include "engine/lecturaconjunta.h"
#include "engine/semaphore.h"
#include "platform/core/events.h"
#include "tests/engine/semareas.h"
#include "tests/support/testsupport.h"

using namespace engine;
using testsupport::ProgramSession;

namespace {

using Bytes = std::vector<int>;

class jointread : public ::testing::Test {
protected:
    testsupport::ScratchDir dir;
    std::string table = dir.file("datos.dbf");
    std::string semFile = dir.file("datos.@S@");
    LecturaConjunta lectura;

    void SetUp() override { ASSERT_EQ(semtest::startWithTable(table), 0); }
    void TearDown() override
    {
        lectura.Release();
        platform::setWaitMessagesHook(nullptr);
        semtest::closeAll();
        ResetSemaphores();
    }

    Bytes record() const
    {
        if (!std::filesystem::exists(semFile)) return {};
        Bytes out;
        for (unsigned char c : dir.read("datos.@S@")) out.push_back(c);
        return out;
    }
    void login(int area)
    {
        semtest::select(area);
        HandleSemafore(kSemLogin);
    }
    std::unique_ptr<ProgramSession> otherDesktop(const std::string& then)
    {
        auto other = std::make_unique<ProgramSession>(std::vector<std::string>{VENDARO_SEMPROBE});
        EXPECT_EQ(other->ask("use " + table), "0");
        EXPECT_EQ(other->ask("login"), "ok");
        if (!then.empty()) EXPECT_EQ(other->ask(then), "ok");
        return other;
    }
    // Runs `f` with `cue` run at the first turn of messages of a wait inside it; answers
    // whether a wait came.
    template <class F, class C> bool waiting(F f, C cue)
    {
        int pauses = 0;
        platform::setWaitMessagesHook([&] {
            if (pauses++ == 0) cue();
        });
        f();
        platform::setWaitMessagesHook(nullptr);
        return pauses > 0;
    }
};

TEST_F(jointread, AWriterInsideItsSectionIsWaitedForAndEveryWriterWaitsTillTheEnd)
{
    semtest::use(1, table);
    login(1);
    auto other = otherDesktop("write");
    EXPECT_EQ(record(), (Bytes{2, 1, 0, 0}));
    std::string held = "not run";
    EXPECT_TRUE(waiting([&] { held = lectura.Hold({table}); }, [&] { EXPECT_EQ(other->ask("endwrite"), "ok"); }))
        << "the reading did not wait for the writer";
    EXPECT_EQ(held, "");
    EXPECT_EQ(record(), (Bytes{2, 1, 1, 0})) << "the writer's change made, the reading counted";
    EXPECT_TRUE(lectura.SemaforosConEnmienda().empty());

    // A writer of this desktop waits until the reading ends.
    semtest::select(1);
    EXPECT_TRUE(waiting([] { SetLockSemaphoreProc(true); }, [&] { lectura.Release(); }))
        << "the writer did not wait for the reading";
    EXPECT_EQ(record(), (Bytes{2, 1, 1, 0}));  // now the writer's
    SetLockSemaphoreProc(false);
    EXPECT_EQ(record(), (Bytes{2, 0, 2, 0}));
}

TEST_F(jointread, NobodyOpensTheIndexWhileTheTableIsHeld)
{
    EXPECT_EQ(lectura.Hold({table}), "");
    EXPECT_EQ(record(), Bytes{}) << "nobody in: no semaphore file made";
    semtest::use(1, table);
    EXPECT_TRUE(waiting([&] { login(1); }, [&] { lectura.Release(); })) << "the login did not wait for the reading";
    EXPECT_EQ(record(), (Bytes{1, 0, 0, 0}));
}

TEST_F(jointread, ADeadWritersSectionIsNotReadOverWhileOthersAreIn)
{
    semtest::use(1, table);
    login(1);
    auto other = otherDesktop("write");
    other->kill();
    EXPECT_EQ(record(), (Bytes{2, 1, 0, 0}));
    EXPECT_EQ(lectura.Hold({table}), table);
    EXPECT_EQ(record(), (Bytes{2, 1, 0, 0})) << "nothing held, nothing changed";
    // The next section of a desktop that is in takes the dead one over; then it reads.
    semtest::select(1);
    SetReadSemaphoreProc(true);
    SetReadSemaphoreProc(false);
    EXPECT_EQ(lectura.Hold({table}), "");
}

TEST_F(jointread, ADeadWritersFileNobodyHoldsIsNamedForTheArchive)
{
    auto other = otherDesktop("write");
    other->kill();
    EXPECT_EQ(record(), (Bytes{1, 1, 0, 0}));
    EXPECT_EQ(lectura.Hold({table}), "");
    EXPECT_EQ(lectura.SemaforosConEnmienda(), std::vector<std::string>{semFile});
    EXPECT_EQ(record(), (Bytes{1, 1, 0, 0})) << "left for the next open of the index to mend";
}

}  // namespace
