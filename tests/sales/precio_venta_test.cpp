// How far the sale screen prices a line from its article: the full rule, a search's fill,
// or that fill without the discount per unit worked out again.
#include <gtest/gtest.h>

#include "datamodel/preciolinea.h"
#include "sales/precioventa.h"

namespace {

using datamodel::LineaPrecio;
using sales::PasoPrecio;

// The six tariffs hold the same price, so no result here depends on which tariff is picked. The
// figures with tax are those without it times 1.21: 10 gives 12.10, the offer's 8 gives 9.68 and
// the cost's 5 gives 6.05.
datamodel::PreciosArticulo articulo()
{
    datamodel::PreciosArticulo a;
    a.tipoIva = 1;
    a.descripcion = "TORNILLO";
    a.conIva = {12.10, 12.10, 12.10, 12.10, 12.10, 12.10};
    a.sinIva = {10, 10, 10, 10, 10, 10};
    a.costo = 5;
    a.costoI = 6.05;
    a.ofInicio = 1;
    a.ofFinal = 10;
    a.ofPvp = 8;
    a.ofPvpI = 9.68;
    return a;
}

// Day 20 falls outside the article's offer, which runs from 1 to 10, so a test that wants the
// offer sets its own date on a copy.
datamodel::DocumentoPrecio venta()
{
    datamodel::DocumentoPrecio d;
    d.clase = datamodel::ClaseLinea::Contado;
    d.fecha = 20;  // after the offer
    d.modoPrecios = "C";
    d.tiposIva = {210000, 100000, 40000, 0};
    return d;
}

LineaPrecio tecleada()
{
    LineaPrecio l;
    l.referencia = "TOR1";
    l.cantidad = 2;
    l.dto = 10;
    l.dtoEu = 0.5;  // what the line held before
    return l;
}

// EXPECT rather than ASSERT, so one run reports every field that differs. A field not listed here
// can drift unseen.
void igual(const LineaPrecio& a, const LineaPrecio& b)
{
    EXPECT_DOUBLE_EQ(a.pvp, b.pvp);
    EXPECT_DOUBLE_EQ(a.pvpn, b.pvpn);
    EXPECT_DOUBLE_EQ(a.dtoEu, b.dtoEu);
    EXPECT_DOUBLE_EQ(a.iva, b.iva);
    EXPECT_DOUBLE_EQ(a.importe, b.importe);
    EXPECT_DOUBLE_EQ(a.importen, b.importen);
    EXPECT_DOUBLE_EQ(a.costo, b.costo);
    EXPECT_EQ(a.oferta, b.oferta);
}

}  // namespace

TEST(saleprice, TheReferenceLeftValuesTheLineAsItIsStored)
{
    LineaPrecio l = tecleada();
    // False means that no offer was taken.
    EXPECT_FALSE(sales::PrecioDeVenta(l, articulo(), venta(), {}, PasoPrecio::Completo));
    LineaPrecio esperada = tecleada();
    // The expected line is built by calling the three steps by hand, in the order the full rule
    // has to match: price, discount per unit, then valuation.
    datamodel::PrecioDeArticulo(esperada, articulo(), venta());
    datamodel::DescuentoPorUnidad(esperada, venta());
    datamodel::ValorarLinea(esperada, articulo(), venta());
    igual(l, esperada);
    EXPECT_DOUBLE_EQ(l.pvp, 12.10);
    EXPECT_DOUBLE_EQ(l.dtoEu, 1.21);  // 10 % of the price, to the cent
}

TEST(saleprice, ASearchFillsTheAmountsWithTheDiscountPerUnitOrWithoutIt)
{
    LineaPrecio busqueda = tecleada();
    sales::PrecioDeVenta(busqueda, articulo(), venta(), {}, PasoPrecio::Busqueda);
    LineaPrecio esperada = tecleada();
    datamodel::PrecioDeArticulo(esperada, articulo(), venta());
    datamodel::DescuentoPorUnidad(esperada, venta());
    // A search ends in ImportesLinea where the full rule ends in ValorarLinea; the two steps
    // before it are the same.
    datamodel::ImportesLinea(esperada, articulo(), venta());
    igual(busqueda, esperada);
    EXPECT_DOUBLE_EQ(busqueda.dtoEu, 1.21);

    // Without it the line's own discount per unit stays.
    LineaPrecio sinDescuento = tecleada();
    sales::PrecioDeVenta(sinDescuento, articulo(), venta(), {}, PasoPrecio::SinDescuento);
    EXPECT_DOUBLE_EQ(sinDescuento.dtoEu, 0.5);
    EXPECT_DOUBLE_EQ(sinDescuento.pvp, 12.10);
    // The line keeps 0.5 off each unit instead of 1.21, so its amount comes out higher.
    EXPECT_GT(sinDescuento.importe, busqueda.importe);
}

TEST(saleprice, TheOfferTakenIsAnswered)
{
    datamodel::DocumentoPrecio d = venta();
    d.fecha = 5;  // within the offer
    LineaPrecio mirada = tecleada();
    // Only the second flag differs between the two calls. With it set, day 5 gives the offer's
    // price with tax, 9.68; without it the same day gives the normal 12.10 and the answer is
    // false.
    EXPECT_TRUE(sales::PrecioDeVenta(mirada, articulo(), d, {false, true}, PasoPrecio::Busqueda));
    EXPECT_DOUBLE_EQ(mirada.pvp, 9.68);
    LineaPrecio sinMirar = tecleada();
    EXPECT_FALSE(sales::PrecioDeVenta(sinMirar, articulo(), d, {false, false}, PasoPrecio::Busqueda));
    EXPECT_DOUBLE_EQ(sinMirar.pvp, 12.10);
}
