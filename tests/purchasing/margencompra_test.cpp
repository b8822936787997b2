// The goods receipt's margin box as it is left: a margin that is not a whole number is
// refused; the sale prices follow a margin only when it changed from the one the line showed
// or a discount was taken off the cost, so passing over the box keeps the prices as filled.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "purchasing/lineacompra.h"

using purchasing::MargenAlSalir;
using purchasing::MargenTecleado;

namespace {

std::optional<long long> aplicado(const std::string& tecleado, const std::string& mostrado, const std::string& dto)
{
    const MargenTecleado m = MargenAlSalir(tecleado, mostrado, dto);
    EXPECT_TRUE(m.valido) << tecleado;
    return m.aplicar;
}

}  // namespace

TEST(margenCompra, aMarginThatIsNotAWholeNumberIsRefused)
{
    for (const std::string t : {"12,5", "5-", "-", "a", "1.5", "\t5"}) {
        const MargenTecleado m = MargenAlSalir(t, "5", "10");
        EXPECT_FALSE(m.valido) << t;
        EXPECT_FALSE(m.aplicar) << t;
    }
}

TEST(margenCompra, withoutADiscountOnlyAChangedMarginOtherThanZeroSetsThePrices)
{
    EXPECT_EQ(aplicado("40", "50", ""), 40);
    EXPECT_EQ(aplicado("-3", "10", "0"), -3);
    // The margin the line showed, blanks around it or not, leaves the prices as they are.
    EXPECT_EQ(aplicado("50", "50", ""), std::nullopt);
    EXPECT_EQ(aplicado(" 50 ", "50", "0"), std::nullopt);
    // A margin of 0, typed or left blank, too.
    EXPECT_EQ(aplicado("0", "33", ""), std::nullopt);
    EXPECT_EQ(aplicado("", "33", ""), std::nullopt);
    // The same number written otherwise is a change.
    EXPECT_EQ(aplicado("050", "50", ""), 50);
}

TEST(margenCompra, afterADiscountTheMarginSetsThePricesEvenUnchangedOrZero)
{
    EXPECT_EQ(aplicado("50", "50", "10"), 50);
    EXPECT_EQ(aplicado("0", "50", "2,5"), 0);
    EXPECT_EQ(aplicado("", "50", "-5"), 0);
    // A discount that is no number, or 0, counts as none.
    EXPECT_EQ(aplicado("50", "50", "x"), std::nullopt);
    EXPECT_EQ(aplicado("50", "50", " 0 "), std::nullopt);
}
