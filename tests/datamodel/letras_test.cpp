/*
 * Checks the Spanish wording of amounts: units up to trillions, cents, gender, missing unit names
 * and negative input. Most cases go through words(), which builds a new object each time, because
 * EnLetras alters the object it is called on.
 */
#include <gtest/gtest.h>

#include "datamodel/atexto.h"

namespace {
std::string words(long double amount, bool masculino = true, const char* moneda = "Euro", const char* centavos = "Centimos")
{
    TLetras l;
    l.Masculino = masculino;
    l.Moneda = moneda;
    l.Centavos = centavos;
    l.Numero = amount;
    return l.EnLetras();
}
}  // namespace

TEST(letras, Amounts)
{
    // The currency name is put in lower case but never made plural, and the sign is dropped. Zero
    // gives no text at all. 1e18 still has words, while from 1e19 the number is replaced by nine
    // "#" marks.
    struct {
        long double amount;
        const char* text;
    } cases[] = {
        {0, ""},
        {0.50L, "cincuenta centimos"},
        {1, "un euro"},
        {21.50L, "veintiun euro con cincuenta centimos"},
        {-21.50L, "veintiun euro con cincuenta centimos"},
        {16, "dieciseis euro"},
        {22, "veintidos euro"},
        {31, "treinta y un euro"},
        {99, "noventa y nueve euro"},
        {100, "cien euro"},
        {101, "ciento un euro"},
        {200, "doscientos euro"},
        {555, "quinientos cincuenta y cinco euro"},
        {999, "novecientos noventa y nueve euro"},
        {1000, "mil euro"},
        {1999.99L, "mil novecientos noventa y nueve euro con noventa y nueve centimos"},
        {2001, "dos mil un euro"},
        {21000, "veintiun mil euro"},
        {1000000, "un millon euro"},
        {2500000, "dos millones quinientos mil euro"},
        {1000000000000.0L, "un billon euro"},
        {3000000000005.0L, "tres billones cinco euro"},
        {1000000000000000000.0L, "un trillon euro"},
        {10000000000000000000.0L, "# # # # # # # # # euro"},
        {1e25L, "# # # # # # # # # euro"},
    };
    for (const auto& c : cases) EXPECT_EQ(words(c.amount), c.text) << static_cast<double>(c.amount);
}

TEST(letras, FeminineAndCountsOfBigUnits)
{
    EXPECT_EQ(words(1, false), "una euro");
    EXPECT_EQ(words(200, false), "doscientas euro");
    // Gender does not reach the count of millions, which stays masculine; in 501 below it changes
    // both the hundreds and the final "una".
    EXPECT_EQ(words(21000000, false), "veintiun millones euro");
    EXPECT_EQ(words(500000000, false), "quinientos millones euro");
    EXPECT_EQ(words(501, false), "quinientas una euro");
}

TEST(letras, EmptyWordsAndSignLeftPositive)
{
    EXPECT_EQ(words(12.50L, true, "", "Centimos"), "doce con cincuenta centimos");
    // With no name for the cents, the blank before it remains at the end.
    EXPECT_EQ(words(12.50L, true, "Euro", ""), "doce euro con cincuenta ");
    TLetras l;
    l.Moneda = "Euro";
    l.Numero = -21.50L;
    l.EnLetras();
    // EnLetras stores the absolute value back in Numero, so a caller that needs the sign must save
    // it first.
    EXPECT_EQ(static_cast<double>(l.Numero), 21.50);
    EXPECT_EQ(l.EnLetras(), "veintiun euro con cincuenta ");
}
