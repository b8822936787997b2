/*
 * Fixed-point arithmetic on raw_: products and quotients are formed in 128 bits and brought back
 * to ten-thousandths by divideHalfEven.
 */
#include "platform/core/money.h"

#include <cmath>
#include <cstdlib>

namespace platform {
namespace {
// num / den rounded half to even (den > 0).
std::int64_t divideHalfEven(__int128 num, __int128 den)
{
    bool negative = num < 0;
    if (negative) num = -num;
    __int128 q = num / den;
    __int128 r = num % den;
    // A tie goes up only from an odd q: 25000 / 10000 stays 2, 35000 / 10000 becomes 4.
    if (2 * r > den || (2 * r == den && (q & 1))) ++q;
    return static_cast<std::int64_t>(negative ? -q : q);
}
}  // namespace

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value)) return Money();
    double scaled = value * 10000.0;
    double whole = std::nearbyint(scaled);  // default rounding mode: half to even
    return fromRaw(static_cast<std::int64_t>(whole));
}

std::string Money::toText() const
{
    // Adding 1 before negating keeps the lowest 64-bit value from overflowing.
    std::uint64_t a = raw_ < 0 ? static_cast<std::uint64_t>(-(raw_ + 1)) + 1 : static_cast<std::uint64_t>(raw_);
    std::string frac = std::to_string(a % 10000);
    // Raw 50005 leaves "5", padded to "0005", so the text is "5.0005".
    frac.insert(0, 4 - frac.size(), '0');
    return (raw_ < 0 ? "-" : "") + std::to_string(a / 10000) + "." + frac;
}

Money Money::operator*(Money o) const { return fromRaw(divideHalfEven(static_cast<__int128>(raw_) * o.raw_, 10000)); }

Money Money::divide(Money o, bool* failed) const
{
    if (o.raw_ == 0) {
        if (failed) *failed = true;
        return Money();
    }
    // Scaling before dividing keeps four decimals: 1 / 3 gives raw 3333.
    __int128 num = static_cast<__int128>(raw_) * 10000;
    __int128 den = o.raw_;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return fromRaw(divideHalfEven(num, den));
}
}  // namespace platform
