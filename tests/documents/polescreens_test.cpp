// What the client order's pole display tells at each moment of the order.
#include <gtest/gtest.h>

#include "documents/visorpedido.h"

namespace {

using docmodel::Momento;

struct Caso {
    Momento momento;
    std::string total;  // the total box as it reads
    std::string arriba;
    std::string abajo;
};

TEST(polescreens, eachMomentNamesItsActAndTheOrderWithTheTotal)
{
    const Caso casos[] = {
        {Momento::Nuevo, "  0,00 ", "NUEVO PEDIDO:17", "TOTAL OP->0,00"},
        {Momento::Anulando, "125,40", "ANULANDO PED. :17", "TOTAL OP->125,40"},
        {Momento::Modificando, "\t 9,95\r", "MODIFICANDO PED.:17", "TOTAL OP->9,95"},
        {Momento::Modificando, "   ", "MODIFICANDO PED.:17", "TOTAL OP->"},
        // A line keeps the amount as the box reads it, blanks and all.
        {Momento::Linea, "  33,10 ", "PED.CLIENTE :17", "IMPORTE ->   33,10 "},
        {Momento::Linea, "", "PED.CLIENTE :17", "IMPORTE -> "},
    };
    for (const Caso& c : casos) {
        const documents::PantallaVisor p = documents::PantallaPedido(c.momento, "17", c.total);
        EXPECT_EQ(p.arriba, c.arriba) << c.total;
        EXPECT_EQ(p.abajo, c.abajo) << c.total;
    }
}

TEST(polescreens, theOrderNumberIsShownAsItsBoxReadsIt)
{
    EXPECT_EQ(documents::PantallaPedido(Momento::Nuevo, "", "1,00").arriba, "NUEVO PEDIDO:");
    EXPECT_EQ(documents::PantallaPedido(Momento::Linea, " 204", "1,00").arriba, "PED.CLIENTE : 204");
}

}  // namespace
