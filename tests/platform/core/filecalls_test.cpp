// The count of file calls by kind: what each operation of a File costs in system calls,
// and what a mapped exclusive file saves.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/filecalls.h"
#include "platform/core/files.h"
#include "tests/support/testsupport.h"

using namespace platform;
using testsupport::ScratchDir;

// The counters only run upwards, so each step takes a reading first and subtracts it afterwards.
// The file is opened shared because the sharing marks are themselves locks and show up in the
// count.
TEST(filecalls, EachOperationCountsItsCalls)
{
    ScratchDir dir;
    File f;
    FileCallCounts at = fileCalls();
    ASSERT_EQ(f.create(dir.file("t.bin"), fmode::kSharedReadWrite), 0u);
    FileCallCounts d = fileCalls() - at;
    EXPECT_EQ(d.of(FileCall::Open), 2);  // the open and the check that it is no folder
    // Creating empties the file, which costs a truncate even when the file is new.
    EXPECT_EQ(d.of(FileCall::Truncate), 1);
    EXPECT_GE(d.of(FileCall::Lock), 2);  // the sharing marks
    EXPECT_GE(d.of(FileCall::LockTest), 1);

    struct Case {
        const char* what;
        FileCall kind;
        // A plain function pointer, so the cases below cannot capture anything and work on the
        // File they are handed.
        void (*run)(File&);
    };
    // The order matters. The first write puts in the ten bytes that the read and the size rely on,
    // and the lock must come before its unlock. Truncating to the present length still makes its
    // call.
    const Case cases[] = {
        {"writeAt", FileCall::Write, [](File& g) { EXPECT_EQ(g.writeAt(0, "0123456789", 10), 0u); }},
        {"readAt", FileCall::Read,
         [](File& g) {
             char b[4];
             EXPECT_EQ(g.readAt(2, b, 4), 0u);
         }},
        {"seek", FileCall::Seek, [](File& g) { EXPECT_EQ(g.seek(0, SeekFrom::Begin), 0u); }},
        {"size", FileCall::Size, [](File& g) { EXPECT_EQ(g.size(), 10); }},
        {"lock", FileCall::Lock, [](File& g) { EXPECT_EQ(g.lock(100, 1), 0u); }},
        {"unlock", FileCall::Lock, [](File& g) { EXPECT_EQ(g.unlock(100, 1), 0u); }},
        {"isLockedByOther", FileCall::LockTest, [](File& g) { EXPECT_FALSE(g.isLockedByOther(100, 1)); }},
        {"truncate", FileCall::Truncate, [](File& g) { EXPECT_EQ(g.truncate(10), 0u); }},
        {"commit", FileCall::Commit, [](File& g) { EXPECT_EQ(g.commit(), 0u); }},
    };
    for (const Case& c : cases) {
        at = fileCalls();
        c.run(f);
        d = fileCalls() - at;
        EXPECT_EQ(d.of(c.kind), 1) << c.what;
        // The total must be 1 as well, which rules out a helper call of another kind, such as a
        // seek ahead of a positioned read.
        EXPECT_EQ(d.total(), 1) << c.what << ": " << d.text();
    }
    at = fileCalls();
    f.close();
    d = fileCalls() - at;
    EXPECT_EQ(d.of(FileCall::Close), 1);
    // Closing costs one call even with the sharing marks in place: no separate unlock is counted
    // for them.
    EXPECT_EQ(d.total(), 1);
}

TEST(filecalls, AMappedFileReadsAndRewritesWithoutCalls)
{
    ScratchDir dir;
    File f;
    ASSERT_EQ(f.create(dir.file("m.bin")), 0u);
    ASSERT_EQ(f.write("0123456789", 10), 0u);
    if (!f.mapExclusive()) GTEST_SKIP() << "this file system is not mapped";
    // Read after mapping, so what the mapping itself costs stays out of the difference.
    const FileCallCounts at = fileCalls();
    char b[4];
    EXPECT_EQ(f.readAt(3, b, 4), 0u);
    // Rewrites bytes the file already has. Growing the file is not part of this promise.
    EXPECT_EQ(f.writeAt(0, "ab", 2), 0u);
    EXPECT_EQ(f.size(), 10);
    const FileCallCounts d = fileCalls() - at;
    EXPECT_EQ(d.total(), 0) << d.text();
    EXPECT_EQ(std::string(b, 4), "3456");
}

TEST(filecalls, TextNamesTheKindsCalled)
{
    // Kinds with a count of zero are left out of the text, and with nothing counted it says
    // "none".
    FileCallCounts c;
    EXPECT_EQ(c.text(), "none");
    c.calls[static_cast<std::size_t>(FileCall::Read)] = 3;
    c.calls[static_cast<std::size_t>(FileCall::Lock)] = 2;
    EXPECT_EQ(c.text(), "read 3 lock 2");
    EXPECT_EQ(c.total(), 5);
}

TEST(filecalls, UnlockSpanReleasesTheRangesInsideItInOneCall)
{
    ScratchDir dir;
    File f, other;
    ASSERT_EQ(f.create(dir.file("s.bin"), fmode::kSharedReadWrite), 0u);
    // Two opens of one file in the same process. A lock taken through one is seen by the other, so
    // locks belong to the open file and not to the process.
    ASSERT_EQ(other.open(dir.file("s.bin"), fmode::kSharedReadWrite), 0u);
    // Ranges are an offset and a length: this holds bytes 1 to 4, and the shared ones hold 16 and
    // 17.
    ASSERT_EQ(f.lock(1, 4), 0u);
    ASSERT_EQ(f.lockShared(16, 1), 0u);
    ASSERT_EQ(f.lockShared(17, 1), 0u);
    EXPECT_EQ(f.unlockSpan(2, 2), winerr::kInvalidParameter);  // 1..4 reaches past it: nothing released
    EXPECT_TRUE(other.isLockedByOther(1, 4));
    const FileCallCounts at = fileCalls();
    // Bytes 1 to 16 contain the first two ranges whole and leave 17 held. One call releases both.
    EXPECT_EQ(f.unlockSpan(1, 16), 0u);
    EXPECT_EQ((fileCalls() - at).total(), 1);
    // Exclusive locks from the other side succeed, which proves that both ranges are free.
    EXPECT_EQ(other.lock(1, 4), 0u);
    EXPECT_EQ(other.lock(16, 1), 0u);
    EXPECT_TRUE(other.isLockedByOther(17, 1));
    // Byte 16 is locked again, but by the other file; f no longer holds it and is told so.
    EXPECT_EQ(f.unlock(16, 1), winerr::kNotLocked);
    EXPECT_EQ(f.unlock(17, 1), 0u);
    EXPECT_EQ(f.unlockSpan(1, 16), winerr::kNotLocked);
}
