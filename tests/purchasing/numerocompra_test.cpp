// The number typed in the goods receipt's header: what the user is told when it cannot be a
// purchase's. The number becomes the lines' condition, so one the condition cannot quote is
// refused as a blank one is.
#include <gtest/gtest.h>

#include <string>

#include "engine/filtertext.h"
#include "purchasing/numerocompra.h"

using purchasing::NumeroCompraRehusado;

TEST(numeroCompra, aBlankNumberIsRefusedAsBlank)
{
    EXPECT_EQ(NumeroCompraRehusado(""), "Albarán en Blanco :\rNo puede dejar en blanco el numero de albarán");
}

TEST(numeroCompra, aNumberTheConditionCanQuoteIsTaken)
{
    for (const std::string n : {"A-1207", "0001", "O'Brien 7", "7 \"bis\"", "15/2026"})
        EXPECT_EQ(NumeroCompraRehusado(n), "") << n;
}

TEST(numeroCompra, aNumberWithBothQuotesIsRefusedAsTheFiltersRefuseIt)
{
    const std::string refused = engine::FilterTextRefusedMessage();
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(NumeroCompraRehusado("O'Brien \"7\""), refused);
    // Only the purchase's key width counts: quotes cut off past it do not refuse it.
    EXPECT_EQ(NumeroCompraRehusado("123456789012345'\""), "");
}
