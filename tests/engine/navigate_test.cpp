// Record navigation in natural order over a table with deleted records, a filter and a
// WHILE range: first and last, skipping both ways, BOF and EOF, going to a record.
#include <algorithm>

#include "tests/engine/areafixture.h"

using namespace engine;
using areatest::AreaTest;

namespace {

// Tests open a table in a numbered work area, move with the engine's free functions, and read the
// position back as text from where or as a list from walk. Those functions take no table argument:
// they act on the current area, so a test with two areas calls Select before it moves. The order
// is that of the record numbers until installFakeIndex puts hooks over g_index in charge, after
// which the same moves follow the index.
class navigate : public AreaTest {
protected:
    // 1 A, 2 B, 3 B (deleted), 4 B, 5 B, 6 C (deleted), 7 C, 8 D; NUM is the record number.
    void openSample(bool exclusive = true)
    {
        // The deleted records are placed on purpose: 3 splits the run of B, and 6 is the first
        // record after it, so a range over B ends on a record that is itself hidden.
        path = tableWith("t.dbf", {{"A", 1, false},
                                   {"B", 2, false},
                                   {"B", 3, true},
                                   {"B", 4, false},
                                   {"B", 5, false},
                                   {"C", 6, true},
                                   {"C", 7, false},
                                   {"D", 8, false}});
        // Tests that lock records or open the file in a second area pass false here.
        open(1, path, exclusive);
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    }

    // Where the table stands: "record flags" with B for BOF and E for EOF as callers see them.
    static std::string where()
    {
        // On the eight-record sample the phantom past the end reads 9, and "9 B E" means that
        // nothing is visible.
        std::string s = std::to_string(RecNo());
        if (dBOF()) s += " B";
        if (dEOF()) s += " E";
        return s;
    }

    // Skips `step` repeatedly and lists the records reached until an end flag is met.
    static std::vector<std::int32_t> walk(std::int32_t step)
    {
        std::vector<std::int32_t> seen;
        // The bound exceeds the eight records, so a skip that never raises its end flag gives a
        // wrong list instead of a hang.
        for (int guard = 0; guard < 20; ++guard) {
            // The flag is tested before the record is listed: the phantom's 9 stays out of a
            // forward walk, and a backward walk, which stops on the first record with BOF, doesn't
            // list it twice.
            if (step > 0 ? dEOF() : dBOF()) break;
            seen.push_back(RecNo());
            Skip(step);
        }
        return seen;
    }

    std::string path;
};

TEST_F(navigate, naturalOrderShowsEveryRecordUntilDeletedOnesAreHidden)
{
    openSample();
    GoTop();
    EXPECT_EQ(walk(1), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    SetIgnoreDel(1);
    GoTop();
    EXPECT_EQ(walk(1), (std::vector<std::int32_t>{1, 2, 4, 5, 7, 8}));
    GoBottom();
    EXPECT_EQ(walk(-1), (std::vector<std::int32_t>{8, 7, 5, 4, 2, 1}));
}

TEST_F(navigate, theEndsOfTheTable)
{
    openSample();
    SetIgnoreDel(1);
    GoBottom();
    Skip(1);
    EXPECT_EQ(where(), "9 E");
    EXPECT_EQ(text(1), "");  // the phantom's buffer is blank
    // The ends differ: skipping on from EOF is error 212 and stays on the phantom, so one step
    // back gives 8, while skipping back again at BOF stays on record 1 with no error.
    Skip(1);
    EXPECT_EQ(ErrorCode(), 212);
    EXPECT_EQ(TakeErrorDetail(), "Database \"" + path + "\" is past EOF. [SKIP]");
    Skip(-1);
    EXPECT_EQ(where(), "8");
    EXPECT_EQ(text(1), "D");

    GoTop();
    Skip(-1);
    EXPECT_EQ(where(), "1 B");
    Skip(-1);
    EXPECT_EQ(where(), "1 B");
    EXPECT_EQ(ErrorCode(), 0);
    // Steps count visible records only: from 1 three steps pass 2 and 4 to reach 5, and two back
    // from 5 pass 4 to reach 2.
    Skip(3);
    EXPECT_EQ(where(), "5");
    Skip(-2);
    EXPECT_EQ(where(), "2");
    // A step longer than what is left stops at the phantom.
    Skip(10);
    EXPECT_EQ(where(), "9 E");
}

TEST_F(navigate, aFilterHidesRecordsFromEveryMove)
{
    openSample();
    SetIgnoreDel(1);
    // Both conditions apply: 3 and 6 are hidden as deleted, 4 by the filter.
    Set_Filter_To("NUM<>4");
    EXPECT_EQ(RecNo(), 1);  // setting a filter does not move
    GoTop();
    EXPECT_EQ(walk(1), (std::vector<std::int32_t>{1, 2, 5, 7, 8}));
    Set_Filter_To("CODIGO='B'");
    GoTop();
    EXPECT_EQ(where(), "2");
    GoBottom();
    EXPECT_EQ(where(), "5");
    Skip(1);
    EXPECT_EQ(where(), "9 E");
    Skip(-1);
    Skip(-1);
    EXPECT_EQ(where(), "4");
    Set_Filter_To("CODIGO='X'");
    GoTop();
    EXPECT_EQ(where(), "9 B E");
    Set_Filter_To("");
    GoTop();
    EXPECT_EQ(where(), "1");
}

TEST_F(navigate, aWhileRangeBoundsSkipsFirstAndLast)
{
    openSample();
    SetIgnoreDel(1);
    // The table must stand inside the run of B first; from record 4 the range reaches back over
    // the deleted 3 to 2.
    Go(4);
    Set_While_To("CODIGO='B'");
    EXPECT_TRUE(IsWhileOn());
    GoTopWhile();
    EXPECT_EQ(where(), "2");
    GoBottomWhile();
    EXPECT_EQ(where(), "5");

    // Forward: the first record beyond the range, flagged EOF.
    Skip(1);
    // Record 6 is deleted and hidden, yet its number is the one reported as the range's end.
    EXPECT_EQ(where(), "6 E");
    Skip(-1);
    EXPECT_EQ(where(), "5");
    // Backward: the last record inside the range, flagged BOF.
    Skip(-1);
    Skip(-1);
    EXPECT_EQ(where(), "2");
    Skip(-1);
    EXPECT_EQ(where(), "2 B");
    EXPECT_EQ(text(1), "B");

    GoBottomWhile();
    Skip(1);
    // The EOF came from the range alone, so clearing the condition drops the flag without moving.
    Set_While_To("");  // the record beyond the range shows again
    EXPECT_FALSE(IsWhileOn());
    EXPECT_EQ(where(), "6");
    EXPECT_EQ(text(1), "C");
}

TEST_F(navigate, aWhileRangeWithAFilterCountsOnlyVisibleRecords)
{
    openSample();
    SetIgnoreDel(1);
    Set_Filter_To("NUM<>4");
    Go(2);
    Set_While_To("CODIGO='B'");
    GoTopWhile();
    EXPECT_EQ(walk(1), (std::vector<std::int32_t>{2, 5}));
    EXPECT_EQ(where(), "6 E");
    GoBottomWhile();
    EXPECT_EQ(where(), "5");
}

TEST_F(navigate, anEmptyWhileRangeReadsAsAnEmptyTable)
{
    openSample();
    // Record 8 itself fails the condition, which leaves the range empty.
    Go(8);
    Set_While_To("CODIGO='X'");
    GoTopWhile();
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(where(), "9 B E");
    GoBottomWhile();
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(where(), "9 B E");
    EXPECT_EQ(text(1), "");
}

TEST_F(navigate, goShowsAnyRecordAndRefusesNumbersOffTheTable)
{
    openSample();
    SetIgnoreDel(1);
    // Go ignores hiding, unlike the skips.
    Go(3);
    EXPECT_EQ(where(), "3");
    EXPECT_TRUE(Deleted());
    // The valid numbers are 1 to 8; 9 is refused too, although the phantom carries it.
    for (std::int32_t n : {0, 9, -4}) {
        Go(n);
        EXPECT_EQ(ErrorCode(), 212);
        EXPECT_EQ(TakeErrorDetail(), "Invalid record number = " + std::to_string(n) + " Database \"" + path + "\" [GO]");
        EXPECT_EQ(where(), "9 E");
    }
    EXPECT_TRUE(GoIfValid(7));
    EXPECT_EQ(where(), "7");
    // Unlike Go, a refused GoIfValid leaves the current record in place.
    EXPECT_FALSE(GoIfValid(12));
    EXPECT_EQ(where(), "7");
}

TEST_F(navigate, allDeletedOrNoRecordsAtAll)
{
    tableWith("gone.dbf", {{"A", 1, true}, {"B", 2, true}});
    open(1, dir.file("gone.dbf"), true);
    SetIgnoreDel(1);
    GoTop();
    // The phantom is the record count plus one, here 2 + 1.
    EXPECT_EQ(where(), "3 B E");
    GoBottom();
    EXPECT_EQ(where(), "3 B E");

    open(2, createTable("empty.dbf"), true);
    GoTop();
    EXPECT_EQ(ErrorCode(), 0);
    // With no records at all the number is 0, not count plus one.
    EXPECT_EQ(where(), "0 B E");
    Skip(-1);
    EXPECT_EQ(where(), "0 B E");
    Skip(1);
    EXPECT_EQ(ErrorCode(), 212);
}

TEST_F(navigate, hidingTheCurrentRecordKeepsItUntilMovedOff)
{
    openSample(false);
    Go(6);
    // The lock is taken so that the test can see MoveOffHidden release it on leaving the record.
    ASSERT_TRUE(RLock());
    SetIgnoreDel(1);
    EXPECT_EQ(where(), "6");
    EXPECT_TRUE(MoveOffHidden());
    EXPECT_EQ(where(), "7");
    EXPECT_TRUE(CurrentWorkArea()->lockedRecords.empty());
    EXPECT_FALSE(MoveOffHidden());

    // With nothing visible after it, the previous visible record.
    Set_Filter_To("NUM<7");
    // The filter and the deletions leave 1, 2, 4 and 5 visible, so from 8 the search forward fails
    // and turns back to 5.
    Go(8);
    EXPECT_TRUE(MoveOffHidden());
    EXPECT_EQ(where(), "5");
}

TEST_F(navigate, forwardMovesSeeRecordsAppendedByAnotherArea)
{
    openSample(false);
    open(2, path, false, "OTRA");
    ASSERT_TRUE(ALock());
    add("E", 9);
    Unlock();
    Select(1);
    Go(8);
    // Area 1 opened the file with eight records; the skip must notice the ninth instead of
    // stopping at the phantom.
    Skip(1);
    EXPECT_EQ(where(), "9");
    EXPECT_EQ(text(1), "E");
    GoBottom();
    EXPECT_EQ(where(), "9");
}

TEST_F(navigate, skipZeroReadsTheRecordAgainFromTheFile)
{
    openSample(false);
    open(2, path, false, "OTRA");
    Go(2);
    ASSERT_TRUE(RLock());
    setText(1, "NUEVO");
    Replace();
    Unlock();
    Select(1);
    Go(2);
    EXPECT_EQ(text(1), "NUEVO");
    Select(2);
    Go(2);
    ASSERT_TRUE(RLock());
    setText(1, "OTRO");
    Replace();
    // Selecting an area doesn't refresh its buffer, so the old text shows until Skip(0).
    Select(1);
    EXPECT_EQ(text(1), "NUEVO");
    Skip(0);
    EXPECT_EQ(text(1), "OTRO");
}

// --- In the order of an index ------------------------------------------------------------

// An index in miniature: a fixed order of record numbers walked through the hook table.
struct FakeIndex {
    std::vector<std::int32_t> order;
    std::size_t pos = 0;
    // These flags are separate from the position, which stays on a real entry even at an end.
    bool eof = false, bof = false;
    int brackets = 0;
};
// The hook lambdas capture nothing and share their state here.
FakeIndex g_index;

// The order must not be empty, since goTop and goBottom read its first and last entries unchecked.
void installFakeIndex(std::vector<std::int32_t> order)
{
    g_index = FakeIndex{};
    g_index.order = std::move(order);
    IndexHooks& h = Indexes();
    h.indexOpen = [] { return true; };
    h.goTop = [] {
        g_index.pos = 0, g_index.eof = g_index.bof = false;
        return g_index.order[0];
    };
    h.goBottom = [] {
        g_index.pos = g_index.order.size() - 1, g_index.eof = g_index.bof = false;
        return g_index.order.back();
    };
    h.skipNext = [] {
        // At the last entry the position stays and only eof is raised, so the hook still returns a
        // real record number; skipPrior mirrors this.
        if (g_index.pos + 1 < g_index.order.size()) ++g_index.pos, g_index.bof = false;
        else g_index.eof = true;
        return g_index.order[g_index.pos];
    };
    h.skipPrior = [] {
        if (g_index.pos > 0) --g_index.pos, g_index.eof = false;
        else g_index.bof = true;
        return g_index.order[g_index.pos];
    };
    h.sync = [] {
        // Aligns the index with a table moved by number: with the order 8 to 1, record 4 gives
        // position 4. A record not in the order raises eof and leaves the position.
        const std::int32_t n = CurrentWorkArea()->table.currentRecord;
        auto it = std::find(g_index.order.begin(), g_index.order.end(), n);
        if (it == g_index.order.end()) g_index.eof = true;
        else g_index.pos = static_cast<std::size_t>(it - g_index.order.begin()), g_index.eof = g_index.bof = false;
    };
    h.eof = [] { return g_index.eof; };
    h.bof = [] { return g_index.bof; };
    h.setEof = [] { g_index.eof = true; };
    h.setBof = [] { g_index.bof = true; };
    // Openings add one and closings take one away, so a balanced run ends at 0.
    h.readBracket = [](bool begin) { g_index.brackets += begin ? 1 : -1; };
}

TEST_F(navigate, anActiveIndexDecidesTheOrder)
{
    openSample();
    installFakeIndex({8, 7, 6, 5, 4, 3, 2, 1});
    SetIgnoreDel(1);
    GoTop();
    EXPECT_EQ(walk(1), (std::vector<std::int32_t>{8, 7, 5, 4, 2, 1}));
    EXPECT_EQ(where(), "9 E");
    GoBottom();
    EXPECT_EQ(walk(-1), (std::vector<std::int32_t>{1, 2, 4, 5, 7, 8}));
    EXPECT_EQ(where(), "8 B");

    Go(4);
    Set_While_To("CODIGO='B'");
    GoTopWhile();
    EXPECT_EQ(where(), "5 B");  // the index keeps the BOF of the walk back
    GoBottomWhile();
    // In descending order the run of B goes 5, 4, 2, so its last record is 2 and the one beyond it
    // is 1.
    EXPECT_EQ(where(), "2");
    Skip(1);
    EXPECT_EQ(where(), "1 E");
    EXPECT_EQ(g_index.brackets, 0);  // every read bracket was closed
}

}  // namespace
