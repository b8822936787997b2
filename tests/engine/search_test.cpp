// Direct field access (Peek, Poke) and the record search (Locate, Continue, LocateFields)
// in natural record order.
#include "engine/fieldaccess.h"
#include "platform/core/codepage.h"
#include "tests/engine/areafixture.h"

using namespace engine;
using areatest::AreaTest;
using platform::Variant;

namespace {

// Checks raw field bytes and record searches against small tables opened in area 1. Most tests
// start from the five rows of openSample, so the expected record numbers follow from that layout;
// the others append their own rows for decimals, OEM text or memos. A Locate that misses leaves
// the pointer one past the last record, which is 6 for the sample. Continue resumes the search set
// up by the Locate before it, so the order of calls inside a test matters.
class search : public AreaTest {
protected:
    // 1 ABC 1, 2 ABD 2 (deleted), 3 XYZ 3, 4 ABD 4, 5 ABD 5
    void openSample(bool exclusive = true)
    {
        path = tableWith("t.dbf",
                         {{"ABC", 1, false}, {"ABD", 2, true}, {"XYZ", 3, false}, {"ABD", 4, false}, {"ABD", 5, false}});
        open(1, path, exclusive);
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    }
    std::string path;
};

TEST_F(search, peekReadsTheStoredBytes)
{
    openSample();
    // Field 0 is the deletion mark: "*" on a deleted record, a blank on the others.
    EXPECT_EQ(Peek(0, 2), "*");
    EXPECT_EQ(Peek(0, 1), " ");
    EXPECT_EQ(Peek(1, 3), "XYZ   ");
    EXPECT_EQ(Peek(2, 4), "   4");
    // Record 6 is past the five rows: the answer is empty text, with no error.
    EXPECT_EQ(Peek(1, 6), "");
    EXPECT_EQ(Peek(4, 1), "");
    EXPECT_EQ(ErrorCode(), 0);
    // Reading records 2, 3 and 4 has not moved the pointer.
    EXPECT_EQ(RecNo(), 1);
}

TEST_F(search, pokeWritesOnlyTheBytesGivenAndLeavesTheBuffersAlone)
{
    openSample(false);
    Go(1);
    // The table is open shared and record 3 is not locked, so the write is refused and its bytes
    // stay as they were.
    Poke("QQ", 1, 3);
    EXPECT_EQ(ErrorCode(), 1200);
    EXPECT_EQ(TakeErrorDetail(), "Record not locked [Poke(QQ,1,3)]");
    EXPECT_EQ(Peek(1, 3), "XYZ   ");

    Go(3);
    ASSERT_TRUE(RLock());
    Poke("QQ", 1, 3);
    EXPECT_EQ(ErrorCode(), 0);
    // Two characters replace two bytes; the rest of the field is not blanked.
    EXPECT_EQ(Peek(1, 3), "QQZ   ");
    EXPECT_EQ(text(1), "XYZ");  // the buffers are not touched
    // Ten characters are cut to the field's width of 6, so NUM right behind it keeps its value.
    Poke("1234567890", 1, 3);
    EXPECT_EQ(Peek(1, 3), "123456");
    EXPECT_EQ(Peek(2, 3), "   3");
    Poke("*", 0, 3);
    EXPECT_EQ(Peek(0, 3), "*");
}

TEST_F(search, aTextSearchMatchesTheStartOfTheFieldUnlessExact)
{
    openSample();
    struct Case {
        const char* field;
        Variant value;
        bool noCase;
        bool exact;
        bool found;
        // Where the pointer must stand afterwards; 6 goes with a miss.
        std::int32_t record;
    };
    const Case cases[] = {
        {"CODIGO", "XY", false, false, true, 3},
        {"CODIGO", "XY", false, true, false, 6},
        {"codigo", "XYZ", false, true, true, 3},
        {"CODIGO", "xy", false, false, false, 6},
        {"CODIGO", "xy", true, false, true, 3},
        {"CODIGO", "AB  ", false, false, true, 1},
        {"NUM", 4, false, false, true, 4},
        {"NUM", 7, false, false, false, 6},
        {"CODIGO EXACT", "X", false, false, true, 3},  // only the first word counts
    };
    for (const Case& c : cases) {
        // Starting at record 2 shows that Locate begins at the top: "AB  " is still found at
        // record 1, its trailing blanks ignored.
        Go(2);
        EXPECT_EQ(Locate(c.field, c.value, c.noCase, 1, c.exact), c.found) << c.field << " " << c.value.toString();
        EXPECT_EQ(RecNo(), c.record) << c.field << " " << c.value.toString();
        EXPECT_EQ(ErrorCode(), 0);
    }
    EXPECT_TRUE(dEOF() == false);
}

TEST_F(search, aSearchThatFindsNothingEndsAtTheEndOfTheTable)
{
    openSample();
    EXPECT_FALSE(Locate("CODIGO", "NADA", false, 1, false));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(dEOF());
    EXPECT_EQ(RecNo(), 6);
    // The failed Locate left no search to go on with.
    Continue();
    EXPECT_EQ(ErrorCode(), 220);
    EXPECT_EQ(TakeErrorDetail(), "Call to CONTINUE not preceeded by call to LOCATE. [Continue]");
}

TEST_F(search, continueGoesOnFromTheNextRecordAndSkipsHiddenOnes)
{
    openSample();
    ASSERT_TRUE(Locate("CODIGO", "ABD", false, 1, false));
    EXPECT_EQ(RecNo(), 2);
    Continue();
    EXPECT_EQ(RecNo(), 4);
    Continue();
    EXPECT_EQ(RecNo(), 5);
    Continue();
    EXPECT_TRUE(dEOF());

    SetIgnoreDel(1);
    ASSERT_TRUE(Locate("CODIGO", "ABD", false, 1, false));
    EXPECT_EQ(RecNo(), 4);  // record 2 is deleted and hidden
    // Record 2 is still hidden as deleted and the filter drops record 4, so 5 is the first ABD
    // left.
    Set_Filter_To("NUM<>4");
    ASSERT_TRUE(Locate("CODIGO", "ABD", false, 1, false));
    EXPECT_EQ(RecNo(), 5);
}

TEST_F(search, missingOrUnknownFieldNamesAreReported)
{
    openSample();
    // An empty name just finds nothing, while an unknown one is an error.
    EXPECT_FALSE(Locate("", "X", false, 1, false));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_FALSE(Locate("NADA", "X", true, 1, false));
    EXPECT_EQ(ErrorCode(), 220);
    EXPECT_EQ(TakeErrorDetail(), "Unrecognized field name [Locate/Count/Sum(NADA NOCASE)]");
}

TEST_F(search, severalFieldsMatchTogether)
{
    openSample();
    // NUM 4 alone: record 4; ABD alone: record 2; both: record 4.
    EXPECT_TRUE(LocateFields("CODIGO;NUM", {Variant("ABD"), Variant(4)}, false, true, false));
    EXPECT_EQ(RecNo(), 4);
    // ABD fits records 2, 4 and 5; NUM decides. Values pair with names by position.
    EXPECT_TRUE(LocateFields("NUM;CODIGO", {Variant(5), Variant("ABD")}, false, true, false));
    EXPECT_EQ(RecNo(), 5);

    Go(3);
    // XYZ is in record 3 and 4 in record 4, so no single record has both. Unlike Locate, a miss
    // here does not end past the last record.
    EXPECT_FALSE(LocateFields("CODIGO;NUM", {Variant("XYZ"), Variant(4)}, false, true, false));
    EXPECT_EQ(RecNo(), 3);  // back where it was
    EXPECT_TRUE(LocateFields("CODIGO;NUM", {Variant("ABC"), Variant(1)}, false, false, false));
    EXPECT_EQ(RecNo(), 3);  // found, but asked not to stay
    EXPECT_TRUE(LocateFields("CODIGO", {Variant("XYZ")}, false, true, true));
    EXPECT_EQ(RecNo(), 3);
}

TEST_F(search, numbersWithDecimalsAreComparedAsStored)
{
    const std::string p = createTable("p.dbf");
    open(1, p, true);
    for (double price : {12.5, 3.25, 12.5}) {
        ClearRecord();
        SetSlotDouble(FieldAddress(3), price);
        Append();
    }
    SetNumberSeparators(',', '.');  // the engine's display separators do not matter
    EXPECT_TRUE(Locate("PRECIO", 3.25, false, 1, false));
    EXPECT_EQ(RecNo(), 2);
    // The fourth argument picks the occurrence: the second 12.5 is in record 3.
    EXPECT_TRUE(Locate("PRECIO", 12.5, false, 2, false));
    EXPECT_EQ(RecNo(), 3);
}

TEST_F(search, textOfAnOemTableIsFoundAsTheProgramWroteIt)
{
    const std::string p = createTable("oem.dbf");
    open(1, p, true);  // tables are OEM unless the ANSI switch is set
    const std::string ansi = platform::utf8ToAnsi("ñandú");
    ClearRecord();
    setText(1, ansi);
    Append();
    ASSERT_EQ(ErrorCode(), 0);
    // Five letters take one byte each once converted, so the six-wide field ends in one blank.
    EXPECT_EQ(Peek(1, 1), platform::ansiToOem(ansi) + " ");
    EXPECT_TRUE(Locate("CODIGO", platform::utf8ToAnsi("ñan"), false, 1, false));
    EXPECT_TRUE(Locate("CODIGO", platform::utf8ToAnsi("ÑANDÚ"), true, 1, false));
    EXPECT_FALSE(Locate("CODIGO", platform::utf8ToAnsi("ÑANDÚ"), false, 1, false));
}

TEST_F(search, aMemoSearchLooksForTheTextInsideEachLine)
{
    open(1, createTable("m.dbf", areatest::memoFields()), true);
    // Stands in for the memo file: only block 7 holds the searched word, and the loop below gives
    // that block to record 2.
    Memos().readText = [](std::int32_t block, std::string& text) {
        text = block == 7 ? "primera linea\r\nsegunda con Clave\r\n" : "nada";
        return true;
    };
    for (std::int32_t block : {3, 7, 0}) {
        ClearRecord();
        SetSlotInt(FieldAddress(4), block);
        Append();
    }
    EXPECT_TRUE(Locate("NOTAS", "clave", true, 1, false));
    EXPECT_EQ(RecNo(), 2);
    // The memo has "Clave", so a search that minds case misses it.
    EXPECT_FALSE(Locate("NOTAS", "clave", false, 1, false));
    EXPECT_FALSE(Locate("NOTAS", "linea segunda", true, 1, false));  // across a line break
}

}  // namespace
