// Discounts at the level of the line rule, the totals and the ticket writer, without a
// screen: every discount from 1 to 99 %, given as the whole sale's discount or typed on the
// line, on prices with two and three decimals, one to seven units sold and returned, on
// the cash and credit screens (an exempt client too) in both price modes. The lines are
// valued as the screen values them, stored with their fields' decimals, added up as the
// header adds them and printed as the ticket prints them; then all of it is held against
// the same sale worked in whole cents (dinero.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamodel/preciolinea.h"
#include "datamodel/totalesdocumento.h"
#include "engine/dvutils.h"
#include "sales/filasticketwin.h"
#include "sales/ticketraw.h"
#include "tests/sales/dinero.h"
#include "tests/sales/ticketbytes.h"

using namespace datamodel;
using namespace salestest;

namespace {

const std::array<std::int64_t, 4> kTipos = {210000, 100000, 40000, 0};

// The articles of the cases: prices in thousandths (two and three decimals, cheap and
// dear) and their tax slots.
struct Precio {
    std::int64_t milesimas;
    std::int64_t tipoIva;
};
const Precio kPrecios[] = {{950, 2}, {1200, 1}, {12100, 1}, {6655, 1}, {2299, 2}, {1005, 1}, {19995, 2}, {15, 1}};

enum class Camino { Cabecera, Linea };
enum class Pantalla { Contado, Credito, Exento };

// A value as its field stores it.
double Campo(double v, int decimales) { return std::stod(engine::FixedText(v, decimales)); }

LineaPrecio Guardar(LineaPrecio l)
{
    for (double* v : {&l.pvp, &l.pvpn, &l.costo, &l.coston}) *v = Campo(*v, 3);
    for (double* v : {&l.dtoEu, &l.importe, &l.importen, &l.cantidad, &l.iva}) *v = Campo(*v, 2);
    l.dto = Campo(l.dto, 0);
    return l;
}

DocumentoPrecio Documento(Pantalla p, const std::string& modo)
{
    DocumentoPrecio d;
    d.clase = p == Pantalla::Contado ? ClaseLinea::Contado : ClaseLinea::Credito;
    d.fecha = 2456700;
    d.exento = p == Pantalla::Exento;
    d.modoPrecios = modo;
    d.tiposIva = kTipos;
    d.preciosDelArticulo = true;
    return d;
}

// One line down either road to the table. The whole sale's discount: the line is stored
// without one, then the header's percent is put on it and it is stored again. A line
// discount (Ctrl+D): the percent is typed before the line is valued for the screen, which
// values it again when the box is left, and the data module values it when it stores it.
LineaPrecio Linea(const Precio& p, double cantidad, int dto, Camino camino, const DocumentoPrecio& d)
{
    PreciosArticulo a;
    a.tipoIva = p.tipoIva;
    a.descripcion = "ARTICULO";
    // The price the amounts start from in either mode, and what an exempt client pays.
    a.conIva[0] = a.sinIva[0] = static_cast<double>(p.milesimas) / 1000.0;
    LineaPrecio l;
    l.referencia = "1001";
    l.cantidad = cantidad;
    if (camino == Camino::Linea) l.dto = dto;
    PrecioDeArticulo(l, a, d);
    DescuentoPorUnidad(l, d);
    ValorarLinea(l, a, d);
    if (camino == Camino::Linea) {
        DescuentoPorUnidad(l, d);
        ValorarLinea(l, a, d);
    }
    ValorarLinea(l, a, d);
    l = Guardar(l);
    if (camino == Camino::Cabecera) {
        l.dto = dto;
        DescuentoPorUnidad(l, d);
        ValorarLinea(l, a, d);
        l = Guardar(l);
    }
    return l;
}

// The stored sale: its lines, its header as the totals routine sets it (stored to the cent)
// and the bytes of its ticket.
struct Venta {
    std::vector<LineaDinero> lineas;
    CabeceraDinero cab;
    std::string ticket;
};

Venta Vender(const std::vector<LineaPrecio>& guardadas, Pantalla p, const std::string& modo)
{
    Venta v;
    std::vector<LineaTotal> totales;
    sales::TVentaTicket t;
    for (const LineaPrecio& l : guardadas) {
        v.lineas.push_back({l.cantidad, l.pvp, l.pvpn, l.dto, l.dtoEu, l.importe, l.importen, l.iva, l.tIva});
        totales.push_back({l.tIva, l.importe, l.importen, l.dtoEu, l.cantidad});
        sales::TLineaTicket tl;
        tl.descripcion = "ARTICULO";
        tl.cantidad = l.cantidad;
        tl.pvp = l.pvp;
        tl.pvpn = l.pvpn;
        tl.dtoEu = l.dtoEu;
        tl.importe = l.importe;
        tl.importen = l.importen;
        t.lineas.push_back(tl);
    }
    const TotalesVenta h = TotalizarLineas(totales, kTipos, modo, p == Pantalla::Exento);
    v.cab = {Campo(h.impDto, 2), Campo(h.total, 2), Campo(h.ttBase, 2)};
    t.numero = 1;
    t.fecha = "14/12/2026";
    t.hora = "10:30";
    t.total = v.cab.total;
    t.impDto = v.cab.impDto;
    for (std::size_t k = 0; k < 4; ++k) {
        t.netos[k] = Campo(h.base[k], 2);
        t.ivas[k] = Campo(h.cuota[k], 2);
    }
    sales::TAjustesTicket a;
    a.credito = p != Pantalla::Contado;
    a.config = "SSSSSSSSSSSSSSSSSS5NS";
    a.opciones = opciones({{13, 'P'}, {15, 'S'}});
    a.codigos = {"0", "0", "0", "0", "0"};
    a.mostrarDtos = true;
    a.modoPrecios = modo;
    a.tiposIva = kTipos;
    const sales::TEmpresaTicket e = EmpresaLopez("");
    v.ticket = a.credito ? sales::TicketCompleto(a, e, t).bytes
                         : sales::CabeceraTicket(a, e, t).bytes + sales::TotalesTicket(a, e, t).bytes;
    return v;
}

const char* Nombre(Pantalla p) { return p == Pantalla::Contado ? "cash" : p == Pantalla::Credito ? "credit" : "exempt"; }

}  // namespace

// The table: for every discount, road, screen and price mode, one sale of every price sold
// and returned in every quantity from 1 to 7.
TEST(rule, EveryCaseAgreesToTheCent)
{
    for (const char* modo : {"C", "S"})
        for (Pantalla p : {Pantalla::Contado, Pantalla::Credito, Pantalla::Exento})
            for (Camino camino : {Camino::Cabecera, Camino::Linea})
                for (int dto = 1; dto <= 99; ++dto) {
                    const DocumentoPrecio d = Documento(p, modo);
                    std::vector<LineaPrecio> lineas;
                    for (const Precio& precio : kPrecios)
                        for (int q = 1; q <= 7; ++q)
                            for (int signo : {1, -1}) lineas.push_back(Linea(precio, q * signo, dto, camino, d));
                    const Venta v = Vender(lineas, p, modo);
                    const auto malos = Desacuerdos(v.lineas, v.cab, modo, p == Pantalla::Exento, &v.ticket);
                    ASSERT_TRUE(malos.empty())
                        << "mode " << modo << ", " << Nombre(p) << ", " << (camino == Camino::Cabecera ? "header" : "line")
                        << " discount " << dto << " %\n"
                        << Juntos(malos);
                }
}

// The cash sale of the report: 3 x 0,95 (tax 10 %) and 2 x 1,20, the whole sale 5 % off.
// Each discount per unit takes its cents before the amounts, and the ticket multiplies out.
TEST(rule, TheSaleOfThreeAtNinetyFiveCents)
{
    const DocumentoPrecio d = Documento(Pantalla::Contado, "C");
    const std::vector<LineaPrecio> lineas = {Linea({950, 2}, 3, 5, Camino::Cabecera, d),
                                             Linea({1200, 1}, 2, 5, Camino::Cabecera, d)};
    EXPECT_EQ(lineas[0].dtoEu, 0.05);
    EXPECT_EQ(lineas[0].importe, 2.70);
    EXPECT_EQ(lineas[0].importen, 2.45);
    EXPECT_EQ(lineas[1].dtoEu, 0.06);
    EXPECT_EQ(lineas[1].importe, 2.28);
    const Venta v = Vender(lineas, Pantalla::Contado, "C");
    EXPECT_EQ(v.cab.impDto, 0.27);
    EXPECT_EQ(v.cab.total, 4.98);
    EXPECT_TRUE(contiene(v.ticket, L("           3 x      0.90 ......     2.70"))) << v.ticket;
    EXPECT_TRUE(contiene(v.ticket, L("           2 x      1.14 ......     2.28"))) << v.ticket;
    EXPECT_TRUE(contiene(v.ticket, L("      TOTAL DESCUENTOS ......       0,27"))) << v.ticket;
    EXPECT_TRUE(contiene(v.ticket, L("      IMPORTE TOTAL .........       4,98"))) << v.ticket;
}

// A price with three decimals: the unit price less its discount keeps its third decimal on
// the ticket, so that seven units at it make the amount charged.
TEST(rule, AThreeDecimalPriceMultipliesOutOnTheTicket)
{
    for (Pantalla p : {Pantalla::Contado, Pantalla::Credito}) {
        SCOPED_TRACE(Nombre(p));
        const DocumentoPrecio d = Documento(p, "C");
        const LineaPrecio l = Linea({1459, 1}, 7, 10, Camino::Linea, d);
        EXPECT_EQ(l.dtoEu, 0.15);
        EXPECT_EQ(l.importe, 9.16);
        const Venta v = Vender({l}, p, "C");
        EXPECT_TRUE(contiene(v.ticket, L("           7 x     1.309 ......     9.16"))) << v.ticket;
        EXPECT_TRUE(contiene(v.ticket, L("       PRECIO SIN DTO.    1.459"))) << v.ticket;
        EXPECT_EQ(v.cab.impDto, 1.05);
        EXPECT_EQ(v.cab.total, 9.16);
    }
}

// The same line on the Windows ticket printer: the unit price and the price before the
// discount keep their third decimal there too.
TEST(rule, AThreeDecimalPriceMultipliesOutOnTheWindowsTicket)
{
    const LineaPrecio l = Linea({1459, 1}, 7, 10, Camino::Linea, Documento(Pantalla::Contado, "C"));
    sales::TDatosTicketWin d;
    d.opciones = opciones({});
    d.modoPrecios = "C";
    d.total = l.importe;
    d.lineas = {{QStringLiteral("GASOIL"), l.cantidad, l.pvp, l.pvpn, l.dtoEu, l.importe, l.importen},
                {QStringLiteral("PAN"), 2, 1.20, 0.992, 0.12, 2.16, 1.79}};
    const sales::TFilasTicketWin f = sales::FilasTicketWin(d);
    const qsizetype gasoil = f.columna1.indexOf(QStringLiteral("GASOIL"));
    ASSERT_GE(gasoil, 0);
    EXPECT_EQ(f.columna2.value(gasoil), QStringLiteral("   7,00"));
    EXPECT_EQ(f.columna3.value(gasoil), QStringLiteral("   1,309"));
    EXPECT_EQ(f.columna4.value(gasoil), QStringLiteral("   9,16"));
    EXPECT_EQ(f.columna3.value(gasoil + 1), QStringLiteral("   1,459"));
    // A price of two decimals is written as before.
    const qsizetype pan = f.columna1.indexOf(QStringLiteral("PAN"));
    EXPECT_EQ(f.columna3.value(pan), QStringLiteral("   1,08"));
    EXPECT_EQ(f.columna3.value(pan + 1), QStringLiteral("   1,20"));
}

// A figure no field can hold (the table refuses to store it) still goes through the rule:
// the line is valued, nothing is thrown.
TEST(rule, AFigureBeyondEveryFieldIsStillValued)
{
    const DocumentoPrecio d = Documento(Pantalla::Contado, "S");
    for (double precio : {1e15, -1e15, std::nan("")}) {
        LineaPrecio l;
        l.referencia = "*";
        l.cantidad = 3;
        l.dto = 10;
        l.pvpn = precio;
        EXPECT_NO_THROW(DescuentoPorUnidad(l, d));
        EXPECT_NO_THROW(ImportesLinea(l, PreciosArticulo{}, d));
    }
}
