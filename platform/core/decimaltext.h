#pragma once
#include <string>

namespace platform {
// The value rounded to `decimals` digits, half away from zero on its decimal digits (the
// shortest text that reads back as the double is taken as its decimal value, so 1.005 -> 1.01),
// written with "." and no thousands separator; "-" only when the rounded value is not zero.
std::string roundedDecimalText(double value, int decimals);

// The same rounding applied to an exact decimal text ("-123.4567", digits and one optional "."),
// for values that are decimal already (fixed-point amounts).
std::string roundedDecimalText(const std::string& decimal, int decimals);

// The value rounded as above, written with the decimal comma the boxes show amounts with.
std::string roundedCommaText(double value, int decimals);
}  // namespace platform
