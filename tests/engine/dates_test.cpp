// Date texts: the nine styles, the century setting and window, the date check, blank
// forms and the calendar names.
#include <gtest/gtest.h>

#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/timedate.h"

using namespace engine;

namespace {
// Each test runs against settings that belong to the whole engine: date style, century on or off,
// and the first year of the two-digit window. The fixture puts them in a known state before a test
// and runs start-up again afterwards, so a style or century left behind by one test does not reach
// the next.
class dates : public ::testing::Test {
protected:
    void SetUp() override
    {
        EngineStartup();
        // This must follow EngineStartup, which sets the base from the current year. With 1956
        // fixed, two-digit years 56 to 99 mean 19xx and 00 to 55 mean 20xx, so the expected texts
        // do not change with the calendar.
        SetWindowBase(1956);
    }
    void TearDown() override { EngineStartup(); }
};

struct StyleCase {
    int style;
    const char* text;    // 31 December 1999 in the style
    const char* blank4;  // blank form, century on
    const char* blank2;  // blank form, century off
};
// Styles 4 to 8 share the dotted day-first form and the same blanks; they differ only in the names
// tested in WeekDaysAndNames. A blank keeps the separators where the style puts them, so
// year-first style 1 has four spaces in front.
const StyleCase kStyles[] = {
    {0, "12/31/1999", "  /  /    ", "  /  /  "}, {1, "1999.12.31", "    .  .  ", "  .  .  "},
    {2, "31/12/1999", "  /  /    ", "  /  /  "}, {3, "31-12-1999", "  -  -    ", "  -  -  "},
    {4, "31.12.1999", "  .  .    ", "  .  .  "}, {5, "31.12.1999", "  .  .    ", "  .  .  "},
    {6, "31.12.1999", "  .  .    ", "  .  .  "}, {7, "31.12.1999", "  .  .    ", "  .  .  "},
    {8, "31.12.1999", "  .  .    ", "  .  .  "},
};
}  // namespace

TEST_F(dates, StartupDefaults)
{
    // Start-up runs again to drop the 1956 base that SetUp put in place.
    EngineStartup();
    EXPECT_EQ(DateStyle(), 2);
    EXPECT_TRUE(Century());
    EXPECT_EQ(WindowBase(), Today().year - 70);
    EXPECT_EQ(DateTextLength(), 10);
    // Both settings are moved off their defaults, otherwise the second start-up would have nothing
    // to restore.
    SetDateStyle(5);
    SetCentury(false);
    EngineStartup();  // a second start-up gives the same defaults
    EXPECT_EQ(DateStyle(), 2);
    EXPECT_TRUE(Century());
}

TEST_F(dates, EveryStyleToInternalAndBack)
{
    for (const auto& c : kStyles) {
        SCOPED_TRACE(c.style);
        SetDateStyle(c.style);
        // Turned on again for each style, because the end of the previous pass left it off.
        SetCentury(true);
        // The internal form is month/day/year with slashes whatever the style, so all nine texts
        // must meet in one value.
        EXPECT_EQ(DateToInternal(c.text), "12/31/1999");
        EXPECT_EQ(InternalToDate("12/31/1999"), c.text);
        EXPECT_EQ(BlankDate(c.style), c.blank4);
        EXPECT_EQ(DateToInternal(c.blank4), "  /  /    ");
        EXPECT_EQ(InternalToDate("  /  /    "), c.blank4);
        SetCentury(false);
        EXPECT_EQ(BlankDate(c.style), c.blank2);
        // With the century off the internal blank shrinks to eight characters as well: 2 + 1 + 2 +
        // 1 + 2.
        EXPECT_EQ(DateToInternal(c.blank2), "  /  /  ");
    }
}

TEST_F(dates, CenturyWindow)
{
    // Texts are day first, internal values month first, so "1/2/26" becomes 02/01/2026. One- and
    // two-digit years go through the window, while three digits are only padded: 123 gives 0123.
    // In " 5 / 3 / 2024" the tenth character is the 2 of the year, which is then read as 2002.
    struct {
        const char* text;
        bool century;
        const char* internal;
        const char* back;
    } cases[] = {
        {"1/2/26", true, "02/01/2026", "01/02/2026"},  // 26 < 56: the 2000s
        {"1/2/60", true, "02/01/1960", "01/02/1960"},
        {"1/2/56", true, "02/01/1956", "01/02/1956"},  // the window's first year
        {"1/2/55", true, "02/01/2055", "01/02/2055"},  // and its last
        {"1/2/5", true, "02/01/2005", "01/02/2005"},
        {"1/2/123", true, "02/01/0123", "01/02/0123"},
        {"1/2/26", false, "02/01/26", "01/02/26"},
        {" 5/ 3/2024", true, "03/05/2024", "05/03/2024"},
        {" 5 / 3 / 2024", true, "03/05/2002", "05/03/2002"},  // only 10 characters are read
        {"5-3-2024", true, "03/05/2024", "05/03/2024"},       // any separator is read
        {"20240305", true, "20240305", nullptr},              // no separator: unchanged
        {"31/12/1999 and more", true, "12/31/1999", "31/12/1999"},
    };
    SetDateStyle(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetCentury(c.century);
        EXPECT_EQ(DateToInternal(c.text), c.internal);
        // A null `back` marks a text that was never converted, so there is no internal date to
        // turn back.
        if (c.back) {
            EXPECT_EQ(InternalToDate(c.internal), c.back);
        }
    }
    SetCentury(true);
    // The explicit length 14 keeps the NUL and the "/xx" behind it in the string; a plain literal
    // would stop at the NUL and test nothing new.
    EXPECT_EQ(DateToInternal(std::string("31/12/1999\0/xx", 14)), "12/31/1999");
    EXPECT_EQ(CenturyOf("26"), 2000);
    EXPECT_EQ(CenturyOf("56"), 1900);
    EXPECT_EQ(CenturyDigits("55"), "20");
    EXPECT_EQ(CenturyDigits("99"), "19");
    EXPECT_EQ(ExpandYear("26"), "2026");
    // A single digit is padded with zeros here, not put through the window, although
    // DateToInternal reads the year in "1/2/5" as 2005.
    EXPECT_EQ(ExpandYear("7"), "0007");
    EXPECT_EQ(ExpandYear("2024"), "2024");
    SetCentury(false);
    EXPECT_EQ(ExpandYear("26"), "26");
}

TEST_F(dates, CheckDate)
{
    // CheckDate rewrites its argument. A valid date is stored padded, in the current style and
    // century setting, a blank becomes the style's blank form, and a refused text stays as typed.
    // With the century off, 25/12/2026 is stored as 25/12/26.
    struct {
        int style;
        bool century;
        const char* text;
        bool valid;
        const char* stored;
    } cases[] = {
        {2, true, "29/02/2023", false, "29/02/2023"},
        {2, true, "29/02/2024", true, "29/02/2024"},
        {2, true, "31/04/2024", false, "31/04/2024"},
        {2, true, "30/04/2024", true, "30/04/2024"},
        {2, true, "31/02/2024", false, "31/02/2024"},
        {2, true, "32/01/2024", false, "32/01/2024"},
        {2, true, "00/01/2024", false, "00/01/2024"},
        {2, true, "15/13/2024", false, "15/13/2024"},
        {2, true, "ab/01/2024", false, "ab/01/2024"},
        {2, true, "15/01", true, "15/01/2000"},  // a missing year reads as 00
        {2, true, "hoy", false, "hoy"},
        {2, true, "29/02/1900", false, "29/02/1900"},
        {2, true, "29/02/00", true, "29/02/2000"},
        {2, true, "1/2/26", true, "01/02/2026"},
        {2, true, " 31/12/1999 ", true, "31/12/1999"},
        {2, true, "", true, "  /  /    "},
        {2, true, "          ", true, "  /  /    "},
        {2, true, "  /  /    ", true, "  /  /    "},
        {2, false, "25/12/2026", true, "25/12/26"},
        {2, false, "29/02/24", true, "29/02/24"},
        {2, false, "", true, "  /  /  "},
        {0, true, "02/29/2024", true, "02/29/2024"},
        {0, true, "2/3/24", true, "02/03/2024"},
        {1, true, "2024.02.29", true, "2024.02.29"},
        {3, true, "1-2-2024", true, "01-02-2024"},
        {6, true, "", true, "  .  .    "},
        {6, true, "31.12.1999", true, "31.12.1999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " style " + std::to_string(c.style));
        SetDateStyle(c.style);
        SetCentury(c.century);
        // A fresh copy, since the call changes the string it is given.
        std::string t = c.text;
        EXPECT_EQ(CheckDate(t), c.valid);
        EXPECT_EQ(t, c.stored);
    }
}

TEST_F(dates, WeekDaysAndNames)
{
    SetDateStyle(2);
    // Days count from 1 for Sunday to 7 for Saturday, and 0 stands for a blank date.
    EXPECT_EQ(DayOfWeek("01/01/2000"), 7);
    EXPECT_EQ(DayOfWeek("14/12/2026"), 2);
    EXPECT_EQ(DayOfWeek("25/12/2026"), 6);
    EXPECT_EQ(DayOfWeek("01/03/2024"), 6);
    EXPECT_EQ(DayOfWeek("  /  /    "), 0);
    EXPECT_EQ(DayName("01/01/2000"), "Saturday ");
    // The blank day name is ten spaces, one more than the padded "Saturday ", so the two widths
    // are not interchangeable.
    EXPECT_EQ(DayName("  /  /    "), std::string(10, ' '));
    EXPECT_EQ(MonthName("  /  /    "), std::string(9, ' '));
    EXPECT_EQ(MonthName("01/09/2024"), "September");

    // Every row is 1 March 2024 written in its style. Names are padded with spaces to a width that
    // depends on the style: day names take 8 characters in styles 4 and 7 but 10 in style 5.
    struct {
        int style;
        const char* date;  // a Friday in March
        std::string day;
        std::string month;
    } cases[] = {
        {0, "03/01/2024", "Friday   ", "March    "},
        {1, "2024.03.01", "Friday   ", "March    "},
        {3, "01-03-2024", "Venerdi  ", "Marzo    "},
        {4, "01.03.2024", "Vendredi", "Mars     "},
        {5, "01.03.2024", "Freitag   ", "M\x84rz     "},
        {6, "01.03.2024", "Viernes  ", "Marzo     "},
        {7, "01.03.2024", "Vendredi", "Mars     "},
        {8, "01.03.2024", "\x8F\xEF\xE2\xAD\xA8\xE6\xA0    ", "\x8C\xA0\xE0\xE2    "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        SetDateStyle(c.style);
        EXPECT_EQ(DayName(c.date), c.day);
        EXPECT_EQ(MonthName(c.date), c.month);
    }
    SetDateStyle(6);
    EXPECT_EQ(DayName("01.01.2000"), "Sabado   ");
    EXPECT_EQ(MonthName("01.09.2000"), "Septiembre");
    SetDateStyle(4);
    EXPECT_EQ(MonthName("01.02.2000"), "F\x82vrier  ");
    // The literal is split because a hex escape takes every hex digit that follows; unsplit, the
    // "c" and "e" of the name would be read as part of \x82.
    EXPECT_EQ(MonthName("01.12.2000"),
              "D\x82"
              "cembre ");
    EXPECT_EQ(MonthName("01.08.2000"), "Ao\x96t     ");
    SetDateStyle(8);
    EXPECT_EQ(DayName("02.01.2000"), "\x82\xAE\xE1\xAA\xE0\xA5\xE1\xA5\xAD\xEC\xA5");  // Sunday, 11 wide
    EXPECT_EQ(MonthName("01.09.2000"), "\x91\xA5\xAD\xE2\xEF\xA1\xE0\xEC");            // September, 8 wide
}

TEST_F(dates, PartsOfADate)
{
    SetDateStyle(2);
    SetCentury(false);
    // With the century off YearOf returns the two digits as they stand, while DateToDTOS still
    // applies the window and writes 2026.
    EXPECT_EQ(YearOf("02/01/26"), 26);
    EXPECT_EQ(DateToDTOS("02/01/26"), "20260102");
    SetCentury(true);
    EXPECT_EQ(YearOf("02/01/26"), 2026);
    EXPECT_EQ(DayOf("02/01/2026"), 2);
    EXPECT_EQ(MonthOf("02/01/2026"), 1);
    // A part holding anything but digits gives 0 as a whole; 20x6 is not cut down to 20.
    EXPECT_EQ(DayOf("xx/01/2026"), 0);
    EXPECT_EQ(YearOf("02/01/20x6"), 0);
    EXPECT_EQ(DateToDTOS("31/12/1999"), "19991231");
    EXPECT_EQ(DateToDTOS("  /  /    "), "        ");
    SetDateStyle(1);
    EXPECT_EQ(DateToDTOS("2024.02.29"), "20240229");
}

TEST_F(dates, SettingsAndCalendar)
{
    // A style above 8 falls back to 0 and does not keep the previous style.
    SetDateStyle(12);
    EXPECT_EQ(DateStyle(), 0);
    SetDateStyle(8);
    EXPECT_EQ(DateStyle(), 8);
    EXPECT_TRUE(IsLeapYear(2024) && IsLeapYear(2000) && !IsLeapYear(1900) && !IsLeapYear(2023));
    // The result takes the sign of the divisor. For -1 and 7 the quotient rounds down to -1,
    // leaving -1 + 7 = 6; for 8 and -7 it rounds down to -2, leaving 8 - 14 = -6.
    EXPECT_EQ(FloorMod(-1, 7), 6);
    EXPECT_EQ(FloorMod(-8, 7), 6);
    EXPECT_EQ(FloorMod(14, 7), 0);
    EXPECT_EQ(FloorMod(8, -7), -6);

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    CalendarDay today = Today();
    // std::tm counts years from 1900 and months and weekdays from 0, hence the additions;
    // dayOfWeek then agrees with DayOfWeek, Sunday being 1.
    EXPECT_EQ(today.year, local.tm_year + 1900);
    EXPECT_EQ(today.month, local.tm_mon + 1);
    EXPECT_EQ(today.day, local.tm_mday);
    EXPECT_EQ(today.dayOfWeek, local.tm_wday + 1);

    std::tm when{};
    // tm_isdst = -1 lets mktime work out daylight saving itself, so the stamp stands for 13:05:09
    // local time and must come back as exactly that.
    when.tm_year = 2024 - 1900, when.tm_mon = 1, when.tm_mday = 29, when.tm_hour = 13, when.tm_min = 5, when.tm_sec = 9,
    when.tm_isdst = -1;
    FileStampParts p = FileStampToDate(std::mktime(&when));
    EXPECT_EQ(p.year, 2024);
    EXPECT_EQ(p.month, 2);
    EXPECT_EQ(p.day, 29);
    EXPECT_EQ(p.hour, 13);
    EXPECT_EQ(p.minute, 5);
    EXPECT_EQ(p.second, 9);
}
