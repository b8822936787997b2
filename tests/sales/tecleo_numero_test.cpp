// What a character typed into the sale screen's number boxes does, by the box's rule.
#include <gtest/gtest.h>

#include "sales/tecleonumero.h"

using sales::Tecleo;

TEST(numberkeys, WholeNumbersTakeDigitsAndTheSignOnlyWhenAsked)
{
    for (const char c : {'0', '5', '9'}) {
        EXPECT_EQ(sales::TecleoEntero(QLatin1Char(c), false), Tecleo::Escribe) << c;
        EXPECT_EQ(sales::TecleoEntero(QLatin1Char(c), true), Tecleo::Escribe) << c;
    }
    EXPECT_EQ(sales::TecleoEntero(QLatin1Char('-'), false), Tecleo::Descarta);
    EXPECT_EQ(sales::TecleoEntero(QLatin1Char('-'), true), Tecleo::Escribe);
    // No decimals and no refusal aloud: a separator or a letter is only dropped.
    for (const char c : {'.', ',', 'a', '+', ' '}) {
        EXPECT_EQ(sales::TecleoEntero(QLatin1Char(c), false), Tecleo::Descarta) << c;
        EXPECT_EQ(sales::TecleoEntero(QLatin1Char(c), true), Tecleo::Descarta) << c;
    }
}

TEST(numberkeys, DecimalNumbersTypeThePointAsTheComma)
{
    EXPECT_EQ(sales::TecleoNumero(QLatin1Char('.'), true), Tecleo::Coma);
    for (const char c : {'0', '7', '-', ','}) EXPECT_EQ(sales::TecleoNumero(QLatin1Char(c), true), Tecleo::Escribe) << c;
    for (const char c : {'a', 'W', '+', '*', ' '})
        EXPECT_EQ(sales::TecleoNumero(QLatin1Char(c), true), Tecleo::Descarta) << c;
}

TEST(numberkeys, WholeQuantitiesRefuseASeparatorAloud)
{
    // Dropped silently, "1.5" would sell 15.
    for (const char c : {'.', ','}) EXPECT_EQ(sales::TecleoNumero(QLatin1Char(c), false), Tecleo::Rechazo) << c;
    for (const char c : {'0', '3', '-'}) EXPECT_EQ(sales::TecleoNumero(QLatin1Char(c), false), Tecleo::Escribe) << c;
    for (const char c : {'a', '+', ' '}) EXPECT_EQ(sales::TecleoNumero(QLatin1Char(c), false), Tecleo::Descarta) << c;
}
