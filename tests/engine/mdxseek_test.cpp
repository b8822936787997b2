// Index order, seek and navigation: walks in key order both ways, Find exact and near on
// character, numeric and date tags, order changes, the cursor kept on the current record
// and changes made by another desktop.
#include <algorithm>
#include <numeric>
#include <random>
#include <utility>

#include "engine/dvndxlow.h"
#include "engine/mdxstate.h"
#include "engine/timedate.h"
#include "tests/engine/mdxfixture.h"

using namespace engine;
using testmdx::le32;
using testmdx::readFile;

namespace {

// Checks the index layer against small tables whose key order can be worked out by hand, and
// against one large random table whose order is computed separately. A test fills a table in a
// work area, builds its tags with MakeIndexAndOpen, picks one by its position in that list, then
// compares the record numbers answered by Find, FindNear and the navigation hooks. Those hooks
// keep a cursor in the tag while the table has its own current record, so a test that steps by
// hand moves the table with areas.Go between steps. A miss or an empty tag answers the record
// count plus one.
class mdxseek : public testmdx::MdxTest {
protected:
    TDbfTable* table = nullptr;

    // Names SMITH, AB..., a numeric and a date field.
    void openPeople(const std::vector<std::vector<std::string>>& rows)
    {
        // Rows may be shorter than the field list: append starts from a record of blanks, so a row
        // with just a name leaves SALDO and ALTA blank.
        table = &areas.create(1, dir.file("gente.dbf"), {{"NOMBRE", 'C', 10, 0}, {"SALDO", 'N', 8, 2}, {"ALTA", 'D', 8, 0}},
                              rows);
        // The position in this list is the number given to Set_Order_To: 1 NOMBRE, 2 SALDO, 3
        // ALTA, 4 NOMBRE descending.
        ASSERT_TRUE(MakeIndexAndOpen(
            {{"NOMBRE", "NOMBRE"}, {"SALDO", "SALDO"}, {"ALTA", "ALTA"}, {"NOMBRE_DES", "NOMBRE", "", true, false}}, ""));
    }
    std::int32_t recno() const { return table->currentRecord; }
    // Byte 0 of the record is the deletion mark, so the ten characters of NOMBRE are bytes 1 to
    // 10, trailing blanks included.
    std::string name() const { return std::string(table->record.begin() + 1, table->record.begin() + 11); }
};

TEST_F(mdxseek, everyTagWalksInKeyOrderBothWays)
{
    // The fixed seed gives the same rows on each run. With 6000 rows and at most 3000 codes, many
    // keys are equal, which puts the order among equal keys to the test too.
    std::mt19937 rng(11);
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 6000; ++i) {
        char date[9];
        std::snprintf(date, sizeof date, "%04d%02d%02d", 1990 + static_cast<int>(rng() % 30),
                      1 + static_cast<int>(rng() % 12), 1 + static_cast<int>(rng() % 28));
        // SALDO runs from -10000.5 to 9999.5 and is never zero, so SALDO > 0 splits the rows
        // without a borderline case. Rows 0, 97, 194 and so on get a blank date.
        rows.push_back({std::to_string(rng() % 3000), std::to_string(static_cast<int>(rng() % 20000) - 10000) + ".5",
                        i % 97 == 0 ? "" : date});
    }
    table = &areas.create(1, dir.file("t.dbf"), {{"CODIGO", 'C', 8, 0}, {"SALDO", 'N', 9, 1}, {"ALTA", 'D', 8, 0}}, rows);
    ASSERT_TRUE(MakeIndexAndOpen({{"CODIGO", "CODIGO"},
                                  {"SALDO", "SALDO", "", true, false},
                                  {"ALTA", "ALTA"},
                                  {"UNICO", "CODIGO", "", false, true},
                                  {"POSIT", "CODIGO", "SALDO > 0"},
                                  {"MEZCLA", "DTOS(ALTA)+CODIGO", "", true, false}},
                                 ""));
    // The expected order, computed from the field values.
    std::vector<std::int32_t> all(rows.size());
    std::iota(all.begin(), all.end(), 1);
    auto code = [&](std::int32_t r) {
        std::string c = rows[static_cast<std::size_t>(r - 1)][0];
        // Padded to the field width, as the table stores it; without this the joined key of MEZCLA
        // would not compare like the indexed one.
        return c + std::string(8 - c.size(), ' ');
    };
    auto saldo = [&](std::int32_t r) { return std::stod(rows[static_cast<std::size_t>(r - 1)][1]); };
    auto alta = [&](std::int32_t r) {
        const std::string& d = rows[static_cast<std::size_t>(r - 1)][2];
        return d.empty() ? kBlankDate : DtosToJulian(d);
    };
    auto dtos = [&](std::int32_t r) {
        const std::string& d = rows[static_cast<std::size_t>(r - 1)][2];
        return d.empty() ? std::string(8, ' ') : d;
    };
    std::vector<std::vector<std::int32_t>> expected(6, all);
    // The vectors start in record order and the sort is stable, so equal keys stay in ascending
    // record order. The descending tags are held to the same rule: keys go down, but records of
    // one key still go up.
    auto stable = [](std::vector<std::int32_t>& v, auto less) { std::stable_sort(v.begin(), v.end(), less); };
    stable(expected[0], [&](auto a, auto b) { return code(a) < code(b); });
    stable(expected[1], [&](auto a, auto b) { return saldo(a) > saldo(b); });
    stable(expected[2], [&](auto a, auto b) { return alta(a) < alta(b); });
    expected[3] = expected[0];
    // Of each run of equal codes the first stays, which is the lowest record number; that is the
    // record the unique tag must hold.
    expected[3].erase(
        std::unique(expected[3].begin(), expected[3].end(), [&](auto a, auto b) { return code(a) == code(b); }),
        expected[3].end());
    // The assignment yields expected[4] itself, so the filter works on the copy and leaves
    // expected[0] whole.
    std::erase_if(expected[4] = expected[0], [&](auto r) { return !(saldo(r) > 0); });
    // A blank date counts as eight spaces, which sort below digits, so in this descending order
    // those records come last.
    stable(expected[5], [&](auto a, auto b) { return dtos(a) + code(a) > dtos(b) + code(b); });

    for (int tag = 1; tag <= 6; ++tag) {
        SCOPED_TRACE(tag);
        Set_Order_To(tag);
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        EXPECT_EQ(walkForward(), expected[static_cast<std::size_t>(tag - 1)]);
        std::vector<std::int32_t> back = expected[static_cast<std::size_t>(tag - 1)];
        std::reverse(back.begin(), back.end());
        // Walking back has to be the exact mirror, so records of equal keys come out in descending
        // order here.
        EXPECT_EQ(walkBackward(), back);
    }
}

TEST_F(mdxseek, findOnCharacterKeys)
{
    // In key order the records are AB 4, SM 3, SMITH 2, SMITH 5, TO 1. A miss leaves the table on
    // 6, the five records plus one.
    openPeople({{"TO"}, {"SMITH"}, {"SM"}, {"AB"}, {"SMITH"}});
    struct Case {
        const char* text;
        bool exact;
        bool found;
        std::int32_t record;  // where the table stands afterwards
    } cases[] = {
        {"SM", false, true, 3},                                                      // SM + 8 blanks sorts before SMITH
        {"SMI", false, true, 2},                                                     // first of the equal keys
        {"SMITH", true, true, 2}, {"SM", true, true, 3},   {"SMI", true, false, 6},  // miss: end of file
        {"TO", false, true, 1},   {"ZZ", false, false, 6}, {"A", false, true, 4},   {"0", false, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.exact ? " exact" : ""));
        // With exact off the text need only begin the key, so SMI finds SMITH; with exact on the
        // rest of the key must be blank, so SM still finds record 3 but SMI misses.
        if (c.exact) ExactOn();
        else ExactOff();
        EXPECT_EQ(Find(c.text), c.found);
        EXPECT_EQ(FoundFlag(), c.found);
        EXPECT_EQ(recno(), c.record);
        EXPECT_EQ(Indexes().eof(), !c.found);
    }
    // Each call answers the state before it. The last case ran with exact off, hence false, false
    // and then true.
    EXPECT_FALSE(ExactOff());
    EXPECT_FALSE(ExactOn());
    EXPECT_TRUE(ExactOn());
}

TEST_F(mdxseek, nearSeekStopsOnTheFollowingKey)
{
    openPeople({{"TO"}, {"AB"}});
    ExactOn();
    // The result tells whether the text matched, not whether the table moved: SM is missing, yet
    // the table stands on TO, the next key up.
    EXPECT_FALSE(FindNear("SM"));
    EXPECT_EQ(recno(), 1);
    EXPECT_EQ(name(), "TO        ");
    EXPECT_FALSE(Indexes().eof());
    EXPECT_FALSE(FindNear("ZZ"));
    EXPECT_EQ(recno(), 1);  // the last record in key order
    EXPECT_TRUE(Indexes().eof());
    // A matches AB although exact is on, so FindNear compares by prefix whatever the switch says.
    EXPECT_TRUE(FindNear("A"));
    EXPECT_EQ(recno(), 2);
    EXPECT_TRUE(ExactOff());  // the switch came back as it was
}

TEST_F(mdxseek, findOnADescendingCharacterTag)
{
    openPeople({{"TO"}, {"SMITH"}, {"SM"}, {"AB"}});
    Set_Order_To(4);
    // Going down the order is TO, SMITH, SM, AB. The prefix SM therefore meets SMITH first, where
    // the ascending tag would stop on SM.
    EXPECT_TRUE(Find("SM"));
    EXPECT_EQ(recno(), 2);  // SMITH comes first going down
    EXPECT_TRUE(Find("AB"));
    EXPECT_EQ(recno(), 4);
    EXPECT_FALSE(Find("B"));
    EXPECT_EQ(recno(), 5);
    EXPECT_FALSE(FindNear("B"));
    EXPECT_EQ(recno(), 4);  // AB follows B going down
}

TEST_F(mdxseek, findOnNumericAndDateKeys)
{
    // By SALDO the order is B -3.50, A 12.00, C 12.5, D 100. Numbers compare by value: 12 and
    // 12.00 both find record 1, while 1 is no prefix match for 12 or 100.
    openPeople({{"A", "12.00", "20240131"}, {"B", "-3.50", "20231231"}, {"C", "12.5", ""}, {"D", "100", "20240131"}});
    Set_Order_To(2);
    struct Case {
        const char* text;
        bool found;
        std::int32_t record;
    } numbers[] = {{"12", true, 1},   {"12.00", true, 1}, {"-3.5", true, 2},
                   {"12.5", true, 3}, {"13", false, 5},   {"1", false, 5}};
    for (const Case& c : numbers) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Find(c.text), c.found);
        EXPECT_EQ(recno(), c.record);
    }
    EXPECT_FALSE(FindNear("13"));
    EXPECT_EQ(recno(), 4);

    Set_Order_To(3);
    // Dates are given as day/month/year and blanks around them are ignored. Records 1 and 4 share
    // 31/01/2024, and the first of them is found.
    const Case dates[] = {{" 31/01/2024 ", true, 1}, {"31/12/2023", true, 2}, {"01/01/2024", false, 5}};
    for (const Case& c : dates) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Find(c.text), c.found);
        EXPECT_EQ(recno(), c.record);
    }
    EXPECT_FALSE(FindNear("01/01/2024"));
    EXPECT_EQ(recno(), 1);
}

TEST_F(mdxseek, findSkipsHiddenRecords)
{
    openPeople({{"SMITH"}, {"SMITH"}, {"SMYTHE"}});
    // The search must step over a hidden match to the next entry that still matches. With 1 hidden
    // SMITH gives 2; with both hidden the prefix SM goes on to SMYTHE.
    areas.hidden = {1};
    EXPECT_TRUE(Find("SMITH"));
    EXPECT_EQ(recno(), 2);
    areas.hidden = {1, 2};
    EXPECT_TRUE(Find("SM"));
    EXPECT_EQ(recno(), 3);
    areas.hidden.clear();
}

TEST_F(mdxseek, findErrors)
{
    openPeople({{"A"}});
    // Order 0 keeps the index open but has no keys to search, so Find records error 254 and
    // answers false.
    Set_Order_To(0);
    EXPECT_TRUE(Indexes().indexOpen());
    EXPECT_FALSE(Find("A"));
    EXPECT_EQ(ErrorCode(), 254);
    EXPECT_EQ(TakeErrorDetail(), "Cannot use Find() with index order 0 (natural order) [Find]");
    Set_Order_To(1);
    // An empty text is simply not found and records no error.
    EXPECT_FALSE(Find(""));
    EXPECT_EQ(ErrorCode(), 0);

    CloseIndexes();
    // A closed index raises an exception even though immediate errors are off, and the error is
    // recorded as well. The area without a table below only answers false.
    EXPECT_THROW(Find("A"), EDorvoError);
    EXPECT_EQ(ErrorCode(), 221);
    EXPECT_EQ(TakeErrorDetail(), "Index not open. (DBF=" + table->shortName + ") [Find]");
    areas.current = 9;
    EXPECT_FALSE(Find("A"));
    EXPECT_EQ(ErrorCode(), 215);
    EXPECT_EQ(TakeErrorDetail(), "No database in use [Find]  WorkArea = 9");
}

TEST_F(mdxseek, chosingTheOrder)
{
    openPeople({{"B", "2"}, {"A", "3"}, {"C", "1"}});
    EXPECT_EQ(CurrentOrder(), 1);
    EXPECT_EQ(recno(), 2);  // opening stands on the first record in key order
    // Tag names are matched without regard to case or surrounding blanks.
    EXPECT_TRUE(SetOrderToTag(" saldo "));
    EXPECT_EQ(CurrentOrder(), 2);
    EXPECT_EQ(CurrentTagName(), "SALDO");
    EXPECT_EQ(walkForward(), (std::vector<std::int32_t>{3, 1, 2}));
    EXPECT_TRUE(SetOrderToTag("nombre_descendente"));  // only the first ten characters count
    EXPECT_EQ(CurrentTagName(), "NOMBRE_DES");
    // The same records as under SALDO, since both orders give C, B, A here; the tag name is what
    // tells the two apart.
    EXPECT_EQ(walkForward(), (std::vector<std::int32_t>{3, 1, 2}));
    EXPECT_THROW(SetOrderToTag("NINGUNO"), EDorvoError);
    EXPECT_EQ(ErrorCode(), 220);
    EXPECT_EQ(TakeErrorDetail(),
              "Invalid Index Order Specified: SET_ORDER_TO. [SetOrderToTag(NINGUNO)] (DBF=" + table->shortName + ")");
    // A failed change of order leaves the previous tag in control.
    EXPECT_EQ(CurrentTagName(), "NOMBRE_DES");
    // An empty name selects order 0, where top and bottom are simply records 1 and 3.
    EXPECT_TRUE(SetOrderToTag(""));
    EXPECT_EQ(CurrentOrder(), 0);
    EXPECT_EQ(CurrentTagName(), "");
    EXPECT_EQ(Indexes().goTop(), 1);
    EXPECT_EQ(Indexes().goBottom(), 3);
    Set_Order_To(1);
    EXPECT_EQ(walkForward(), (std::vector<std::int32_t>{2, 1, 3}));

    Set_Order_To(5);  // errors stay in the slot
    EXPECT_EQ(ErrorCode(), 220);
    EXPECT_EQ(TakeErrorDetail(),
              "Invalid Index Order Specified: SET_ORDER_TO. [Set_Order_To(5)] (DBF=" + table->shortName + ")");
    EXPECT_EQ(CurrentOrder(), 1);
    CloseIndexes();
    Set_Order_To(1);
    EXPECT_EQ(ErrorCode(), 221);
    EXPECT_EQ(TakeErrorDetail(), "Index not open.. (DBF=" + table->shortName + ") [Set_Order_To(1)]");
}

TEST_F(mdxseek, skippingPastTheEnds)
{
    openPeople({{"B"}, {"A"}, {"C"}});
    const IndexHooks& h = Indexes();
    // Key order is A 2, B 1, C 3. The hooks answer record numbers, and areas.Go then brings the
    // table to the one answered.
    EXPECT_EQ(h.goBottom(), 3);
    areas.Go(1, 3);
    EXPECT_EQ(h.skipNext(), 3);
    EXPECT_TRUE(h.eof());
    EXPECT_FALSE(*h.foundFlag());
    EXPECT_EQ(h.skipNext(), 3);
    EXPECT_TRUE(h.eof());
    EXPECT_EQ(h.skipPrior(), 3);  // from end of file onto the last entry
    EXPECT_FALSE(h.eof());
    areas.Go(1, 3);
    EXPECT_EQ(h.skipPrior(), 1);
    areas.Go(1, 1);
    EXPECT_EQ(h.skipPrior(), 2);
    areas.Go(1, 2);
    EXPECT_FALSE(h.bof());
    EXPECT_EQ(h.skipPrior(), 2);
    EXPECT_TRUE(h.bof());
    // Beginning of file is not a place before the first entry: the cursor still stands on A, so
    // the next step gives B, record 1. End of file differs, as stepping back from it gave the last
    // entry again.
    EXPECT_EQ(h.skipNext(), 1);
    EXPECT_FALSE(h.bof());
}

TEST_F(mdxseek, emptyTablesAndEmptyForTags)
{
    table = &areas.create(1, dir.file("t.dbf"), {{"C", 'C', 2, 0}}, {});
    ASSERT_TRUE(MakeIndexAndOpen({{"C", "C"}}, ""));
    const IndexHooks& h = Indexes();
    EXPECT_EQ(h.goTop(), 1);  // record count + 1
    EXPECT_TRUE(h.bof());
    EXPECT_TRUE(h.eof());
    EXPECT_EQ(h.skipNext(), 1);
    EXPECT_FALSE(Find("A"));

    table = &areas.create(2, dir.file("u.dbf"), {{"C", 'C', 2, 0}}, {{"a"}, {"b"}});
    ASSERT_TRUE(MakeIndexAndOpen({{"NUNCA", "C", "C = \"z\""}}, ""));
    // No record meets the FOR condition, so each move answers 3, the two records plus one, with
    // both end flags set.
    for (auto move : {h.goTop, h.goBottom, h.skipNext, h.skipPrior}) {
        EXPECT_EQ(move(), 3);
        EXPECT_TRUE(h.bof());
        EXPECT_TRUE(h.eof());
    }
    EXPECT_FALSE(Find("a"));
}

TEST_F(mdxseek, syncPutsEveryCursorOnTheCurrentRecord)
{
    openPeople({{"B", "2"}, {"A", "3"}, {"C", "1"}, {"A", "3"}});
    areas.Go(1, 4);
    // The table was moved without the index. The entry has to be found by key and record number
    // together: from A 2 the next step would give 4, from A 4 it gives 1.
    SyncIndex(true);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(Indexes().skipNext(), 1);  // A4 -> B1
    areas.Go(1, 1);
    Set_Order_To(2);  // SALDO: C3(1) B1(2) A2(3) A4(3)
    EXPECT_EQ(Indexes().skipNext(), 2);
    areas.Go(1, 2);
    EXPECT_EQ(Indexes().skipNext(), 4);
    areas.Go(1, 4);
    Set_Order_To(1);  // back on NOMBRE at record 4: A4 is the second entry
    EXPECT_EQ(Indexes().skipPrior(), 2);

    // A record whose key is not in the tag.
    areas.Go(1, 3);
    // Changes just the record buffer, so the key built from it is one the tag does not hold.
    table->record[1] = 'Z';
    SyncIndex(false);
    EXPECT_EQ(ErrorCode(), 212);
    EXPECT_EQ(TakeErrorDetail(),
              "Key: \"Z         \" not in index: " + dir.file("gente.mdx") + " [tag: NOMBRE]. [SyncIndex-1] Record: 3");
}

// Another desktop appends a record and its key: this area sees the new entry once the
// semaphore's change counter has moved, not before.
TEST_F(mdxseek, anotherDesktopsChangeIsSeenThroughTheChangeCounter)
{
    table = &areas.create(1, dir.file("t.dbf"), {{"C", 'C', 2, 0}}, {{"b"}, {"a"}});
    ASSERT_TRUE(MakeIndexAndOpen({{"ZETA", "C", "C = \"z\""}}, ""));
    // Static so that the lambda can use it without a capture; the exchange announces a change once
    // and then answers false again.
    static bool changed = false;
    IndexSemaphore().changedElsewhere = [] { return std::exchange(changed, false); };
    Set_Order_To(1);
    const IndexHooks& h = Indexes();
    EXPECT_EQ(h.goTop(), 3);
    EXPECT_TRUE(h.eof());

    // The other desktop: record 3 "z", a leaf holding it, the tag header pointing to it.
    areas.append(1, {"z"});
    std::string bytes = readFile(dir.file("t.mdx"));
    const std::uint32_t tagBlock = le32(bytes, 544);
    // The new leaf goes at the end of the file, and blocks of 512 bytes give its number.
    const std::uint32_t leafBlock = static_cast<std::uint32_t>(bytes.size() / 512);
    std::string leaf(1024, '\0');
    // One entry: the count at byte 0, the record number at byte 8 and the two-character key from
    // byte 12, the layout NodeView reads.
    leaf[0] = 1;
    leaf[8] = 3;
    leaf.replace(12, 2, "z ");
    bytes += leaf;
    // Writes just the low byte of the leaf's block number, which is enough while the file stays
    // below 256 blocks.
    bytes[tagBlock * 512] = static_cast<char>(leafBlock);
    bytes[tagBlock * 512 + 246] = 1;
    dir.write("t.mdx", bytes);

    EXPECT_EQ(h.goTop(), 4);  // no change announced: the old, empty tag
    changed = true;
    EXPECT_EQ(h.goTop(), 3);
    EXPECT_FALSE(h.eof());
    areas.Go(1, 3);
    EXPECT_TRUE(Find("z"));
    // Takes the lambda out again so that later tests do not ask it.
    IndexSemaphore().changedElsewhere = nullptr;
}

TEST_F(mdxseek, hooksCatchEngineErrors)
{
    openPeople({{"A"}});
    SetImmediateErrors(true);
    // With both switches on and the index closed, an exception leaving either call would fail the
    // test; they must answer 0 instead.
    const bool raise = SetRaiseMode(true);
    CloseIndexes();
    EXPECT_EQ(FindNextRec(), 0);
    EXPECT_EQ(FindFirstRec(), 0);
    SetRaiseMode(raise);
    SetImmediateErrors(false);
}

}  // namespace
