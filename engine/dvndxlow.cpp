/*
 * Turns numbers, dates and texts into the fixed byte forms that index keys use, and orders those
 * forms. Numbers go through decimal text into a packed-digit key, and CompareNumKeys reads back
 * the sign, exponent and digits that TextToNumKey laid down. Dates pass through a Julian day held
 * in a double: text readers check the calendar on the way in, and writers give blanks for a day
 * out of range. The display forms depend on the engine-wide date style and century settings, and
 * reading a date text switches the century setting for a moment. Output buffers belong to the
 * caller and get no terminating zero.
 */
#include "engine/dvndxlow.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/dvutils.h"
#include "engine/timedate.h"
#include "platform/core/values.h"

namespace engine {

namespace {

constexpr std::uint8_t kExponentBase = 52;
constexpr int kMaxKeyDigits = 20;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Bits 2 to 6 of the second byte hold the digit count; bit 7 is the sign and bit 0 is set in each
// key built here.
int digitCount(const std::uint8_t* key) { return (key[1] >> 2) & 0x1F; }

// Reads a run of digits (leading blanks allowed); -1 when anything else is found.
int readNumber(const char* s, std::size_t n)
{
    // Leading blanks pass, so " 7" reads as 7, but a blank after a digit, or a field of blanks
    // only, gives -1. Callers pass at most four characters, so the sum cannot overflow.
    std::size_t i = 0;
    while (i < n && s[i] == ' ') ++i;
    if (i == n) return -1;
    int v = 0;
    for (; i < n; ++i) {
        if (!isDigit(s[i])) return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// Fills from the right, padding with zeros and dropping digits beyond the width: 7 in width 2
// gives "07".
void putDigits(char* out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

}  // namespace

// --- Numeric keys ---------------------------------------------------------------------

void TextToNumKey(const char* s, std::size_t n, int decimals, std::uint8_t* key)
{
    // The digits are OR-ed in below, and comparison reads past a shorter key's digits, so both
    // need the zero fill.
    std::memset(key, 0, kNumKeyLength);
    key[0] = kExponentBase;
    std::size_t i = 0;
    while (i < n && s[i] == ' ') ++i;
    bool negative = false;
    if (i < n && s[i] == '+') {
        ++i;
    } else if (i < n && s[i] == '-') {
        negative = true;
        ++i;
    }
    while (i < n && (s[i] == ' ' || s[i] == '0')) ++i;
    bool point = false;
    if (i < n && s[i] == '.') {
        point = true;
        ++i;
        int zeros = 0;
        while (i < n && s[i] == '0') {
            ++zeros;
            ++i;
        }
        // Zeros right after the point lower the exponent, so "0.05" gets 51. They count only when
        // a nonzero digit follows; a plain zero keeps 52.
        if (i < n && s[i] >= '1' && s[i] <= '9') key[0] = static_cast<std::uint8_t>(key[0] - zeros);
    }
    int stored = 0;
    int trailingZeros = 0;
    for (; i < n; ++i) {
        const char c = s[i];
        if (isDigit(c)) {
            // Counts the zeros at the end of the digits read so far, across the point; any other
            // digit restarts it.
            trailingZeros = c == '0' ? trailingZeros + 1 : 0;
            if (stored == kMaxKeyDigits) break;
            const auto d = static_cast<std::uint8_t>(c - '0');
            key[2 + stored / 2] |= stored % 2 == 0 ? static_cast<std::uint8_t>(d << 4) : d;
            ++stored;
            if (!point) ++key[0];
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    key[1] = 0x01;
    int count;
    // With a nonzero digit in the decimals, the count is the digits stored. Otherwise trailing
    // zeros are dropped and a count of 1 to 9 is raised to 10: "100" stores three digits, drops to
    // 1 and ends as 10. The digit bytes stay as they are.
    if (point && decimals > trailingZeros) {
        count = stored;
    } else {
        count = stored - trailingZeros;
        if (count >= 1 && count <= 9) count = 10;
    }
    count = std::clamp(count, 0, kMaxKeyDigits);
    if (count == 0) return;  // zero is never negative
    key[1] = static_cast<std::uint8_t>(key[1] | (count << 2) | (negative ? 0x80 : 0));
}

void NumToNumKey(double value, int decimals, std::uint8_t* key)
{
    // Infinity and NaN are indexed as zero.
    if (!std::isfinite(value)) value = 0;
    const std::string text = FixedText(value, decimals);
    TextToNumKey(text.data(), text.size(), decimals, key);
}

// Returns a negative, zero or positive number; only its sign has meaning. Sign decides first, then
// exponent, then digits, the last two reversed for negatives: -5 (exponent 53) against -12
// (exponent 54) gives 1.
int CompareNumKeys(const std::uint8_t* a, const std::uint8_t* b)
{
    const int sa = (a[1] & 0x80) ? -1 : 1;
    const int sb = (b[1] & 0x80) ? -1 : 1;
    if (sa != sb) return sa;
    const int ca = digitCount(a);
    const int cb = digitCount(b);
    // A zero key carries exponent 52, which would sort above 0.05 with 51; taking it as 0 puts it
    // below the positive numbers.
    const int ea = ca == 0 ? 0 : a[0];
    const int eb = cb == 0 ? 0 : b[0];
    if (ea != eb) return eb > ea ? -sa : sa;
    const std::size_t bytes = static_cast<std::size_t>((std::max(ca, cb) + 1) / 2);
    return sa > 0 ? CompareBytes(a + 2, b + 2, bytes) : CompareBytes(b + 2, a + 2, bytes);
}

// --- Date keys ---------------------------------------------------------------------------

void JulianToDateKey(double julian, std::uint8_t* key)
{
    auto bits = std::bit_cast<std::uint64_t>(julian);
    for (int i = 0; i < kDateKeyLength; ++i, bits >>= 8) key[i] = static_cast<std::uint8_t>(bits & 0xFF);
}

double DateKeyToJulian(const std::uint8_t* key)
{
    std::uint64_t bits = 0;
    for (int i = kDateKeyLength - 1; i >= 0; --i) bits = (bits << 8) | key[i];
    return std::bit_cast<double>(bits);
}

// The low byte comes first, so a plain byte comparison would not give date order; the keys are
// decoded and compared as numbers.
int CompareDateKeys(const std::uint8_t* a, const std::uint8_t* b)
{
    const double x = DateKeyToJulian(a);
    const double y = DateKeyToJulian(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

int CompareBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
    }
    return 0;
}

// --- Calendar ------------------------------------------------------------------------------

int DayOfYear(int year, int month, int day)
{
    static const int kBefore[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    if (year < 0 || month < 1 || month > 12 || day < 1) return -1;
    const bool leap = IsLeapYear(year);
    int length = kBefore[month] - kBefore[month - 1];
    if (month == 2 && leap) ++length;
    if (day > length) return -1;
    return kBefore[month - 1] + day + (leap && month > 2 ? 1 : 0);
}

// Gregorian days in the years from 1 to year - 1: for 2001 that is 730000 + 500 - 20 + 5 = 730485.
long DaysBeforeYear(int year)
{
    if (year < 2) return 0;
    const long y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

double DateToJulian(int year, int month, int day)
{
    const int doy = DayOfYear(year, month, day);
    if (doy <= 0) return kBlankDate;
    // 1 January 2001 gives 1721425 + 1 + 730485 = 2451911.
    return 1721425.0 + doy + static_cast<double>(DaysBeforeYear(year));
}

// Reads YYYYMMDD and ignores anything after eight characters; short, blank or impossible dates
// give kBlankDate.
double DtosToJulian(const char* s, std::size_t n)
{
    n = std::min<std::size_t>(n, 8);
    if (n == 8 && std::memcmp(s, "        ", 8) == 0) return kBlankDate;
    if (n < 8) return kBlankDate;
    const int year = readNumber(s, 4);
    const int month = readNumber(s + 4, 2);
    const int day = readNumber(s + 6, 2);
    if (year < 0 || month < 0 || day < 0) return kBlankDate;
    return DateToJulian(year, month, day);
}

bool JulianToCalendar(double julian, int& year, int& month, int& day)
{
    // Written as a negated range test so that NaN fails too. The outputs are left untouched on
    // false, and a fraction of a day is cut off below.
    if (!(julian >= kFirstJulianDay && julian <= kLastJulianDay)) return false;
    platform::dateFromJulian(static_cast<long>(julian), year, month, day);
    return true;
}

// --- Date texts ----------------------------------------------------------------------------

void JulianToDtosChars(double julian, char* out)
{
    int y, m, d;
    if (!JulianToCalendar(julian, y, m, d)) {
        std::memset(out, ' ', 8);
        return;
    }
    putDigits(out, y, 4);
    putDigits(out + 4, m, 2);
    putDigits(out + 6, d, 2);
}

std::string JulianToDtos(double julian)
{
    char buf[8];
    JulianToDtosChars(julian, buf);
    return std::string(buf, 8);
}

// Needs room for 10 characters and returns the length used, 8 without the century. A day out of
// range keeps its separators between blanks, as in "  /  /  ".
int JulianToTextChars(double julian, char* out)
{
    const int style = DateStyle();
    const bool century = Century();
    const int yearWidth = century ? 4 : 2;
    int y = 0, m = 0, d = 0;
    const bool real = JulianToCalendar(julian, y, m, d);
    char yearText[4];
    char dayText[2];
    char monthText[2];
    if (real) {
        putDigits(yearText, century ? y : y % 100, yearWidth);
        putDigits(dayText, d, 2);
        putDigits(monthText, m, 2);
    } else {
        std::memset(yearText, ' ', 4);
        std::memset(dayText, ' ', 2);
        std::memset(monthText, ' ', 2);
    }
    char* p = out;
    auto put = [&p](const char* s, int n) {
        std::memcpy(p, s, static_cast<std::size_t>(n));
        p += n;
    };
    switch (style) {
    case 0: put(monthText, 2), *p++ = '/', put(dayText, 2), *p++ = '/', put(yearText, yearWidth); break;
    case 1: put(yearText, yearWidth), *p++ = '.', put(monthText, 2), *p++ = '.', put(dayText, 2); break;
    case 2:
    case 8: put(dayText, 2), *p++ = '/', put(monthText, 2), *p++ = '/', put(yearText, yearWidth); break;
    case 3: put(dayText, 2), *p++ = '-', put(monthText, 2), *p++ = '-', put(yearText, yearWidth); break;
    default:  // 4, 5, 6 and 7
        put(dayText, 2), *p++ = '.', put(monthText, 2), *p++ = '.', put(yearText, yearWidth);
        break;
    }
    return static_cast<int>(p - out);
}

std::string JulianToText(double julian)
{
    char buf[10];
    const int n = JulianToTextChars(julian, buf);
    return std::string(buf, static_cast<std::size_t>(n));
}

namespace {

// The engine's "MM/DD/YYYY" reading of a date text, with the century setting forced on.
std::string internalOf(const std::string& text)
{
    std::string clipped = text.substr(0, text.find('\0'));
    if (clipped.size() > 10) clipped.resize(10);
    const bool century = Century();
    // The setting is engine-wide, so the caller's value is put back after the conversion.
    SetCentury(true);
    std::string internal = DateToInternal(clipped);
    SetCentury(century);
    return internal;
}

}  // namespace

double TextToJulian(const std::string& text)
{
    const std::string internal = internalOf(text);
    // Checks the shape before the fixed offsets are read; DateToJulian then rejects impossible
    // days.
    if (internal.size() != 10 || internal[2] != '/' || internal[5] != '/') return kBlankDate;
    const int month = readNumber(internal.data(), 2);
    const int day = readNumber(internal.data() + 3, 2);
    const int year = readNumber(internal.data() + 6, 4);
    if (year < 0 || month < 0 || day < 0) return kBlankDate;
    return DateToJulian(year, month, day);
}

// Rearranges the characters without a calendar check of its own; only an all-zero date becomes
// blanks.
std::string TextToDtos(const std::string& text)
{
    const std::string internal = internalOf(text);
    if (internal.size() != 10 || internal[2] != '/' || internal[5] != '/') return std::string(8, ' ');
    std::string dtos = internal.substr(6, 4) + internal.substr(0, 2) + internal.substr(3, 2);
    if (dtos == "00000000") return std::string(8, ' ');
    return dtos;
}

// --- SOUNDEX ---------------------------------------------------------------------------------

void SoundexChars(const char* text, std::size_t length, char* out)
{
    //                           A    B    C    D    E    F    G    H    I    J    K    L    M
    static const char kCode[] = {'0', '1', '2', '3', '0', '1', '2', '0', '0', '2', '2', '4', '5',
                                 //  N    O    P    Q    R    S    T    U    V    W    X    Y    Z
                                 '5', '0', '1', '2', '6', '2', '3', '0', '1', '0', '2', '0', '2'};
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    auto isLetter = [](char c) { return c >= 'A' && c <= 'Z'; };
    std::memset(out, '0', 4);
    length = std::min<std::size_t>(length, 100);
    if (length == 0) return;
    const char first = upper(text[0]);
    out[0] = first;
    char previous = isLetter(first) ? kCode[first - 'A'] : '0';
    int filled = 1;
    for (std::size_t i = 1; i < length && filled < 4; ++i) {
        const char c = upper(text[i]);
        // Skipped characters leave `previous` alone, so equal codes on both sides of a hyphen
        // still merge.
        if (!isLetter(c)) continue;
        const char code = kCode[c - 'A'];
        if (code != previous && code != '0') out[filled++] = code;
        // Letters coded '0' also land here, so they separate equal codes, H and W included:
        // "Tymczak" gives T522 (C and Z merge, K after A counts again) and "Ashcraft" gives A226.
        previous = code;
    }
}

std::string Soundex(const std::string& text)
{
    char buf[4];
    SoundexChars(text.data(), text.size(), buf);
    return std::string(buf, 4);
}

}  // namespace engine
