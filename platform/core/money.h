#pragma once
#include <cstdint>
#include <string>

namespace platform {
// The program's money type: a value times 10,000 in a 64-bit integer. Conversions and
// products round half to even at the fourth decimal, as document totals do.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t raw)
    {
        Money m;
        m.raw_ = raw;
        return m;
    }
    static Money fromDouble(double value);
    std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / 10000.0; }
    // Exact decimal text with four decimals and "." ("-12.3400").
    std::string toText() const;

    Money operator+(Money o) const { return fromRaw(raw_ + o.raw_); }
    Money operator-(Money o) const { return fromRaw(raw_ - o.raw_); }
    Money operator-() const { return fromRaw(-raw_); }
    Money operator*(Money o) const;
    // Division by zero gives zero and sets *failed when given.
    Money divide(Money o, bool* failed = nullptr) const;
    Money& operator+=(Money o)
    {
        raw_ += o.raw_;
        return *this;
    }
    bool operator==(const Money&) const = default;

private:
    std::int64_t raw_ = 0;
};
}  // namespace platform
