// The switch that makes the nth write, truncate or commit of this process fail: what the
// file holds after a refused call, on plain and on mapped files.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/faults.h"
#include "platform/core/files.h"
#include "tests/support/testsupport.h"

using namespace platform;
using testsupport::ScratchDir;

namespace {

// The switch holds for the whole process. Disarming in a destructor covers a test that a failed
// ASSERT leaves early, which would otherwise pass its faults on to the next test.
struct Off {
    ~Off() { faults::disarm(); }
};

// "0123456789" in a new exclusive file, mapped when asked and the file system allows.
bool makeFile(File& f, const ScratchDir& dir, bool mapped)
{
    // Callers count or arm after this returns, so the write made here is not one of the numbered
    // calls.
    if (f.create(dir.file("t.bin")) != 0 || f.write("0123456789", 10) != 0) return false;
    return !mapped || f.mapExclusive();
}

}  // namespace

TEST(faults, CountsEachKindOfCallAndFailsNone)
{
    ScratchDir dir;
    Off off;
    File f;
    ASSERT_TRUE(makeFile(f, dir, false));
    // Counting starts from zero here: the two writes below give 2, without the one that filled the
    // file.
    faults::count();
    EXPECT_EQ(f.writeAt(0, "ab", 2), 0u);
    EXPECT_EQ(f.writeAt(2, "cd", 2), 0u);
    EXPECT_EQ(f.truncate(8), 0u);
    EXPECT_EQ(f.commit(), 0u);
    EXPECT_EQ(faults::calls(faults::Kind::Write), 2);
    EXPECT_EQ(faults::calls(faults::Kind::Truncate), 1);
    EXPECT_EQ(faults::calls(faults::Kind::Commit), 1);
    EXPECT_EQ(faults::failed(), 0);
    faults::disarm();
    EXPECT_EQ(f.writeAt(8, "x", 1), 0u);
    EXPECT_EQ(faults::calls(faults::Kind::Write), 2) << "nothing is counted once disarmed";
    f.close();
    // "abcd" over the first four bytes, "4567" left by the cut to 8, then the "x" written at
    // offset 8.
    EXPECT_EQ(dir.read("t.bin"), "abcd4567x");
}

TEST(faults, TheNthWriteFailsAndLeavesTheFileAsItWas)
{
    for (const bool mapped : {false, true}) {
        for (const bool lasting : {false, true}) {
            SCOPED_TRACE(std::string(mapped ? "mapped" : "plain") + (lasting ? ", lasting" : ", once"));
            ScratchDir dir;
            Off off;
            File f;
            ASSERT_TRUE(makeFile(f, dir, mapped));
            // The second write is the one refused. With lasting set the third fails too, so two
            // failures are counted and the file stays at 10 bytes; without it the third grows the
            // file to 11.
            faults::arm(faults::Kind::Write, 2, winerr::kDiskFull, lasting);
            EXPECT_EQ(f.writeAt(0, "A", 1), 0u);
            // On a mapped file a write inside the file can be a plain memory copy, yet it has to
            // count and fail like a write call.
            EXPECT_EQ(f.writeAt(1, "B", 1), winerr::kDiskFull);                  // inside the file
            EXPECT_EQ(f.writeAt(10, "C", 1), lasting ? winerr::kDiskFull : 0u);  // growing it
            EXPECT_EQ(faults::failed(), lasting ? 2 : 1);
            faults::disarm();
            EXPECT_EQ(f.size(), lasting ? 10 : 11);
            f.close();
            EXPECT_EQ(dir.read("t.bin"), lasting ? "A123456789" : "A123456789C");
        }
    }
}

TEST(faults, ARefusedTruncateOrCommitChangesNothing)
{
    for (const bool mapped : {false, true}) {
        SCOPED_TRACE(mapped ? "mapped" : "plain");
        ScratchDir dir;
        Off off;
        File f;
        ASSERT_TRUE(makeFile(f, dir, mapped));
        // No code is given, so the refusal carries the default one, kWriteError.
        faults::arm(faults::Kind::Truncate, 1);
        EXPECT_EQ(f.truncate(4), winerr::kWriteError);
        EXPECT_EQ(f.size(), 10);
        // Without lasting the fault strikes once, so the same commit asked for again succeeds.
        faults::arm(faults::Kind::Commit, 1, winerr::kGeneralFailure);
        EXPECT_EQ(f.commit(), winerr::kGeneralFailure);
        EXPECT_EQ(f.commit(), 0u);
        EXPECT_EQ(f.isMapped(), mapped);
        // Armed for commits, the switch lets writes through. The file takes one after both
        // refusals, so they left it usable and, where it was mapped, still mapped.
        EXPECT_EQ(f.writeAt(0, "Z", 1), 0u);
        faults::disarm();
        f.close();
        EXPECT_EQ(dir.read("t.bin"), "Z123456789");
    }
}
