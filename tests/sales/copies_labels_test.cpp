// What the ticket copy on the Windows ticket printer writes into its layout's free labels,
// built without a screen: the payment of the sale being entered only, the discount, the
// attendant, the footers with the coupon over the last two, each screen's date and client.
#include <gtest/gtest.h>

#include "sales/copiaticket.h"

using namespace sales;

namespace {

// The three inputs of TextosCopiaVentana kept together, so that a table row can alter whichever
// part it needs through one reference.
struct Caso {
    TAjustesTicket a;
    TEmpresaTicket e;
    TDatosCopiaVentana d;
};

Caso caso(bool credito)
{
    Caso c;
    c.a.credito = credito;
    c.a.cabeceras = {"CAB UNO", "CAB DOS", "CAB TRES", "CAB CUATRO"};
    c.a.finales = {"FIN UNO", "FIN DOS", "FIN TRES", "FIN CUATRO", "FIN CINCO"};
    // Operator numbers start at 1 and this array at 0, so the name at index 2 belongs to operador
    // 3 below. The blanks around it must be gone from the label.
    c.e.empleados[2] = "  ANA  ";
    c.d.fecha = "14/12/2026";
    c.d.hora = "10:30:15";
    // The literal is split because a hex escape takes in whatever hex digits follow it: the A of
    // the name would be read as part of \xd1.
    c.d.cliente =
        "PE\xd1"
        "A S.L.";
    c.d.enCurso = true;
    c.d.entrega = 20;
    c.d.entrega1 = 5.5;
    c.d.cambio = "    1,00";
    c.d.impDto = 2;
    c.d.total = 24.5;
    c.d.operador = 3;
    return c;
}

}  // namespace

TEST(CopiaVentana, SaleBeingEnteredOnEachScreen)
{
    for (const bool credito : {true, false}) {
        const Caso c = caso(credito);
        const TTextosCopiaVentana t = TextosCopiaVentana(c.a, c.e, c.d);
        EXPECT_EQ(t.fecha, credito ? "14/12/2026  -  10:30:15" : "14/12/2026  -   10:30:15");
        EXPECT_EQ(t.cliente, credito ? "PE\xd1"
                                       "A S.L."
                                     : "CLIENTE DE CONTADO");
        // 20 and 5.5 are added into one line, 25.50 with a point, while the change below arrives
        // as text and keeps its comma.
        EXPECT_EQ(t.entrega, "      Entrega :            25.50");
        EXPECT_EQ(t.devolucion, "   Devoluci\xf3n :          1,00");
        EXPECT_EQ(t.descuento, "Dto. Incluido :             2.00");
        EXPECT_EQ(t.atendio, " LE ATENDIO ANA");
        EXPECT_EQ(t.finales, c.a.finales);
        EXPECT_EQ(t.cupon, "");
        EXPECT_EQ(t.cabecera1, "CAB UNO");
        EXPECT_EQ(t.cabecera2, "CAB DOS");
    }
}

// One change and the labels it leaves; each row on both screens.
struct CasoEtiquetas {
    const char* nombre;
    // Plain function pointers, so the lambdas of the rows cannot capture and work only on what
    // they are passed.
    void (*cambio)(Caso&);
    void (*comprobar)(const TTextosCopiaVentana&);
};

// GoogleTest finds this by the argument's type and names the row when a test fails; without it the
// struct would be dumped as raw bytes.
void PrintTo(const CasoEtiquetas& c, std::ostream* os) { *os << c.nombre; }

class CopiaVentanaTabla : public ::testing::TestWithParam<std::tuple<bool, CasoEtiquetas>> {};

TEST_P(CopiaVentanaTabla, Labels)
{
    // The trailing underscore keeps the binding from hiding the function caso, which the next line
    // calls.
    const auto& [credito, caso_] = GetParam();
    Caso c = caso(credito);
    caso_.cambio(c);
    caso_.comprobar(TextosCopiaVentana(c.a, c.e, c.d));
}

namespace {
std::vector<CasoEtiquetas> casos()
{
    return {
        {"olderSaleShowsNoPayment", [](Caso& c) { c.d.enCurso = false; },
         [](const TTextosCopiaVentana& t) {
             EXPECT_EQ(t.entrega, "");
             EXPECT_EQ(t.devolucion, "");
             EXPECT_EQ(t.descuento, "Dto. Incluido :             2.00");
         }},
        {"nothingTenderedNoPaymentLines",
         [](Caso& c) {
             c.d.entrega = 0;
             c.d.entrega1 = 0;
             c.d.cambio = "";
         },
         [](const TTextosCopiaVentana& t) {
             EXPECT_EQ(t.entrega, "");
             EXPECT_EQ(t.devolucion, "");
         }},
        {"secondAmountAloneShows", [](Caso& c) { c.d.entrega = 0; },
         [](const TTextosCopiaVentana& t) { EXPECT_EQ(t.entrega, "      Entrega :             5.50"); }},
        {"noDiscountNoLine", [](Caso& c) { c.d.impDto = 0; },
         [](const TTextosCopiaVentana& t) { EXPECT_EQ(t.descuento, ""); }},
        {"operatorZeroNoAttendant", [](Caso& c) { c.d.operador = 0; },
         [](const TTextosCopiaVentana& t) { EXPECT_EQ(t.atendio, ""); }},
        {"operatorWithoutNameNoAttendant", [](Caso& c) { c.d.operador = 4; },
         [](const TTextosCopiaVentana& t) { EXPECT_EQ(t.atendio, ""); }},
        {"couponOverTheLastTwoFooters",
         [](Caso& c) {
             c.a.modoPuntos = "D";
             // Amounts here are in ten-thousandths: 245000 is 24.50, exactly the sale's total, so
             // reaching the amount is enough for the coupon. 50000 gives the 5 of the "5 %" line.
             c.a.eurosPorTramo = 245000;
             c.a.puntosPorTramo = 50000;
             c.a.diasValidezVale = "30";
         },
         [](const TTextosCopiaVentana& t) {
             EXPECT_EQ(t.cupon, std::string(25, '*'));
             EXPECT_EQ(t.finales[2], "FIN TRES");
             EXPECT_EQ(t.finales[3], "5 % DTO. EN SU PROXIMA COMPRA.");
             EXPECT_EQ(t.finales[4], "VALIDEZ 30 DIAS.");
         }},
        {"noCouponOneCentBelow",
         [](Caso& c) {
             c.a.modoPuntos = "D";
             // 245100 is 24.51, one cent more than the total of 24.50, so no coupon is due and the
             // last footers keep their own texts.
             c.a.eurosPorTramo = 245100;
         },
         [](const TTextosCopiaVentana& t) {
             EXPECT_EQ(t.cupon, "");
             EXPECT_EQ(t.finales[4], "FIN CINCO");
         }},
    };
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Casos, CopiaVentanaTabla, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(casos())),
                         [](const testing::TestParamInfo<std::tuple<bool, CasoEtiquetas>>& i) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores, such as cash_noDiscountNoLine; the prefix keeps the
                             // two screens' runs of one row apart.
                             return std::string(std::get<0>(i.param) ? "credit_" : "cash_") + std::get<1>(i.param).nombre;
                         });
