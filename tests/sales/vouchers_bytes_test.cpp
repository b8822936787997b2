// The return voucher as the ticket printer receives it, byte for byte on both screens and
// for every currency word, and the 24 lines of the voucher on the Windows ticket printer.
#include <gtest/gtest.h>

#include "sales/valedevolucion.h"
#include "tests/sales/filas.h"

using namespace sales;
using namespace salestest;

namespace {

// Baseline settings that the cases below change one field at a time. Option 17, at index 16, is
// 'S', which lets the voucher take the place of the lines; moneda picks the currency word, and
// credito picks the heading and the blank lines.
TAjustesTicket ajustes(bool credito, char moneda = '0')
{
    TAjustesTicket a;
    a.credito = credito;
    // The '2' is at index 18, the count of empty lines before the cut. The cases that need another
    // count, or a failure, change that position.
    a.config = "SSSSSSSSSSSSSSSSSS2NS";
    a.opciones = std::string(30, 'N');
    a.opciones[16] = 'S';
    // Options are numbered from one, so option 26 is index 25.
    a.opciones[25] = moneda;
    // With "0" in codigos.corte the pass ends in ESC i; the cases below put "3" or "7" there for
    // another cut or none.
    a.codigos = {"0", "0", "0", "0", "0"};
    return a;
}

// vale3 blank, vale5 of blanks only, vale2 with blanks around and an accent.
const TTextosVale kVales = {
    "Cambio en 15 d\xed"
    "as",
    "  Con su ticket  ",
    "",
    "SIN DEVOLUCION DE DINERO",
    "   ",
    "Gracias"};

// Four of the six texts reach the port: the empty one and the one of blanks leave no line, while
// the blanks around the second are kept. The accented i changes from \xed in the settings to \xa1
// for the printer. The literal is split because the "a" that follows would otherwise be read as
// part of the hex escape.
const std::string kTextos = L("Cambio en 15 d\xa1"
                              "as") +
                            L("  Con su ticket  ") + L("SIN DEVOLUCION DE DINERO") + L("Gracias");

}  // namespace

// The negative total is printed without its sign, so -12.5 becomes "doce ... cincuenta" in words
// and 12.50 in figures. A credit voucher has the accented heading and one blank line between the
// texts and the amount in words.
TEST(Vale, CreditVoucherByteForByte)
{
    const TPasadaTicket p = ValeDevolucion(ajustes(true), kVales, -12.5);
    EXPECT_FALSE(p.fallo);
    EXPECT_EQ(BytesPuerto(p), L("          VALE DE DEVOLUCI\xe0N") + kRaya + kTextos + L(" ") +
                                  L("* doce euro con cincuenta centimos") + L(" ") +
                                  L("VALE POR:              12.50 Euros") + "\r\n\r\n" + "\x1bi");
}

// Differs from the credit voucher in three ways: a heading without accent, a second blank line
// before the amount in words, and the cut of code "3", GS V 0. The total 1234.05 shows that the
// figure takes no thousands separator and that 05 is read as five cents.
TEST(Vale, CashVoucherByteForByte)
{
    TAjustesTicket a = ajustes(false);
    a.codigos.corte = "3";
    const TPasadaTicket p = ValeDevolucion(a, kVales, -1234.05);
    EXPECT_FALSE(p.fallo);
    EXPECT_EQ(BytesPuerto(p), L("            VALE DE DEVOLUCION") + kRaya + kTextos + L(" ") + L(" ") +
                                  L("* mil doscientos treinta y cuatro euro con cinco centimos") + L(" ") +
                                  L("VALE POR:            1234.05 Euros") + "\r\n\r\n" + "\x1dV0");
}

// The currency word of option 26, and no amount line for any other value.
class ValeMoneda : public ::testing::TestWithParam<std::pair<char, const char*>> {};

// The needle runs from the amount in words to the cut without a gap, so it also proves that
// nothing else is printed in between. A null palabra means the amount line must be missing
// altogether, not printed without a word.
TEST_P(ValeMoneda, AmountLine)
{
    const auto [opcion, palabra] = GetParam();
    for (const bool credito : {true, false}) {
        const std::string b = ValeDevolucion(ajustes(credito, opcion), kVales, -7).bytes;
        const std::string antes = L("* siete euro") + L(" ");
        const std::string despues = "\r\n\r\n\x1bi";
        // The figure is right-aligned: 7.00 here ends in the same column as 12.50 and 1234.05 in
        // the cases above.
        const std::string importe = palabra ? L(std::string("VALE POR:               7.00") + palabra) : std::string();
        EXPECT_NE(b.find(antes + importe + despues), std::string::npos) << credito << " " << opcion;
        if (!palabra) {
            EXPECT_EQ(b.find("VALE POR"), std::string::npos);
        }
    }
}

// '2' and '4' share the same word. '6' is the first digit without one, and 'N' and '-' stand for
// values that are not digits.
INSTANTIATE_TEST_SUITE_P(
    Monedas, ValeMoneda,
    ::testing::Values(std::pair<char, const char*>{'0', " Euros"}, std::pair<char, const char*>{'1', " Dolares"},
                      std::pair<char, const char*>{'2', " Pesos"}, std::pair<char, const char*>{'3', " Colon"},
                      std::pair<char, const char*>{'4', " Pesos"}, std::pair<char, const char*>{'5', " CVEsc"},
                      std::pair<char, const char*>{'6', nullptr}, std::pair<char, const char*>{'N', nullptr},
                      std::pair<char, const char*>{'-', nullptr}));

// The string ends before index 25, so the currency option cannot be read. That counts as a value
// without a word: the amount in words, the empty lines and the cut are still printed.
TEST(Vale, OptionStringTooShortForTheCurrencyPrintsNoAmountLine)
{
    TAjustesTicket a = ajustes(true);
    a.opciones = "NNNNNNNNNNNNNNNNS";
    const std::string b = BytesPuerto(ValeDevolucion(a, kVales, -7));
    EXPECT_EQ(b.find("VALE POR"), std::string::npos);
    EXPECT_NE(b.find(L("* siete euro") + L(" ") + "\r\n\r\n\x1bi"), std::string::npos);
}

// The first config has 'N' where the count of empty lines belongs, the second ends before that
// position. Both set fallo, and the bytes stop right after the amount line, with no empty lines
// and no cut.
TEST(Vale, EmptyLinesSwitchNotADigitFailsAfterTheAmountLine)
{
    for (const char* config : {"SSSSSSSSSSSSSSSSSSNNS", "SSSSSSSSSSSSSSSSSS"}) {
        TAjustesTicket a = ajustes(false);
        a.config = config;
        const TPasadaTicket p = ValeDevolucion(a, kVales, -7);
        EXPECT_TRUE(p.fallo);
        const std::string fin = L("VALE POR:               7.00 Euros");
        // Must come before substr: with output shorter than fin the unsigned subtraction would
        // wrap round and substr would throw.
        ASSERT_GE(BytesPuerto(p).size(), fin.size());
        EXPECT_EQ(BytesPuerto(p).substr(BytesPuerto(p).size() - fin.size()), fin);
    }
}

// '0' is a valid count, unlike the 'N' of the case above, and gives no empty lines; cut code "7"
// sends nothing. The amount line is therefore the last thing in the output.
TEST(Vale, NoEmptyLinesForZeroAndNoCutForSeven)
{
    TAjustesTicket a = ajustes(true);
    a.config[18] = '0';
    a.codigos.corte = "7";
    const std::string b = BytesPuerto(ValeDevolucion(a, kVales, -7));
    const std::string fin = L("VALE POR:               7.00 Euros");
    EXPECT_EQ(b.substr(b.size() - fin.size()), fin);
}

// Three conditions must hold together: option 17 is 'S', the total is below zero and the ticket is
// not a copy. -0.01 and 0.0 test both sides of the limit.
TEST(Vale, ReplacesTheLinesOnlyForANegativeSaleUnderTheOption)
{
    TAjustesTicket a = ajustes(true);
    TVentaTicket v;
    for (const auto& [opcion, total, vale] : {std::tuple{'S', -0.01, true}, std::tuple{'S', 0.0, false},
                                              std::tuple{'S', 5.0, false}, std::tuple{'N', -3.0, false}}) {
        a.opciones[16] = opcion;
        v.total = total;
        EXPECT_EQ(ValeEnLugarDeLineas(a, v), vale) << opcion << " " << total;
    }
    // Option and total now both ask for a voucher, so copia alone decides the result.
    a.opciones[16] = 'S';
    v.total = -3;
    a.copia = true;
    EXPECT_FALSE(ValeEnLugarDeLineas(a, v));
}

// The list has a fixed length: ten lines before the texts, the six texts, and eight after them.
// Unlike on the port, empty and blank texts keep their line, and accents stay in the bytes of the
// settings, \xd3 here against \xe0 there. Name and address lose their outer blanks, while town and
// province keep the trailing one.
TEST(Vale, WindowsVoucherLines)
{
    TEmpresaTicket e;
    e.empresa = "  FERRETERIA LOPEZ  ";
    e.domicilio = " C/ Mayor, 5 ";
    e.poblacion = "Alcal\xe1 ";
    // Four digits on purpose: the line must show 08001, filled with a zero to five digits.
    e.codPostal = 8001;
    e.provincia = "BARCELONA ";
    TValeVentana v;
    v.credito = true;
    v.serie = "FA";
    v.numero = 31;
    v.fecha = "05/03/2026";
    v.total = -12.5;
    const std::array<std::string, 24> esperado = {"FERRETERIA LOPEZ",
                                                  "C/ Mayor, 5",
                                                  "Alcal\xe1 ",
                                                  "08001 - BARCELONA ",
                                                  std::string(40, '-'),
                                                  "VALE DE DEVOLUCI\xd3N :  FA-31",
                                                  std::string(30, '='),
                                                  "Fecha   : 05/03/2026",
                                                  std::string(40, '-'),
                                                  "",
                                                  "Cambio en 15 d\xed"
                                                  "as",
                                                  "  Con su ticket  ",
                                                  "",
                                                  "SIN DEVOLUCION DE DINERO",
                                                  "   ",
                                                  "Gracias",
                                                  "",
                                                  "VALE POR:  ",
                                                  "doce euro con cincuenta centimos",
                                                  "      12.50 Euros",
                                                  "",
                                                  "ES IMPRESCINDIBLE LA PRESENTACI\xd3N",
                                                  "DEL VALE PARA SU CANJE !! ",
                                                  ""};
    EXPECT_EQ(LineasValeVentana(v, e, kVales), esperado);

    // The same data as a cash voucher: only the postal code line and the heading are compared, the
    // heading now without accent and with one blank after the colon.
    v.credito = false;
    v.serie = "FS";
    e.codPostal = 28001;
    const auto contado = LineasValeVentana(v, e, kVales);
    EXPECT_EQ(contado[3], "28001 - BARCELONA ");
    EXPECT_EQ(contado[5], "VALE DE DEVOLUCION : FS-31");
}
