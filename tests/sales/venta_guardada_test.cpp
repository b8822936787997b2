// What F4 may change on a stored sale, and a stored sale a till left with nothing
// tendered: the rules the sale screen asks, on their own and on a real sales header.
#include <gtest/gtest.h>

#include "sales/ventaguardada.h"
#include "tests/datamodel/dmtablas_fixture.h"

using namespace sales;

TEST(storedsale, WhatF4MayChange)
{
    struct Case {
        std::optional<std::int64_t> mostrada;
        std::int64_t ultima;
        AlcanceCambio alcance;
    } cases[] = {
        {42, 42, AlcanceCambio::Entera},               // the run's last sale
        {41, 42, AlcanceCambio::SoloCobro},            // an earlier one
        {42, 0, AlcanceCambio::SoloCobro},             // no sale finished in this run
        {0, 0, AlcanceCambio::SoloCobro},              // a sale numbered 0 is still a sale shown
        {std::nullopt, 0, AlcanceCambio::Entera},      // nothing shown, nothing finished: "no sales"
        {std::nullopt, 42, AlcanceCambio::SoloCobro},  // nothing shown, a sale finished
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlcanceModificacion(c.mostrada, c.ultima), c.alcance)
            << (c.mostrada ? std::to_string(*c.mostrada) : "none") << " / " << c.ultima;

    EXPECT_TRUE(PerfilSinModificar('B'));
    for (char p : {'A', 'C', ' ', 'b'}) EXPECT_FALSE(PerfilSinModificar(p)) << p;

    EXPECT_EQ(EstadoFactura(""), FacturaVenta::Ninguna);
    EXPECT_EQ(EstadoFactura("        "), FacturaVenta::Ninguna);
    EXPECT_EQ(EstadoFactura("00000000"), FacturaVenta::NoFacturable);
    EXPECT_EQ(EstadoFactura(" 00000000  "), FacturaVenta::NoFacturable);
    EXPECT_EQ(EstadoFactura("00000012"), FacturaVenta::Facturada);
    EXPECT_EQ(EstadoFactura("0000000"), FacturaVenta::Facturada);

    EXPECT_TRUE(PideClaveOperador(true, 4));
    EXPECT_FALSE(PideClaveOperador(false, 4));
    for (int nivel : {0, 1, 3, 5}) EXPECT_FALSE(PideClaveOperador(true, nivel)) << nivel;
}

TEST(storedsale, TheNoticeOfASaleLeftHalfDone)
{
    const QString corregida = QStringLiteral(
        "La venta Nº 1234 quedó sin terminar:\rSus totales se han calculado de nuevo a partir de sus líneas y se han "
        "guardado.");
    // Something tendered: the sale only said put right, whichever sale it is.
    EXPECT_EQ(AvisoVentaInterrumpida(1234, false, 12.5, false), corregida);
    EXPECT_EQ(AvisoVentaInterrumpida(1234, false, 12.5, true), corregida);

    // Nothing tendered: its total, F4's way to it for any sale but the run's last, the offer.
    const QString total = QStringLiteral("\r\rNo consta ningún cobro de esta venta (total 1.234,50).");
    const QString f4 = QStringLiteral(
        "\rPuede cobrarla más tarde con la tecla F4, respondiendo \"Sí\" a modificar la forma de cobro.");
    const QString oferta = QStringLiteral("\r\r¿Desea cobrarla ahora?");
    EXPECT_EQ(AvisoVentaInterrumpida(1234, true, 1234.5, false), corregida + total + f4 + oferta);
    EXPECT_EQ(AvisoVentaInterrumpida(1234, true, 1234.5, true), corregida + total + oferta);
    EXPECT_TRUE(AvisoVentaInterrumpida(7, true, -3, true).contains(QStringLiteral("(total -3,00)")));
}

namespace {
class unpaidsale : public dmtest::ShopTest {};
}  // namespace

TEST_F(unpaidsale, ATotalWithNothingTendered)
{
    control({{"N_CONTADO", 0}});
    engine::TDvDbf& cab = dm->TB_CTDO_CAB;
    struct Case {
        double total, entrega, entrega1;
        bool sinCobro;
    } cases[] = {
        {12.50, 0, 0, true}, {12.50, 12.50, 0, false}, {12.50, 0, 5, false}, {0, 0, 0, false}, {-3, 0, 0, true},
    };
    for (const Case& c : cases) {
        add(cab, {{"TOTAL_EU", c.total}, {"ENTREGA", c.entrega}, {"ENTREGA1", c.entrega1}});
        EXPECT_EQ(VentaSinCobro(cab), c.sinCobro) << c.total << " " << c.entrega << " " << c.entrega1;
    }
}
