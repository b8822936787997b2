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

// A number another purchase holds is refused with that purchase's date and supplier, the
// supplier's name read from the table's own code page.
TEST(numeroCompra, aTakenNumberNamesTheDateAndSupplierOfThePurchaseHoldingIt)
{
    EXPECT_EQ(purchasing::TextoCompraDuplicada({"03/02/2026", "ESPA\xd1OLA S.A."}),
              "Albarán Duplicado :\rEl Nº Albarán introducido ya existe en la base de datos.\rAlbarán de Fecha : "
              "03/02/2026\rdel Proveedor    : ESPAÑOLA S.A.");
    EXPECT_EQ(purchasing::TextoCompraDuplicada({"", ""}),
              "Albarán Duplicado :\rEl Nº Albarán introducido ya existe en la base de datos.\rAlbarán de Fecha : "
              "\rdel Proveedor    : ");
}

// A renumbering that stopped says the line held and where it left the lines; one done says
// nothing.
TEST(numeroCompra, aStoppedRenumberingSaysTheHeldLineAndWhereTheLinesAre)
{
    struct Caso {
        purchasing::Renumeracion r;
        std::string texto;
    };
    const std::string parado = "No se puede cambiar el Nº de albarán :\rLa línea ";
    const Caso casos[] = {
        {{.hecho = true, .linea = 0, .vuelta = true}, ""},
        {{.hecho = true, .linea = 4, .vuelta = false}, ""},
        {{.hecho = false, .linea = 3, .vuelta = true},
         parado + "3 está bloqueada por otro puesto.\rEl albarán sigue con su número anterior."},
        {{.hecho = false, .linea = 12, .vuelta = false},
         parado + "12 está bloqueada por otro puesto.\rAlgunas líneas tienen el número nuevo: pulse F4 y escríbalo "
                  "otra vez para reunirlas."},
    };
    for (const Caso& c : casos) EXPECT_EQ(purchasing::TextoRenumeracion(c.r), c.texto) << c.r.linea;
}
