// Virtual files: records kept in memory in FIFO, LIFO, insertion and sorted order, reached
// through the table file's record routines and the virtual-file hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dvcommon.h"
#include "engine/dvdbflow.h"
#include "engine/startup.h"
#include "engine/vfiles.h"

using namespace engine;

namespace {

// Each test fills the table t through start and add, then looks at it through all, pops or text.
// These share t.record as the one buffer, so every read or pop overwrites what was there.
class vfiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        EngineStartup();
        SetImmediateErrors(false);
        VFilesStartup();
    }
    void TearDown() override
    {
        // The hook is emptied before the engine is started again, so that the next test does not
        // begin with this one's.
        SetVirtualFileHook({});
        EngineStartup();
        SetImmediateErrors(false);
    }

    // A virtual table of 4-byte records: the deletion flag and three characters.
    void start(VFileOrder order, bool keyed = true, std::uint16_t recordLength = 4)
    {
        // A fresh table drops the fields, counts and position left by an earlier start in the same
        // test. A record length of 0 means records of variable length, and the buffer then gets 64
        // bytes.
        t = TDbfTable{};
        t.isVirtual = true;
        t.state = DbfState::Open;
        t.recordLength = recordLength;
        t.record.assign(recordLength ? recordLength : 64, 0);
        SetVirtualFileOrder(t, order, "LISTA");
        if (keyed)
            SetKeyMaker(t, [](const std::uint8_t* r) { return std::string(reinterpret_cast<const char*>(r + 1), 3); });
        VirtualOperation(t, VirtualOp::Start);
    }
    void add(const std::string& text)
    {
        t.record[0] = 0;
        std::copy(text.begin(), text.end(), t.record.begin() + 1);
        // The number after the last one asks for an addition; where the record lands is decided by
        // the order given to start. The text should have three characters, since that is what
        // text() reads back.
        PutDbfRecord(t, t.recordCount + 1);
    }
    std::string text() const { return std::string(t.record.begin() + 1, t.record.begin() + 4); }
    // Reading moves the current record, so the last one is current afterwards. A test that depends
    // on the position has to read its record again first. Deleted records are shown with an
    // asterisk.
    std::vector<std::string> all()
    {
        std::vector<std::string> out;
        for (std::int32_t n = 1; n <= t.recordCount; ++n) {
            GetDbfRecord(t, n);
            out.push_back(text() + (t.record[0] ? "*" : ""));
        }
        return out;
    }
    std::vector<std::string> pops()
    {
        std::vector<std::string> out;
        // Each Pop lowers recordCount, which is what ends the loop. Use this only with Fifo and
        // Lifo: Insertion refuses to pop.
        while (t.recordCount > 0) {
            VirtualOperation(t, VirtualOp::Pop);
            out.push_back(text());
        }
        return out;
    }

    TDbfTable t;
};

using List = std::vector<std::string>;

}  // namespace

TEST_F(vfiles, QueuesAndStacksPopInTheirOrder)
{
    start(VFileOrder::Fifo);
    for (const char* s : {"AAA", "BBB", "CCC"}) add(s);
    EXPECT_EQ(t.recordCount, 3);
    EXPECT_EQ(pops(), (List{"AAA", "BBB", "CCC"}));
    EXPECT_TRUE(t.bof && t.eof);
    start(VFileOrder::Lifo);
    for (const char* s : {"AAA", "BBB", "CCC"}) add(s);
    EXPECT_EQ(pops(), (List{"CCC", "BBB", "AAA"}));

    // Popping from an empty list is refused and leaves the buffer alone.
    VirtualOperation(t, VirtualOp::Pop);
    EXPECT_EQ(ErrorCode(), 1100);
    EXPECT_NE(LastErrorText().find("Virtual file empty - no more records to POP from LISTA [(PopRec) VFiles]"),
              std::string::npos);
    // AAA is the last record the stack gave out, still in the buffer after the refused Pop.
    EXPECT_EQ(text(), "AAA");
}

TEST_F(vfiles, InsertionPutsTheRecordBeforeTheCurrentOne)
{
    start(VFileOrder::Insertion);
    for (const char* s : {"AAA", "BBB", "CCC"}) add(s);
    EXPECT_EQ(all(), (List{"CCC", "BBB", "AAA"}));  // each addition went before the current first
    start(VFileOrder::Insertion);
    add("AAA");
    // Start empties the list: the AAA added just before does not appear in the result below.
    VirtualOperation(t, VirtualOp::Start);
    for (const char* s : {"CCC", "BBB", "AAA"}) add(s);
    ASSERT_EQ(all(), (List{"AAA", "BBB", "CCC"}));
    // BBB, number 2, is made current again, because all() left the position on the last record.
    // XXX then takes number 2 and BBB moves to 3.
    GetDbfRecord(t, 2);
    add("XXX");
    EXPECT_EQ(t.currentRecord, 2);
    EXPECT_EQ(text(), "XXX");
    EXPECT_EQ(all(), (List{"AAA", "XXX", "BBB", "CCC"}));
    GetDbfRecord(t, 1);
    add("YYY");
    EXPECT_EQ(t.currentRecord, 1);
    EXPECT_EQ(all(), (List{"YYY", "AAA", "XXX", "BBB", "CCC"}));
    VirtualOperation(t, VirtualOp::Pop);
    EXPECT_EQ(ErrorCode(), 1100);
    EXPECT_NE(LastErrorText().find("Cannot POP a record in INSERTION mode from LISTA"), std::string::npos);
}

TEST_F(vfiles, SortedFilesPlaceRecordsByKey)
{
    // The start list is already in sorted order, and current is the number the added record must
    // get.
    struct Case {
        VFileOrder order;
        List start;
        std::string added;
        List after;
        std::int32_t current;
    };
    // An equal key normally goes behind its equal, as 20x lands after 20a at number 3. Where the
    // equal record is the first of the list, the new one goes in front, so 10x becomes number 1.
    const Case cases[] = {
        {VFileOrder::Ascending, {"10a", "20a", "30a"}, "05x", {"05x", "10a", "20a", "30a"}, 1},
        {VFileOrder::Ascending, {"10a", "20a", "30a"}, "35x", {"10a", "20a", "30a", "35x"}, 4},
        {VFileOrder::Ascending, {"10a", "20a", "30a"}, "20x", {"10a", "20a", "20x", "30a"}, 3},
        {VFileOrder::Ascending, {"10a", "20a", "30a"}, "25x", {"10a", "20a", "25x", "30a"}, 3},
        {VFileOrder::Ascending, {"10a", "20a", "30a"}, "10x", {"10x", "10a", "20a", "30a"}, 1},
        {VFileOrder::Descending, {"30a", "20a", "10a"}, "35x", {"35x", "30a", "20a", "10a"}, 1},
        {VFileOrder::Descending, {"30a", "20a", "10a"}, "05x", {"30a", "20a", "10a", "05x"}, 4},
        {VFileOrder::Descending, {"30a", "20a", "10a"}, "25x", {"30a", "25x", "20a", "10a"}, 2},
        {VFileOrder::Ascending,
         {"10a", "20a", "30a", "40a", "50a", "60a", "70a"},
         "45x",
         {"10a", "20a", "30a", "40a", "45x", "50a", "60a", "70a"},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        // The three-character key maker that start sets is replaced before anything is added,
        // since with it 20a and 20x would not be equal.
        start(c.order);
        // The key is the first two characters; the third tells equal keys apart.
        SetKeyMaker(t, [](const std::uint8_t* r) { return std::string(reinterpret_cast<const char*>(r + 1), 2); });
        for (const std::string& s : c.start) add(s);
        ASSERT_EQ(all(), c.start);
        add(c.added);
        EXPECT_EQ(t.currentRecord, c.current);
        EXPECT_EQ(text(), c.added);
        EXPECT_EQ(all(), c.after);
    }
    // Rewriting a record of a sorted file moves it to its new place.
    start(VFileOrder::Ascending);
    for (const char* s : {"10a", "20a", "30a"}) add(s);
    GetDbfRecord(t, 1);
    // The key changes from 10a to 40a, so writing it back as number 1 moves the record behind 30a.
    t.record[1] = '4';
    PutDbfRecord(t, 1);
    EXPECT_EQ(all(), (List{"20a", "30a", "40a"}));
}

TEST_F(vfiles, SortedFileWithoutKeyMakerRefusesAdditions)
{
    start(VFileOrder::Descending, false);
    add("AAA");
    EXPECT_EQ(ErrorCode(), 1100);
    EXPECT_NE(LastErrorText().find("LISTA is a \"Sorted\" virtual file with no keymaker function. "
                                   "[Append/InsertRec/PushRec]"),
              std::string::npos);
    EXPECT_EQ(t.recordCount, 0);
    // A raw number is passed here because 9 is not one of the orders. The addition is what reports
    // it, and nothing is added.
    SetVirtualFileOrder(t, std::uint8_t{9}, "LISTA");
    add("AAA");
    EXPECT_NE(LastErrorText().find("9 is an invalid VFile mode set for LISTA [(AddLL) VFiles INTERNAL ERROR]"),
              std::string::npos);
    EXPECT_EQ(t.recordCount, 0);
}

TEST_F(vfiles, DeletePackRecallAndZap)
{
    start(VFileOrder::Fifo);
    for (const char* s : {"AAA", "BBB", "CCC", "DDD"}) add(s);
    // Delete only marks a record, so the numbers do not shift and 4 is still DDD after 2 was
    // deleted. The flag is set in the buffer as well, without reading the record again.
    for (std::int32_t n : {2, 4}) {
        GetDbfRecord(t, n);
        VirtualOperation(t, VirtualOp::Delete);
        EXPECT_EQ(t.record[0], 1);
    }
    GetDbfRecord(t, 1);
    VirtualOperation(t, VirtualOp::Delete);
    VirtualOperation(t, VirtualOp::Recall);
    EXPECT_EQ(t.record[0], 0);
    EXPECT_EQ(all(), (List{"AAA", "BBB*", "CCC", "DDD*"}));
    VirtualOperation(t, VirtualOp::Pack);
    EXPECT_EQ(t.currentRecord, 1);
    EXPECT_EQ(all(), (List{"AAA", "CCC"}));
    VirtualOperation(t, VirtualOp::Zap);
    EXPECT_EQ(t.recordCount, 0);
    EXPECT_EQ(t.currentRecord, 0);
    EXPECT_TRUE(t.bof && t.eof);
    // Zap leaves no record to read, so even number 1 is refused with 212.
    GetDbfRecord(t, 1);
    EXPECT_EQ(ErrorCode(), 212);
}

TEST_F(vfiles, RemovingRecordsMovesTheCurrentOne)
{
    start(VFileOrder::Fifo);
    for (const char* s : {"AAA", "BBB", "CCC"}) add(s);
    // Unlike Delete, Remove takes the record out at once. Taking out BBB makes CCC number 2;
    // taking out CCC leaves only AAA, number 1.
    GetDbfRecord(t, 2);
    VirtualOperation(t, VirtualOp::Remove);
    EXPECT_EQ(t.currentRecord, 2);  // the next record, with the same number
    GetDbfRecord(t, 2);
    EXPECT_EQ(text(), "CCC");
    VirtualOperation(t, VirtualOp::Remove);
    EXPECT_EQ(t.currentRecord, 1);  // the last one went: the previous one, number = count
    EXPECT_EQ(t.recordCount, 1);
    VirtualOperation(t, VirtualOp::Remove);
    EXPECT_EQ(t.recordCount, 0);
    EXPECT_TRUE(t.bof && t.eof);
    // Removing from an empty list changes nothing, and the count does not fall below zero.
    VirtualOperation(t, VirtualOp::Remove);
    EXPECT_EQ(t.recordCount, 0);
}

TEST_F(vfiles, VariableLengthRecordsKeepTheirPlaceWhenTheyGrow)
{
    start(VFileOrder::Fifo, false, 0);
    auto put = [&](const std::string& data, std::int32_t n) {
        // The length counts the deletion flag and the data but not its own two bytes: "uno" gives
        // 4, stored as 04 00. Two length bytes and the flag leave 61 of the 64 bytes for data.
        const std::uint16_t l = static_cast<std::uint16_t>(data.size() + 1);
        t.record.assign(64, 0);
        t.record[0] = static_cast<std::uint8_t>(l);
        t.record[1] = static_cast<std::uint8_t>(l >> 8);
        t.record[2] = 0;  // deletion flag
        std::copy(data.begin(), data.end(), t.record.begin() + 3);
        PutDbfRecord(t, n);
    };
    auto data = [&](std::int32_t n) {
        GetDbfRecord(t, n);
        const std::size_t l = t.record[0] | (t.record[1] << 8);
        // The data begins at byte 3 and ends at 2 + l, because l includes the flag: with l = 4
        // that is bytes 3 to 5.
        return std::string(t.record.begin() + 3, t.record.begin() + 2 + l);
    };
    put("uno", 1);
    put("dos", 2);
    put("tres", 3);
    // The longer text replaces record 2 under the same number, with the count still 3 and its
    // neighbours untouched.
    put("dos, ahora mucho más largo", 2);
    EXPECT_EQ(t.recordCount, 3);
    EXPECT_EQ(data(1), "uno");
    EXPECT_EQ(data(2), "dos, ahora mucho más largo");
    EXPECT_EQ(data(3), "tres");
    GetDbfRecord(t, 2);
    VirtualOperation(t, VirtualOp::Delete);
    VirtualOperation(t, VirtualOp::Pack);
    EXPECT_EQ(t.recordCount, 2);
    EXPECT_EQ(data(2), "tres");
}

TEST_F(vfiles, CloseReleasesEverythingUnlessTheEngineIsEnding)
{
    start(VFileOrder::Fifo);
    add("AAA");
    // A field is given by hand so that the second close has something to release besides the
    // record.
    t.fields = {TDbfField{"CAMPO", 'C', 3, 0, 1}};
    t.fieldCount = 1;
    // After VFilesShutdown, CloseDbf leaves the record in memory. Once VFilesStartup has run
    // again, closing the same table frees both records and fields.
    VFilesShutdown();
    CloseDbf(t);
    EXPECT_EQ(VirtualFile(t).records.size(), 1u);
    VFilesStartup();
    CloseDbf(t);
    EXPECT_TRUE(VirtualFile(t).records.empty());
    EXPECT_TRUE(t.fields.empty());
}
