/*
 * Checks the byte and text conversions between the ANSI (Windows-1252), OEM (858) and UTF-8
 * encodings, plus the ANSI case tables. Single bytes are tested over all 256 values, and those
 * results then serve as the reference for the in-place buffer conversions. Non-ASCII expectations
 * go through utf8ToAnsi first, so the case checks rely on that conversion too.
 */
#include <gtest/gtest.h>

#include "platform/core/codepage.h"

using namespace platform;

TEST(codepage, EveryByteRoundTripsBothWays)
{
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int b = 0; b < 256; ++b) {
        unsigned char c = static_cast<unsigned char>(b);
        EXPECT_EQ(ansiToOem(oemToAnsi(c)), c) << "OEM byte " << b;
        EXPECT_EQ(oemToAnsi(ansiToOem(c)), c) << "ANSI byte " << b;
    }
}

TEST(codepage, SpanishLettersAndEuroConvert)
{
    // UTF-8 -> ANSI (Windows-1252) -> OEM (858)
    std::string ansi = utf8ToAnsi("ñÑáéíóúüÜ€");
    EXPECT_EQ(ansi, "\xF1\xD1\xE1\xE9\xED\xF3\xFA\xFC\xDC\x80");
    EXPECT_EQ(ansiToOem(ansi), "\xA4\xA5\xA0\x82\xA1\xA2\xA3\x81\x9A\xD5");
    EXPECT_EQ(ansiToUtf8(oemToAnsi("\xA4\xA5\xA0\x82\xA1\xA2\xA3\x81\x9A\xD5")), "ñÑáéíóúüÜ€");
    EXPECT_EQ(ansiToOem("Plain ASCII 0123"), "Plain ASCII 0123");
}

TEST(codepage, AnsiUtf8IsLosslessForEveryByte)
{
    // The string starts with a zero byte, so a conversion that stopped at a terminator would
    // return nothing and fail the comparison.
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(utf8ToAnsi(ansiToUtf8(all)), all);
    EXPECT_EQ(utf8ToAnsi("中"), "?");
    // The literal is split because "\xFFb" would be read as one longer hex escape.
    EXPECT_EQ(utf8ToAnsi("a\xFF"
                         "b"),
              "a?b");  // malformed UTF-8
}

TEST(codepage, CaseTables)
{
    // The last row has no capitals in Windows-1252, so ansiUpper must leave it unchanged.
    struct Case {
        const char* lower;
        const char* upper;
    } cases[] = {{"abcxyz", "ABCXYZ"}, {"ñáéíóúüç", "ÑÁÉÍÓÚÜÇ"}, {"ÿšœž", "ŸŠŒŽ"}, {"ß€1µ", "ß€1µ"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ansiToUtf8(ansiUpper(utf8ToAnsi(c.lower))), c.upper) << c.lower;
        if (std::string(c.lower) != "ß€1µ") {
            EXPECT_EQ(ansiToUtf8(ansiLower(utf8ToAnsi(c.upper))), c.lower) << c.upper;
        }
    }
    EXPECT_TRUE(ansiIsAlpha(static_cast<unsigned char>(utf8ToAnsi("ñ")[0])));
    EXPECT_FALSE(ansiIsAlpha('1'));
    EXPECT_FALSE(ansiIsAlpha(static_cast<unsigned char>(utf8ToAnsi("€")[0])));
}

// A buffer converted in place matches the byte-by-byte conversion whatever the length and
// wherever a character above 127 stands among plain ones (record text is mostly plain).
TEST(codepage, BuffersConvertInPlaceLikeEveryByteAlone)
{
    // Lengths around eight, and 19 as two eights plus three, would expose mistakes in leftover
    // bytes if a conversion worked in blocks.
    for (std::size_t length : {std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{9}, std::size_t{19}}) {
        for (std::size_t at = 0; at < length; ++at) {
            for (int b = 0; b < 256; ++b) {
                std::string text(length, 'a');
                text[at] = static_cast<char>(b);
                std::string oem = text, ansi = text;
                oemToAnsiInPlace(oem.data(), oem.size());
                ansiToOemInPlace(ansi.data(), ansi.size());
                for (std::size_t i = 0; i < length; ++i) {
                    const auto c = static_cast<unsigned char>(text[i]);
                    ASSERT_EQ(static_cast<unsigned char>(oem[i]), oemToAnsi(c)) << length << " " << at << " " << b;
                    ASSERT_EQ(static_cast<unsigned char>(ansi[i]), ansiToOem(c)) << length << " " << at << " " << b;
                }
            }
        }
    }
}
