/*
 * Checks how values become printed text: masks for doubles and Money, printf-like specifications,
 * date patterns, and fixed-point expressions that fetch their fields through a resolver. Larger
 * groups are tables of input, pattern and expected text run through one loop. The expected texts
 * use Spanish separators and names, and several tests install a ForeignLocale first, so a
 * formatter that followed the process locale would fail them.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>

#include "platform/qt/reportexpr.h"
#include "platform/qt/reportformat.h"

using report::formatDate;
using report::formatDateTime;
using report::formatMask;
using report::formatSpec;

namespace {
// Whatever the machine's locale says, the printed texts stay the same.
struct ForeignLocale {
    // Both settings are process-wide, so the object has to live for the whole test that wants
    // them.
    ForeignLocale()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        std::setlocale(LC_ALL, "C.UTF-8");
    }
    ~ForeignLocale() { QLocale::setDefault(QLocale::c()); }
};
}  // namespace

TEST(report, number_masks)
{
    ForeignLocale locale;
    // In a mask the comma asks for grouping and the dot marks the decimals, which is why
    // ###.###.### prints 912345678 ungrouped. Halves round away from zero on the decimal value as
    // written: 1.005 gives 1,01 although its binary form lies slightly below. A value that rounds
    // to zero loses its minus sign. After semicolons come the sections for negatives, which supply
    // their own sign, and for zero.
    struct Case {
        double value;
        const char* mask;
        const char* printed;
    } cases[] = {
        {1234567.891, "##,###,##0.00", "1.234.567,89"},
        {0, "##,###,##0.00", "0,00"},
        {-1234.5, "##,###,##0.00", "-1.234,50"},
        {12.5, "##,###,##0.00 €", "12,50 €"},
        {123456, "#,###,###", "123.456"},
        {0, "#,###,###", ""},
        {8001, "00000", "08001"},
        {912345678, "###.###.###", "912345678"},
        {2.0005, "##,###,##0.000", "2,001"},
        {0.125, "##0.00", "0,13"},
        {2.675, "##0.00", "2,68"},
        {1.005, "#,##0.00", "1,01"},
        {-0.001, "##0.00", "0,00"},
        {12.5, "##0", "13"},
        {-12.5, "##0", "-13"},
        {1999.5, "##,##0", "2.000"},
        {1.5, "0.0#", "1,5"},
        {1.567, "0.0#", "1,57"},
        {-5, "#,##0.00;(#,##0.00)", "(5,00)"},
        {0, "0.00;-0.00;'cero'", "cero"},
        {1000, "$#,##0", "$1.000"},
        {3, "0 'uds.'", "3 uds."},
        {1.5, "##,##0", "2"},
        {7, "##,##0.00", "7,00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatMask(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.printed)) << c.value << " " << c.mask;
}

TEST(report, number_masks_on_money)
{
    using platform::Money;
    EXPECT_EQ(formatMask(Money::fromDouble(1234.5678), "#,##0.00"), "1.234,57");
    // Raw Money counts ten-thousandths, so 1250 is 0.125 and the -49 below is -0.0049, which
    // rounds to zero and prints without a sign.
    EXPECT_EQ(formatMask(Money::fromRaw(1250), "0.00"), "0,13");  // 0.125 half away from zero
    EXPECT_EQ(formatMask(Money::fromRaw(-1250), "0.00"), "-0,13");
    EXPECT_EQ(formatMask(Money::fromRaw(-49), "0.00"), "0,00");
}

TEST(report, number_specifications)
{
    ForeignLocale locale;
    EXPECT_EQ(formatSpec("%8.2n", 1234.5), "1.234,50");
    // The width is a minimum filled with blanks on the left: 21,00 has five characters and gets
    // three blanks, while 1.234.567,89 has twelve and is printed whole.
    EXPECT_EQ(formatSpec("%8.2n", 21), "   21,00");
    EXPECT_EQ(formatSpec("%8.2n", 1234567.891), "1.234.567,89");
    EXPECT_EQ(formatSpec("%7.2n", -3.456), "  -3,46");
    EXPECT_EQ(formatSpec("%8.0n", 1500), "   1.500");
    EXPECT_EQ(formatSpec("%8.3n", 2.5), "   2,500");
    EXPECT_EQ(formatSpec("%5.0d", 42), "   42");
}

TEST(report, date_patterns_in_spanish)
{
    ForeignLocale locale;
    const QDateTime monday(QDate(2022, 3, 7), QTime(14, 5, 9));
    // mm means the month in a date but the minutes after hh, where nn works too. Text in single or
    // double quotes is copied as it stands, and blanks outside the quotes are kept as well.
    struct Case {
        QDateTime when;
        const char* pattern;
        const char* printed;
    } cases[] = {
        {monday, "dddd, d 'de' mmmm 'de' yyyy", "lunes, 7 de marzo de 2022"},
        {monday, "dd/mm/yyyy", "07/03/2022"},
        {monday, "d/m/yy", "7/3/22"},
        {monday, "yy ", "22 "},
        {monday, "ddd d mmm", "lun 7 mar"},
        {monday, "hh:mm:ss", "14:05:09"},
        {monday, "hh:nn", "14:05"},
        {monday, "\" a \"dddd, d \" de \"mmmm  \" de \" yyyy ", " a lunes, 7  de marzo   de  2022 "},
        {monday, "ddddd", "07/03/2022"},
        {monday, "dddddd", "lunes, 7 de marzo de 2022"},
        {QDateTime(QDate(2021, 9, 8), QTime()), "dddd d mmmm", "miércoles 8 septiembre"},
        {QDateTime(QDate(2021, 5, 1), QTime()), "dddd ddd mmm", "sábado sáb may"},
        {QDateTime(QDate(2021, 12, 26), QTime()), "dddd, dd-mmmm", "domingo, 26-diciembre"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDateTime(c.when, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.printed)) << c.pattern;
    EXPECT_EQ(formatDate(QDate(2021, 5, 3), "yy "), "21 ");
}

TEST(report, expressions_in_fixed_point)
{
    QMap<QString, double> row{{"PVP", 10.5}, {"DTO_EU", 0.25}, {"CANTIDAD", 3}, {"IMPORTE", 30.75}};
    // The resolver drops a table prefix and ignores case, so TB_CDTO_DET.CANTIDAD finds CANTIDAD.
    // It captures row by reference, so later changes to row are what the next accumulate() sees.
    report::FieldResolver fields = [&](const QString& name) -> std::optional<double> {
        QString f = name.section(u'.', -1).toUpper();
        if (!row.contains(f)) return std::nullopt;
        return row[f];
    };
    // Results carry four decimals, rounded: 2 / 3 gives 0.6667. Division by zero yields zero, and
    // a field the resolver does not know counts as zero, so NOSUCHFIELD + 1 is 1.
    struct Case {
        const char* text;
        const char* value;
    } cases[] = {
        {"(PVP - DTO_eu)", "10.2500"}, {"pvp*cantidad", "31.5000"},   {"TB_CDTO_DET.CANTIDAD * 2 + 1", "7.0000"},
        {"-(PVP) / 4", "-2.6250"},     {"1 / 3", "0.3333"},           {"2 / 3", "0.6667"},
        {"1 / 0", "0.0000"},           {"NOSUCHFIELD + 1", "1.0000"},
    };
    for (const Case& c : cases) {
        report::Expression e;
        ASSERT_TRUE(e.compile(c.text)) << c.text << ": " << e.error().toStdString();
        EXPECT_EQ(e.evaluate(fields).toText(), c.value) << c.text;
    }

    report::Expression sum;
    ASSERT_TRUE(sum.compile("sum(PVP * cantidad)- sum(importe)"));
    EXPECT_TRUE(sum.hasAggregates());
    sum.accumulate(fields);
    row["PVP"] = 2;
    row["IMPORTE"] = 5.5;
    sum.accumulate(fields);
    EXPECT_EQ(sum.evaluate(fields).toText(), "1.2500");  // 31.5 + 6 - 30.75 - 5.5
    sum.resetAggregates();
    EXPECT_EQ(sum.evaluate(fields).toText(), "0.0000");

    // A failed compile must leave a message and an empty expression, not a half-built one.
    for (const char* bad : {"sum(PVP", "PVP +", "max(PVP)", "PVP # 2"}) {
        report::Expression e;
        EXPECT_FALSE(e.compile(bad)) << bad;
        EXPECT_FALSE(e.error().isEmpty()) << bad;
        EXPECT_TRUE(e.isEmpty());
    }
}
