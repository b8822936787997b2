/*
 * Checks four-decimal money arithmetic: conversion from double, products, quotients and
 * differences, with ties going to the even digit.
 */
#include <gtest/gtest.h>

#include "platform/core/money.h"

using platform::Money;

TEST(money, four_decimals_half_to_even)
{
    struct Case {
        double value;
        const char* text;
    } cases[] = {{1.5, "1.5000"}, {-2.25, "-2.2500"}, {0.00005, "0.0000"}, {123456.78901, "123456.7890"}, {0, "0.0000"}};
    for (const Case& c : cases) EXPECT_EQ(Money::fromDouble(c.value).toText(), c.text) << c.value;
    EXPECT_EQ((Money::fromDouble(10.5) * Money::fromDouble(3)).toText(), "31.5000");
    // Raw values count ten-thousandths: 5 x 5000 / 10000 is 2.5, giving 2, while 15 x 5000 / 10000
    // is 7.5, giving 8.
    EXPECT_EQ((Money::fromRaw(5) * Money::fromRaw(5000)).toText(), "0.0002");   // 0.00025 -> even
    EXPECT_EQ((Money::fromRaw(15) * Money::fromRaw(5000)).toText(), "0.0008");  // 0.00075 -> even
    EXPECT_EQ(Money::fromDouble(1).divide(Money::fromDouble(3)).toText(), "0.3333");
    bool failed = false;
    // A zero divisor yields zero and sets the flag.
    EXPECT_EQ(Money::fromDouble(1).divide(Money(), &failed).raw(), 0);
    EXPECT_TRUE(failed);
    EXPECT_EQ((Money::fromDouble(-1.25) - Money::fromDouble(0.75)).toText(), "-2.0000");
}
