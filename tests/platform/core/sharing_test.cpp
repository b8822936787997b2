// Two desktops on one data folder: a second process (the probe) and a second open in
// this process must be refused exactly as Windows refuses them.
#include <gtest/gtest.h>

#include "platform/core/files.h"
#include "tests/support/testsupport.h"

using namespace platform;
using testsupport::ProbeHolder;
using testsupport::runProbe;
using testsupport::ScratchDir;

namespace {
std::string m(int mode) { return std::to_string(mode); }
}  // namespace

// first open's mode, second open's mode, does the second succeed?
struct ShareCase {
    int first;
    int second;
    bool allowed;
};

static const ShareCase kShareCases[] = {
    {fmode::kSharedReadWrite, fmode::kSharedReadWrite, true},      // two shared desktops
    {fmode::kSharedReadWrite, fmode::kExclusiveReadWrite, false},  // exclusive while held open
    {fmode::kExclusiveReadWrite, fmode::kSharedReadWrite, false},  // any open while held exclusive
    {fmode::kExclusiveReadWrite, fmode::kSharedRead, false},
    {fmode::kExclusiveReadWrite, fmode::kExclusiveReadWrite, false},
    {fmode::kSharedRead, fmode::kExclusiveRead, false},
    {fmode::kSharedRead, fmode::kSharedReadWrite, true},
    {fmode::kOpenRead | fmode::kShareDenyWrite, fmode::kSharedRead, true},
    {fmode::kOpenRead | fmode::kShareDenyWrite, fmode::kSharedReadWrite, false},
    {fmode::kSharedReadWrite, fmode::kOpenRead | fmode::kShareDenyWrite, false},
    {fmode::kOpenWrite | fmode::kShareDenyRead, fmode::kSharedRead, false},
    {fmode::kOpenWrite | fmode::kShareDenyRead, fmode::kOpenWrite | fmode::kShareDenyNone, true},
    {fmode::kOpenReadWrite | fmode::kShareCompat, fmode::kSharedRead, false},  // compat is exclusive
};

TEST(sharing, SecondOpenInThisProcessFollowsWindowsRules)
{
    ScratchDir dir;
    dir.write("t.dbf", "data");
    for (const auto& c : kShareCases) {
        File a, b;
        ASSERT_EQ(a.open(dir.file("t.dbf"), c.first), 0u);
        EXPECT_EQ(b.open(dir.file("t.dbf"), c.second), c.allowed ? 0u : winerr::kSharingViolation)
            << "first " << c.first << " second " << c.second;
    }
}

TEST(sharing, SecondProcessFollowsWindowsRules)
{
    ScratchDir dir;
    dir.write("t.dbf", "data");
    for (const auto& c : kShareCases) {
        File a;
        ASSERT_EQ(a.open(dir.file("t.dbf"), c.first), 0u);
        EXPECT_EQ(runProbe({"open", dir.file("t.dbf"), m(c.second)}), c.allowed ? "0" : "32")
            << "first " << c.first << " second " << c.second;
    }
    // And the other way round: the probe holds, this process asks.
    for (const auto& c : kShareCases) {
        ProbeHolder holder({dir.file("t.dbf"), m(c.first)});
        ASSERT_EQ(holder.greeting(), "ready 0 0");
        File b;
        EXPECT_EQ(b.open(dir.file("t.dbf"), c.second), c.allowed ? 0u : winerr::kSharingViolation)
            << "probe holds " << c.first << ", second " << c.second;
    }
}

TEST(sharing, ClosingReleasesAndCreateDoesNotEmptyAHeldFile)
{
    ScratchDir dir;
    dir.write("t.dbf", "precious");
    {
        ProbeHolder holder({dir.file("t.dbf"), m(fmode::kSharedReadWrite)});
        File f;
        EXPECT_EQ(f.create(dir.file("t.dbf")), winerr::kSharingViolation);
        EXPECT_EQ(dir.read("t.dbf"), "precious");
    }
    File f;
    EXPECT_EQ(f.open(dir.file("t.dbf"), fmode::kExclusiveReadWrite), 0u);
    f.close();
    EXPECT_EQ(runProbe({"open", dir.file("t.dbf"), m(fmode::kExclusiveReadWrite)}), "0");
}

TEST(locks, RecordRangesBetweenProcesses)
{
    ScratchDir dir;
    dir.write("t.dbf", std::string(100, ' '));
    const std::string path = dir.file("t.dbf");
    const std::string shared = m(fmode::kSharedReadWrite);
    {
        // Another desktop holds record 3's range (offset 0x40000000 + 3, one byte).
        ProbeHolder holder({path, shared, "0x40000003", "1"});
        ASSERT_EQ(holder.greeting(), "ready 0 0");
        File f;
        ASSERT_EQ(f.open(path, fmode::kSharedReadWrite), 0u);
        EXPECT_EQ(f.lock(0x40000003, 1), winerr::kLockViolation);
        EXPECT_EQ(f.lock(0x40000000, 10), winerr::kLockViolation);  // overlapping range
        EXPECT_TRUE(f.isLockedByOther(0x40000003, 1));
        EXPECT_EQ(f.lock(0x40000004, 1), 0u);  // the neighbour is free
        EXPECT_EQ(runProbe({"lock", path, shared, "0x40000004", "1"}), "0 33");
        EXPECT_EQ(f.unlock(0x40000004, 1), 0u);
        EXPECT_EQ(runProbe({"lock", path, shared, "0x40000004", "1"}), "0 0");
    }
    // The holder ended: its lock went with it.
    File f;
    ASSERT_EQ(f.open(path, fmode::kSharedReadWrite), 0u);
    EXPECT_EQ(f.lock(0x40000003, 1), 0u);
}

TEST(locks, TwoOpensInOneProcessConflictAsTwoDesktops)
{
    ScratchDir dir;
    dir.write("t.dbf", std::string(100, ' '));
    File a, b;
    ASSERT_EQ(a.open(dir.file("t.dbf"), fmode::kSharedReadWrite), 0u);
    ASSERT_EQ(b.open(dir.file("t.dbf"), fmode::kSharedReadWrite), 0u);
    EXPECT_EQ(a.lock(0x40000000, 1), 0u);
    EXPECT_EQ(b.lock(0x40000000, 1), winerr::kLockViolation);
    // Closing one table never drops the locks of the other (unlike classic POSIX locks).
    {
        File c;
        ASSERT_EQ(c.open(dir.file("t.dbf"), fmode::kSharedReadWrite), 0u);
    }
    EXPECT_EQ(b.lock(0x40000000, 1), winerr::kLockViolation);
    // Windows semantics on one handle: no overlapping second lock, unlock the exact range.
    EXPECT_EQ(a.lock(0x40000000, 1), winerr::kLockViolation);
    EXPECT_EQ(a.unlock(0x40000000, 2), winerr::kNotLocked);
    EXPECT_EQ(a.unlock(0x40000000, 1), 0u);
    EXPECT_EQ(b.lock(0x40000000, 1), 0u);
    // A read-only open still locks exclusively.
    File r1, r2;
    ASSERT_EQ(r1.open(dir.file("t.dbf"), fmode::kSharedRead), 0u);
    ASSERT_EQ(r2.open(dir.file("t.dbf"), fmode::kSharedRead), 0u);
    EXPECT_EQ(r1.lock(0x50000000, 4), 0u);
    EXPECT_EQ(r2.lock(0x50000000, 4), winerr::kLockViolation);
    EXPECT_EQ(a.lock(0x50000002, 1), winerr::kLockViolation);
}
