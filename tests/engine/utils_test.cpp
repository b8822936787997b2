/*
 * Calls the engine's text, number, file name and file search helpers with literal values and
 * compares what comes back, mostly at their edges: empty text, zero or negative counts, clamped
 * numbers, missing files. The number tests share one piece of engine-wide state, the decimal and
 * thousands separators, which a test may switch halfway and the fixture puts back. The file tests
 * work on real files, those matched by masks in a scratch folder of their own, and read the
 * engine's error code and text right after the call that sets them.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "engine/startup.h"
#include "tests/support/testsupport.h"

using namespace engine;
using testsupport::ProbeHolder;
using testsupport::ScratchDir;

namespace {
class utils : public ::testing::Test {
protected:
    void SetUp() override
    {
        EngineStartup();
        // Keeps failures in ErrorCode and LastErrorText instead of raised, which the erase test
        // relies on.
        SetImmediateErrors(false);
    }
    // The decimal separator comes first, then the thousands one. Without this reset a test that
    // switched to a decimal point would change how the next one reads "1.234".
    void TearDown() override { SetNumberSeparators(',', '.'); }
};
}  // namespace

TEST_F(utils, OccursAndAt)
{
    // Occurs counts matches that don't overlap, so "aaaa" holds two; At below steps one character
    // at a time and finds a third "aa" at position 3.
    EXPECT_EQ(Occurs("aa", "aaaa"), 2);
    EXPECT_EQ(Occurs("a", "banana"), 3);
    EXPECT_EQ(Occurs("", "x"), 0);
    EXPECT_EQ(Occurs("x", ""), 0);
    EXPECT_EQ(At(2, "aa", "aaaa"), 2);
    EXPECT_EQ(At(3, "aa", "aaaa"), 3);
    EXPECT_EQ(At(4, "aa", "aaaa"), 0);
    // A negative count searches from the end: -1 is the last "ab", at 4, and -2 the one before it,
    // at 1. Positions start at 1, so 0 means not found.
    EXPECT_EQ(At(-1, "ab", "abcab"), 4);
    EXPECT_EQ(At(-2, "ab", "abcab"), 1);
    EXPECT_EQ(At(-3, "ab", "abcab"), 0);
    EXPECT_EQ(At(1, "zz", "abcab"), 0);
    EXPECT_EQ(At(-1, "zz", "abcab"), 0);
    EXPECT_EQ(At(0, "a", "abc"), 0);
}

TEST_F(utils, TrimPadRepeat)
{
    // Control characters are trimmed like blanks.
    EXPECT_EQ(TrimTrailing("ab \t\r\n\x01"), "ab");
    EXPECT_EQ(TrimLeading("\x1f  ab "), "ab ");
    EXPECT_EQ(TrimBoth("  ab  "), "ab");
    EXPECT_EQ(PadText("ab", 5), "ab   ");
    // Widths are minimums: longer text comes back whole, never cut.
    EXPECT_EQ(PadText("abcdef", 3), "abcdef");
    EXPECT_EQ(PadText("ab", 0), "ab");
    EXPECT_EQ(RepeatChar('*', 3), "***");
    EXPECT_EQ(RepeatChar('*', -1), "");
    EXPECT_EQ(IntToText(42, 5), "   42");
    EXPECT_EQ(IntToText(-123456, 3), "-123456");
    EXPECT_EQ(IfText(true, "a", "b"), "a");
    // Letters are single bytes here, F1 becoming D1. The literal is split because the following
    // "a" would otherwise be read as part of the hex escape.
    EXPECT_EQ(UpperText("pi\xF1"
                        "a"),
              "PI\xD1"
              "A");
    EXPECT_TRUE(StartsWithLetter("\xF1u"));
    EXPECT_FALSE(StartsWithLetter("1a"));
    EXPECT_FALSE(StartsWithLetter(""));
}

TEST_F(utils, FloatToTextRoundsHalfAwayFromZero)
{
    // 2.675 and 1.005 are stored slightly below the tie, yet must round up as written. A negative
    // value that rounds to zero loses its sign.
    struct {
        double v;
        int width, dec;
        const char* text;
    } cases[] = {
        {0.125, 0, 2, "0,13"},         {2.5, 0, 0, "3"},         {-2.5, 0, 0, "-3"},
        {2.675, 0, 2, "2,68"},         {1.005, 0, 2, "1,01"},    {-0.001, 0, 2, "0,00"},
        {1234.5, 10, 2, "   1234,50"}, {99.995, 0, 2, "100,00"}, {7, 4, 0, "   7"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToText(c.v, c.width, c.dec), c.text) << c.v;
    SetNumberSeparators('.', ',');
    EXPECT_EQ(FloatToText(3.14159, 6, 3), " 3.142");
}

TEST_F(utils, TextToSmallInt)
{
    // Values outside 16 bits are clamped. Blanks around the sign are skipped, but a blank after a
    // digit ends the number, so "  + 12 34" gives 12.
    struct {
        const char* text;
        int value;
    } withComma[] = {{"1.234", 1234}, {"99999", 32767}, {"-99999", -32768}, {"  + 12 34", 12},
                     {"$15", 15},     {"", 0},          {"abc", 0},         {"-7x", -7}};
    for (const auto& c : withComma) EXPECT_EQ(TextToSmallInt(c.text), c.value) << c.text;
    SetNumberSeparators('.', ',');
    EXPECT_EQ(TextToSmallInt("1.234"), 1);
    EXPECT_EQ(TextToSmallInt("1,234"), 1234);
}

TEST_F(utils, NumberTexts)
{
    // Thousands separators go and the decimal one becomes a point. Repeated minus signs don't
    // cancel out, and a sign without digits leaves empty text.
    struct {
        const char* in;
        const char* norm;
    } cases[] = {
        {"1.234,56", "1234.56"}, {"$ 12", "12"}, {"  +-,5", "-0.5"}, {"-", ""}, {",75", "0.75"},
        {"12 34", "12"},         {"1-2", "1"},   {"3,", "3"},        {"", ""},  {"--4", "-4"},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        NormaliseNumberText(s);
        EXPECT_EQ(s, c.norm) << c.in;
    }
    EXPECT_DOUBLE_EQ(TextToFloat("1.234,56"), 1234.56);
    EXPECT_DOUBLE_EQ(TextToFloat("-,5"), -0.5);
    EXPECT_DOUBLE_EQ(TextToFloat("x"), 0.0);
    // The fraction is cut, not rounded: -12,9 gives -12 rather than -13.
    EXPECT_EQ(TextToInt("-12,9"), -12);
    EXPECT_EQ(TextToInt("1.000.000"), 1000000);
    SetNumberSeparators('.', ',');
    EXPECT_DOUBLE_EQ(TextToFloat("1,234.56"), 1234.56);
}

TEST_F(utils, RemoveWord)
{
    std::string t = "datos_a exclusive";
    EXPECT_TRUE(RemoveWord(" EXCLUSIVE", t));
    EXPECT_EQ(t, "DATOS_A");
    t = "exclusive_tab.dbf alias x";
    // The text is upper-cased and trimmed even when no word is removed.
    EXPECT_FALSE(RemoveWord("EXCLUSIVE", t));  // part of a name
    EXPECT_EQ(t, "EXCLUSIVE_TAB.DBF ALIAS X");
    t = " a  ";
    EXPECT_FALSE(RemoveWord("", t));
    EXPECT_EQ(t, "A");
    // Every repetition goes in one call.
    t = "x EXCLUSIVE EXCLUSIVE";
    EXPECT_TRUE(RemoveWord(" EXCLUSIVE", t));
    EXPECT_EQ(t, "X");
}

TEST_F(utils, FileNames)
{
    SplitName s = SplitFileName("/data/Datos/datos_a.dbf");
    EXPECT_EQ(s.folder, "/data/Datos/");
    EXPECT_EQ(s.name, "datos_a");
    EXPECT_EQ(s.extension, ".dbf");
    EXPECT_EQ(SplitFileName("noext").extension, "");
    EXPECT_EQ(DefaultExtension("/d/datos_a  ", "dbf"), "/d/datos_a.dbf");
    // An extension already there is kept, whatever its case.
    EXPECT_EQ(DefaultExtension("/d/datos_a.DBF", "dbf"), "/d/datos_a.DBF");
    EXPECT_EQ(ChangeExtension("/d/datos_a.dbf", "mdx"), "/d/datos_a.mdx");
    EXPECT_EQ(RemoveExtension("/d/datos_a.dbf"), "/d/datos_a");
    EXPECT_EQ(FileNameAndExt("/d/datos_a.dbf"), "datos_a.dbf");
    EXPECT_EQ(FileBaseName("/d/datos_a.dbf"), "datos_a");
    EXPECT_EQ(ExpandName("/a/b/../c.dbf"), "/a/c.dbf");
}

TEST_F(utils, EraseFilesByNameAndMask)
{
    ScratchDir dir;
    EraseFiles(dir.file("missing.dbf"));
    EXPECT_EQ(ErrorCode(), 2);
    EXPECT_EQ(LastErrorText(), "Error # 2 (File not found)\r\nError erasing " + dir.file("missing.dbf"));

    EraseFiles(dir.file("*.zzz"));
    EXPECT_EQ(ErrorCode(), 2);
    EXPECT_EQ(LastErrorText(), "");  // the search's code, no detail

    dir.write("datos_z.dbf", "a");
    dir.write("datos_z.mdx", "b");
    dir.write("datos_z.@S@", "c");
    dir.write("otro.dbf", "d");
    {
        // The one held file makes the call report error 5 with a count of 1, but the other matches
        // are still erased.
        ProbeHolder holder({dir.file("datos_z.mdx"), "66"});  // another desktop has it open
        EraseFiles(dir.file("datos_z.*"));
        EXPECT_EQ(ErrorCode(), 5);
        EXPECT_EQ(LastErrorText(),
                  "Error # 5 (File access denied)\r\nCould not erase 1 files like " + dir.file("datos_z.*"));
    }
    EXPECT_FALSE(FileExistsShort(dir.file("datos_z.dbf")));
    // Names are found whatever their case: the file on disk is datos_z.mdx.
    EXPECT_TRUE(FileExistsShort(dir.file("DATOS_Z.MDX")));
    EXPECT_TRUE(FileExistsShort(dir.file("otro.dbf")));
    EXPECT_EQ(EraseFile(dir.file("DATOS_Z.MDX")), 0);
    EXPECT_FALSE(FileExistsShort(dir.file("datos_z.mdx")));
}

TEST_F(utils, UniqueFilenameAndDatedToday)
{
    std::string name = UniqueFilename();
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(IsFileDatedToday(name));
    // Access and modification times both move to 400 days after the epoch.
    struct timespec old[2] = {{86400 * 400, 0}, {86400 * 400, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), old, 0), 0);
    EXPECT_FALSE(IsFileDatedToday(name));
    EXPECT_EQ(EraseFile(name), 0);
    EXPECT_FALSE(IsFileDatedToday(name));
    EXPECT_GT(DiskFreeKB("/"), 0);
    // A folder that can't be measured gives the largest 32-bit value, not zero or an error.
    EXPECT_EQ(DiskFreeKB("/no/such/place"), 2147483647);
}

TEST_F(utils, FindFirstNext)
{
    ScratchDir dir;
    dir.write("a.dbf", "12");
    dir.write("b.DBF", "");
    SearchRec rec;
    int n = 0;
    // The mask ignores case, so b.DBF counts too, although it is empty.
    for (auto rc = EngineFindFirst(dir.file("*.dbf"), rec); rc == 0; rc = EngineFindNext(rec)) ++n;
    EngineFindClose(rec);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(EngineFindFirst(dir.file("*.txt"), rec), 2);
    EXPECT_EQ(LastFindResult(), 2);
}
