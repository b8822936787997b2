// The ticket copy's bytes on the ticket port: a credit copy byte for byte, the cash copy's two
// passes, and what sets each screen's copy apart from its sale ticket.
#include <gtest/gtest.h>

#include "sales/ticketraw.h"
#include "tests/sales/ticketbytes.h"

using namespace sales;
using namespace salestest;

namespace {

// A returned sale (negative total) of two lines under the voucher option, with the tax
// block, the net bases of option 24, four header and five footer texts, still on the
// screen with its payment.
Caso devolucion(bool credito)
{
    // The figures agree with each other: lines of -22 and -2.50 make the total of -24.50, and so
    // do net -20.25 and tax -4.25. Change one and the others must follow, as the expected bytes
    // below spell out each of them.
    Caso c;
    c.a.credito = credito;
    c.a.copia = true;
    c.a.config = "SSSSSSSSSSSSSSSSSS2NS";
    c.a.opciones = std::string(30, 'N');
    // Options are numbered from one and the string from zero, so option 24 is index 23; the config
    // switches work the same way, switch 9 being config[8].
    c.a.opciones[12] = 'P';
    c.a.opciones[14] = 'S';
    c.a.opciones[16] = 'S';
    c.a.opciones[23] = 'S';
    c.a.codigos = {"0", "0", "0", "0", "0"};
    c.a.cabeceras = {"Bienvenidos", "Linea dos", "Linea tres", "Linea cuatro"};
    c.a.finales = {"Final uno", "Final dos", "Final tres", "Final cuatro", "Final cinco"};
    c.a.modoPrecios = "C";
    c.a.serie = credito ? "FA" : "FS";
    // Rates are in ten-thousandths of a percent: 210000 prints as 21.00 %. Net and tax amounts
    // pair with these by position, and the slots left at 0 print no row.
    c.a.tiposIva = {210000, 100000, 40000, 0};
    c.e = EmpresaLopez("ANA");
    c.v.numero = 27;
    c.v.fecha = "14/12/2026";
    c.v.hora = "10:30";
    c.v.operador = 3;
    c.v.total = -24.50;
    c.v.netos = {-20.25, 0, 0, 0};
    c.v.ivas = {-4.25, 0, 0, 0};
    c.v.cliente = "CLIENTE N";
    TLineaTicket martillo;
    martillo.descripcion = "MARTILLO";
    // A returned line carries the minus in its quantity and amount while the price stays positive:
    // -2 x 11 = -22.
    martillo.cantidad = -2;
    martillo.pvp = 11;
    martillo.importe = -22;
    TLineaTicket tornillo;
    tornillo.descripcion = "TORNILLO 4MM";
    tornillo.cantidad = -1;
    tornillo.pvp = 2.5;
    tornillo.importe = -2.5;
    c.v.lineas = {martillo, tornillo};
    c.v.conPago = true;
    c.v.pago.entrega = {"-24.50", -24.5, "EFECTIVO"};
    // A second payment with no amount prints no row, even though it names a method.
    c.v.pago.entrega1 = {"", 0, "EFECTIVO"};
    c.v.pago.cambio = 0;
    return c;
}

const std::string kEmpresa = kEmpresaLopez;
// Each line takes two rows: the quantity in six columns with the description padded to 24, then
// quantity, price and amount. These rows and the payment use a decimal point, while totals and tax
// use a comma.
const std::string kLineas = L("    -2 MARTILLO                ") + L("          -2 x     11.00 ......   -22.00") +
                            L("    -1 TORNILLO 4MM            ") + L("          -1 x      2.50 ......    -2.50");

}  // namespace

// Compares the whole output, so an extra or missing row fails too. The credit copy prints two of
// the four header texts and three of the five footers, and keeps its usual title despite the
// negative total.
TEST(Copia, CreditCopyOfAReturnedSaleByteForByte)
{
    const Caso c = devolucion(true);
    // The literal is split before "E" because E is a hex digit: written together, the compiler
    // would read it as part of the \x1b escape.
    const std::string esperado =
        std::string("\x1b@") +
        "\x1b"
        "E\r\n" +
        kEmpresa + L(" ") + L("CLIENTE N") + L(" ") + L(" ") + L("              Bienvenidos") +
        L("                Linea dos") + kSep + L("Fact. Simplificada : FA-27") + L("Operador: 3") + kSep + L("14/12/2026") +
        L("10:30") + kRaya + kLineas + kRaya + L(" Neto  21.00 % ...............    -20,25") + kRaya +
        L(" IVA   21.00 % ...............     -4,25") + kRaya + L("      IMPORTE TOTAL .........     -24,50") + kRaya +
        L("      EFECTIVO...............     -24.50") + L("      CAMBIO/DEV. ...........       0,00") + kRaya +
        L("                Final uno") + L("                Final dos") + L("               Final tres") + "\r\n" +
        L(" LE ATENDIO ANA") + "\r\n\r\n" + "\x1bi";
    const TPasadaTicket p = TicketCompleto(c.a, c.e, c.v);
    EXPECT_FALSE(p.fallo);
    EXPECT_EQ(BytesPuerto(p), esperado);
}

TEST(Copia, CashCopyOfAReturnedSaleWritesBothPasses)
{
    // The discount settings are added here for the closing block of the totals; 50000, on the same
    // scale as the tax rates, appears there as 5 %.
    Caso c = devolucion(false);
    c.a.modoPuntos = "D";
    c.a.eurosPorTramo = -300000;
    c.a.puntosPorTramo = 50000;
    c.a.diasValidezVale = "30";
    const std::string cabecera = std::string("\x1b@") +
                                 "\x1b"
                                 "E\r\n" +
                                 kEmpresa + L(" ") + L("              Bienvenidos") + L("                Linea dos") +
                                 L("               Linea tres") + L("              Linea cuatro") + kSep +
                                 L("Factura Rectificativa : FS-27") + L("Operador: 3") + kSep + L("14/12/2026") +
                                 L("10:30") + kRaya + kLineas;
    // The cash copy comes from two calls. The head is compared whole and ends right after the
    // lines, with no rule; the totals are checked by fragments, whose joined rows must still be
    // adjacent and in order.
    const TPasadaTicket h = CabeceraTicket(c.a, c.e, c.v);
    EXPECT_EQ(BytesPuerto(h), cabecera);
    const std::string t = BytesPuerto(TotalesTicket(c.a, c.e, c.v));
    EXPECT_TRUE(contiene(t, L("      IMPORTE TOTAL .........     -24,50") + kRaya + "      EFECTIVO"));
    EXPECT_TRUE(contiene(t, kRaya + "\r\n" + L("                Final uno") + L("                Final dos") +
                                L("               Final tres") + L("              Final cuatro") +
                                L("              Final cinco") + L(" LE ATENDIO ANA") + L("             **************") +
                                L("         5 % DTO EN SU PROXIMA COMPRA.")));
    EXPECT_TRUE(contiene(t, "\r\n\r\n\x1bi"));
}

// One change to the returned sale and what each screen's copy must (or must not) hold.
struct CasoCopia {
    // Becomes part of the test name, so it must be unique and hold just letters, digits or
    // underscores.
    const char* nombre;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*cambio)(Caso&);
    std::vector<std::string> estan;
    std::vector<std::string> faltan;
};

// GoogleTest finds this by argument type and prints the case's name on a failure instead of the
// struct's raw bytes; it has to stay in the namespace of CasoCopia.
void PrintTo(const CasoCopia& c, std::ostream* os) { *os << c.nombre; }

class CopiaTabla : public ::testing::TestWithParam<std::tuple<bool, CasoCopia>> {};

TEST_P(CopiaTabla, Bytes)
{
    // The sale is built afresh for each run, so one case's change cannot reach the next.
    const auto& [credito, caso] = GetParam();
    Caso c = devolucion(credito);
    caso.cambio(c);
    const std::string b = BytesPuerto(TicketCompleto(c.a, c.e, c.v));
    for (const std::string& s : caso.estan) EXPECT_TRUE(contiene(b, s)) << testing::PrintToString(s);
    for (const std::string& s : caso.faltan) EXPECT_FALSE(contiene(b, s)) << testing::PrintToString(s);
}

namespace {
const std::string kIva = L(" IVA   21.00 % ...............     -4,25");
std::vector<CasoCopia> casosCopia()
{
    // Every row runs on both screens, so its fragments must hold for the credit and the cash copy
    // alike; text that differs between them, such as the title, belongs in a test of its own.
    return {
        {"netBasesWithOption24",
         [](Caso&) {},
         {kRaya + L(" Neto  21.00 % ...............    -20,25") + kRaya + kIva},
         {"VALE DE DEVOLUC"}},
        {"onlyTheRuleAndTaxLinesWithout24",
         [](Caso& c) { c.a.opciones[23] = 'N'; },
         {kLineas + kRaya + kIva + kRaya},
         {" Neto "}},
        {"neverAVoucherLinesAndTotals", [](Caso&) {}, {kLineas, "IMPORTE TOTAL"}, {"VALE DE DEVOLUC", "VALE POR"}},
        {"paidWithOneMethodOnePaymentLine",
         [](Caso& c) {
             // A text of "0" is not empty, yet the method must still print no row: the amount
             // decides.
             c.v.pago.entrega1 = {"0", 0, "TARJETA"};
         },
         {L("      EFECTIVO...............     -24.50") + L("      CAMBIO/DEV. ...........       0,00")},
         {"TARJETA"}},
        {"twoMethodsTwoLines",
         [](Caso& c) {
             // The two parts add up to the total, -20 + -4.5 = -24.5, and "-4.5" is expected with
             // two decimals, as -4.50.
             c.v.pago.entrega = {"-20", -20, "EFECTIVO"};
             c.v.pago.entrega1 = {"-4.5", -4.5, "TARJETA"};
         },
         {L("      EFECTIVO...............     -20.00") + L("      TARJETA................      -4.50")},
         {}},
        {"anOlderSaleHasNoPayment", [](Caso& c) { c.v.conPago = false; }, {}, {"EFECTIVO", "CAMBIO/DEV."}},
        {"operatorLineBySwitch9", [](Caso& c) { c.a.config[8] = 'N'; }, {}, {"Operador:"}},
    };
}
}  // namespace

// Bool() crosses the seven rows with both screens, giving 14 tests with names such as
// cash_twoMethodsTwoLines.
INSTANTIATE_TEST_SUITE_P(Casos, CopiaTabla, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(casosCopia())),
                         [](const testing::TestParamInfo<std::tuple<bool, CasoCopia>>& i) {
                             return std::string(std::get<0>(i.param) ? "credit_" : "cash_") + std::get<1>(i.param).nombre;
                         });

TEST(Copia, NumberTitles)
{
    // On the cash screen a negative total changes the title, and zero still counts as an ordinary
    // sale; on the credit screen the sign makes no difference.
    for (const auto& [credito, total, titulo] :
         {std::tuple{true, 5.0, "Fact. Simplificada : FA-27\r\n"}, std::tuple{true, -5.0, "Fact. Simplificada : FA-27\r\n"},
          std::tuple{false, 0.0, "Factura Simplificada : FS-27\r\n"},
          std::tuple{false, -5.0, "Factura Rectificativa : FS-27\r\n"}}) {
        Caso c = devolucion(credito);
        // The lines keep their negative quantities, so a total of 5 or 0 shows that the title
        // follows the total and not the lines.
        c.v.total = total;
        EXPECT_TRUE(contiene(BytesPuerto(CabeceraTicket(c.a, c.e, c.v)), titulo)) << titulo;
    }
}

TEST(Copia, TheSaleTicketStaysAsItWas)
{
    // The same sale as a sale ticket: its head texts and footers whole, the voucher in
    // place of the lines, no operator line on the credit ticket.
    Caso c = devolucion(true);
    // Clearing this flag is the one difference from the credit copy above, so the title, the
    // missing lines and the fourth header text all come from it.
    c.a.copia = false;
    const std::string b = BytesPuerto(TicketCompleto(c.a, c.e, c.v));
    EXPECT_TRUE(contiene(b, L("Factura Rectificativa : FA-27")));
    EXPECT_FALSE(contiene(b, "Operador:"));
    EXPECT_FALSE(contiene(b, "MARTILLO"));
    EXPECT_TRUE(contiene(b, "Linea cuatro"));
}
