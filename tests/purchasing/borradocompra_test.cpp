// What the goods receipt says of a purchase it could not delete: the header held by another
// desktop, or a line refused in the engine's words (or, without them, what such a refusal
// leaves); nothing for a purchase deleted or none to delete.
#include <gtest/gtest.h>

#include <string>

#include "purchasing/borradocompra.h"

using docmodel::Borrado;
using purchasing::AvisoCompraNoBorrada;

TEST(borradoCompra, eachEndOfADeleteSaysWhatItLeft)
{
    struct Caso {
        Borrado r;
        std::string motivo, numero, aviso;
    };
    const Caso casos[] = {
        {Borrado::Hecho, "", "A-7", ""},
        {Borrado::Hecho, "Disco lleno", "A-7", ""},
        {Borrado::NoHay, "", "", ""},
        {Borrado::Bloqueado, "", "A-7",
         "No se ha podido borrar la compra : A-7\rOtro puesto tiene bloqueada la compra.\rNo se ha borrado ninguna "
         "línea."},
        // The header held: the engine's words do not change what was left.
        {Borrado::Bloqueado, "Registro bloqueado", "0012",
         "No se ha podido borrar la compra : 0012\rOtro puesto tiene bloqueada la compra.\rNo se ha borrado ninguna "
         "línea."},
        {Borrado::Rehusado, "", "Nº 5",
         "No se ha podido borrar la compra : Nº 5\rOtro puesto tiene bloqueada una línea de la compra.\rLas líneas ya "
         "borradas han devuelto sus existencias."},
        {Borrado::Rehusado, "Disco lleno\rNo se ha escrito", "E1",
         "No se ha podido borrar la compra : E1\rDisco lleno\rNo se ha escrito"},
    };
    for (const Caso& c : casos) EXPECT_EQ(AvisoCompraNoBorrada(c.r, c.motivo, c.numero), c.aviso) << c.numero;
}
