/*
 * Reads plain number fields straight from their bytes and remembers one decoded date. PlainDecimal
 * and PlainInteger accept only simple text; for the rest they return false and leave the value
 * untouched, so the caller must check the result. DateMemo is keyed by the date's bytes together
 * with the date settings in force when it was kept, and a new Keep replaces the entry.
 */
#include "engine/decoderapido.h"

#include <charconv>
#include <cstring>

#include "engine/timedate.h"
#include "platform/core/formats.h"

namespace engine {

namespace {

// The text between the blanks on either side; empty when there is nothing else.
void trimBlanks(const std::uint8_t*& begin, const std::uint8_t*& end)
{
    while (begin < end && *begin == ' ') ++begin;
    while (end > begin && end[-1] == ' ') --end;
}

bool isDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

}  // namespace

bool PlainDecimal(const std::uint8_t* bytes, std::size_t length, int decimals, double& value)
{
    const std::uint8_t* begin = bytes;
    const std::uint8_t* end = bytes + length;
    trimBlanks(begin, end);
    const std::uint8_t* p = begin;
    if (p < end && *p == '-') ++p;
    int digits = 0, fraction = 0;
    const std::uint8_t* first = p;
    while (p < end && isDigit(*p)) ++p, ++digits;
    // A digit must come before the point, so ".5" and a blank field are refused.
    if (p == first) return false;
    if (p < end && *p == '.') {
        ++p;
        while (p < end && isDigit(*p)) ++p, ++digits, ++fraction;
    }
    // Fifteen digits name one double and come back from it unchanged, so the round trip
    // through the rounded text gives the value read.
    if (p != end || digits > 15 || fraction > decimals) return false;
    const char* text = reinterpret_cast<const char*>(begin);
    double v = 0;
    const auto r = std::from_chars(text, reinterpret_cast<const char*>(end), v, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != reinterpret_cast<const char*>(end)) return false;
    // Turns a negative zero, as read from "-0.00", into plain 0.
    value = v == 0 ? 0.0 : v;
    return true;
}

bool PlainInteger(const std::uint8_t* bytes, std::size_t length, std::int32_t& value)
{
    const std::uint8_t* begin = bytes;
    const std::uint8_t* end = bytes + length;
    trimBlanks(begin, end);
    const std::uint8_t* p = begin;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    // Nine digits at most: 999999999 fits 32 bits, so the sum below cannot overflow.
    if (p == end || end - p > 9) return false;
    std::int32_t v = 0;
    for (; p < end; ++p) {
        if (!isDigit(*p)) return false;
        v = v * 10 + (*p - '0');
    }
    value = negative ? -v : v;
    return true;
}

bool DateMemo::SameSettings() const
{
    const platform::FormatSettings& s = platform::formatSettings();
    return style_ == DateStyle() && century_ == Century() && window_ == WindowBase() && separator_ == s.dateSeparator &&
           format_ == s.shortDateFormat;
}

const platform::Variant* DateMemo::Find(const std::uint8_t* bytes, std::size_t length) const
{
    // The pointer returned leads into the memo itself, so the next Keep changes what it shows.
    if (!kept_ || length != kBytes || std::memcmp(bytes, bytes_.data(), kBytes) != 0 || !SameSettings()) return nullptr;
    return &value_;
}

void DateMemo::Keep(const std::uint8_t* bytes, std::size_t length, const platform::Variant& value)
{
    // Bytes of another length are ignored and the earlier entry stays.
    if (length != kBytes) return;
    std::memcpy(bytes_.data(), bytes, kBytes);
    value_ = value;
    const platform::FormatSettings& s = platform::formatSettings();
    style_ = DateStyle();
    century_ = Century();
    window_ = WindowBase();
    separator_ = s.dateSeparator;
    format_ = s.shortDateFormat;
    kept_ = true;
}

}  // namespace engine
