// The symbologies as pure logic: check digits and the published bar patterns.
#include <gtest/gtest.h>

#include <set>

#include "datamodel/barcodeencoding.h"

using namespace barcode;

// The check digit weights the digits 3, 1, 3, 1... from the rightmost one and fills the sum up to
// a multiple of 10. For 841234567890 the sum is 105, so the digit is 5. Counting from the right
// lets one rule serve 7, 11, 12 and 13 digits.
TEST(barcode, gtinCheckDigits)
{
    struct Case {
        const char* digits;
        int check;
    };
    const Case cases[] = {
        {"841234567890", 5},   // EAN-13 8412345678905
        {"400638133393", 1},   // EAN-13 4006381333931
        {"590123412345", 7},   // EAN-13 5901234123457
        {"9638507", 4},        // EAN-8 96385074
        {"7351353", 7},        // EAN-8 73513537
        {"03600029145", 2},    // UPC-A 036000291452
        {"000000000000", 0},   // a sum that is a multiple of 10 gives 0
        {"1001234500001", 7},  // GTIN-14 10012345000017
    };
    for (const Case& c : cases) EXPECT_EQ(gtinCheckDigit(c.digits), c.check) << c.digits;
    // -1 lies outside 0 to 9, so a caller can tell text without a check digit from a real result
    // of 0.
    EXPECT_EQ(gtinCheckDigit("12345A789012"), -1);
    EXPECT_EQ(gtinCheckDigit(""), -1);
}

TEST(barcode, ean13ModulesOfAKnownCode)
{
    // Twelve digits go in, so the symbol has to work out the thirteenth itself.
    const auto s = eanSymbol("841234567890");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->ean13);
    EXPECT_EQ(s->digits, "8412345678905");
    // First digit 8: left half in sets A B A B B A.
    EXPECT_EQ(ean13Parity(8), "ABABBA");
    // 3 guard + 42 data + 5 centre + 42 data + 3 guard modules make 95. The leading 8 has no bars
    // of its own: only the A/B choice in the left half carries it, so the left half draws 4 1 2 3
    // 4 5.
    const std::string expected = std::string("101") +
                                 "0100011"
                                 "0110011"
                                 "0010011"
                                 "0100001"
                                 "0011101"
                                 "0110001" +
                                 "01010" +
                                 "1010000"
                                 "1000100"
                                 "1001000"
                                 "1110100"
                                 "1110010"
                                 "1001110" +
                                 "101";
    EXPECT_EQ(s->modules, expected);
    // guards marks each module that belongs to a guard pattern, its spaces included. That gives 3
    // + 5 + 3 = 11 ones, more than the guard bars in modules, so both strings are needed to find
    // the bars that are drawn longer.
    EXPECT_EQ(s->guards.substr(0, 3), "111");
    EXPECT_EQ(s->guards.substr(45, 5), "11111");
    EXPECT_EQ(s->guards.substr(92, 3), "111");
    EXPECT_EQ(std::count(s->guards.begin(), s->guards.end(), '1'), 11);
}

TEST(barcode, ean8ModulesOfAKnownCode)
{
    // EAN-8 has four digits on each side, 3 + 28 + 5 + 28 + 3 = 67 modules. The left half uses set
    // A throughout, as no digit is hidden in a parity pattern.
    const auto s = eanSymbol("9638507");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->ean13);
    EXPECT_EQ(s->digits, "96385074");
    const std::string expected = std::string("101") +
                                 "0001011"
                                 "0101111"
                                 "0111101"
                                 "0110111" +
                                 "01010" +
                                 "1001110"
                                 "1110010"
                                 "1000100"
                                 "1011100" +
                                 "101";
    EXPECT_EQ(s->modules, expected);
}

TEST(barcode, eanNumberSetsAndParityTable)
{
    const char* setA[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                          "0110001", "0101111", "0111011", "0110111", "0001011"};
    const char* setB[] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                          "0111001", "0000101", "0010001", "0001001", "0010111"};
    // Set C is set A with bars and spaces exchanged, and set B is set C read backwards: for 0,
    // 0001101 gives 1110010 and then 0100111. A changed entry must keep both relations.
    const char* setC[] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                          "1001110", "1010000", "1000100", "1001000", "1110100"};
    // Indexed by the first digit. Each row begins with A, and each but the first has three Bs.
    const char* parity[] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                            "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
    for (int d = 0; d < 10; ++d) {
        EXPECT_EQ(eanDigitModules(d, EanNumberSet::A), setA[d]);
        EXPECT_EQ(eanDigitModules(d, EanNumberSet::B), setB[d]);
        EXPECT_EQ(eanDigitModules(d, EanNumberSet::C), setC[d]);
        EXPECT_EQ(ean13Parity(d), parity[d]);
    }
}

TEST(barcode, eanWrongInput)
{
    // Lengths other than 7, 8, 12, 13 and characters other than digits cannot be drawn.
    for (const char* text : {"", "123456", "123456789", "1234567890", "12345678901", "12345678901234", "84123456789A",
                             "8412 4567890", "abcdefgh"})
        EXPECT_FALSE(eanSymbol(text)) << text;
    // A wrong check digit is drawn as given.
    const auto wrong = eanSymbol("8412345678901");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->digits, "8412345678901");
    // The correct last digit here would be 4, so the 0 shows that eight characters are not
    // recalculated either.
    const auto wrong8 = eanSymbol("96385070");
    ASSERT_TRUE(wrong8);
    EXPECT_EQ(wrong8->digits, "96385070");
}

TEST(barcode, code39Table)
{
    // These are 44 characters, counting '*', which also serves as start and stop.
    const std::string set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";
    std::set<std::string> seen;
    for (char c : set) {
        ASSERT_TRUE(code39InSet(c)) << c;
        const std::string p = code39Pattern(c);
        ASSERT_EQ(p.size(), 9u);
        EXPECT_EQ(std::count(p.begin(), p.end(), 'w'), 3) << c;
        seen.insert(p);
    }
    // Equal sizes mean that no two characters share a pattern.
    EXPECT_EQ(seen.size(), set.size());
    // Known characters (bar, space, ... bar).
    EXPECT_EQ(code39Pattern('*'), "nwnnwnwnn");
    EXPECT_EQ(code39Pattern('A'), "wnnnnwnnw");
    EXPECT_EQ(code39Pattern('0'), "nnnwwnwnn");
    // Characters outside the set: all narrow.
    for (char c : std::string("abz#@_\x01\x80")) {
        // Lower case is not folded to upper case. Where char is signed, '\x80' is negative, so the
        // lookup must not use it as a plain index.
        EXPECT_FALSE(code39InSet(c));
        EXPECT_EQ(code39Pattern(c), "nnnnnnnnn");
    }
    // The text is framed by '*', and a narrow gap follows every character, the last one too: 3 x
    // 10 = 30 elements.
    EXPECT_EQ(code39Elements("A"),
              "nwnnwnwnnn"
              "wnnnnwnnwn"
              "nwnnwnwnnn");
}

TEST(barcode, interleavedTable)
{
    // Two of the five elements are wide. The first four positions weigh 1, 2, 4 and 7, so 3 is
    // wwnnn (1 + 2); 0 is the exception and uses 4 + 7.
    const char* digits[] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw", "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    for (int d = 0; d < 10; ++d) EXPECT_EQ(interleavedPattern(char('0' + d)), digits[d]);
    EXPECT_EQ(interleavedPattern('X'), "nnnnn");
    // Digits are drawn in pairs, so an odd count gets a leading zero.
    EXPECT_EQ(interleavedText("123"), "0123");
    EXPECT_EQ(interleavedText("1234"), "1234");
    // '3' '8' interleaved: bars of 3 (wwnnn) with spaces of 8 (wnnwn).
    EXPECT_EQ(interleavedElements("38"),
              "nnnn"
              "wwwnnnnwnn"
              "wnn");
}

TEST(barcode, itf14Text)
{
    // Twelve digits get their check digit 5 first and then a leading zero, which reaches 14.
    // Thirteen get only the zero.
    EXPECT_EQ(itf14Text("841234567890").value(), "08412345678905");
    EXPECT_EQ(itf14Text("8412345678905").value(), "08412345678905");
    // A 13-digit text is taken with its own check digit, right or wrong.
    EXPECT_EQ(itf14Text("8412345678901").value(), "08412345678901");
    EXPECT_EQ(itf14Text("10012345000017").value(), "10012345000017");
    EXPECT_FALSE(itf14Text("84123456789"));
    EXPECT_FALSE(itf14Text(""));
    // Twelve characters that are not all digits get no check digit.
    EXPECT_EQ(itf14Text("84123456789X").value(), "84123456789X");
}

TEST(barcode, postnet)
{
    // Two of five bars are tall, with weights 7, 4, 2, 1 and 0: 9 is TSTSS (7 + 2), and 0 is
    // written as 7 + 4.
    const char* digits[] = {"TTSSS", "SSSTT", "SSTST", "SSTTS", "STSST", "STSTS", "STTSS", "TSSST", "TSSTS", "TSTSS"};
    for (int d = 0; d < 10; ++d) {
        EXPECT_EQ(postnetPattern(char('0' + d)), digits[d]);
        const std::string p = postnetPattern(char('0' + d));
        EXPECT_EQ(std::count(p.begin(), p.end(), 'T'), 2);
    }
    EXPECT_EQ(postnetPattern('-'), "SSSSS");
    EXPECT_EQ(postnetCheckDigit("12345"), 5);
    EXPECT_EQ(postnetCheckDigit("55555"), 5);
    // 1 + 9 is already a multiple of 10, so the result must be 0 and not 10.
    EXPECT_EQ(postnetCheckDigit("19"), 0);
    EXPECT_EQ(postnetText("12345", 5), "123455");
    EXPECT_EQ(postnetText("123456", 5), "123456");  // longer than the mode: no check digit
    EXPECT_EQ(postnetText("123456789", 9), "1234567895");
    // Six digits of five bars plus a tall frame bar at each end: 6 x 5 + 2 = 32.
    EXPECT_EQ(postnetBars("123455").size(), 32u);
    EXPECT_EQ(postnetBars("1"), "TSSSTTT");
}

TEST(barcode, fimPatterns)
{
    // 1 is a bar and 0 a space. All three patterns read the same in both directions.
    EXPECT_EQ(fimPattern('A'), "110010011");
    EXPECT_EQ(fimPattern('B'), "101101101");
    EXPECT_EQ(fimPattern('C'), "110101011");
}

TEST(barcode, code128Table)
{
    std::set<std::string> seen;
    // 0 to 102 are characters and 103 to 105 the starts. The stop is checked apart because it has
    // seven widths and 13 modules instead of six and 11.
    for (int v = 0; v <= 105; ++v) {
        const std::string_view w = code128Widths(v);
        ASSERT_EQ(w.size(), 6u);
        int sum = 0, bars = 0;
        for (std::size_t i = 0; i < 6; ++i) {
            sum += w[i] - '0';
            if (i % 2 == 0) bars += w[i] - '0';
        }
        EXPECT_EQ(sum, 11) << v;
        EXPECT_EQ(bars % 2, 0) << v;  // bar modules are even in every character
        seen.insert(std::string(w));
    }
    EXPECT_EQ(seen.size(), 106u);
    EXPECT_EQ(code128Widths(0), "212222");
    EXPECT_EQ(code128Widths(kCode128StartA), "211412");
    EXPECT_EQ(code128Widths(kCode128StartB), "211214");
    EXPECT_EQ(code128Widths(kCode128StartC), "211232");
    EXPECT_EQ(code128StopWidths(), "2331112");
}

TEST(barcode, code128Encoding)
{
    struct Case {
        const char* name;
        std::string text;
        bool ean128;
        std::vector<int> values;  // without the check value
    };
    // In set B a value is the character code less 32 ('a' is 65); in set A a control is its code
    // plus 64 (tab is 73); in set C it is a pair of digits. 98 shifts a single character, while
    // 99, 100 and 101 switch to C, B and A until further notice.
    const std::vector<Case> cases = {
        // Starts in set C for '12' '34', then set B for 'ab'.
        {"digits then lower case", "1234ab", false, {105, 12, 34, 100, 65, 66}},
        {"plain text in B", "Ab1", false, {104, 33, 66, 17}},
        {"control first: set A", "A\tB", false, {103, 33, 73, 34}},
        {"lower case before a control: B", "a\t", false, {104, 65, 98, 73}},
        {"B, control followed by lower case: shift", "a\tb", false, {104, 65, 98, 73, 66}},
        {"B, two controls: switch to A", "a\t\tB", false, {104, 65, 101, 73, 73, 34}},
        {"A, lower case then control: shift", "\ta\t", false, {103, 73, 98, 65, 73}},
        {"A, lower case at the end: switch to B", "\tab", false, {103, 73, 100, 65, 66}},
        {"odd run of digits leaves C", "12345", false, {105, 12, 34, 100, 21}},
        {"four digits in the middle switch to C", "AB123456", false, {104, 33, 34, 99, 12, 34, 56}},
        {"three digits stay in B", "A123", false, {104, 33, 17, 18, 19}},
        {"EAN-128 has FNC1 after the start", "0101234567890128", true, {105, 102, 1, 1, 23, 45, 67, 89, 1, 28}},
        {"empty text", "", false, {104}},
        {"DEL is in set B", "\x7f", false, {104, 95}},
    };
    for (const Case& c : cases) {
        const auto v = code128Values(c.text, c.ean128);
        ASSERT_TRUE(v) << c.name;
        // Needed before the lines below, which drop the last value and read the first.
        ASSERT_GE(v->size(), 1u);
        std::vector<int> data(v->begin(), v->end() - 1);
        EXPECT_EQ(data, c.values) << c.name;
        // The start value counts once, and so does the value after it, since the weights begin at
        // 1 from position 1. For the empty text only 104 remains, and the check value is 1.
        long sum = (*v)[0];
        for (std::size_t p = 1; p + 1 < v->size(); ++p) sum += static_cast<long>(p) * (*v)[p];
        EXPECT_EQ(v->back(), sum % 103) << c.name;
    }
    // The worked example: (105 + 1*12 + 2*34 + 3*100 + 4*65 + 5*66) mod 103 = 45.
    EXPECT_EQ(code128Values("1234ab", false)->back(), 45);
    // Characters above code 127 are not encodable.
    EXPECT_FALSE(code128Values("caf\xe9", false));
    EXPECT_FALSE(code128Values("\x80", true));
}
