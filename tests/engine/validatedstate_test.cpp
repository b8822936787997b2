// What a table keeps of the records it read and validated, from one operation to the next
// when it opts in: the kept records stand for a later mark only while the change counter
// has moved by exactly this table's own write sections, every section this process made on
// the file went through the table, and each of them is closed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/validatedstate.h"

using engine::ValidatedMark;
using engine::ValidatedReads;

namespace {

using Bytes = std::vector<std::uint8_t>;
const Bytes kRead{' ', 'A'};
const Bytes kWritten{' ', 'B'};

// Record 7 kept under operation 1, counter `counter`, ten sections of this process.
ValidatedReads keptUnder(std::uint16_t counter, bool carries)
{
    ValidatedReads v;
    v.setCarriesOver(carries);
    v.keepRecord(ValidatedMark{1, counter, 10}, 7, kRead);
    v.keepCount(ValidatedMark{1, counter, 10}, 20);
    return v;
}

}  // namespace

TEST(validatedstate, KeptRecordsCarryOverOnlyWhileTheCounterShowsThisTablesOwnSections)
{
    struct Case {
        const char* what;
        std::uint16_t counter;    // as kept
        int tableSteps;           // sections begun or ended through this table since
        std::uint64_t ownWrites;  // the process's, on the file, in the later mark
        std::uint16_t later;      // the counter in the later mark
        bool stands;
    };
    const Case cases[] = {
        {"nobody wrote", 100, 0, 10, 100, true},
        {"one section of this table", 100, 2, 12, 101, true},
        {"three sections of this table", 100, 6, 16, 103, true},
        {"the counter going round", 65534, 2, 12, 0, true},
        {"another desktop wrote", 100, 0, 10, 101, false},
        {"this table and another desktop", 100, 2, 12, 102, false},
        {"another table of this process", 100, 0, 12, 101, false},
        {"a section of this table still open", 100, 1, 11, 100, false},
        {"a dead section taken over here", 100, 0, 11, 101, false},
        {"a section that failed at its beginning", 100, 1, 11, 101, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValidatedReads v = keptUnder(c.counter, true);
        for (int i = 0; i < c.tableSteps; ++i) v.ownSectionStep();
        const ValidatedMark later{2, c.later, c.ownWrites};
        const Bytes* bytes = v.record(later, 7);
        EXPECT_EQ(bytes != nullptr, c.stands);
        std::int64_t whole = 0;
        EXPECT_EQ(v.count(later, whole), c.stands);
        if (c.stands) {
            EXPECT_EQ(*bytes, kRead);
            EXPECT_EQ(whole, 20);
            // The later mark is the kept state's own from now on.
            EXPECT_TRUE(v.standsFor(later));
        }
        // A table that has not opted in keeps nothing past its operation.
        ValidatedReads plain = keptUnder(c.counter, false);
        for (int i = 0; i < c.tableSteps; ++i) plain.ownSectionStep();
        EXPECT_EQ(plain.record(later, 7), nullptr);
        EXPECT_NE(plain.record(ValidatedMark{1, c.counter, 10}, 7), nullptr);
    }
}

TEST(validatedstate, ARecordThisTableWritesIsKeptAsWritten)
{
    ValidatedReads v = keptUnder(100, true);
    v.ownSectionStep();
    v.written(7, kWritten, false);
    v.written(9, kWritten, true);  // appended
    v.ownSectionStep();
    const ValidatedMark later{2, 101, 12};
    ASSERT_NE(v.record(later, 7), nullptr);
    EXPECT_EQ(*v.record(later, 7), kWritten);
    ASSERT_NE(v.record(later, 9), nullptr);
    EXPECT_EQ(*v.record(later, 9), kWritten);
    std::int64_t whole = 0;
    EXPECT_FALSE(v.count(later, whole)) << "an append leaves the count to be read again";

    // A table that has not opted in forgets what it read at any write.
    ValidatedReads plain = keptUnder(100, false);
    plain.written(7, kWritten, false);
    EXPECT_EQ(plain.record(ValidatedMark{1, 100, 10}, 7), nullptr);
}

TEST(validatedstate, TheAppendLockDropsTheCountsAndKeepsCarriedRecords)
{
    ValidatedReads v = keptUnder(100, true);
    v.keepCountUnderAppendLock(20);
    v.appendLockTaken();
    std::int64_t whole = 0;
    EXPECT_FALSE(v.countUnderAppendLock(whole));
    EXPECT_FALSE(v.count(ValidatedMark{1, 100, 10}, whole));
    EXPECT_NE(v.record(ValidatedMark{2, 100, 10}, 7), nullptr);

    ValidatedReads plain = keptUnder(100, false);
    plain.appendLockTaken();
    EXPECT_EQ(plain.record(ValidatedMark{1, 100, 10}, 7), nullptr);

    // Opting out, or the file opened anew, forgets everything.
    v.setCarriesOver(false);
    EXPECT_EQ(v.record(ValidatedMark{2, 100, 10}, 7), nullptr);
}
