// Index key encodings: packed-decimal numeric keys, date keys, the Julian-day calendar,
// the date texts of the styles and SOUNDEX.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/dvcommon.h"
#include "engine/dvndxlow.h"
#include "engine/dvutils.h"
#include "engine/startup.h"
#include "engine/timedate.h"
#include "platform/core/values.h"

using namespace engine;

namespace {

// Writes the bytes as upper-case pairs parted by single spaces, the form the expected strings of
// these tests use, so a mismatch prints readably.
std::string hex(const std::uint8_t* b, int n)
{
    std::string out;
    // Four characters hold the longest piece exactly: a space, two hex digits and the closing NUL.
    char buf[4];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", b[i]);
        out += buf;
    }
    return out;
}

std::string numKey(const std::string& text, int decimals)
{
    // Left unfilled on purpose of the comparison: all the bytes are shown, so the expected texts
    // also demand that TextToNumKey writes the unused tail as zeros.
    std::uint8_t key[kNumKeyLength];
    TextToNumKey(text, decimals, key);
    return hex(key, kNumKeyLength);
}

// Reduces a comparison result to -1, 0 or 1, so the order tests depend on its sign and not on its
// size.
int sign(int v) { return (v > 0) - (v < 0); }

// The date tests change the style, century and window base, which are shared engine settings.
// Startup therefore runs on both sides of each test; DateTextsRead, for one, reads day-first texts
// without choosing a style first.
class keys : public ::testing::Test {
protected:
    void SetUp() override { EngineStartup(); }
    void TearDown() override { EngineStartup(); }
};

}  // namespace

TEST_F(keys, NumericKeyBytes)
{
    struct Case {
        const char* text;
        int decimals;
        const char* bytes;
    };
    // Digits are packed two to a byte from the third byte, left-aligned. The first byte follows
    // the decimal point's place: 35 for "1", 36 for "12.50", 37 for "123", and down to 33 for
    // "0.05". A minus sign turns the second byte from 29 to A9. Zero, "-0" and empty text share
    // one key, and the 23-digit number keeps its first 20 digits.
    const Case cases[] = {
        {"0", 0, "34 01 00 00 00 00 00 00 00 00 00 00"},
        {"-0", 0, "34 01 00 00 00 00 00 00 00 00 00 00"},
        {"", 2, "34 01 00 00 00 00 00 00 00 00 00 00"},
        {"  0.00", 2, "34 01 00 00 00 00 00 00 00 00 00 00"},
        {"1", 0, "35 29 10 00 00 00 00 00 00 00 00 00"},
        {"123", 0, "37 29 12 30 00 00 00 00 00 00 00 00"},
        {"-5", 0, "35 A9 50 00 00 00 00 00 00 00 00 00"},
        {"0.5", 1, "34 05 50 00 00 00 00 00 00 00 00 00"},
        {"0.05", 2, "33 05 50 00 00 00 00 00 00 00 00 00"},
        {"12.50", 2, "36 11 12 50 00 00 00 00 00 00 00 00"},
        {"100.00", 2, "37 29 10 00 00 00 00 00 00 00 00 00"},
        {"123.45", 2, "37 15 12 34 50 00 00 00 00 00 00 00"},
        {"1234567890.12", 2, "3E 31 12 34 56 78 90 12 00 00 00 00"},
        {"   +42", 0, "36 29 42 00 00 00 00 00 00 00 00 00"},
        {"12AB", 0, "36 29 12 00 00 00 00 00 00 00 00 00"},  // digits up to the first unreadable one
        {"12345678901234567890123", 0, "48 51 12 34 56 78 90 12 34 56 78 90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(numKey(c.text, c.decimals), c.bytes);
    }
}

TEST_F(keys, NumToNumKeyFormatsWithTheDecimals)
{
    std::uint8_t key[kNumKeyLength];
    NumToNumKey(12.5, 2, key);
    EXPECT_EQ(hex(key, kNumKeyLength), numKey("12.50", 2));
    // Negative zero must give the plain zero key, or two equal values would take different places
    // in an index.
    NumToNumKey(-0.0, 2, key);
    EXPECT_EQ(hex(key, kNumKeyLength), numKey("0", 0));
    NumToNumKey(0.125, 2, key);  // half away from zero on the decimal digits
    EXPECT_EQ(hex(key, kNumKeyLength), numKey("0.13", 2));
    // -2.5 is exact in binary, so this is a true tie: rounding half to even would give -2, and
    // rounding toward zero would too.
    NumToNumKey(-2.5, 0, key);
    EXPECT_EQ(hex(key, kNumKeyLength), numKey("-3", 0));
}

TEST_F(keys, NumericKeysOrderLikeTheirValues)
{
    // The edge list, each written as its own text and decimals.
    const std::vector<std::pair<std::string, int>> ladder = {{"-12.5", 1}, {"-5", 0}, {"0", 0},    {"0.05", 2},
                                                             {"0.5", 1},   {"1", 0},  {"12.5", 1}, {"100", 0}};
    // The ladder is ascending, so positions alone give the expected result. Each pair is compared
    // both ways round, and each key with itself, across keys built with different numbers of
    // decimals.
    for (std::size_t i = 0; i < ladder.size(); ++i) {
        for (std::size_t j = 0; j < ladder.size(); ++j) {
            std::uint8_t a[kNumKeyLength], b[kNumKeyLength];
            TextToNumKey(ladder[i].first, ladder[i].second, a);
            TextToNumKey(ladder[j].first, ladder[j].second, b);
            SCOPED_TRACE(ladder[i].first + " vs " + ladder[j].first);
            EXPECT_EQ(sign(CompareNumKeys(a, b)), i < j ? -1 : (i > j ? 1 : 0));
        }
    }
    // A wide spread across signs and magnitudes, through NumToNumKey with 0 to 4 decimals.
    const std::vector<double> values = {-98765432.1, -1e6, -12345.67, -1000,  -100,     -99.99, -12.5,       -5,
                                        -1,          -0.5, -0.05,     -0.001, 0,        0.001,  0.0105,      0.05,
                                        0.5,         0.99, 1,         1.5,    9.99,     10,     10.01,       12.5,
                                        99,          100,  100.5,     1234.5, 99999.99, 1e6,    123456789.12};
    for (int decimals = 0; decimals <= 4; ++decimals) {
        std::vector<std::array<std::uint8_t, kNumKeyLength>> k(values.size());
        std::vector<double> shown(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            NumToNumKey(values[i], decimals, k[i].data());
            // The expectation comes from the rounded value, not the original, since rounding can
            // make neighbours equal. With 2 decimals -0.001, 0 and 0.001 are all zero and their
            // keys must compare equal; with 0 decimals -99.99 joins -100.
            shown[i] = std::stod(FixedText(values[i], decimals));
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            for (std::size_t j = 0; j < values.size(); ++j) {
                const int expected = shown[i] < shown[j] ? -1 : (shown[i] > shown[j] ? 1 : 0);
                // An assertion that stops the test at the first wrong pair, as one encoding error
                // could otherwise report hundreds of the 961 pairs tried for each number of
                // decimals.
                ASSERT_EQ(sign(CompareNumKeys(k[i].data(), k[j].data())), expected)
                    << values[i] << " vs " << values[j] << " with " << decimals << " decimals";
            }
        }
    }
}

TEST_F(keys, CompareBytesIsUnsigned)
{
    const std::uint8_t a[] = {'A', 0xE1, 'C'};
    const std::uint8_t b[] = {'A', 'z', 'C'};
    // 0xE1 is 225 and 'z' is 122, so the accented byte sorts after. Read as signed characters it
    // would be -31 and sort before.
    EXPECT_GT(CompareBytes(a, b, 3), 0);
    EXPECT_EQ(CompareBytes(a, b, 1), 0);
    // The result is the difference of the first two bytes that differ, here 225 - 122 = 103, and
    // not just a sign.
    EXPECT_EQ(CompareBytes(a, b, 2), 0xE1 - 'z');
}

TEST_F(keys, DateKeyBytesAndOrder)
{
    std::uint8_t k[kDateKeyLength];
    // The key is the Julian day as a double, low byte first: 2460311 is 0x4142C54B80000000.
    // Comparing such keys byte by byte from the left would start at the least significant end,
    // hence CompareDateKeys.
    JulianToDateKey(DateToJulian(2024, 1, 1), k);
    EXPECT_EQ(hex(k, kDateKeyLength), "00 00 00 80 4B C5 42 41");
    JulianToDateKey(DateToJulian(1, 1, 1), k);
    EXPECT_EQ(hex(k, kDateKeyLength), "00 00 00 00 52 44 3A 41");
    std::uint8_t blank[kDateKeyLength];
    JulianToDateKey(kBlankDate, blank);
    // Read as a double this is about 1e100, far beyond the day number of year 9999, which is what
    // puts blank dates last.
    EXPECT_EQ(hex(blank, kDateKeyLength), "7D C3 94 25 AD 49 B2 54");
    EXPECT_EQ(DateKeyToJulian(blank), kBlankDate);

    std::uint8_t late[kDateKeyLength], early[kDateKeyLength];
    JulianToDateKey(DateToJulian(9999, 12, 31), late);
    JulianToDateKey(DateToJulian(1899, 12, 30), early);
    EXPECT_EQ(CompareDateKeys(early, late), -1);
    EXPECT_EQ(CompareDateKeys(late, early), 1);
    EXPECT_EQ(CompareDateKeys(late, late), 0);
    EXPECT_EQ(CompareDateKeys(blank, late), 1);  // the blank date sorts last
}

TEST_F(keys, Calendar)
{
    EXPECT_EQ(DateToJulian(2024, 1, 1), 2460311);
    EXPECT_EQ(DateToJulian(1, 1, 1), 1721426);
    // Impossible days and months give the blank date instead of rolling over into the next month
    // or year.
    EXPECT_EQ(DateToJulian(2024, 2, 30), kBlankDate);
    EXPECT_EQ(DateToJulian(2024, 13, 1), kBlankDate);
    EXPECT_EQ(DateToJulian(2023, 2, 29), kBlankDate);
    EXPECT_EQ(DateToJulian(2024, 2, 29), 2460370);
    EXPECT_EQ(DayOfYear(2024, 12, 31), 366);
    EXPECT_EQ(DayOfYear(2023, 3, 1), 60);
    EXPECT_EQ(DayOfYear(-1, 1, 1), -1);
    EXPECT_EQ(DayOfYear(2023, 1, 0), -1);
    EXPECT_EQ(DaysBeforeYear(1), 0);
    EXPECT_EQ(DaysBeforeYear(2), 365);
    // The parts add up: 1721425 + 738885 days before 2024 + day 1 of the year = 2460311, the value
    // expected for 1 January 2024 above.
    EXPECT_EQ(DaysBeforeYear(2024), 738885);

    // The engine's numbering agrees with the platform's Julian days both ways.
    for (int year : {1, 4, 100, 1582, 1600, 1899, 1900, 1999, 2000, 2024, 2100, 9999}) {
        for (int month = 1; month <= 12; ++month) {
            // Days 1 and 28 exist in each month, so no date here is invalid. The years include
            // centuries with a leap day (1600, 2000) and without (100, 1900, 2100), which shows
            // from March on.
            for (int day : {1, 28}) {
                SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month));
                const double j = DateToJulian(year, month, day);
                EXPECT_EQ(j, platform::julianFromDate(year, month, day));
                char dtos[9];
                std::snprintf(dtos, sizeof dtos, "%04d%02d%02d", year, month, day);
                EXPECT_EQ(JulianToDtos(j), dtos);
                EXPECT_EQ(DtosToJulian(dtos), j);
            }
        }
    }
}

TEST_F(keys, DtosTexts)
{
    EXPECT_EQ(JulianToDtos(2460311), "20240101");
    EXPECT_EQ(JulianToDtos(kBlankDate), "        ");
    EXPECT_EQ(JulianToDtos(5373484), "99991231");
    // One day past 31/12/9999, and below it one day before 1/1/1 (1721426): outside these limits
    // the text is eight blanks, the same as for a blank date.
    EXPECT_EQ(JulianToDtos(5373485), "        ");
    EXPECT_EQ(JulianToDtos(1721425), "        ");
    EXPECT_EQ(DtosToJulian("        "), kBlankDate);
    EXPECT_EQ(DtosToJulian("20240229"), 2460370);
    EXPECT_EQ(DtosToJulian("20230229"), kBlankDate);
    EXPECT_EQ(DtosToJulian("2024AB01"), kBlankDate);
    EXPECT_EQ(DtosToJulian("00000000"), kBlankDate);
}

TEST_F(keys, DateTextsOfTheStyles)
{
    struct Case {
        int style;
        bool century;
        const char* text;
        const char* blank;
    };
    // Blank texts keep the separators and the width of the style, with four spaces where a
    // four-digit year would stand, at the front in style 1.
    const Case cases[] = {
        {2, true, "01/01/2024", "  /  /    "}, {2, false, "01/01/24", "  /  /  "},    {3, false, "01-01-24", "  -  -  "},
        {1, false, "24.01.01", "  .  .  "},    {1, true, "2024.01.01", "    .  .  "}, {0, true, "01/01/2024", "  /  /    "},
        {4, true, "01.01.2024", "  .  .    "}, {6, false, "01.01.24", "  .  .  "},    {7, true, "01.01.2024", "  .  .    "},
        {8, true, "01/01/2024", "  /  /    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        SetDateStyle(c.style);
        SetCentury(c.century);
        EXPECT_EQ(JulianToText(2460311), c.text);
        EXPECT_EQ(JulianToText(kBlankDate), c.blank);
    }
    // On 1 January day and month look alike, so styles 0 and 2 gave the same text above. 31
    // December tells them apart: style 0 puts the month first.
    SetDateStyle(0);
    SetCentury(true);
    EXPECT_EQ(JulianToText(DateToJulian(1999, 12, 31)), "12/31/1999");
}

TEST_F(keys, DateTextsRead)
{
    EXPECT_EQ(TextToJulian("01/01/2024"), 2460311);
    EXPECT_EQ(TextToJulian("31/12/2024"), DateToJulian(2024, 12, 31));
    EXPECT_EQ(TextToJulian("30/02/2024"), kBlankDate);
    EXPECT_EQ(TextToJulian("  /  /    "), kBlankDate);
    EXPECT_EQ(TextToJulian(""), kBlankDate);
    EXPECT_EQ(TextToDtos("15/01/2024"), "20240115");
    EXPECT_EQ(TextToDtos("  /  /    "), "        ");
    EXPECT_EQ(TextToDtos("00/00/0000"), "        ");
    // Two-digit years take their century from the window even with the century setting off.
    SetWindowBase(1956);
    // With the window based on 1956, year 24 reads as 2024, because 1924 lies before the base,
    // while 60 reads as 1960.
    SetCentury(false);
    EXPECT_EQ(TextToJulian("01/01/24"), 2460311);
    EXPECT_EQ(TextToJulian("01/01/60"), DateToJulian(1960, 1, 1));
    EXPECT_FALSE(Century());  // the setting is restored
    // Style 1 has the year first, so the same window must apply to the leading "24".
    SetDateStyle(1);
    EXPECT_EQ(TextToJulian("24.01.01"), 2460311);
}

TEST_F(keys, Soundex)
{
    // The first character is kept, even a digit, and the code is padded with zeros to four.
    // Neighbours with equal codes count once: CZ in TYMCZAK gives a single 2, and the second L of
    // LLOYD adds nothing. The H in ASHCRAFT does part S from C, so both give a 2.
    const std::pair<const char*, const char*> cases[] = {
        {"ROBERT", "R163"}, {"TYMCZAK", "T522"}, {"ASHCRAFT", "A226"}, {"1ABC", "1120"},
        {"robert", "R163"}, {"GARCIA", "G620"},  {"A", "A000"},        {"LLOYD", "L300"},
    };
    for (const auto& [text, code] : cases) EXPECT_EQ(Soundex(text), code) << text;
    EXPECT_EQ(Soundex(std::string(100, 'A') + "B"), "A000");  // only 100 characters are read
    // Here the B is the 100th character, the last one read, and still counts.
    EXPECT_EQ(Soundex(std::string(99, 'A') + "B"), "A100");
}
