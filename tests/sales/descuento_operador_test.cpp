// The discount an operator may give, as the terminal's maximum setting reads.
#include <gtest/gtest.h>

#include "sales/descuentooperador.h"

TEST(operatordiscount, CappedOnlyWhenRestricted)
{
    // A maximum that is not a whole number ("", "abc", "10.5") counts as 0, while " 10 " and "+10"
    // both read as 10. The smaller of typed value and maximum wins, so -3 against 0 stays -3.
    struct Case {
        double tecleado;
        bool restringido;
        const char* maximo;
        double permitido;
    } cases[] = {
        {25, true, "10", 10},   {10, true, "10", 10},  {5, true, "10", 5},     {25, false, "10", 25},
        {25, true, " 10 ", 10}, {25, true, "+10", 10}, {25, true, "", 0},      {25, true, "10.5", 0},
        {25, true, "abc", 0},   {25, true, "-5", -5},  {10.5, true, "10", 10}, {-3, true, "0", -3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sales::DescuentoPermitido(c.tecleado, c.restringido, c.maximo), c.permitido)
            << c.tecleado << " " << c.restringido << " '" << c.maximo << "'";
}
