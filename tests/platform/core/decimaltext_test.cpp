/*
 * Checks how a number becomes text with a fixed count of decimals, once with a decimal point and
 * once with a decimal comma. Tables pin down chosen cases, and a random run compares two ways into
 * the same function: the double itself and the text of its shortest digits. Both have to give one
 * answer, which ties the rounding to the digits a person reads and not to the binary value.
 */
#include "platform/core/decimaltext.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

struct Caso {
    double valor;
    int decimales;
    const char* texto;
};

TEST(DecimalText, RoundsHalfAwayFromZeroOnTheShortestDigits)
{
    // The double nearest 1.005 lies slightly below it, so rounding the stored value would give
    // 1.00; working on the digits "1.005" gives 1.01. A result of zero loses its sign, as -0.004
    // shows, and a negative count of decimals acts as 0.
    const Caso casos[] = {
        {0.0, 2, "0.00"},
        {-0.0, 2, "0.00"},
        {1.005, 2, "1.01"},
        {-1.005, 2, "-1.01"},
        {-0.004, 2, "0.00"},
        {-0.005, 2, "-0.01"},
        {9.995, 2, "10.00"},
        {99.5, 0, "100"},
        {-99.5, 0, "-100"},
        {0.5, 0, "1"},
        {0.49, 0, "0"},
        {123.456, 1, "123.5"},
        {1e15, 2, "1000000000000000.00"},
        {12.3, 4, "12.3000"},
        {0.1, 20, "0.10000000000000000000"},
        {-5.0, -1, "-5"},
        {2.675, 2, "2.68"},
        {999999.999, 2, "1000000.00"},
    };
    for (const Caso& c : casos) EXPECT_EQ(platform::roundedDecimalText(c.valor, c.decimales), c.texto) << c.valor;
}

TEST(DecimalText, NotFiniteValuesKeepTheirNames)
{
    EXPECT_EQ(platform::roundedDecimalText(std::numeric_limits<double>::quiet_NaN(), 2), "nan");
    EXPECT_EQ(platform::roundedDecimalText(std::numeric_limits<double>::infinity(), 2), "inf");
    EXPECT_EQ(platform::roundedDecimalText(-std::numeric_limits<double>::infinity(), 2), "-inf");
}

// The number written for a double is the exact-text rounding of its shortest digits, whatever
// the magnitude, sign or count of decimals: amounts in cents, wide values and tiny ones.
TEST(DecimalText, DoubleAgreesWithTheTextOfItsShortestDigits)
{
    // A fixed seed, so a failure comes back on the next run with the same library.
    std::mt19937_64 azar(64);
    std::uniform_int_distribution<std::int64_t> centimos(-1'000'000'000'000, 1'000'000'000'000);
    std::uniform_real_distribution<double> exponente(-12.0, 40.0);
    for (int i = 0; i < 20000; ++i) {
        // Cents up to ten thousand million, thousandths that often end in a 5 to be rounded, and
        // powers of ten from 1e-12 to 1e40 with alternating sign.
        const double valores[] = {static_cast<double>(centimos(azar)) / 100.0, static_cast<double>(centimos(azar)) / 1000.0,
                                  (i % 2 ? -1.0 : 1.0) * std::pow(10.0, exponente(azar))};
        for (double v : valores) {
            // The longest value here has some 41 digits before the point, so 400 characters are
            // plenty. to_chars writes no terminator, hence the string built from the two pointers.
            char buf[400];
            auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
            const std::string corto(buf, res.ptr);
            // 70 decimals go past the last digit of the smallest value, so the padding with zeros
            // is compared too.
            for (int d : {0, 1, 2, 3, 4, 7, 20, 70})
                ASSERT_EQ(platform::roundedDecimalText(v, d), platform::roundedDecimalText(corto, d)) << corto << " " << d;
        }
    }
}

// An amount put back into a box reads as the boxes show amounts: the same rounding, the
// decimal comma.
TEST(DecimalText, CommaTextRoundsAsTheDecimalText)
{
    // No thousands mark is put in, and with 0 decimals the comma goes as well.
    const Caso casos[] = {
        {0.0, 2, "0,00"},
        {12.3, 2, "12,30"},
        {1.005, 2, "1,01"},
        {-2.675, 2, "-2,68"},
        {-0.004, 2, "0,00"},
        {99.5, 0, "100"},
        {1234567.891, 2, "1234567,89"},
        {0.1, 4, "0,1000"},
    };
    for (const Caso& c : casos) EXPECT_EQ(platform::roundedCommaText(c.valor, c.decimales), c.texto) << c.valor;
}

}  // namespace
