// How one sale adds to the day's sums, case by case, with the shop's kinds of method:
// 1 other ("N"), 2 return voucher ("V"), 3 cash with a record ("S"); 0 and 9 have none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cash/sumascaja.h"
#include "tests/cash/cajafixture.h"

namespace cashtest {
namespace {

using cash::SumasCaja;
using cash::TipoVenta;
using platform::Money;

// Handed to SumarVenta as its lookup from method code to kind. Codes 0 and 9 both get an empty
// string here, yet the table expects 0 to count as cash and 9 to count under no method, so the
// code itself has to tell them apart, not this answer.
std::string kind(int code)
{
    switch (code) {
    case 1: return "N";
    case 2: return "V";
    case 3: return "S";
    default: return "";
    }
}

Money m(double v) { return Money::fromDouble(v); }
// Expected amounts are compared as text, so they need the exact four decimals that toText gives:
// 15.40 is "15.4000" and zero is "0.0000".
std::string t(Money v) { return v.toText(); }

// One sale and the sums it must leave. A payment amount of 0 means that payment was not made, and
// its method code then counts for nothing.
struct Case {
    const char* what;
    TipoVenta tipo;
    double total, entrega;
    int fcobro;
    double entrega1;
    int fcobro1;
    // cash received, other methods, vouchers, returns, returns in cash, returns otherwise
    const char *recibido, *otros, *vales, *dev, *devEfe, *devOtro;
};

// Cash received is the cash tendered less the change. For the total of -3 with 5 tendered, the
// change is 5 + 3 = 8 and the cash is 5 - 8 = -3, with no return counted. A return by code 9
// enters the returns total but neither part of its split, so the two parts need not add up to it.
const Case kCases[] = {
    {"cash 15.40 paid 20 in code 0", TipoVenta::Contado, 15.40, 20, 0, 0, 0, "15.4000", "0.0000", "0.0000", "0.0000",
     "0.0000", "0.0000"},
    {"30 paid 10 code 0 and 20 other", TipoVenta::Contado, 30, 10, 0, 20, 1, "10.0000", "20.0000", "0.0000", "0.0000",
     "0.0000", "0.0000"},
    {"return -10 in code 0", TipoVenta::Contado, -10, -10, 0, 0, 0, "-10.0000", "0.0000", "0.0000", "-10.0000", "-10.0000",
     "0.0000"},
    {"voucher payment", TipoVenta::Contado, 12, 12, 2, 0, 0, "0.0000", "0.0000", "12.0000", "0.0000", "0.0000", "0.0000"},
    {"paid less than its total", TipoVenta::Contado, 50, 20, 0, 0, 0, "20.0000", "0.0000", "0.0000", "0.0000", "0.0000",
     "0.0000"},
    // Two cash payments: each counted once, the change taken off once.
    {"15.40 paid 10 code 0 and 10 cash method", TipoVenta::Contado, 15.40, 10, 0, 10, 3, "15.4000", "0.0000", "0.0000",
     "0.0000", "0.0000", "0.0000"},
    {"15.40 paid 10 and 10 both code 0", TipoVenta::Contado, 15.40, 10, 0, 10, 0, "15.4000", "0.0000", "0.0000", "0.0000",
     "0.0000", "0.0000"},
    {"one cash-method payment with change", TipoVenta::Credito, 40, 50, 3, 0, 0, "40.0000", "0.0000", "0.0000", "0.0000",
     "0.0000", "0.0000"},
    {"cash return by other method", TipoVenta::Contado, -5, -5, 1, 0, 0, "0.0000", "-5.0000", "0.0000", "-5.0000", "0.0000",
     "-5.0000"},
    {"credit return in cash method", TipoVenta::Credito, -8, -8, 3, 0, 0, "-8.0000", "0.0000", "0.0000", "-8.0000",
     "-8.0000", "0.0000"},
    {"credit return by other method", TipoVenta::Credito, -4, -4, 1, 0, 0, "0.0000", "-4.0000", "0.0000", "-4.0000",
     "0.0000", "-4.0000"},
    {"credit return by a method without record", TipoVenta::Credito, -6, -6, 9, 0, 0, "0.0000", "0.0000", "0.0000",
     "-6.0000", "0.0000", "0.0000"},
    // Code 0 is cash without a record: its return is a return in cash, as its payment is.
    {"credit return in code 0 is in cash", TipoVenta::Credito, -6, -6, 0, 0, 0, "-6.0000", "0.0000", "0.0000", "-6.0000",
     "-6.0000", "0.0000"},
    {"cash return in a cash method with a record", TipoVenta::Contado, -9, -9, 3, 0, 0, "-9.0000", "0.0000", "0.0000",
     "-9.0000", "-9.0000", "0.0000"},
    {"negative total with positive payments is no return", TipoVenta::Contado, -3, 5, 0, 0, 0, "-3.0000", "0.0000", "0.0000",
     "0.0000", "0.0000", "0.0000"},
    {"negative voucher is not a voucher received", TipoVenta::Contado, -7, -7, 2, 0, 0, "0.0000", "0.0000", "0.0000",
     "-7.0000", "0.0000", "-7.0000"},
};

TEST_F(record, sale_adds_to_sums)
{
    for (const Case& c : kCases) {
        // Fresh sums for each case, so the expected texts are one sale's amounts and not a running
        // total.
        SumasCaja s;
        std::vector<int> codes;
        cash::SumarVenta(s, c.tipo, {m(c.total), m(c.entrega), m(c.entrega1), c.fcobro, c.fcobro1}, kind,
                         cash::Reembolso::Efectivo, [&](const cash::Pago& p) { codes.push_back(p.codigo); });
        const bool contado = c.tipo == TipoVenta::Contado;
        // The whole total is added whatever was tendered: the sale of 50 paid with 20 still adds
        // 50 here, while only 20 counts as received.
        EXPECT_EQ(t(contado ? s.contado : s.credito), t(m(c.total))) << c.what;
        EXPECT_EQ(t(contado ? s.credito : s.contado), "0.0000") << c.what;
        EXPECT_EQ(t(contado ? s.recibidoContado : s.recibidoCredito), c.recibido) << c.what;
        EXPECT_EQ(t(contado ? s.otrosContado : s.otrosCredito), c.otros) << c.what;
        EXPECT_EQ(t(s.vales), c.vales) << c.what;
        EXPECT_EQ(t(s.devoluciones), c.dev) << c.what;
        EXPECT_EQ(t(s.devolucionesEfectivo), c.devEfe) << c.what;
        EXPECT_EQ(t(s.devolucionesOtros), c.devOtro) << c.what;
        // Only the payments that are not 0 reach the per-method table.
        std::vector<int> expected;
        // Order and repeats matter: two payments of 10 in code 0 must give {0, 0}, and 10 in code
        // 0 with 20 in code 1 must give {0, 1}.
        if (c.entrega != 0) expected.push_back(c.fcobro);
        if (c.entrega1 != 0) expected.push_back(c.fcobro1);
        EXPECT_EQ(codes, expected) << c.what;
    }
}

TEST_F(record, change_never_below_zero)
{
    // The arguments are the total, the two payments and their codes. Here 20 - 15.40 leaves 4.60;
    // next, 20 paid against 30 would be -10 and is held at 0; last, a return paid out in full
    // comes to exactly 0.
    EXPECT_EQ(t(cash::Cambio({m(15.40), m(20), m(0), 0, 0})), "4.6000");
    EXPECT_EQ(t(cash::Cambio({m(30), m(10), m(10), 0, 0})), "0.0000");
    EXPECT_EQ(t(cash::Cambio({m(-10), m(-10), m(0), 0, 0})), "0.0000");
}

}  // namespace
}  // namespace cashtest
