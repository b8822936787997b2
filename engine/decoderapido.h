#pragma once
// The quick road for decoding a record's number and date columns, taken on every field read
// of a long walk. Each answer is the one the full decoding gives (the value slot, its
// rounding through text and the date check); a text outside the plain forms handled here is
// left to the full decoding, which stays the only rule.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/values.h"

namespace engine {

// A number column's bytes "[blanks][-]digits[.digits][blanks]" with at most 15 digits and no
// more decimals than the column keeps: its value, which the rounding to the column's
// decimals cannot change (any zero is a plain zero). False for every other text.
bool PlainDecimal(const std::uint8_t* bytes, std::size_t length, int decimals, double& value);

// A whole-number column's bytes "[blanks][-]digits[blanks]" with at most 9 digits.
bool PlainInteger(const std::uint8_t* bytes, std::size_t length, std::int32_t& value);

// The last date one column decoded, by its bytes on disk, while the date settings it was
// decoded under (style, century, window, the short date format) still hold. A walk in date
// order meets the same date on many records in a row.
class DateMemo {
public:
    const platform::Variant* Find(const std::uint8_t* bytes, std::size_t length) const;
    void Keep(const std::uint8_t* bytes, std::size_t length, const platform::Variant& value);

private:
    static constexpr std::size_t kBytes = 8;
    bool SameSettings() const;

    bool kept_ = false;
    std::array<std::uint8_t, kBytes> bytes_{};
    platform::Variant value_;
    int style_ = 0;
    bool century_ = false;
    int window_ = 0;
    char separator_ = 0;
    std::string format_;
};

}  // namespace engine
