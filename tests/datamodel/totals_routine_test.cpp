// A sale's header totals from its lines: a table of sales in both price modes, what the
// header shows before it is written and what its two-decimal fields keep.
#include <gtest/gtest.h>

#include <cmath>

#include "datamodel/totalesdocumento.h"

using namespace datamodel;

namespace {

// Rates are integers, the percentage times 10000, so 210000 comes back as 21.0 in iva. Index k
// serves the lines of slot k + 1.
const std::array<std::int64_t, 4> kTipos{210000, 100000, 40000, 0};  // 21 %, 10 %, 4 %, 0 %

// A two-decimal field keeps the value rounded half away from zero at the cent.
double Centimos(double v) { return std::round(v * 100.0) / 100.0; }

// Each line is given as slot, amount with tax, net amount, discount per unit and quantity, in that
// order. The expected figures are unrounded, and index 0 of cuota and base is slot 1.
struct Caso {
    const char* nombre;
    std::string modo;
    bool exento;
    std::vector<LineaTotal> lineas;
    std::array<double, 4> cuota;  // as computed
    std::array<double, 4> base;
    double ttBase, total, impDto;
};

}  // namespace

// Mode "C" takes the tax out of the amount with tax: 12.10 / 1.21 leaves a base of 10.00 and a tax
// of 2.10. Mode "S" starts from the net amount and puts the tax on top, so the same article can
// total 10.00 in one mode and 9.9946 in the other.
TEST(totalsrule, header_figures_from_the_lines)
{
    // The discount is per unit times quantity, whatever the slot: 1.50 x 2 + 0.25 x 4 = 4.00 from
    // slots 0 and 5, while their 50.00 amounts reach no total. A return's negative quantity turns
    // it negative: 0.605 x -2 = -1.21.
    const std::vector<Caso> casos = {
        {"no lines", "C", false, {}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0, 0},
        {"with tax, 12.10 at 21 %",
         "C",
         false,
         {{1, 12.10, 10.00, 0, 1}},
         {2.10, 0, 0, 0},
         {10.00, 0, 0, 0},
         10.00,
         12.10,
         0},
        {"with tax, 10.00 at 21 %",
         "C",
         false,
         {{1, 10.00, 8.26, 0, 1}},
         {10.0 - 10.0 / 1.21, 0, 0, 0},
         {10.0 / 1.21, 0, 0, 0},
         10.0 / 1.21,
         10.00,
         0},
        {"net, 8.26 at 21 %", "S", false, {{1, 10.00, 8.26, 0, 1}}, {1.7346, 0, 0, 0}, {8.26, 0, 0, 0}, 8.26, 9.9946, 0},
        {"with tax, every slot",
         "C",
         false,
         {{1, 12.10, 10.00, 0, 1}, {2, 11.00, 10.00, 0, 1}, {3, 10.40, 10.00, 0, 1}, {4, 10.00, 10.00, 0, 1}},
         {2.10, 1.00, 0.40, 0},
         {10.00, 10.00, 10.00, 10.00},
         40.00,
         43.50,
         0},
        {"net, every slot",
         "S",
         false,
         {{1, 12.10, 10.00, 0, 1}, {2, 11.00, 10.00, 0, 1}, {3, 10.40, 10.00, 0, 1}, {4, 10.00, 10.00, 0, 1}},
         {2.10, 1.00, 0.40, 0},
         {10.00, 10.00, 10.00, 10.00},
         40.00,
         43.50,
         0},
        {"slots outside 1-4 count only their discount",
         "C",
         false,
         {{0, 50.00, 50.00, 1.50, 2}, {5, 50.00, 50.00, 0.25, 4}, {1, 12.10, 10.00, 0, 1}},
         {2.10, 0, 0, 0},
         {10.00, 0, 0, 0},
         10.00,
         12.10,
         4.00},
        {"a header discount on every line",
         "C",
         false,
         {{1, 21.78, 18.00, 1.21, 2}, {2, 9.90, 9.00, 1.10, 1}},
         {21.78 - 21.78 / 1.21, 9.90 - 9.90 / 1.10, 0, 0},
         {21.78 / 1.21, 9.90 / 1.10, 0, 0},
         21.78 / 1.21 + 9.90 / 1.10,
         31.68,
         3.52},
        {"a return line",
         "C",
         false,
         {{1, -24.20, -20.00, 0.605, -2}},
         {-4.20, 0, 0, 0},
         {-20.00, 0, 0, 0},
         -20.00,
         -24.20,
         -1.21},
        {"exempt client, with tax",
         "C",
         true,
         {{1, 10.00, 10.00, 0, 1}, {2, 5.00, 5.00, 0, 1}},
         {0, 0, 0, 0},
         {10.00, 5.00, 0, 0},
         15.00,
         15.00,
         0},
        {"exempt client, net", "S", true, {{1, 10.00, 10.00, 0, 1}}, {0, 0, 0, 0}, {10.00, 0, 0, 0}, 10.00, 10.00, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TotalesVenta t = TotalizarLineas(c.lineas, kTipos, c.modo, c.exento);
        // Both "C" and "S" must report worked amounts, even for a sale without lines. A failure
        // here ends the whole test, so later cases do not run.
        ASSERT_TRUE(t.importes);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_DOUBLE_EQ(t.iva[k], c.exento ? 0.0 : kTipos[k] / 10000.0);
            // The tolerance is tight enough to reject a tax already rounded: 1.7355 in place of
            // 1.73553719... would fail.
            EXPECT_NEAR(t.cuota[k], c.cuota[k], 1e-9);
            EXPECT_NEAR(t.base[k], c.base[k], 1e-9);
            // What the two-decimal fields keep.
            EXPECT_DOUBLE_EQ(Centimos(t.cuota[k]), Centimos(c.cuota[k]));
            // Values within the tolerance can still fall on opposite sides of a half cent, so the
            // stored cents are compared separately.
            EXPECT_DOUBLE_EQ(Centimos(t.base[k]), Centimos(c.base[k]));
        }
        EXPECT_NEAR(t.ttBase, c.ttBase, 1e-9);
        EXPECT_NEAR(t.total, c.total, 1e-9);
        EXPECT_NEAR(t.impDto, c.impDto, 1e-9);
    }
}

TEST(totalsrule, worked_figures_kept_to_the_cent)
{
    // 10.00 with tax at 21 %: the tax 1.7355... keeps 1.74, the base 8.2644... keeps 8.26,
    // the total stays the sum of the lines.
    TotalesVenta t = TotalizarLineas({{1, 10.00, 8.26, 0, 1}}, kTipos, "C", false);
    EXPECT_DOUBLE_EQ(Centimos(t.cuota[0]), 1.74);
    // Tax and base are rounded apart, yet here they still add up to the total: 1.74 + 8.26 =
    // 10.00.
    EXPECT_DOUBLE_EQ(Centimos(t.base[0]), 8.26);
    EXPECT_DOUBLE_EQ(Centimos(t.total), 10.00);
    // 8.26 net at 21 %: the tax 1.7346 keeps 1.73 and the total 9.9946 keeps 9.99.
    t = TotalizarLineas({{1, 10.00, 8.26, 0, 1}}, kTipos, "S", false);
    EXPECT_DOUBLE_EQ(Centimos(t.cuota[0]), 1.73);
    EXPECT_DOUBLE_EQ(Centimos(t.total), 9.99);
}

TEST(totalsrule, each_addition_rounds_at_the_fourth_decimal)
{
    // Three lines of 0.00004 each round to nothing one by one; summed first they would
    // make a ten-thousandth.
    std::vector<LineaTotal> lineas(3, LineaTotal{1, 0.00004, 0.00004, 0.00004, 1});
    const TotalesVenta t = TotalizarLineas(lineas, kTipos, "S", false);
    // Exact comparison is meant: 0.00004 is 0.4 of a ten-thousandth, so each addition contributes
    // a whole zero.
    EXPECT_EQ(t.base[0], 0.0);
    EXPECT_EQ(t.impDto, 0.0);
    SumasVenta s;
    // Rounding also goes upwards: 0.6 of a ten-thousandth counts as 1, so two lines give 2, where
    // 0.00012 summed first would give 1.
    Acumular(s, {1, 0.00006, 0.00006, 0, 1});
    Acumular(s, {1, 0.00006, 0.00006, 0, 1});
    // The sums are held in ten-thousandths, and both are kept because Acumular is not told the
    // price mode.
    EXPECT_EQ(s.bruto[0], 2);
    EXPECT_EQ(s.neto[0], 2);
}

TEST(totalsrule, another_price_mode_sets_only_rates_and_discount)
{
    const TotalesVenta t = TotalizarLineas({{1, 12.10, 10.00, 0.50, 2}}, kTipos, "X", false);
    // With importes false the amounts are not to be used, although the line carried 12.10 and
    // 10.00.
    EXPECT_FALSE(t.importes);
    EXPECT_DOUBLE_EQ(t.iva[0], 21.0);
    EXPECT_DOUBLE_EQ(t.impDto, 1.00);
    // Exemption zeroes the rates in this mode too, and needs no lines to do so.
    const TotalesVenta e = TotalizarLineas({}, kTipos, "X", true);
    EXPECT_DOUBLE_EQ(e.iva[0], 0.0);
}
