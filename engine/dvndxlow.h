#pragma once
// Index key encodings and the conversions under them: numeric keys as 12-byte packed
// decimal numbers, date keys as 8-byte Julian day numbers, the Julian-day calendar, the
// date texts of the date styles and the SOUNDEX code. The byte forms are part of the
// index file format, so they must not change.
//
// Numeric key: byte 0 is 52 plus the decimal exponent, byte 1 holds the sign (bit 7),
// the digit count (bits 6-2) and bit 0 always set, bytes 2-11 up to 20 digits, two per
// byte, high half first. Date key: the Julian day as a little-endian IEEE double; the
// blank date is 1e100 so it sorts after every real date.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

constexpr double kBlankDate = 1e100;
constexpr int kNumKeyLength = 12;
constexpr int kDateKeyLength = 8;
constexpr double kFirstJulianDay = 1721426;  // 1 January of year 1
constexpr double kLastJulianDay = 5373484;   // 31 December 9999

// --- Numeric keys ---------------------------------------------------------------------
void TextToNumKey(const char* text, std::size_t length, int decimals, std::uint8_t* key);
inline void TextToNumKey(const std::string& text, int decimals, std::uint8_t* key)
{
    TextToNumKey(text.data(), text.size(), decimals, key);
}
// The value as fixed-point text with `decimals` decimals (rounded half away from zero),
// then as above.
void NumToNumKey(double value, int decimals, std::uint8_t* key);
int CompareNumKeys(const std::uint8_t* a, const std::uint8_t* b);

// --- Date keys ---------------------------------------------------------------------------
void JulianToDateKey(double julian, std::uint8_t* key);
double DateKeyToJulian(const std::uint8_t* key);
int CompareDateKeys(const std::uint8_t* a, const std::uint8_t* b);  // -1, 0 or 1

// Unsigned byte comparison over n bytes: 0, or the difference of the first unequal bytes.
int CompareBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t n);

// --- Calendar ------------------------------------------------------------------------------
int DayOfYear(int year, int month, int day);  // 1..366, or -1 for an impossible date
long DaysBeforeYear(int year);
double DateToJulian(int year, int month, int day);  // kBlankDate for an impossible date
// "YYYYMMDD" (at most 8 characters read); 8 blanks or an impossible date give kBlankDate.
double DtosToJulian(const char* text, std::size_t length);
inline double DtosToJulian(const std::string& text) { return DtosToJulian(text.data(), text.size()); }
// Calendar date of a Julian day; false (and nothing set) outside 1 Jan 1 .. 31 Dec 9999.
bool JulianToCalendar(double julian, int& year, int& month, int& day);

// --- Date texts ----------------------------------------------------------------------------
// Writes "YYYYMMDD" (8 blanks outside the calendar's range) into out[8].
void JulianToDtosChars(double julian, char* out);
std::string JulianToDtos(double julian);
// The date text of the current date style and century setting (style 7 writes the
// dd.mm.yy form of style 4). Writes at most 10 characters into out and returns the count.
int JulianToTextChars(double julian, char* out);
std::string JulianToText(double julian);
// A date text of the current date style (first 10 characters) read with the century
// setting forced on; an impossible date gives kBlankDate.
double TextToJulian(const std::string& text);
// The same reading as "YYYYMMDD"; a date that reads as all zeros gives 8 blanks.
std::string TextToDtos(const std::string& text);

// --- SOUNDEX ---------------------------------------------------------------------------------
// The 4-character code into out[4].
void SoundexChars(const char* text, std::size_t length, char* out);
std::string Soundex(const std::string& text);

}  // namespace engine
