// A line priced as a sale screen prices it, then valued again as the data module values it
// when it is stored: the two must agree field by field, for every kind of line, price mode,
// tariff, offer state, exempt client and quantity; and the figures are the worked ones.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "datamodel/preciolinea.h"
#include "platform/core/decimaltext.h"

using namespace datamodel;

namespace {

constexpr double kDia = 2456700;  // the sale's date as a day number

PreciosArticulo articulo(double ofInicio, double ofFinal)
{
    PreciosArticulo a;
    a.tipoIva = 1;
    a.descripcion = "AGUA";
    a.conIva = {12.10, 11.0, 10.0, 9.68, 8.0, 7.0};
    a.sinIva = {10.00, 9.09, 8.26, 8.00, 6.61, 5.79};
    a.costo = 5.0;
    a.costoI = 6.05;
    a.ofInicio = ofInicio;
    a.ofFinal = ofFinal;
    a.ofPvp = 7.0;
    a.ofPvpI = 8.47;
    return a;
}

DocumentoPrecio documento(ClaseLinea clase, const char* modo, std::int64_t tarifa, bool exento, bool fijos)
{
    DocumentoPrecio d;
    d.clase = clase;
    d.fecha = kDia;
    d.tarifa = tarifa;
    d.exento = exento;
    d.modoPrecios = modo;
    d.tiposIva = {210000, 100000, 40000, 0};
    d.preciosDelArticulo = fijos;
    return d;
}

// The screen's road: the article chosen by its reference, the discount per unit, the line
// valued for the screen.
LineaPrecio enPantalla(const PreciosArticulo& a, const DocumentoPrecio& d, double cantidad, double dto,
                       const std::string& referencia = "8410000000017")
{
    LineaPrecio l;
    l.referencia = referencia;
    l.cantidad = cantidad;
    l.dto = dto;
    PrecioDeArticulo(l, a, d);
    DescuentoPorUnidad(l, d);
    ValorarLinea(l, a, d);
    return l;
}

void mismaLinea(const LineaPrecio& pantalla, const LineaPrecio& guardada)
{
    EXPECT_EQ(pantalla.pvp, guardada.pvp);
    EXPECT_EQ(pantalla.pvpn, guardada.pvpn);
    EXPECT_EQ(pantalla.dtoEu, guardada.dtoEu);
    EXPECT_EQ(pantalla.importe, guardada.importe);
    EXPECT_EQ(pantalla.importen, guardada.importen);
    EXPECT_EQ(pantalla.costo, guardada.costo);
    EXPECT_EQ(pantalla.coston, guardada.coston);
    EXPECT_EQ(pantalla.oferta, guardada.oferta);
    EXPECT_EQ(pantalla.descripcion, guardada.descripcion);
    EXPECT_EQ(pantalla.iva, guardada.iva);
    EXPECT_EQ(pantalla.tIva, guardada.tIva);
}

double centimos(double v) { return std::round(v * 100) / 100; }

}  // namespace

// Every combination the counter meets: what the screen shows is what is stored, whether the
// stored line takes the article's prices again (fixed prices) or keeps the screen's.
TEST(pricing, TheScreenShowsWhatIsStored)
{
    const struct {
        const char* nombre;
        double inicio, fin;
    } ofertas[] = {{"open", kDia - 3, kDia}, {"expired", kDia - 9, kDia - 1}, {"blank", 0, 0}, {"startOnly", kDia - 3, 0}};
    for (ClaseLinea clase : {ClaseLinea::Contado, ClaseLinea::Credito})
        for (const char* modo : {"C", "S"})
            for (std::int64_t tarifa = 0; tarifa <= 5; ++tarifa)
                for (const auto& o : ofertas)
                    for (bool exento : {false, true})
                        for (bool fijos : {true, false})
                            for (double cantidad : {2.0, -1.0, 1.25})
                                for (double dto : {0.0, 10.0}) {
                                    if (clase == ClaseLinea::Contado && (tarifa != 0 || exento)) continue;
                                    SCOPED_TRACE(std::string(clase == ClaseLinea::Contado ? "cash" : "credit") + " mode " +
                                                 modo + " tariff " + std::to_string(tarifa) + " offer " + o.nombre +
                                                 (exento ? " exempt" : "") + (fijos ? " fixed" : " free prices") + " qty " +
                                                 std::to_string(cantidad) + " dto " + std::to_string(dto));
                                    const PreciosArticulo a = articulo(o.inicio, o.fin);
                                    const DocumentoPrecio d = documento(clase, modo, tarifa, exento, fijos);
                                    const LineaPrecio pantalla = enPantalla(a, d, cantidad, dto);
                                    LineaPrecio guardada = pantalla;
                                    ValorarLinea(guardada, a, d);
                                    mismaLinea(pantalla, guardada);
                                }
}

// The prices each case is sold at, worked by hand.
TEST(pricing, PricesByTariffOfferAndExemptClient)
{
    const struct Caso {
        const char* nombre;
        ClaseLinea clase;
        std::int64_t tarifa;
        double inicio, fin;
        bool exento;
        double pvp, pvpn;
        bool oferta;
    } casos[] = {
        {"cash, offer open", ClaseLinea::Contado, 0, kDia - 3, kDia, false, 8.47, 7.0, true},
        {"cash, offer's first day", ClaseLinea::Contado, 0, kDia, kDia + 3, false, 8.47, 7.0, true},
        {"cash, offer over", ClaseLinea::Contado, 0, kDia - 9, kDia - 1, false, 12.10, 10.0, false},
        {"cash, no offer dates", ClaseLinea::Contado, 0, 0, 0, false, 12.10, 10.0, false},
        {"cash, offer with no end date", ClaseLinea::Contado, 0, kDia - 3, 0, false, 12.10, 10.0, false},
        {"credit tariff 0 on offer", ClaseLinea::Credito, 0, kDia - 3, kDia, false, 8.47, 7.0, true},
        {"credit tariff 3 on offer", ClaseLinea::Credito, 3, kDia - 3, kDia, false, 9.68, 8.0, false},
        {"credit tariff 5", ClaseLinea::Credito, 5, 0, 0, false, 7.0, 5.79, false},
        {"credit exempt tariff 3 on offer", ClaseLinea::Credito, 3, kDia - 3, kDia, true, 10.0, 10.0, false},
        {"credit exempt tariff 0", ClaseLinea::Credito, 0, 0, 0, true, 10.0, 10.0, false},
        {"cash ignores exempt", ClaseLinea::Contado, 0, 0, 0, true, 12.10, 10.0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (bool fijos : {true, false}) {
            const PreciosArticulo a = articulo(c.inicio, c.fin);
            const LineaPrecio l = enPantalla(a, documento(c.clase, "C", c.tarifa, c.exento, fijos), 1, 0);
            EXPECT_DOUBLE_EQ(l.pvp, c.pvp);
            EXPECT_DOUBLE_EQ(l.pvpn, c.pvpn);
            EXPECT_EQ(l.oferta, c.oferta);
            EXPECT_EQ(l.descripcion, "AGUA");
            EXPECT_EQ(l.iva, 21.0);
            EXPECT_EQ(l.tIva, 1);
        }
    }
}

// The amounts: with tax the net amount is worked back from the amount; without tax the
// amount from the net; the discount per unit is taken from the price the amounts start
// from; an exempt client's two amounts are the same; costs without tax in COSTO.
TEST(pricing, AmountsDiscountsAndCosts)
{
    const PreciosArticulo a = articulo(0, 0);
    // Price mode "C": 12.10 less 10 % (1.21) = 10.89 a unit, two units 21.78, net 18.00.
    LineaPrecio l = enPantalla(a, documento(ClaseLinea::Contado, "C", 0, false, true), 2, 10);
    EXPECT_DOUBLE_EQ(l.dtoEu, 1.21);
    EXPECT_DOUBLE_EQ(centimos(l.importe), 21.78);
    EXPECT_DOUBLE_EQ(centimos(l.importen), 18.00);
    EXPECT_EQ(l.costo, 5.0);
    EXPECT_EQ(l.coston, 6.05);
    // Price mode "S": 10.00 less 10 % = 9.00, three units 27.00 net, 32.67 with tax.
    l = enPantalla(a, documento(ClaseLinea::Credito, "S", 0, false, true), 3, 10);
    EXPECT_DOUBLE_EQ(l.dtoEu, 1.0);
    EXPECT_DOUBLE_EQ(centimos(l.importen), 27.00);
    EXPECT_DOUBLE_EQ(centimos(l.importe), 32.67);
    // A returned unit and a weighed quantity.
    l = enPantalla(a, documento(ClaseLinea::Contado, "C", 0, false, true), -1, 0);
    EXPECT_DOUBLE_EQ(l.importe, -12.10);
    l = enPantalla(a, documento(ClaseLinea::Contado, "C", 0, false, true), 1.25, 0);
    EXPECT_DOUBLE_EQ(centimos(l.importe), 15.13);
    // An exempt client: the price without tax, no tax in either amount.
    for (const char* modo : {"C", "S"}) {
        l = enPantalla(a, documento(ClaseLinea::Credito, modo, 2, true, true), 2, 10);
        EXPECT_DOUBLE_EQ(l.dtoEu, 1.0);
        EXPECT_DOUBLE_EQ(l.importe, 18.0);
        EXPECT_DOUBLE_EQ(l.importen, 18.0);
    }
}

// Lines whose prices are not the article's: a free line's missing price worked out from the
// typed one; a scale label keeps its price (tariff 0) and gets its net price in net mode; a
// client's tariff replaces a label's price.
TEST(pricing, FreeLinesAndScaleLabels)
{
    const PreciosArticulo a = articulo(kDia - 3, kDia);
    // The worked case: "*" line, 12.10 with 21 % and no discount, two units.
    DocumentoPrecio d = documento(ClaseLinea::Contado, "C", 0, false, true);
    LineaPrecio l;
    l.referencia = "*";
    l.cantidad = 2;
    l.pvp = 12.10;
    l.iva = 21;
    ValorarLinea(l, a, d);
    EXPECT_DOUBLE_EQ(centimos(l.pvpn), 10.00);
    EXPECT_DOUBLE_EQ(centimos(l.importe), 24.20);
    EXPECT_DOUBLE_EQ(centimos(l.importen), 20.00);
    EXPECT_EQ(l.descripcion, "");  // a free line keeps its typed description
    // Net mode: the price with tax from the typed net price.
    d.modoPrecios = "S";
    l = LineaPrecio{};
    l.referencia = "*";
    l.cantidad = 1;
    l.pvpn = 10;
    ValorarLinea(l, a, d);
    EXPECT_DOUBLE_EQ(l.pvp, 12.10);
    // An exempt client's free line: both prices are the typed one.
    d = documento(ClaseLinea::Credito, "C", 0, true, true);
    l = LineaPrecio{};
    l.referencia = "*";
    l.cantidad = 1;
    l.pvp = 5;
    ValorarLinea(l, a, d);
    EXPECT_EQ(l.pvp, 5);
    EXPECT_EQ(l.pvpn, 5);

    // A scale label on offer day: its own price, no offer.
    for (const char* modo : {"C", "S"}) {
        d = documento(ClaseLinea::Contado, modo, 0, false, true);
        l = LineaPrecio{};
        l.referencia = "#07";
        l.cantidad = 1;
        l.pvp = 12.50;
        EXPECT_FALSE(PrecioDeArticulo(l, a, d, {true, true}));
        DescuentoPorUnidad(l, d);
        ValorarLinea(l, a, d);
        EXPECT_EQ(l.pvp, 12.50);
        EXPECT_DOUBLE_EQ(centimos(l.importe), 12.50);
        const LineaPrecio pantalla = l;
        ValorarLinea(l, a, d);
        mismaLinea(pantalla, l);
    }
    d = documento(ClaseLinea::Credito, "C", 4, false, true);
    l = LineaPrecio{};
    l.referencia = "#07";
    l.cantidad = 1;
    l.pvp = 12.50;
    PrecioDeArticulo(l, a, d, {true, true});
    EXPECT_EQ(l.pvp, 8.0);
}

// Quotes, supplier orders and customer orders value their lines with the same rule.
TEST(pricing, QuotesAndOrders)
{
    const PreciosArticulo a = articulo(kDia - 3, kDia);
    // A quote: the tariff's prices, no offer; costs with tax in COSTO; the profit.
    DocumentoPrecio d = documento(ClaseLinea::Presupuesto, "C", 2, false, true);
    LineaPrecio l;
    l.referencia = "A";
    l.cantidad = 2;
    ValorarLinea(l, a, d);
    EXPECT_EQ(l.pvp, 10.0);
    EXPECT_EQ(l.pvpn, 8.26);
    EXPECT_FALSE(l.oferta);
    EXPECT_EQ(l.costo, 6.05);
    EXPECT_EQ(l.coston, 5.0);
    EXPECT_DOUBLE_EQ(l.beneficio, 20.0 - 12.10);
    EXPECT_DOUBLE_EQ(l.beneficion, 16.52 - 10.0);
    // A supplier order: costs only.
    d = documento(ClaseLinea::Pedido, "C", 0, false, true);
    l = LineaPrecio{};
    l.referencia = "A";
    l.cantidad = 4;
    ValorarLinea(l, a, d);
    EXPECT_DOUBLE_EQ(l.importe, 24.20);
    EXPECT_DOUBLE_EQ(l.importen, 20.0);
    EXPECT_EQ(l.pvp, 0);
    // A supplier order's cost typed on a free line ("*"), or on any line under option 2 "N",
    // stays, its twin at the line's rate; other lines cost what the article does.
    struct Tecleado {
        const char* modo;
        const char* referencia;
        bool todas;
        double costo, coston;  // typed in the mode's box
        double esperadoCosto, esperadoCoston;
    } const tecleados[] = {
        {"C", "*A", false, 3.63, 0, 3.63, 3.0},
        {"S", "*A", false, 0, 3.0, 3.63, 3.0},
        {"S", "A", true, 0, 3.0, 3.63, 3.0},
        {"C", "A", false, 3.63, 0, 6.05, 5.0},
    };
    for (const Tecleado& t : tecleados) {
        d = documento(ClaseLinea::Pedido, t.modo, 0, false, true);
        d.costosTecleados = t.todas;
        l = LineaPrecio{};
        l.referencia = t.referencia;
        l.cantidad = 2;
        l.costo = t.costo;
        l.coston = t.coston;
        ValorarLinea(l, a, d);
        EXPECT_NEAR(l.costo, t.esperadoCosto, 1e-9) << t.modo << t.referencia;
        EXPECT_NEAR(l.coston, t.esperadoCoston, 1e-9) << t.modo << t.referencia;
        EXPECT_NEAR(l.importe, 2 * t.esperadoCosto, 1e-9) << t.modo << t.referencia;
        EXPECT_NEAR(l.importen, 2 * t.esperadoCoston, 1e-9) << t.modo << t.referencia;
    }
    // Half-cent products: 3 x 1,115 is 3.3449999999999998 in doubles; the line keeps the
    // exact product, which its two-decimal fields store as 3,35; a quote's profit likewise.
    PreciosArticulo mitad = a;
    mitad.costo = 1.115;
    mitad.costoI = 1.115;
    auto tresDe = [&mitad](ClaseLinea clase, const char* modo) {
        LineaPrecio linea;
        linea.referencia = "A";
        linea.cantidad = 3;
        ValorarLinea(linea, mitad, documento(clase, modo, 0, false, true));
        return linea;
    };
    l = tresDe(ClaseLinea::Pedido, "S");
    EXPECT_EQ(platform::roundedDecimalText(l.importe, 2), "3.35");
    EXPECT_EQ(platform::roundedDecimalText(l.importen, 2), "3.35");
    l = tresDe(ClaseLinea::Presupuesto, "C");
    EXPECT_EQ(platform::roundedDecimalText(l.importe, 2), "36.30");
    EXPECT_EQ(platform::roundedDecimalText(l.beneficio, 2), "32.96");  // 36,30 - 3,345
    // A customer order of an exempt client: the price without tax for every line.
    d = documento(ClaseLinea::PedidoCliente, "C", 3, true, true);
    for (const char* ref : {"A", "*"}) {
        l = LineaPrecio{};
        l.referencia = ref;
        l.cantidad = 2;
        l.pvp = 1;
        ValorarLinea(l, a, d);
        EXPECT_EQ(l.pvp, 10.0);
        EXPECT_EQ(l.pvpn, 10.0);
        EXPECT_EQ(l.importe, 20.0);
        EXPECT_EQ(l.costo, 5.0);
    }
}
