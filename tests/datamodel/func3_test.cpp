/*
 * Pins the exact results of the text, date and number helpers, mostly at their edges: empty input,
 * zero widths and counts, positions past the end. Text positions count from 1, and a search that
 * finds nothing gives 0. The last test swaps in hooks for the beep and for event processing, so it
 * can count calls, and removes each when done.
 */
#include <gtest/gtest.h>

#include "datamodel/_func3.h"
#include "datamodel/bleeper.h"
#include "platform/core/clock.h"
#include "platform/core/events.h"
#include "platform/core/exceptions.h"

TEST(routines, TrimSearchAndTests)
{
    EXPECT_EQ(AllTrim(" \t \t "), "");
    EXPECT_EQ(AllTrim(" a b "), "a b");
    EXPECT_EQ(TrimText("\x01x\r\n"), "x");
    EXPECT_EQ(At("", "abc"), 0);
    EXPECT_EQ(At("c", "abcabc"), 3);
    EXPECT_EQ(RAt("bc", "abcabc"), 5);
    // Matches may overlap: the last "aa" starts at 2, inside the one that starts at 1.
    EXPECT_EQ(RAt("aa", "aaa"), 2);
    EXPECT_EQ(RAt("", "aaa"), 0);
    EXPECT_TRUE(IsDigit("7a"));
    EXPECT_FALSE(IsDigit(""));
    // The characters count, not the form: "+-" passes without a digit and "12-3" with a sign
    // inside, while a point, a comma or an inner blank fails. Outer blanks are ignored.
    struct {
        const char* text;
        bool number;
    } numbers[] = {{" 123 ", true}, {"", false},    {"   ", false}, {"12.5", false},
                   {"+-", true},    {"12-3", true}, {"1,5", false}, {"1 5", false}};
    for (const auto& n : numbers) EXPECT_EQ(IsNumber(n.text), n.number) << n.text;
}

TEST(routines, PaddingCuttingReplacing)
{
    EXPECT_EQ(PadR("abc", 2, " "), "ab");
    // The fill goes in as whole copies until the width is reached, so the length runs 2, 4, 6 and
    // ends past 5.
    EXPECT_EQ(PadR("ab", 5, "xy"), "abxyxy");
    // A width of 0 means 80 columns.
    EXPECT_EQ(PadR("ab", 0, " ").size(), 80u);
    EXPECT_EQ(PadR("ab", 4, std::string(1, '\0')), "ab  ");
    EXPECT_EQ(PadR("ab", 4, ""), "ab  ");
    EXPECT_EQ(PadL("7", 3, "0"), "007");
    // Text that is too long keeps its left end, even though the padding goes on the left.
    EXPECT_EQ(PadL("12345", 3, "0"), "123");
    // A count of 0 takes the rest of the text here, but nothing in SubStrP below.
    EXPECT_EQ(SubStr("abcdef", 3, 0), "cdef");
    EXPECT_EQ(SubStr("abcdef", 7, 1), "");
    EXPECT_EQ(SubStr("abcdef", 0, 2), "ab");
    EXPECT_EQ(SubStr("abcdef", 5, 10), "ef");
    EXPECT_EQ(SubStrP("abcdef", 3, 0), "");
    EXPECT_EQ(SubStrP("abcdef", 0, 2), "ab");
    // The text ends at the embedded NUL, so "cd" is not reached.
    EXPECT_EQ(SubStrP(std::string("ab\0cd", 5), 1, 5), "ab");
    EXPECT_EQ(Replicate('-', -1), "");
    EXPECT_EQ(Replicate('-', 3), "---");
    EXPECT_EQ(ReplicateP(3, '\0'), "");
    EXPECT_EQ(ReplicateP(2, '*'), "**");
    EXPECT_EQ(StrTran("1.234.567", ".", ",", 1, 0), "1,234,567");
    EXPECT_EQ(StrTran("a  b", " ", "", 1, 0), "ab");
    // The fourth argument is the first occurrence to replace and the fifth how many, with 0 for
    // all that remain.
    EXPECT_EQ(StrTran("aXbXc", "X", "", 2, 0), "aXbc");
    EXPECT_EQ(StrTran("aXb", "X", "", 3, 0), "aXb");
    // Replaced text is not searched again, otherwise this would never end.
    EXPECT_EQ(StrTran("aaa", "a", "aa", 1, 0), "aaaaaa");
    EXPECT_EQ(StrTran("12-34-56-78", "-", "0", 1, 2), "12034056-78");
    EXPECT_EQ(Stuff("abcdef", 3, 2, "XY"), "abXYef");
    EXPECT_EQ(Stuff("abcdef", 10, 2, "Z"), "abcdefZ");
    // Position 0 inserts in front and deletes nothing, despite the count of 2.
    EXPECT_EQ(Stuff("abcdef", 0, 2, "Z"), "Zabcdef");
    EXPECT_EQ(Stuff("abcdef", 5, 9, ""), "abcd");
    // Single-byte Latin-1 letters: F1 becomes D1 and E1 becomes C1.
    EXPECT_EQ(Upper("pi\xF1\xE1"), "PI\xD1\xC1");
}

TEST(routines, DatesAndNumbers)
{
    EXPECT_EQ(CToD("").value, 0);
    EXPECT_EQ(CToD("  /  /    ").value, 0);
    // A zero day gives the empty date, while an impossible day such as 31/02 throws.
    EXPECT_EQ(CToD("00/01/2006").value, 0);
    platform::DateTime d = CToD("31/12/2006");
    EXPECT_EQ(d, platform::encodeDate(2006, 12, 31));
    EXPECT_EQ(Month(d), 12);
    EXPECT_EQ(MonthOf(d), 12);
    EXPECT_EQ(Year(d), 2006);
    EXPECT_EQ(platform::dateToStr(d), "31/12/2006");
    EXPECT_THROW(CToD("31/02/2006"), platform::EConvertError);
    EXPECT_THROW(CToD("ab/02/2006"), platform::EConvertError);

    EXPECT_EQ(Str(12.5L, 9, 2), "    12.50");
    EXPECT_EQ(Str(-3, 5, 2), "-3.00");
    // The width is only a minimum: nine characters come back whole from a width of 5.
    EXPECT_EQ(Str(123456.789L, 5, 2), "123456.79");
    EXPECT_EQ(Str(7, 3, 0), "  7");
    EXPECT_EQ(FileNameNoExt("/shop/Datos/datos_a.dbf"), "datos_a");
    EXPECT_EQ(FileNameNoExt("C:\\compras\\ALBARAN"), "");
    EXPECT_EQ(FileNameNoExt("/x/.dbf"), "");
    EXPECT_TRUE(IsPrinter("COM1"));
}

TEST(routines, BleepLimitsAndDelay)
{
    int beeps = 0;
    platform::setBeepHook([&](unsigned, int) { ++beeps; });
    try {
        Bleep(36, 100);
        FAIL();
    } catch (const platform::ERangeError& e) {
        EXPECT_STREQ(e.what(), "Bleeper: Freq < 37");
    }
    try {
        Bleep(20001, 100);
        FAIL();
    } catch (const platform::ERangeError& e) {
        EXPECT_STREQ(e.what(), "Bleeper: Freq > 20000");
    }
    try {
        Bleep(5, -2);  // the duration is checked first
        FAIL();
    } catch (const platform::ERangeError& e) {
        EXPECT_STREQ(e.what(), "Bleeper: MSecs < -1");
    }
    Bleep(1000, 100);
    // One beep in all: the three refused calls threw before they reached the hook.
    EXPECT_EQ(beeps, 1);
    platform::setBeepHook(nullptr);

    int pumped = 0;
    platform::setProcessMessagesHook([&] { ++pumped; });
    Delay(30);
    // A wait this short processes no events; the longer one below must.
    EXPECT_EQ(pumped, 0);
    auto t0 = platform::tickCountMs();
    Delay(1050);
    EXPECT_GT(pumped, 0);
    EXPECT_GE(platform::tickCountMs() - t0, 1050u);
    platform::setProcessMessagesHook(nullptr);
}
