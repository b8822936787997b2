// The sale ticket's bytes as a ticket printer receives them: a whole cash sale byte for
// byte in its two passes, and a table of switches and selectors, each checked on the
// bytes it changes.
#include <gtest/gtest.h>

#include <functional>

#include "sales/ticketraw.h"
#include "tests/sales/ticketbytes.h"

using namespace sales;
using namespace salestest;

namespace {

// A cash sale of two lines in a shop with every ticket switch on but red, its tax block
// on, and the sale still on the screen with its payment.
Caso ventaContado()
{
    Caso c;
    c.a.credito = false;
    // Each character is one switch, addressed by index in the table cases: 4 is the telephone, 17
    // the attendant line, 18 the number of empty lines before the cut (here 5), 19 red and 20
    // bold. Inserting or dropping a character shifts the switches behind it.
    c.a.config = "SSSSSSSSSSSSSSSSSS5NS";
    // The table cases reach these same two options by index: `opciones[12]` picks the tax label,
    // and 'P' prints IVA, while `opciones[14]` turns the tax block on or off.
    c.a.opciones = opciones({{13, 'P'}, {15, 'S'}});
    // With selector "0" the printer gets ESC E for bold, ESC 4 and ESC 5 for red on and off, no
    // font sequence, and ESC i for the cut. Cases that change one selector count on the others
    // staying at "0".
    c.a.codigos = {"0", "0", "0", "0", "0"};
    c.a.cabeceras = {"Bienvenidos", "", "", ""};
    c.a.finales = {"Gracias por su visita", "", "", "", ""};
    c.a.mostrarDtos = true;
    c.a.modoPrecios = "C";
    c.a.serie = "FS";
    // Rates, like the change and the coupon limits below, are integers scaled by 10000, so 210000
    // prints as 21.00 %. The order matches the slots of `netos` and `ivas`.
    c.a.tiposIva = {210000, 100000, 40000, 0};
    // The attendant's name is in the Windows single-byte encoding, where í is 0xED. The literal is
    // split because "a" is also a hexadecimal digit and would be read as part of the escape. The
    // other split literals that follow an escape with A-F, a-f or a digit need it for the same
    // reason.
    c.e = EmpresaLopez(
        "Luc\xed"
        "a");
    c.v.numero = 27;
    c.v.fecha = "14/12/2026";
    c.v.hora = "10:30";
    c.v.operador = 3;
    // The figures have to agree with each other, since the expected bytes are written out by hand:
    // the lines give 22.00 + 2.50 = 24.50, and the net and tax give 20.25 + 4.25 = 24.50.
    c.v.total = 24.50;
    c.v.impDto = 2.00;
    c.v.netos = {20.25, 0, 0, 0};
    c.v.ivas = {4.25, 0, 0, 0};
    TLineaTicket martillo;
    martillo.descripcion = "MARTILLO";
    martillo.cantidad = 2;
    martillo.pvp = 12;
    // The discount is an amount per unit. The ticket shows 12 - 1 = 11.00 as the price, 2 x 11.00
    // = 22.00 as the line's amount, and 2 x 1 = 2.00 is the sale's `impDto`.
    martillo.dtoEu = 1;
    martillo.importe = 22;
    TLineaTicket tornillo;
    tornillo.descripcion = "TORNILLO 4MM";
    tornillo.cantidad = 1;
    tornillo.pvp = 2.5;
    tornillo.importe = 2.5;
    c.v.lineas = {martillo, tornillo};
    c.v.conPago = true;
    // The tendered money is held both as typed text and as a number. The text must be readable as
    // a number, or the totals pass fails, as a later test shows.
    c.v.pago.entrega = {"30", 30, "EFECTIVO"};
    c.v.pago.entrega1 = {"", 0, "EFECTIVO"};
    // 30.00 - 24.50 = 5.50, scaled by 10000. It is stored rather than worked out here, so a test
    // that changes the total does not change it.
    c.v.pago.cambio = 55000;
    return c;
}

// Both passes as one string, head first, so a case can look for bytes without knowing which pass
// sends them.
std::string todo(const Caso& c) { return BytesPuerto(TicketCompleto(c.a, c.e, c.v)); }

}  // namespace

TEST(Ticket, CashSaleHeadPassThenTotalsPassByteForByte)
{
    const Caso c = ventaContado();
    // ESC @ resets the printer and must come first, or it would undo the bold that follows. Lucía
    // and Alcalá leave in the printer's code page 850, where í is 0xA1 and á is 0xA0. A quantity
    // of one prints on a single line; the two hammers need a second line for quantity, price and
    // amount.
    const std::string cabecera = std::string("\x1b@") +
                                 "\x1b"
                                 "E\r\n" +
                                 L("            FERRETERIA LOPEZ") + L("              C/ Mayor, 5") +
                                 L("                 Alcal\xa0") + L("              28001 MADRID") +
                                 L("             Tlf:  915551234") + L("             CIF:  B12345678") + L(" ") +
                                 L("              Bienvenidos") + kSep + L("Factura Simplificada :  FS-27") +
                                 L("Operador: 3") + kSep + L("14/12/2026") + L("10:30") + kRaya +
                                 L("     2 MARTILLO                ") + L("           2 x     11.00 ......    22.00") +
                                 L("       PRECIO SIN DTO.    12.00") + L("     1 TORNILLO 4MM                 2.50");
    // Amounts in the tax and total lines use a decimal comma, while the rates, the article lines
    // and the tendered money use a point. The change goes back to the comma. The five line ends
    // before ESC i come from the '5' in the configuration.
    const std::string totales =
        kRaya + L(" Neto  21.00 % ...............     20,25") + kRaya + L(" IVA   21.00 % ...............      4,25") +
        kRaya + L("      TOTAL DESCUENTOS ......       2,00") + L("      IMPORTE TOTAL .........      24,50") + kRaya +
        L("      EFECTIVO...............      30.00") + L("      CAMBIO/DEV. ...........       5,50") + kRaya + "\r\n" +
        L("          Gracias por su visita") +
        L(" LE ATENDIO Luc\xa1"
          "a") +
        "\r\n\r\n\r\n\r\n\r\n" + "\x1bi";
    const TPasadaTicket h = CabeceraTicket(c.a, c.e, c.v);
    const TPasadaTicket t = TotalesTicket(c.a, c.e, c.v);
    // A pass can stop half way and still hold bytes, so the failure flag is checked apart from the
    // text.
    EXPECT_FALSE(h.fallo);
    EXPECT_FALSE(t.fallo);
    EXPECT_EQ(BytesPuerto(h), cabecera);
    EXPECT_EQ(BytesPuerto(t), totales);
    // The complete ticket must be the two passes joined with nothing between them. The table cases
    // search this joined form.
    EXPECT_EQ(todo(c), cabecera + totales);
}

TEST(Ticket, AnOlderSaleHasNoPaymentBlock)
{
    Caso c = ventaContado();
    c.v.conPago = false;
    const std::string t = BytesPuerto(TotalesTicket(c.a, c.e, c.v));
    // Cuts the totals at the first empty line and keeps the line end before it. What remains must
    // end with the rule under the total, which proves that the footer follows directly with no
    // payment lines between.
    EXPECT_EQ(t.substr(0, t.find("\r\n\r\n") + 2), kRaya + L(" Neto  21.00 % ...............     20,25") + kRaya +
                                                       L(" IVA   21.00 % ...............      4,25") + kRaya +
                                                       L("      TOTAL DESCUENTOS ......       2,00") +
                                                       L("      IMPORTE TOTAL .........      24,50") + kRaya);
    EXPECT_FALSE(contiene(t, "EFECTIVO"));
    EXPECT_FALSE(contiene(t, "CAMBIO"));
}

// One change to the worked sale and the bytes it must (or must not) bring.
struct CasoTabla {
    const char* nombre;
    // Applied to a fresh copy of the worked sale, so cases cannot affect one another and may run
    // in any order.
    std::function<void(Caso&)> cambio;
    // Each piece must appear somewhere in the ticket. To fix a position or an exact count, a piece
    // has to include the bytes on both sides of it.
    std::vector<std::string> estan;
    std::vector<std::string> faltan;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `CasoTabla`. Without it, a failing case would be shown as a dump of the object's raw bytes.
void PrintTo(const CasoTabla& c, std::ostream* os) { *os << c.nombre; }

class TicketTabla : public ::testing::TestWithParam<CasoTabla> {};

TEST_P(TicketTabla, Bytes)
{
    Caso c = ventaContado();
    GetParam().cambio(c);
    const std::string b = todo(c);
    // `PrintToString` escapes the control bytes, so a failure message shows ESC and line ends
    // instead of sending them to the terminal.
    for (const std::string& s : GetParam().estan) EXPECT_TRUE(contiene(b, s)) << testing::PrintToString(s);
    for (const std::string& s : GetParam().faltan) EXPECT_FALSE(contiene(b, s)) << testing::PrintToString(s);
}

namespace {
const std::string kCab = "\r\n10:30\r\n";  // the last line before red off and the rule
const std::string kTras = kRaya;           // the rule the font sequence follows
// Takes the bytes as a list because a plain literal would end at the first zero byte, and the
// red-off sequence ESC r 0x00 contains one.
std::string bin(std::initializer_list<unsigned char> b) { return std::string(b.begin(), b.end()); }
// The end of the ticket from the attendant's line to `corte`. Being fixed at both ends, it pins
// the exact number of empty lines: three line ends before the cut cannot match a ticket that sends
// four.
std::string fin(const std::string& corte)
{
    return "\r\n" +
           std::string(
               " LE ATENDIO Luc\xa1"
               "a\r\n") +
           corte;
}

std::vector<CasoTabla> casos()
{
    // A case needs to list just the bytes its own change touches. The configuration cases also
    // cover bad input: at index 18 a character that is not a digit counts as zero empty lines, and
    // a configuration of 18 characters, which ends before that index, gives no empty lines and no
    // bold but still cuts the paper.
    std::vector<CasoTabla> t = {
        {"boldSelector1", [](Caso& c) { c.a.codigos.negrita = "1"; }, {bin({0x1b, 0x40, 0x1b, 0x21, 0x08, 0x0d, 0x0a})}, {}},
        {"boldOff",
         [](Caso& c) { c.a.config[20] = 'N'; },
         {std::string("\x1b@            FERRETERIA")},
         {"\x1b"
          "E"}},
        {"boldSelectorOther", [](Caso& c) { c.a.codigos.negrita = "2"; }, {std::string("\x1b@            FERRETERIA")}, {}},
        {"redSelectors00",
         [](Caso& c) { c.a.config[19] = 'S'; },
         {std::string("\x1b"
                      "E\r\n\x1b"
                      "4            FERRETERIA"),
          kCab +
              "\x1b"
              "5" +
              kRaya,
          "\r\n\x1b"
          "4          Gracias",
          std::string(" LE ATENDIO Luc\xa1"
                      "a\r\n\x1b"
                      "5\r\n")},
         {}},
        {"redOn1OffQ1",
         [](Caso& c) {
             // Red is off in the worked sale, so these cases turn the switch on before choosing
             // selectors; with it off, no selector sends anything.
             c.a.config[19] = 'S';
             c.a.codigos.projo = "1";
             c.a.codigos.qrojo = "1";
         },
         {bin({'\r', '\n', 0x1b, 0x72, 0x01, ' '}), kCab + bin({0x1b, 0x72, 0x00}) + kRaya},
         {}},
        {"redOn2OffQ1Twice",
         [](Caso& c) {
             c.a.config[19] = 'S';
             // Both selectors add to the red-off bytes. Selector 2 for red on brings its own ESC r
             // 0x00 and `qrojo` 1 brings another, so the sequence goes out twice.
             c.a.codigos.projo = "2";
             c.a.codigos.qrojo = "1";
         },
         {kCab + bin({0x1b, 0x72, 0x00, 0x1b, 0x72, 0x00}) + kRaya},
         {}},
        {"redOn2OffWhateverQ",
         [](Caso& c) {
             c.a.config[19] = 'S';
             c.a.codigos.projo = "2";
             // An unknown `qrojo` adds nothing, which leaves the single ESC r 0x00 that comes with
             // `projo` 2.
             c.a.codigos.qrojo = "9";
         },
         {kCab + bin({0x1b, 0x72, 0x00}) + kRaya},
         {}},
        {"redOn3OffQ0Both",
         [](Caso& c) {
             c.a.config[19] = 'S';
             // `projo` 3 uses the characters '1' and '0' where selectors 1 and 2 use the byte
             // values. As `qrojo` stays at "0", its ESC 5 goes out first and ESC r 0 after it.
             c.a.codigos.projo = "3";
         },
         {std::string("\x1b"
                      "E\r\n\x1br1 "),
          kCab +
              "\x1b"
              "5\x1br0" +
              kRaya},
         {}},
        {"redSwitchOffSendsNone", [](Caso& c) { c.a.codigos.projo = "3"; }, {kCab + kRaya}, {"\x1br"}},
        {"font1", [](Caso& c) { c.a.codigos.fuente = "1"; }, {kTras + "\x1bM     2 MARTILLO"}, {}},
        {"cut1", [](Caso& c) { c.a.codigos.corte = "1"; }, {"\r\n\r\n\x1bm"}, {}},
        {"cut2", [](Caso& c) { c.a.codigos.corte = "2"; }, {"\r\n\r\n\x1bn"}, {}},
        {"cut3", [](Caso& c) { c.a.codigos.corte = "3"; }, {"\r\n\r\n\x1dV0"}, {}},
        {"cut4", [](Caso& c) { c.a.codigos.corte = "4"; }, {"\r\n\r\n\x1dV1"}, {}},
        {"cut5",
         [](Caso& c) { c.a.codigos.corte = "5"; },
         {std::string("\r\n\r\n\x1dV"
                      "A\0",
                      7)},
         {}},
        {"cut6",
         [](Caso& c) { c.a.codigos.corte = "6"; },
         {std::string("\r\n\r\n\x1dV"
                      "B\0",
                      7)},
         {}},
        {"cut7None", [](Caso& c) { c.a.codigos.corte = "7"; }, {}, {"\x1bi", "\x1dV"}},
        {"emptyLines0", [](Caso& c) { c.a.config[18] = '0'; }, {fin("\x1bi")}, {}},
        {"emptyLines3", [](Caso& c) { c.a.config[18] = '3'; }, {fin("\r\n\r\n\r\n\x1bi")}, {fin("\r\n\r\n\r\n\r\n\x1bi")}},
        {"emptyLinesNotADigit", [](Caso& c) { c.a.config[18] = 'N'; }, {fin("\x1bi")}, {}},
        {"shortConfigStillCut",
         [](Caso& c) { c.a.config = "SSSSSSSSSSSSSSSSSS"; },
         {fin("\x1bi")},
         {"\x1b"
          "E"}},
        {"taxBlockOff",
         [](Caso& c) { c.a.opciones[14] = 'N'; },
         {L("     1 TORNILLO 4MM                 2.50") + kRaya + L("      TOTAL DESCUENTOS ......       2,00")},
         {" Neto ", " IVA "}},
        {"taxLabelIgic", [](Caso& c) { c.a.opciones[12] = 'I'; }, {L(" IGIC  21.00 % ...............      4,25")}, {}},
        {"taxLabelIpsi", [](Caso& c) { c.a.opciones[12] = 'C'; }, {L(" IPSI  21.00 % ...............      4,25")}, {}},
        {"taxLabelNone", [](Caso& c) { c.a.opciones[12] = 'N'; }, {kRaya + L("21.00 % ...............      4,25")}, {}},
        {"taxSlotFourOneColumnLeft",
         [](Caso& c) {
             // The net decides whether a slot prints. Slot 4 has a net and no tax, so both its
             // lines appear; slot 2 has a tax of 9 but no net, so its 10.00 % is missing. The tax
             // amount of slot 4 takes nine columns, one fewer than the ten of slot 1.
             c.v.netos = {20.25, 0, 0, 1234.56};
             c.v.ivas = {4.25, 9, 0, 0};
         },
         {L(" Neto   0.00 % ...............  1.234,56"), L(" IVA    0.00 % ...............     0,00"),
          L(" IVA   21.00 % ...............      4,25")},
         {"10.00"}},
        {"noDiscountLine",
         [](Caso& c) { c.v.impDto = 0; },
         {kRaya + L("      IMPORTE TOTAL .........      24,50")},
         {"TOTAL DESCUENTOS"}},
        {"negativeTotalTitle",
         [](Caso& c) { c.v.total = -3; },
         {L("Factura Rectificativa : FS-27"), "MARTILLO", L("      IMPORTE TOTAL .........      -3,00")},
         {"Simplificada"}},
        {"zeroTotalOrdinaryTitle", [](Caso& c) { c.v.total = 0; }, {L("Factura Simplificada :  FS-27")}, {"Rectificativa"}},
        {"couponAtItsThreshold",
         [](Caso& c) {
             c.a.modoPuntos = "D";
             // 245000 is 24.50, exactly the sale's total, so reaching the limit is enough. The
             // 50000 below prints as 5 %.
             c.a.eurosPorTramo = 245000;
             c.a.puntosPorTramo = 50000;
             c.a.diasValidezVale = "30";
         },
         {std::string(" LE ATENDIO Luc\xa1"
                      "a\r\n") +
          L("             **************") + L("         5 % DTO EN SU PROXIMA COMPRA.") + L("         VALIDEZ 30 DIAS.") +
          L("             **************") + "\r\n"},
         {}},
        {"noCouponOneCentBelow",
         [](Caso& c) {
             c.a.modoPuntos = "D";
             // 24.51 against a total of 24.50: one cent short gives no coupon.
             c.a.eurosPorTramo = 245100;
             c.a.puntosPorTramo = 50000;
         },
         {},
         {"DTO EN SU"}},
        {"noAttendantForOperatorZero", [](Caso& c) { c.v.operador = 0; }, {L("Operador: 0")}, {"LE ATENDIO"}},
        {"noAttendantWithoutAName", [](Caso& c) { c.v.operador = 4; }, {}, {"LE ATENDIO"}},
        {"noAttendantSwitchOff", [](Caso& c) { c.a.config[17] = 'N'; }, {}, {"LE ATENDIO"}},
        {"postalCodeFourDigits",
         [](Caso& c) {
             // The code is a number and loses its leading zero, so the ticket has to pad it back
             // to five digits: 8001 prints as 08001.
             c.e.codPostal = 8001;
             c.e.provincia = "BARCELONA";
         },
         {L("             08001 BARCELONA")},
         {}},
        {"emptyProvinceDropsPhoneAndTaxId",
         [](Caso& c) { c.e.provincia = ""; },
         {L("                 Alcal\xa0") + L(" ")},
         {"28001", "Tlf:", "CIF:"}},
        {"phoneOffTaxIdOn",
         [](Caso& c) { c.a.config[4] = 'N'; },
         {L("              28001 MADRID") + L("             CIF:  B12345678")},
         {"Tlf:"}},
        {"quantityDecimals",
         [](Caso& c) {
             // With decimals on, whole quantities get them too, so the second line changes from 1
             // to 1.00. The first line is 1.5 x 11.00 = 16.50.
             c.a.opciones[6] = 'S';
             c.v.lineas[0].cantidad = 1.5;
             c.v.lineas[0].importe = 16.5;
         },
         {L("  1.50 MARTILLO                ") + L("        1.50 x     11.00 ......    16.50"),
          L("  1.00 TORNILLO 4MM                 2.50")},
         {}},
        {"netPricesThreeDecimals",
         [](Caso& c) {
             c.a.modoPrecios = "N";
             // The discount per unit also comes off the net price: 9.917 - 1 = 8.917. Two units
             // make 17.834, stored as 17.83, so the third decimal has to print for the line to add
             // up.
             c.v.lineas[0].pvpn = 9.917;
             c.v.lineas[0].importen = 17.83;
         },
         {L("           2 x     8.917 ......    17.83") + L("       PRECIO SIN DTO.    9.917")},
         {}},
        {"noBeforeDiscountWithoutTheSetting", [](Caso& c) { c.a.mostrarDtos = false; }, {}, {"PRECIO SIN DTO."}},
        {"headerOf41CharactersNotCut",
         [](Caso& c) { c.a.cabeceras[1] = std::string(41, 'X'); },
         {L("              Bienvenidos") + L(std::string(41, 'X'))},
         {}},
        {"centringHalvesToEven",
         [](Caso& c) {
             // Header lines are centred in 40 columns, and a half blank goes to the even number:
             // 33 / 2 = 16.5 gives 16, 31 / 2 = 15.5 gives 16, and 29 / 2 = 14.5 gives 14.
             // Ordinary rounding up would give 17 and 15 for the first and last.
             c.a.cabeceras = {"", "1234567", "123456789", "12345678901"};
         },
         {L(std::string(16, ' ') + "1234567") + L(std::string(16, ' ') + "123456789") +
          L(std::string(14, ' ') + "12345678901")},
         {}},
        {"cashKeepsLeadingBlanks", [](Caso& c) { c.a.cabeceras[1] = "   AB   "; }, {L(std::string(18, ' ') + "   AB")}, {}},
        {"returnVoucherOptionLeavesTheLines",
         [](Caso& c) {
             c.a.opciones[16] = 'S';
             // A negative total together with the option ends the ticket after the rule under the
             // time: no lines, no totals and no cut.
             c.v.total = -3;
         },
         {L("10:30") + kRaya},
         {"MARTILLO", "IMPORTE TOTAL", "\x1bi"}},
        {"namesConvertedAsEveryText",
         [](Caso& c) {
             // One accented letter in each kind of text, so that a field that skips the conversion
             // shows up: company, footer, article, payment method, attendant and tax number. Ñ
             // goes from 0xD1 to 0xA5 and Ú from 0xDA to 0xE9.
             c.e.empresa =
                 "\xd1"
                 "AND\xda";
             c.a.finales[1] =
                 "Espa\xf1"
                 "a";
             c.v.lineas[1].descripcion =
                 "ca\xf1"
                 "o";
             c.v.pago.entrega.metodo =
                 "TARJETA D\xc9"
                 "BITO";
             c.e.cif =
                 "\xd1"
                 "12345678";
         },
         {L(std::string(17, ' ') + "\xa5"
                                   "AND\xe9"),
          L(std::string(17, ' ') + "Espa\xa4"
                                   "a"),
          "ca\xa4o ",
          "      TARJETA D\x90"
          "BITO.........",
          " LE ATENDIO Luc\xa1"
          "a\r\n",
          L("             CIF:  \xa5"
            "12345678")},
         {}},
    };
    return t;
}
}  // namespace

// The case names become part of the test names, so they must be unique and hold just letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Casos, TicketTabla, ::testing::ValuesIn(casos()),
                         [](const testing::TestParamInfo<CasoTabla>& i) { return std::string(i.param.nombre); });

TEST(Ticket, TenderedTextNotANumberStopsBeforeTheFooter)
{
    Caso c = ventaContado();
    // The number beside the text is still 30, so it is the text that makes the pass fail. What was
    // written before the payment stays in the result, but neither footer nor cut follows.
    c.v.pago.entrega.texto = "3x";
    const TPasadaTicket t = TotalesTicket(c.a, c.e, c.v);
    EXPECT_TRUE(t.fallo);
    EXPECT_TRUE(contiene(BytesPuerto(t), "IMPORTE TOTAL"));
    EXPECT_FALSE(contiene(BytesPuerto(t), "Gracias"));
    EXPECT_FALSE(contiene(BytesPuerto(t), "\x1bi"));
}

TEST(Ticket, CreditTicketDiffersFromCash)
{
    Caso c = ventaContado();
    c.a.credito = true;
    c.a.serie = "FA";
    c.a.modoPuntos = "D";
    // A step of 1.00, far below the total of 24.50, so the limit is not what keeps the coupon off
    // the credit ticket.
    c.a.eurosPorTramo = 10000;
    // Credit trims both ends before centring: "AB" gets (40 - 2) / 2 = 19 blanks. The cash ticket
    // keeps the leading blanks and trims the end.
    c.a.cabeceras[1] = "   AB   ";
    c.v.cliente =
        "  Pe\xf1"
        "a S.L.  ";
    const std::string b = todo(c);
    EXPECT_TRUE(contiene(b, L("             CIF:  B12345678") + L(" ") +
                                L("Pe\xa4"
                                  "a S.L.") +
                                L(" ") + L(" ") + L("              Bienvenidos") + L(std::string(19, ' ') + "AB")));
    EXPECT_TRUE(contiene(b, kSep + L("Fact. Simplificada :  FA-27") + kSep + L("14/12/2026")));
    EXPECT_FALSE(contiene(b, "Operador:"));
    // The empty line sits between the footer and the attendant here, where the cash ticket has it
    // before the footer.
    EXPECT_TRUE(contiene(b, kRaya + L("          Gracias por su visita") + "\r\n" +
                                L(" LE ATENDIO Luc\xa1"
                                  "a") +
                                "\r\n\r\n\r\n\r\n\r\n\x1bi"));
    EXPECT_FALSE(contiene(b, "DTO EN SU"));
    EXPECT_EQ(b.find("\x1b@"), 0u);
    // The reset may appear once, at the very start. A second one from the totals pass would drop
    // the printer's settings in the middle of the ticket.
    EXPECT_EQ(b.find("\x1b@", 1), std::string::npos);
}

// The credit screen's writer of whole quantities gives net prices two decimals, but a
// price with a third keeps it: two units at 8,917 make the 17,83 beside them.
TEST(Ticket, CreditNetWholeQuantityPricesTwoDecimalsUnlessAThird)
{
    Caso c = ventaContado();
    c.a.credito = true;
    c.a.modoPrecios = "N";
    c.v.lineas[0].pvpn = 9.917;
    c.v.lineas[0].importen = 17.83;
    EXPECT_TRUE(contiene(todo(c), L("           2 x     8.917 ......    17.83") + L("       PRECIO SIN DTO.    9.917")));
    // 9.92 - 1 = 8.92 has no third decimal, so two are printed, padded to the same width as 8.917
    // to keep the columns aligned.
    c.v.lineas[0].pvpn = 9.92;
    c.v.lineas[0].importen = 17.84;
    EXPECT_TRUE(contiene(todo(c), L("           2 x      8.92 ......    17.84") + L("       PRECIO SIN DTO.     9.92")));
}
