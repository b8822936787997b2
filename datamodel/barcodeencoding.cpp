/*
 * Turns text into symbol patterns through constant lookup tables, keeping no state between calls.
 * Each symbology first settles the text it will encode (a check digit, a leading zero, or a choice
 * of code sets) and then joins the per-character patterns between start and stop marks. Code 39,
 * Interleaved 2 of 5 and POSTNET give a character without a pattern a filler of normal length,
 * while EAN and Code 128 return nothing for text they cannot hold. Code 128 differs in yielding
 * symbol values, which are turned into widths one at a time through code128Widths.
 */
#include "datamodel/barcodeencoding.h"

#include <array>
#include <cstring>

namespace barcode {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Empty text counts as all digits, so a caller that needs at least one digit has to test for that
// itself, as gtinCheckDigit does.
bool allDigits(std::string_view text)
{
    for (char c : text)
        if (!isDigit(c)) return false;
    return true;
}

int gtinCheckDigit(std::string_view digits)
{
    if (digits.empty() || !allDigits(digits)) return -1;
    int sum = 0;
    int weight = 3;
    // Walking from the right ties the weights to the end of the number, so leading zeros never
    // change the result. For "1234567" the sum is 21+6+15+4+9+2+3 = 60.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = 4 - weight;
    }
    // The outer remainder turns 10 into 0 when the sum is already a multiple of 10, as with the 60
    // above; without it the callers' '0' + digit would give ':'.
    return (10 - sum % 10) % 10;
}

// --- Code 39 ------------------------------------------------------------------------

namespace {
struct Code39Char {
    char c;
    const char* pattern;
};
// Each pattern has nine elements, five bars with four spaces between them, so it both starts and
// ends on a bar.
constexpr std::array<Code39Char, 44> kCode39 = {{
    {'0', "nnnwwnwnn"}, {'1', "wnnwnnnnw"}, {'2', "nnwwnnnnw"}, {'3', "wnwwnnnnn"}, {'4', "nnnwwnnnw"}, {'5', "wnnwwnnnn"},
    {'6', "nnwwwnnnn"}, {'7', "nnnwnnwnw"}, {'8', "wnnwnnwnn"}, {'9', "nnwwnnwnn"}, {'A', "wnnnnwnnw"}, {'B', "nnwnnwnnw"},
    {'C', "wnwnnwnnn"}, {'D', "nnnnwwnnw"}, {'E', "wnnnwwnnn"}, {'F', "nnwnwwnnn"}, {'G', "nnnnnwwnw"}, {'H', "wnnnnwwnn"},
    {'I', "nnwnnwwnn"}, {'J', "nnnnwwwnn"}, {'K', "wnnnnnnww"}, {'L', "nnwnnnnww"}, {'M', "wnwnnnnwn"}, {'N', "nnnnwnnww"},
    {'O', "wnnnwnnwn"}, {'P', "nnwnwnnwn"}, {'Q', "nnnnnnwww"}, {'R', "wnnnnnwwn"}, {'S', "nnwnnnwwn"}, {'T', "nnnnwnwwn"},
    {'U', "wwnnnnnnw"}, {'V', "nwwnnnnnw"}, {'W', "wwwnnnnnn"}, {'X', "nwnnwnnnw"}, {'Y', "wwnnwnnnn"}, {'Z', "nwwnwnnnn"},
    {'-', "nwnnnnwnw"}, {'.', "wwnnnnwnn"}, {' ', "nwwnnnwnn"}, {'*', "nwnnwnwnn"}, {'$', "nwnwnwnnn"}, {'/', "nwnwnnnwn"},
    {'+', "nwnnnwnwn"}, {'%', "nnnwnwnwn"},
}};
}  // namespace

bool code39InSet(char c)
{
    for (const auto& e : kCode39)
        if (e.c == c) return true;
    return false;
}

std::string code39Pattern(char c)
{
    for (const auto& e : kCode39)
        if (e.c == c) return e.pattern;
    // The filler keeps the nine-element length, so the bar and space alternation of the characters
    // after it is not shifted.
    return "nnnnnnnnn";
}

std::string code39Elements(std::string_view text)
{
    std::string out;
    // Nine elements plus the gap make ten, an even count, so each character starts on a bar again.
    // The stop character gets a gap too, which makes the result 10 x (length + 2) elements.
    auto add = [&out](char c) {
        out += code39Pattern(c);
        out += 'n';  // gap between characters
    };
    add('*');
    for (char c : text) add(c);
    add('*');
    return out;
}

// --- Interleaved 2 of 5 ------------------------------------------------------------------

std::string interleavedPattern(char c)
{
    static constexpr std::array<const char*, 10> kDigits = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                                            "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    return isDigit(c) ? kDigits[c - '0'] : "nnnnn";
}

std::string interleavedText(std::string_view text)
{
    std::string t(text);
    // Digits are encoded in pairs, so an odd count needs one more; a zero in front leaves the
    // numeric value unchanged.
    if (t.size() % 2 == 1) t.insert(t.begin(), '0');
    return t;
}

std::string interleavedElements(std::string_view evenText)
{
    std::string out = "nnnn";
    // The bound i + 1 keeps the second index inside the text; with an odd length the last
    // character would be left out, hence the call for even text.
    for (std::size_t i = 0; i + 1 < evenText.size(); i += 2) {
        const std::string bars = interleavedPattern(evenText[i]);
        const std::string spaces = interleavedPattern(evenText[i + 1]);
        // One digit supplies the bars and the next the spaces between them. For "12", bars "wnnnw"
        // and spaces "nwnnw" weave into "wnnwnnnnww".
        for (int e = 0; e < 5; ++e) {
            out += bars[e];
            out += spaces[e];
        }
    }
    out += "wnn";
    return out;
}

std::optional<std::string> itf14Text(std::string_view text)
{
    if (text.size() < 12) return std::nullopt;
    std::string t(text);
    // The check digit is computed on the 12 digits before the zero is added, which gives the same
    // digit because a leading zero adds nothing to the sum. Both branches end at 14 digits; text
    // with other characters passes through unchanged.
    if (t.size() == 12 && allDigits(t)) t = "0" + t + char('0' + gtinCheckDigit(t));
    else if (t.size() == 13 && allDigits(t)) t.insert(t.begin(), '0');
    return t;
}

// --- POSTNET ------------------------------------------------------------------------

std::string postnetPattern(char c)
{
    static constexpr std::array<const char*, 10> kDigits = {"TTSSS", "SSSTT", "SSTST", "SSTTS", "STSST",
                                                            "STSTS", "STTSS", "TSSST", "TSSTS", "TSTSS"};
    return isDigit(c) ? kDigits[c - '0'] : "SSSSS";
}

int postnetCheckDigit(std::string_view text)
{
    int sum = 0;
    // Separators such as a hyphen add nothing to the sum: "12345-6789" sums to 45 and gives 5.
    for (char c : text)
        if (isDigit(c)) sum += c - '0';
    return (10 - sum % 10) % 10;
}

std::string postnetText(std::string_view text, int mode)
{
    std::string t(text);
    // The length decides whether a check digit is already present. With mode 5, "12345" sums to 15
    // and becomes "123455", while a six-character text stays as it is. The cast keeps the
    // comparison signed.
    if (static_cast<int>(t.size()) <= mode) t += char('0' + postnetCheckDigit(t));
    return t;
}

std::string postnetBars(std::string_view drawnText)
{
    std::string out = "T";
    for (char c : drawnText) out += postnetPattern(c);
    out += 'T';
    return out;
}

// --- FIM ----------------------------------------------------------------------------

std::string fimPattern(char which)
{
    switch (which) {
    case 'A': return "110010011";
    case 'B': return "101101101";
    default: return "110101011";
    }
}

// --- EAN ----------------------------------------------------------------------------

std::string eanDigitModules(int digit, EanNumberSet set)
{
    static constexpr std::array<const char*, 10> kSetA = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                                          "0110001", "0101111", "0111011", "0110111", "0001011"};
    // at() throws std::out_of_range for a digit outside 0 to 9; a negative one becomes a huge
    // index and is caught as well.
    std::string a = kSetA.at(static_cast<std::size_t>(digit));
    if (set == EanNumberSet::A) return a;
    std::string c = a;  // set C is set A with bars and spaces swapped
    // For digit 0, set A "0001101" becomes "1110010" in set C, and reading that backwards gives
    // "0100111" for set B.
    for (char& m : c) m = m == '1' ? '0' : '1';
    if (set == EanNumberSet::C) return c;
    return std::string(c.rbegin(), c.rend());  // set B is set C read backwards
}

std::string ean13Parity(int firstDigit)
{
    static constexpr std::array<const char*, 10> kParity = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                                            "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
    return kParity.at(static_cast<std::size_t>(firstDigit));
}

std::optional<EanSymbol> eanSymbol(std::string_view text)
{
    EanSymbol s;
    const std::size_t n = text.size();
    if (n == 12 || n == 13) s.ean13 = true;
    else if (n == 7 || n == 8) s.ean13 = false;
    else return std::nullopt;
    // Runs before any digit is used as a number, because the check digit and the table lookups
    // below rely on digits only.
    if (!allDigits(text)) return std::nullopt;
    s.digits = std::string(text);
    if (n == 12 || n == 7) s.digits += char('0' + gtinCheckDigit(text));

    // Both lambdas extend modules and guards by the same amount, which keeps the two strings
    // aligned index by index.
    auto guard = [&s](const char* g) {
        s.modules += g;
        s.guards += std::string(std::strlen(g), '1');
    };
    auto digit = [&s](char d, EanNumberSet set) {
        s.modules += eanDigitModules(d - '0', set);
        s.guards += "0000000";
    };
    const std::string& d = s.digits;
    guard("101");
    if (s.ean13) {
        // The first digit of an EAN-13 gets no modules of its own; it is carried by the choice of
        // sets A and B for the next six. A first digit of 4 gives "ABAABB".
        const std::string parity = ean13Parity(d[0] - '0');
        for (int i = 1; i <= 6; ++i) digit(d[i], parity[i - 1] == 'A' ? EanNumberSet::A : EanNumberSet::B);
        // The centre guard begins and ends with a space, since the left digits end in a bar and
        // the set C digits start with one. The total is 3+42+5+42+3 = 95 modules, or 3+28+5+28+3 =
        // 67 for EAN-8.
        guard("01010");
        for (int i = 7; i <= 12; ++i) digit(d[i], EanNumberSet::C);
    } else {
        for (int i = 0; i <= 3; ++i) digit(d[i], EanNumberSet::A);
        guard("01010");
        for (int i = 4; i <= 7; ++i) digit(d[i], EanNumberSet::C);
    }
    guard("101");
    return s;
}

// --- Code 128 -----------------------------------------------------------------------

namespace {
// Indexed by symbol value, with the three start codes in the last places. Each entry's widths add
// up to 11 modules.
constexpr std::array<const char*, 106> kCode128 = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312", "231212",
    "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212", "223112", "312131",
    "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121",
    "313121", "211331", "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242", "121142", "121241", "114212",
    "124112", "124211", "411212", "421112", "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",
    "114311", "411113", "411311", "113141", "114131", "311141", "411131", "211412", "211214", "211232",
};

// Codes below 32 exist only in set A and codes from 96 up only in set B; those from 32 to 95 are
// in both and never force a change of set.
bool isControl(unsigned char c) { return c < 32; }
bool isHigh(unsigned char c) { return c >= 96; }

// Set A when a control character comes before any character of code 96 or more.
bool prefersSetA(std::string_view s, std::size_t from)
{
    for (std::size_t j = from; j < s.size(); ++j) {
        const auto c = static_cast<unsigned char>(s[j]);
        if (isControl(c)) return true;
        if (isHigh(c)) return false;
    }
    return false;
}

// Four digits are the shortest run worth a switch to set C: the switch and two pairs take three
// symbols instead of four. The length test comes first so that substr stays in range.
bool fourDigitsAt(std::string_view s, std::size_t i) { return i + 4 <= s.size() && allDigits(s.substr(i, 4)); }

// The next character after `i` that only one of sets A and B holds; -1 when none.
int nextSetSpecific(std::string_view s, std::size_t i)
{
    for (std::size_t j = i + 1; j < s.size(); ++j) {
        const auto c = static_cast<unsigned char>(s[j]);
        if (isControl(c) || isHigh(c)) return c;
    }
    return -1;
}
}  // namespace

std::string_view code128Widths(int value) { return kCode128.at(static_cast<std::size_t>(value)); }

std::string_view code128StopWidths() { return "2331112"; }

std::optional<std::vector<int>> code128Values(std::string_view s, bool ean128)
{
    // The cast matters where char is signed, as bytes above 127 would otherwise be negative and
    // pass. With them excluded, -1 from nextSetSpecific cannot be mistaken for a character.
    for (char c : s)
        if (static_cast<unsigned char>(c) > 127) return std::nullopt;

    enum class Set { A, B, C };
    std::vector<int> v;
    Set set;
    if (fourDigitsAt(s, 0)) {
        set = Set::C;
        v.push_back(kCode128StartC);
    } else if (prefersSetA(s, 0)) {
        set = Set::A;
        v.push_back(kCode128StartA);
    } else {
        set = Set::B;
        v.push_back(kCode128StartB);
    }
    // FNC1 sits directly after the start code, so it takes position 1 in the check sum and moves
    // the data along by one.
    if (ean128) v.push_back(kCode128Fnc1);

    std::size_t i = 0;
    // Each pass either consumes characters or changes the set and looks at the same character
    // again under the new set. "12345" becomes start C, 12, 34, code B, 21.
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (set == Set::C) {
            if (i + 1 < s.size() && isDigit(s[i]) && isDigit(s[i + 1])) {
                v.push_back((s[i] - '0') * 10 + (s[i + 1] - '0'));
                i += 2;
            } else {
                // A single leftover digit, or a character that is no digit, ends set C. What
                // follows picks the set, so a control character ahead leads straight to A.
                set = prefersSetA(s, i) ? Set::A : Set::B;
                v.push_back(set == Set::A ? kCode128CodeA : kCode128CodeB);
            }
            continue;
        }
        if (fourDigitsAt(s, i)) {
            set = Set::C;
            v.push_back(kCode128CodeC);
            continue;
        }
        if (set == Set::A) {
            if (isHigh(c)) {
                const int next = nextSetSpecific(s, i);
                // Shift borrows set B for one character and is used when the next set-specific
                // character needs A again. Otherwise the switch to B is made for good, which costs
                // the same two symbols for this character.
                if (next >= 0 && isControl(static_cast<unsigned char>(next))) {
                    v.push_back(kCode128Shift);
                    v.push_back(c - 32);
                    ++i;
                } else {
                    set = Set::B;
                    v.push_back(kCode128CodeB);
                }
                continue;
            }
            // Set A puts codes 32 to 95 at values 0 to 63 and the control characters at 64 to 95,
            // so a tab (9) becomes 73.
            v.push_back(c >= 32 ? c - 32 : c + 64);
            ++i;
        } else {
            if (isControl(c)) {
                const int next = nextSetSpecific(s, i);
                // The mirror case in set B, except that Shift is also chosen when no set-specific
                // character follows.
                if (next < 0 || isHigh(static_cast<unsigned char>(next))) {
                    v.push_back(kCode128Shift);
                    v.push_back(c + 64);
                    ++i;
                } else {
                    set = Set::A;
                    v.push_back(kCode128CodeA);
                }
                continue;
            }
            v.push_back(c - 32);
            ++i;
        }
    }

    // The start code and the symbol after it both have weight 1, then 2, 3 and so on. For "12345"
    // this is 105+12+68+300+84 = 569, and 569 mod 103 = 54. A start code is always present, so
    // v[0] exists even for empty text. The stop pattern is not part of the returned values.
    long sum = v[0];
    for (std::size_t p = 1; p < v.size(); ++p) sum += static_cast<long>(p) * v[p];
    v.push_back(static_cast<int>(sum % 103));
    return v;
}

}  // namespace barcode
