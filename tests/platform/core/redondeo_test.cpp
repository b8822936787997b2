#include "platform/core/redondeo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::Money;

// Half-cent ties as amounts are written and as sums of amounts are kept: every one goes away
// from zero, whatever binary double holds it (896.585, 1.005 and 2.675 lie just below their
// decimal, 29.245 and 0.285 just above or exactly on it).
struct Empate {
    double valor;
    std::int64_t diezmilesimas;  // the same value, exact
    std::int64_t centimos;
};
const Empate kEmpates[] = {
    {896.585, 8965850, 89659},
    {29.245, 292450, 2925},
    {-0.005, -50, -1},
    {0.285, 2850, 29},
    {1.005, 10050, 101},
    {2.675, 26750, 268},
    {-2.675, -26750, -268},
    {0.015, 150, 2},
    {1.115, 11150, 112},
    {4.355, 43550, 436},
    {0.125, 1250, 13},
    {-896.585, -8965850, -89659},
    {99999.995, 999999950, 10000000},
    {0.004, 40, 0},
    {-0.004, -40, 0},
    {0.0049, 49, 0},
};

TEST(Redondeo, HalfCentTiesGoAwayFromZero)
{
    for (const Empate& e : kEmpates) {
        SCOPED_TRACE(e.valor);
        EXPECT_EQ(platform::Centimos(e.valor), e.centimos);
        EXPECT_EQ(platform::Centimos(Money::fromRaw(e.diezmilesimas)), e.centimos);
        EXPECT_EQ(platform::AlCentimo(e.valor), static_cast<double>(e.centimos) / 100.0);
        EXPECT_EQ(platform::Redondear(Money::fromRaw(e.diezmilesimas), 2), Money::fromRaw(e.centimos * 100));
    }
}

TEST(Redondeo, OtherCountsOfDecimals)
{
    struct Caso {
        std::int64_t diezmilesimas;
        int decimales;
        std::int64_t esperado;
    };
    const Caso casos[] = {{25000, 0, 30000},   {-25000, 0, -30000}, {24999, 0, 20000}, {12345, 3, 12350},
                          {-12345, 3, -12350}, {12344, 3, 12340},   {12345, 4, 12345}, {12345, 7, 12345}};
    for (const Caso& c : casos)
        EXPECT_EQ(platform::Redondear(Money::fromRaw(c.diezmilesimas), c.decimales).raw(), c.esperado)
            << c.diezmilesimas << " " << c.decimales;
    EXPECT_EQ(platform::Redondear(2.5, 0), 3.0);
    EXPECT_EQ(platform::Redondear(-0.0005, 3), -0.001);
    EXPECT_EQ(platform::Redondear(1.0005, 3), 1.001);
}

// Sums and quotients: the exact value decides, never a double that came out a hair below.
TEST(Redondeo, ExactSumsAndQuotients)
{
    // 800.00 + 64.195 comes to 864.1949999999999 in doubles.
    ASSERT_LT(800.0 + 64.195, 864.195);
    EXPECT_EQ(platform::Centimos(800.0 + 64.195), 86419);
    EXPECT_EQ(platform::Centimos(Money::fromRaw(8000000) + Money::fromRaw(641950)), 86420);
    struct Caso {
        std::int64_t num, den, esperado;
    };
    const Caso casos[] = {{5849, 2, 2925}, {-5849, 2, -2925}, {5849, -2, -2925}, {1, 3, 0},
                          {2, 3, 1},       {-2, 3, -1},       {7, 0, 0},         {100, 8, 13}};
    for (const Caso& c : casos) EXPECT_EQ(platform::CocienteRedondeado(c.num, c.den), c.esperado) << c.num << "/" << c.den;
}

TEST(Redondeo, ProductsOfAPriceAndAQuantity)
{
    // 3 x 1.115 is 3.3449999999999998 in doubles; 0.33 x 0.015 is 0.00495.
    ASSERT_LT(3 * 1.115, 3.345);
    struct Caso {
        double a, b;
        int decimales;
        double esperado;
    };
    const Caso casos[] = {{3, 1.115, 2, 3.35},      {1.115, -3, 2, -3.35},
                          {0.33, 0.015, 2, 0.0},    {0.33, 0.015, 4, 0.005},
                          {2.5, 1.815, 2, 4.54},    {12.345, 10, 2, 123.45},
                          {1.005, 1000, 2, 1005.0}, {0.333, 3, 2, 1.0},
                          {0.1, 0.1, 3, 0.01},      {123456.78, 99.99, 2, 12344443.43}};
    for (const Caso& c : casos)
        EXPECT_EQ(platform::ProductoRedondeado(c.a, c.b, c.decimales), c.esperado) << c.a << "x" << c.b;
    // Unrounded, the product is the decimal itself: a field of two decimals then stores 3.35.
    EXPECT_EQ(platform::ProductoExacto(3, 1.115), 3.345);
    EXPECT_EQ(platform::AlCentimo(platform::ProductoExacto(3, 1.115)), 3.35);
    EXPECT_EQ(platform::ProductoExacto(0.1, 0.2), 0.02);
}

TEST(Redondeo, ValuesThatAreNotNumbers)
{
    EXPECT_EQ(platform::Centimos(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(platform::Centimos(std::numeric_limits<double>::infinity()), 0);
    EXPECT_TRUE(std::isnan(platform::AlCentimo(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(platform::ProductoRedondeado(std::numeric_limits<double>::quiet_NaN(), 2, 2)));
}

}  // namespace
