/*
 * Rounds decimal digits as characters, so no binary arithmetic can shift a half on its way. A
 * double is first spelled out by std::to_chars and then rounded in a fixed array, or handed to the
 * text overload when more than 64 decimals are asked for. Both overloads look only at the first
 * dropped digit, carry leftwards through nines, strip leading zeros and leave the sign off a zero
 * result.
 */
#include "platform/core/decimaltext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace platform {

std::string roundedDecimalText(const std::string& decimal, int decimals)
{
    if (decimals < 0) decimals = 0;
    bool negative = !decimal.empty() && decimal[0] == '-';
    std::string digits = negative ? decimal.substr(1) : decimal;
    std::size_t dot = digits.find('.');
    std::string ip = dot == std::string::npos ? digits : digits.substr(0, dot);
    std::string fp = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
    // The sign is already off, so rounding up the digits moves away from zero: -2.5 with 0
    // decimals becomes -3.
    bool roundUp = static_cast<int>(fp.size()) > decimals && fp[decimals] >= '5';
    if (static_cast<int>(fp.size()) > decimals) fp.resize(decimals);
    else fp.append(decimals - fp.size(), '0');
    std::string all = ip + fp;
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[i] == '9') all[i--] = '0';
        // All digits were nines: 9.96 with 1 decimal leaves 99, turns to 00, and the new 1 makes
        // 100, which the split counted from the right reads as 10.0.
        if (i < 0) all.insert(0, 1, '1');
        else ++all[i];
    }
    std::string intPart = all.substr(0, all.size() - decimals);
    std::size_t lead = intPart.find_first_not_of('0');
    intPart = lead == std::string::npos ? std::string() : intPart.substr(lead);
    std::string out = intPart.empty() ? "0" : intPart;
    if (decimals > 0) out += "." + all.substr(all.size() - decimals);
    bool zero = all.find_first_not_of('0') == std::string::npos;
    if (negative && !zero) out.insert(0, 1, '-');
    return out;
}

std::string roundedDecimalText(double value, int decimals)
{
    // Infinities and NaN have no digits to round; NaN is the one value unequal to itself.
    if (!std::isfinite(value)) return value != value ? "nan" : (value < 0 ? "-inf" : "inf");
    if (decimals < 0) decimals = 0;
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    // Every number written to a table passes here: the same rounding as the text overload,
    // done in place on the digits so that a short result allocates nothing.
    constexpr int kInPlace = 64;
    if (decimals > kInPlace) return roundedDecimalText(std::string(buf, res.ptr), decimals);
    const char* p = buf;
    const char* const end = res.ptr;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    const char* dot = std::find(p, end, '.');
    const char* frac = dot == end ? end : dot + 1;
    const int fracLen = static_cast<int>(end - frac);

    std::array<char, sizeof buf + kInPlace + 1> all{};
    int n = 0;
    all[n++] = '0';  // room for a carry out of the first digit
    for (const char* q = p; q < dot; ++q) all[n++] = *q;
    for (int i = 0; i < decimals; ++i) all[n++] = i < fracLen ? frac[i] : '0';
    if (fracLen > decimals && frac[decimals] >= '5') {
        // No bounds test is needed, because the spare 0 at all[0] stops the run of nines.
        int i = n - 1;
        while (all[i] == '9') all[i--] = '0';
        ++all[i];
    }
    const int intEnd = n - decimals;
    int lead = 0;
    while (lead < intEnd && all[lead] == '0') ++lead;
    bool zero = lead == intEnd;
    // The decimals count too: -0.004 with 2 decimals is zero and loses its sign, -0.04 keeps it.
    for (int i = intEnd; zero && i < n; ++i) zero = all[i] == '0';

    std::string out;
    const int longest = n - lead + 2;  // a sign, the digits, a point
    out.reserve(static_cast<std::size_t>(longest));
    if (negative && !zero) out += '-';
    if (lead == intEnd) out += '0';
    else out.append(all.data() + lead, static_cast<std::size_t>(intEnd - lead));
    if (decimals > 0) {
        out += '.';
        out.append(all.data() + intEnd, static_cast<std::size_t>(decimals));
    }
    return out;
}

std::string roundedCommaText(double value, int decimals)
{
    std::string text = roundedDecimalText(value, decimals);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

}  // namespace platform
