// The gift tickets' bytes as a ticket printer receives them, built without a screen or a
// port: the credit screen's own writer and the cash sale ticket's two passes in gift mode,
// byte for byte; the reference label of each writer; the coupon from the threshold on.
#include <gtest/gtest.h>

#include <vector>

#include "sales/cupondescuento.h"
#include "sales/ticketraw.h"
#include "sales/ticketregalo.h"
#include "tests/sales/ticketbytes.h"

using namespace sales;
using namespace salestest;

namespace {

// A sale of two lines in a shop with every switch on, red and bold, two empty lines before
// the cut, and a coupon of 5 % from 30 euros; the sale's total is exactly 30.
Caso venta(bool credito)
{
    Caso c;
    c.a.credito = credito;
    c.a.config = "SSSSSSSSSSSSSSSSSS2SS";
    c.a.opciones = opciones({{13, 'P'}, {15, 'S'}});
    c.a.codigos = {"0", "0", "0", "1", "3"};
    c.a.cabeceras = {"Bienvenidos", "", "", ""};
    c.a.finales = {"Gracias por su visita", "", "", "", ""};
    c.a.mostrarDtos = true;
    c.a.modoPrecios = "C";
    c.a.modoPuntos = "D";
    c.a.puntosPorTramo = 50000;
    c.a.eurosPorTramo = 300000;
    c.a.diasValidezVale = "30";
    c.a.serie = credito ? "FA" : "FS";
    c.a.tiposIva = {210000, 100000, 40000, 0};
    c.e = EmpresaLopez("Lucia");
    c.v.numero = 27;
    c.v.fecha = "14/12/2026";
    c.v.hora = "10:30";
    c.v.operador = 3;
    c.v.total = 30.00;
    c.v.impDto = 2.00;
    c.v.netos = {24.79, 0, 0, 0};
    c.v.ivas = {5.21, 0, 0, 0};
    TLineaTicket martillo;
    martillo.descripcion = "MARTILLO";
    martillo.referencia = "R-001";
    martillo.cantidad = 2;
    martillo.pvp = 12;
    martillo.dtoEu = 1;
    martillo.importe = 22;
    TLineaTicket tornillo;
    tornillo.descripcion = "TORNILLO 4MM";
    tornillo.referencia = "T4";
    tornillo.cantidad = 1;
    tornillo.pvp = 8;
    tornillo.importe = 8;
    c.v.lineas = {martillo, tornillo};
    c.v.conPago = true;
    c.v.pago.entrega = {"50", 50, "EFECTIVO"};
    c.v.pago.cambio = 200000;
    return c;
}

const std::string kEmpresa = kEmpresaLopez + L(" ") + L("              Bienvenidos");
const std::string kCupon = L("             **************") + L("         5 % DTO EN SU PROXIMA COMPRA.") +
                           L("         VALIDEZ 30 DIAS.") + L("             **************");

}  // namespace

TEST(bytes, CreditGiftTicketWholeTicket)
{
    const Caso c = venta(true);
    const TPasadaTicket p = TicketRegaloCredito(c.a, c.e, c.v);
    EXPECT_FALSE(p.fallo);
    const std::string esperado = std::string("\x1b@") +
                                 "\x1b"
                                 "E\r\n" +
                                 kEmpresa + kSep +
                                 "\x1b"
                                 "4" +
                                 L("Fact. Simplificada : FA-27") + L("Operador: 3") + kSep + L("14/12/2026") + L("10:30") +
                                 "\x1b"
                                 "5" +
                                 kRaya + "\x1bM" + L("     2 MARTILLO                ") + L("        REF:R-001") +
                                 L("     1 TORNILLO 4MM            ") + L("        REF:T4") + L("") + L("") +
                                 L(std::string(10, ' ') + "Gracias por su visita") + L(" LE ATENDIO Lucia") + kCupon +
                                 L("") + L("") + "\x1dV0";
    EXPECT_EQ(BytesPuerto(p), esperado);
    // No price, amount or total anywhere.
    for (const char* s : {"22", "12.00", "30,00", "TOTAL", "CAMBIO", "EFECTIVO", "IVA"})
        EXPECT_EQ(BytesPuerto(p).find(s), std::string::npos) << s;
}

// A negative credit sale keeps the simplified invoice's title; red follows only the first
// two selectors of each sequence, and never the footer.
TEST(bytes, CreditGiftNumberAndRed)
{
    struct Rojo {
        std::string projo, qrojo, on, off;
    };
    const std::vector<Rojo> casos = {{"0", "0",
                                      "\x1b"
                                      "4",
                                      "\x1b"
                                      "5"},
                                     {"1", "1", "\x1br\x01", std::string("\x1br\0", 3)},
                                     {"2", "2", "", ""},
                                     {"3", "3", "", ""}};
    for (const Rojo& r : casos) {
        Caso c = venta(true);
        c.v.total = -12.5;
        c.a.codigos.projo = r.projo;
        c.a.codigos.qrojo = r.qrojo;
        const std::string b = BytesPuerto(TicketRegaloCredito(c.a, c.e, c.v));
        const std::string esperado = kSep + r.on + L("Fact. Simplificada : FA-27") + L("Operador: 3") + kSep +
                                     L("14/12/2026") + L("10:30") + r.off + kRaya;
        EXPECT_NE(b.find(esperado), std::string::npos) << r.projo;
        EXPECT_EQ(b.find("Rectificativa"), std::string::npos);
        EXPECT_EQ(b.find("**************"), std::string::npos);  // no coupon for a negative sale
        // Red is never switched on for the footer.
        const std::string pie = b.substr(b.find("REF:T4"));
        if (!r.on.empty()) {
            EXPECT_EQ(pie.find(r.on), std::string::npos) << r.projo;
        }
    }
}

TEST(bytes, CashGiftTicketTwoPasses)
{
    Caso c = venta(false);
    c.a.regalo = true;
    const TPasadaTicket cabeza = CabeceraTicket(c.a, c.e, c.v);
    const TPasadaTicket pie = TotalesTicket(c.a, c.e, c.v);
    EXPECT_FALSE(cabeza.fallo);
    EXPECT_FALSE(pie.fallo);
    EXPECT_EQ(BytesPuerto(cabeza), std::string("\x1b@") +
                                       "\x1b"
                                       "E\r\n" +
                                       "\x1b"
                                       "4" +
                                       kEmpresa + kSep + L("Factura Simplificada :  FS-27") + L("Operador: 3") + kSep +
                                       L("14/12/2026") + L("10:30") +
                                       "\x1b"
                                       "5" +
                                       kRaya + "\x1bM" + L("     2 MARTILLO                ") + L("        REF: R-001") +
                                       L("     1 TORNILLO 4MM            ") + L("        REF: T4"));
    // Three empty lines after the lines, red around the footer, the coupon at exactly 30,00.
    EXPECT_EQ(BytesPuerto(pie), L("") + L("") + L("") +
                                    "\x1b"
                                    "4" +
                                    L(std::string(10, ' ') + "Gracias por su visita") + L(" LE ATENDIO Lucia") + kCupon +
                                    "\x1b"
                                    "5" +
                                    L("") + L("") + "\x1dV0");
    // Out of gift mode the same passes carry prices, totals and payment.
    c.a.regalo = false;
    const std::string venta = BytesPuerto(CabeceraTicket(c.a, c.e, c.v)) + BytesPuerto(TotalesTicket(c.a, c.e, c.v));
    for (const char* s : {"22.00", "IMPORTE TOTAL", "EFECTIVO", "CAMBIO/DEV."})
        EXPECT_NE(venta.find(s), std::string::npos) << s;
    EXPECT_EQ(venta.find("REF:"), std::string::npos);
}

// A negative cash sale under the return-voucher option: the head pass ends after the number
// block and the totals pass writes nothing, in gift mode as in the sale ticket.
TEST(bytes, CashGiftNegativeSaleUnderVouchers)
{
    Caso c = venta(false);
    c.a.regalo = true;
    c.a.opciones = opciones({{13, 'P'}, {15, 'S'}, {17, 'S'}});
    c.v.total = -8;
    const std::string cabeza = BytesPuerto(CabeceraTicket(c.a, c.e, c.v));
    EXPECT_NE(cabeza.find("Factura Rectificativa : FS-27"), std::string::npos);
    EXPECT_EQ(cabeza.find("MARTILLO"), std::string::npos);
    EXPECT_EQ(BytesPuerto(TotalesTicket(c.a, c.e, c.v)), std::string());
}

// The reference label: "        REF:" on the credit screen; the cash screen adds a blank,
// but for its two-decimal writer on net prices. The quantity by option 7.
TEST(bytes, GiftLineLabelsAndQuantities)
{
    struct Etiqueta {
        bool credito;
        char opcion7;
        const char* modo;
        const char* lineas;
    };
    for (const Etiqueta& e : {Etiqueta{true, 'N', "C", "     2 MARTILLO                \r\n        REF:R-001\r\n"},
                              Etiqueta{true, 'S', "N", "  2.00 MARTILLO                \r\n        REF:R-001\r\n"},
                              Etiqueta{false, 'N', "C", "     2 MARTILLO                \r\n        REF: R-001\r\n"},
                              Etiqueta{false, 'S', "C", "  2.00 MARTILLO                \r\n        REF: R-001\r\n"},
                              Etiqueta{false, 'N', "N", "     2 MARTILLO                \r\n        REF: R-001\r\n"},
                              Etiqueta{false, 'S', "N", "  2.00 MARTILLO                \r\n        REF:R-001\r\n"}}) {
        Caso c = venta(e.credito);
        c.a.regalo = true;
        c.a.opciones = opciones({{7, e.opcion7}});
        c.a.modoPrecios = e.modo;
        c.v.lineas.resize(1);
        EXPECT_EQ(ticketraw::Lineas(c.a, c.v), e.lineas) << e.credito << e.opcion7 << e.modo;
    }
}

// The coupon is due from the threshold on, compared in ten-thousandths; only in discount mode.
TEST(bytes, CouponFromTheThresholdOn)
{
    struct Cupon {
        const char* modo;
        double total;
        std::int64_t umbral;
        bool debido;
    };
    for (const Cupon& c :
         {Cupon{"D", 30.00, 300000, true}, Cupon{"D", 29.99, 300000, false}, Cupon{"D", 30.0001, 300000, true},
          Cupon{"P", 30.00, 300000, false}, Cupon{"D", 0, 0, true}, Cupon{"D", -0.01, 0, false}, Cupon{"N", 100, 0, false}})
        EXPECT_EQ(CuponDebido(c.modo, c.total, c.umbral), c.debido) << c.modo << " " << c.total;
    for (bool credito : {true, false}) {
        Caso c = venta(credito);
        c.a.regalo = true;
        c.v.total = 29.99;
        const std::string b = credito ? BytesPuerto(TicketRegaloCredito(c.a, c.e, c.v))
                                      : BytesPuerto(TotalesTicket(c.a, c.e, c.v));
        EXPECT_EQ(b.find("PROXIMA COMPRA"), std::string::npos) << credito;
        c.v.total = 30.00;
        const std::string d = credito ? BytesPuerto(TicketRegaloCredito(c.a, c.e, c.v))
                                      : BytesPuerto(TotalesTicket(c.a, c.e, c.v));
        EXPECT_NE(d.find(kCupon), std::string::npos) << credito;
    }
}
