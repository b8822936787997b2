// The expression evaluator: every operator and function against records of in-memory
// tables, dates and blanks, evaluation errors, memo fields, virtual files, and the date
// filter that the forms build.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvndxlow.h"
#include "engine/dvparser.h"
#include "engine/timedate.h"
#include "tests/engine/memareas.h"

using namespace engine;

namespace {

// The order is part of the tests: append takes its values in this order, and a plain field name
// compiled here is later read by its position. Areas 1 and 4 share the list, so the same
// expressions can run against a filled table and an empty one.
const std::vector<TDbfField> kFields = {
    {"NOMBRE", 'C', 30, 0}, {"CLIENTE", 'C', 20, 0}, {"FACTURA", 'C', 8, 0}, {"NUM1", 'N', 10, 3},
    {"NUM2", 'N', 8, 2},    {"FECHA", 'D', 8, 0},    {"FECHA2", 'D', 8, 0},  {"ACTIVO", 'L', 1, 0},
    {"NOTAS", 'M', 10, 0},  {"BLANCO", 'D', 8, 0},   {"VACIO", 'N', 8, 2},   {"IMPORTE", 'F', 12, 2},
};

// "AB" repeated and cut to 255 characters.
std::string abab255()
{
    // The loop ends at 256 characters and the cut drops the last B, so the text ends in A. It is
    // the expected value of REPLICATE('AB', 200), whose 400 characters are held to 255.
    std::string s;
    while (s.size() < 255) s += "AB";
    return s.substr(0, 255);
}

// A result copied out of the engine. Only the member that belongs to type is filled, and type
// stays 0 when the expression did not compile.
struct Value {
    char type = 0;
    std::string text;
    double number = 0;
    bool logical = false;
};

// Sets up the records that the expected values below rest on: area 1 stands on GARCIA, its second
// record is LOPEZ and is marked deleted, and area 4 has the same fields but no records.
class eval : public testexpr::ExprFixture {
protected:
    void SetUp() override
    {
        ExprFixture::SetUp();
        areas.append(2, {"ACME", "1500.75"});
        areas.open(4, "VACIA", kFields);
        areas.open(1, "ALBARANES", kFields);
        areas.append(1, {"GARCIA", "GARCIA", "", "12.500", "-3.25", "20240115", "20231225", "T", "1", "", "", "7.5"});
        areas.append(1, {"LOPEZ", "LOPEZ", "F001", "-0.5", "100", "20240229", "20240229", "n", "0", "", "", ""}, true);
        // Appending leaves an area on its newest record, so without this step the expressions
        // would read LOPEZ.
        areas.go(1, 1);
        areas.area(1).memos[1] = {"first line", "second"};
    }

    // Compiles, evaluates and frees one expression against the current area. The value is copied
    // before FreeExpr, because Evaluate hands back a pointer and not a value.
    Value run(const std::string& text)
    {
        Value v;
        CompiledExpr* e = AssignExpr(text);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. A failed compile therefore returns an empty Value, which also fails the
        // caller's type check.
        EXPECT_NE(e, nullptr) << text << ": " << TakeErrorDetail();
        if (!e) return v;
        const void* r = Evaluate(e);
        v.type = e->type;
        // The type decides how the untyped pointer must be read: numbers and dates are both
        // doubles, a date being its Julian day number, a logical is a 32-bit integer, and text
        // ends in a NUL.
        switch (e->type) {
        case 'N':
        case 'D': v.number = *static_cast<const double*>(r); break;
        case 'L': v.logical = *static_cast<const std::int32_t*>(r) != 0; break;
        default: v.text = static_cast<const char*>(r); break;
        }
        FreeExpr(e);
        return v;
    }
};

}  // namespace

TEST_F(eval, TextResults)
{
    // Fields keep their padding unless trimmed, so NOMBRE has 30 characters. Minus moves the left
    // side's trailing blanks to the end: 'AB  ' - 'CD' gives "ABCD  ". CHR wraps at 256, so 321
    // gives 65, "A". STR rounds halves away from zero, -2.5 becoming -3, and fills its width with
    // asterisks when the number does not fit. An impossible date such as 30/02/2024 becomes a
    // blank one, which DTOS writes as eight blanks.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"NOMBRE", "GARCIA" + std::string(24, ' ')},
        {"TRIM(NOMBRE)", "GARCIA"},
        {"RTRIM(NOMBRE) + '|'", "GARCIA|"},
        {"LTRIM('  AB ')", "AB "},
        {"TRIM('  AB ')", "  AB"},
        {"'AB' + 'CD'", "ABCD"},
        {"'AB  ' - 'CD'", "ABCD  "},
        {"'  ' - 'CD'", "CD  "},
        {"NOMBRE - '*'", "GARCIA*" + std::string(24, ' ')},
        {"UPPER('a\xF1o')", "A\xD1O"},
        {"LOWER('\xC1RBOL')", "\xE1rbol"},
        {"LEFT('ABC', 2)", "AB"},
        {"LEFT('ABC', 5)", "ABC"},
        {"LEFT('ABC', -1)", ""},
        {"RIGHT('ABC', 2)", "BC"},
        {"RIGHT('ABC', 5)", "ABC"},
        {"RIGHT('ABC', 0)", ""},
        {"SUBSTR('ABCDEF', 3, 2)", "CD"},
        {"SUBSTR('ABC', 5, 2)", ""},
        {"SUBSTR('ABCDEF', 0, 2)", "AB"},
        {"SUBSTR('ABC', 2, 10)", "BC"},
        {"SUBSTR(NOMBRE, 2, 3)", "ARC"},
        {"STUFF('ABCDEF', 2, 3, 'XY')", "AXYEF"},
        {"STUFF('ABC', 2, 0, 'Z')", "AZBC"},
        {"STUFF('ABC', 5, 1, 'Z')", "ABCZ"},
        {"STUFF('ABC', 0, 1, 'Z')", "ZABC"},
        {"REPLICATE('AB', 3)", "ABABAB"},
        {"REPLICATE('AB', 0)", ""},
        {"REPLICATE('AB', 200)", abab255()},
        {"SPACE(3) + '|'", "   |"},
        {"SPACE(-2) + '|'", "|"},
        {"CHR(65)", "A"},
        {"CHR(321)", "A"},
        {"CHR(0) + 'X'", "X"},
        {"STR(123)", "       123"},
        {"STR(12345, 3)", "***"},
        {"STR(1.5, 6, 2)", "  1.50"},
        {"STR(-2.5, 5)", "   -3"},
        {"STR(0.125, 5, 2)", " 0.13"},
        {"STR(NUM1, 8, 1)", "    12.5"},
        {"STR(1, 0) + '|'", "|"},
        {"STR(7 / 0)", "**********"},
        {"SOUNDEX('ROBERT')", "R163"},
        {"SOUNDEX(NOMBRE)", "G620"},
        {"IIF(.T., 'SI', 'NO')", "SI"},
        {"IIF(NUM1 > 100, 'GRANDE', 'PEQUE')", "PEQUE"},
        {"IIF(ACTIVO, NOMBRE, CLIENTE)", "GARCIA" + std::string(24, ' ')},
        {"DTOC(FECHA)", "15/01/2024"},
        {"DTOS(FECHA)", "20240115"},
        {"DTOS(FECHA + 30)", "20240214"},
        {"DTOS(FECHA - 15)", "20231231"},
        {"DTOS(30 + FECHA)", "20240214"},
        {"DTOS(BLANCO)", "        "},
        {"DTOC(BLANCO)", "  /  /    "},
        {"DTOS(CTOD('29/02/2024'))", "20240229"},
        {"DTOS(CTOD('30/02/2024'))", "        "},
        {"DTOS(CTOD('15/01/2024 and more'))", "20240115"},
        {"DTOS(MAX(FECHA, FECHA2)) + DTOS(MIN(FECHA, FECHA2))", "2024011520231225"},
        {"CDOW(FECHA)", "Monday   "},
        {"CMONTH(FECHA)", "January  "},
        {"CMONTH(BLANCO)", "         "},
        {"CLIENTES->NOMBRE", "ACME" + std::string(36, ' ')},
        {"TRIM(NOMBRE) + STR(NUM2, 7, 2) + DTOS(FECHA)", "GARCIA  -3.2520240115"},
    };
    for (const auto& [text, expected] : cases) {
        // Names the expression in any failure below, including those raised inside run.
        SCOPED_TRACE(text);
        const Value v = run(text);
        EXPECT_EQ(v.type, 'C');
        EXPECT_EQ(v.text, expected);
    }
}

TEST_F(eval, NumberAndDateResults)
{
    // Powers group from the left, so 2 ^ 3 ^ 2 is 8 ^ 2 = 64, and a leading minus binds tighter
    // still, so -2 ^ 2 is 4. MOD cuts its operands to integers and takes the sign of the first:
    // 7.9 and 3 give 1, -7 and 3 give -1. ROUND gives 1.01 for 1.005 although the stored double
    // lies slightly below it. Dates count in days: 25 December to 15 January is 21, and DOW counts
    // Monday as 2.
    const std::vector<std::pair<std::string, double>> cases = {
        {"NUM1", 12.5},
        {"NUM2", -3.25},
        {"IMPORTE", 7.5},
        {"VACIO", 0},
        {"NUM1 * 2", 25},
        {"-NUM1", -12.5},
        {"+NUM1", 12.5},
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"10 - 2 - 3", 5},
        {"12 / 4 / 3", 1},
        {"2 ^ 3 ^ 2", 64},
        {"2 ** 3", 8},
        {"-2 ^ 2", 4},
        {"2 ^ -1", 0.5},
        {"0 ^ 2", 0},
        {"(-8) ^ 0.5", 0},
        {"ABS(-3)", 3},
        {"ASC('A')", 65},
        {"ASC('\xF1')", 0xF1},
        {"ASC('')", 0},
        {"AT('C', 'ABCD')", 3},
        {"AT('CD', 'ABCD')", 3},
        {"AT('', 'AB')", 0},
        {"AT('X', 'AB')", 0},
        {"LEN('ABC')", 3},
        {"LEN(NOMBRE)", 30},
        {"LEN(TRIM(NOMBRE))", 6},
        {"INT(-2.9)", -2},
        {"INT(2.9)", 2},
        {"MOD(-7, 3)", -1},
        {"MOD(7.9, 3)", 1},
        {"MOD(7, -3)", 1},
        {"MOD(5, 0)", 0},
        {"ROUND(2.567, 2)", 2.57},
        {"ROUND(-2.567, 2)", -2.57},
        {"ROUND(2.5, 0)", 3},
        {"ROUND(-2.5, 0)", -3},
        {"ROUND(1.005, 2)", 1.01},
        {"ROUND(2.4, -1)", 2},
        {"MAX(3, 5)", 5},
        {"MIN(3, 5)", 3},
        {"VAL('  12.50')", 12.5},
        {"VAL('-1.5E2')", -150},
        {"VAL('12   ')", 12},
        {"VAL('ABC')", 0},
        {"VAL('')", 0},
        {"VAL('12AB')", 12},
        {"VAL('12.5X')", 125},
        {"VAL('-12X')", 12},
        {"VAL('1E')", 1},
        {"VAL('12.')", 12},
        {"VAL('.5')", 0.5},
        {"VAL('-.5')", -0.5},
        {"VAL('+7')", 7},
        {"VAL('1E400')", HUGE_VAL},
        {"VAL('1E-400')", 0},
        {"1E3", 1000},
        {"DAY(FECHA)", 15},
        {"MONTH(FECHA)", 1},
        {"YEAR(FECHA)", 2024},
        {"DOW(FECHA)", 2},
        {"DAY(BLANCO)", 0},
        {"FECHA - FECHA2", 21},
        {"FECHA", 2460325},
        {"FECHA + 30", 2460355},
        {"FECHA - 1", 2460324},
        {"BLANCO", kBlankDate},
        {"CTOD('01/01/2024')", 2460311},
        {"CTOD('  /  /    ')", kBlankDate},
        {"RECNO()", 1},
        {"CLIENTES->SALDO", 1500.75},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const Value v = run(text);
        EXPECT_TRUE(v.type == 'N' || v.type == 'D');
        // Allows for a few units in the last place, and still matches the infinity expected from
        // VAL('1E400').
        EXPECT_DOUBLE_EQ(v.number, expected);
    }
    EXPECT_NEAR(run("2 ^ 0.5").number, std::sqrt(2.0), 1e-12);
    // DATE() has no fixed answer, so it is compared with the Julian number of the engine's own
    // current day.
    const CalendarDay today = Today();
    EXPECT_EQ(run("DATE()").number, DateToJulian(today.year, today.month, today.day));
}

TEST_F(eval, LogicalResults)
{
    // A single = compares only as far as the right side reaches, so 'ABC' = 'AB' holds and 'AB' =
    // 'ABC' does not, and an empty right side matches nothing. <> is not its opposite: 'ABC' <>
    // 'AB' holds as well. == compares whole texts, so CLIENTE, padded to 20, differs from
    // 'GARCIA'. Letters compare as unsigned bytes, putting 0xE1 after 'z'. A blank date is later
    // than a real one, and .AND. binds tighter than .OR.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"'ABC' = 'AB'", true},
        {"'AB' = 'ABC'", false},
        {"'ABC' = ''", false},
        {"'' = ''", false},
        {"'ABC' == 'AB'", false},
        {"'ABC' == 'ABC'", true},
        {"'ABC' <> 'AB'", true},
        {"'AB' <> 'AB'", false},
        {"'AB' # 'AB'", false},
        {"'AB ' > 'AB'", true},
        {"'AB' < 'AC'", true},
        {"'AB' <= 'AB'", true},
        {"'AB' >= 'ABC'", false},
        {"'\xE1' > 'z'", true},
        {"'BC' $ 'ABCD'", true},
        {"'' $ 'AB'", false},
        {"'ABCDE' $ 'ABCD'", false},
        {"TRIM(CLIENTE) = 'GARC'", true},
        {"CLIENTE = 'GARC'", true},
        {"CLIENTE == 'GARCIA'", false},
        {"Factura='        '", true},
        {"NUM1 = 12.5", true},
        {"NUM1 <> 12.5", false},
        {"NUM1 > NUM2", true},
        {"NUM1 >= 12.5 .AND. NUM1 <= 12.5", true},
        {"NUM1 < 0", false},
        {"FECHA = FECHA", true},
        {"FECHA > FECHA2", true},
        {"FECHA <> FECHA2", true},
        {"BLANCO > FECHA", true},
        {"ACTIVO", true},
        {".NOT. ACTIVO", false},
        {".T. .AND. .F.", false},
        {".T. .OR. .F.", true},
        {".T. .OR. .F. .AND. .F.", true},
        {"(.T. .OR. .F.) .AND. .F.", false},
        {".NOT. .T.", false},
        {".NOT. .NOT. .T.", true},
        {".T. = .T.", true},
        {".F. = .F.", true},
        {".T. <> .F.", true},
        {"1 < 2 = .T.", true},
        {"DELETED()", false},
        {"VAL('12') > 0", true},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const Value v = run(text);
        EXPECT_EQ(v.type, 'L');
        EXPECT_EQ(v.logical, expected);
    }
}

TEST_F(eval, SecondRecord)
{
    // Moves to LOPEZ, whose values differ from GARCIA's in every field read here, so a stale
    // record would show.
    areas.go(1, 2);
    EXPECT_TRUE(run("DELETED()").logical);
    EXPECT_EQ(run("RECNO()").number, 2);
    EXPECT_FALSE(run("ACTIVO").logical);  // 'n'
    EXPECT_FALSE(run("Factura='        '").logical);
    EXPECT_EQ(run("NUM1").number, -0.5);
    EXPECT_EQ(run("DTOS(FECHA)").text, "20240229");
}

TEST_F(eval, LogicalFieldLetters)
{
    areas.open(9, "LOGICOS", {{"L", 'L', 1, 0}});
    const std::pair<const char*, bool> cases[] = {{"T", true},  {"t", true},  {"Y", true},  {"y", true},
                                                  {"F", false}, {"N", false}, {" ", false}, {"?", false}};
    for (const auto& [letter, expected] : cases) {
        // The new record becomes the current one, so run reads the letter just added without a
        // move.
        areas.append(9, {letter});
        EXPECT_EQ(run("L").logical, expected) << letter;
    }
}

TEST_F(eval, FieldReadingEdges)
{
    areas.open(9, "RAROS", {{"TXT", 'C', 6, 0}, {"NUM", 'N', 8, 2}, {"F", 'D', 8, 0}});
    // A NUL inside a text field ends it; numbers read like VAL without trimming, so a
    // left-aligned value stops at its first blank; an impossible date is blank.
    areas.append(9, {std::string("AB\0CD", 5), "1.5", "20230229"});
    // Patches the raw record. Byte 0 is the deletion mark and TXT takes bytes 1 to 6, so NUM
    // begins at offset 7 and fills 8 bytes; the digits now stand at the left with blanks after
    // them.
    auto& rec = areas.area(9).records.back();
    std::copy_n("1.5     ", 8, rec.begin() + 7);
    areas.go(9, 1);
    EXPECT_EQ(run("TXT + '|'").text, "AB|");
    EXPECT_EQ(run("NUM").number, 15);
    // 2023 is not a leap year, so 29 February does not exist and the field reads as blank.
    EXPECT_EQ(run("F").number, kBlankDate);
    EXPECT_EQ(run("DTOS(F)").text, "        ");
}

TEST_F(eval, EmptyTableReadsBlank)
{
    // Area 4 has no record to stand on. Text still comes back at full field width, and numbers,
    // dates and logicals take their blank values.
    areas.current = 4;
    EXPECT_EQ(run("NOMBRE").text, std::string(30, ' '));
    EXPECT_EQ(run("NUM1").number, 0);
    EXPECT_EQ(run("FECHA").number, kBlankDate);
    EXPECT_EQ(run("DTOS(FECHA)").text, "        ");
    EXPECT_FALSE(run("ACTIVO").logical);
    areas.memoReads.clear();
    EXPECT_EQ(run("NOTAS").text, "");
    // The memo is still asked for once, with number 0, and gives an empty text.
    ASSERT_EQ(areas.memoReads.size(), 1u);
    EXPECT_EQ(areas.memoReads[0], (std::pair<int, std::int32_t>{4, 0}));
}

TEST_F(eval, MemoFields)
{
    areas.memoReads.clear();
    // The lines of a memo are joined with nothing between them.
    EXPECT_EQ(run("NOTAS").text, "first linesecond");
    EXPECT_EQ(run("(NOTAS)").text, "first linesecond");
    // Two evaluations make two reads, so a memo's text is not kept from one to the next, and the
    // parentheses add no read of their own.
    ASSERT_EQ(areas.memoReads.size(), 2u);
    EXPECT_EQ(areas.memoReads[0], (std::pair<int, std::int32_t>{1, 1}));
    // Each line is cut to 255 characters and the whole to the pool less one.
    areas.area(1).memos[1] = {std::string(300, 'A'), std::string(10, 'B')};
    // The first line is cut from 300 to 255 characters and fills the whole room, so nothing of the
    // second appears.
    EXPECT_EQ(run("NOTAS").text, std::string(255, 'A'));
    areas.area(1).memos[1] = {std::string(200, 'A'), std::string(100, 'B')};
    // Both lines are under the limit, but only 255 - 200 = 55 characters of the second still fit.
    EXPECT_EQ(run("NOTAS").text, std::string(200, 'A') + std::string(55, 'B'));
}

TEST_F(eval, VirtualFileArea)
{
    // A virtual area is read from value slots instead of record bytes. The test builds an ordinary
    // record first, converts it, and then expects the same results from the slots.
    testexpr::MemArea& v = areas.open(6, "VIRTUAL",
                                      {{"NOMBRE", 'C', 10, 0},
                                       {"PRECIO", 'N', 10, 2},
                                       {"CANT", 'N', 5, 0},
                                       {"FECHA", 'D', 8, 0},
                                       {"OK", 'L', 1, 0},
                                       {"MEMO", 'M', 10, 0}});
    areas.append(6, {"PAN", "1.25", "12", "20240115", "T", "7"});
    v.values.assign(ValuesSize(v.table), 0);
    // The slots must be sized before this call fills them, and the area is marked virtual only
    // afterwards, once there are values to read.
    RecordToValues(v.table, v.values.data());
    v.table.isVirtual = true;
    v.memos[7] = {"virtual memo"};
    // Converting the record kept the field's trailing blanks, so the text is 10 characters long,
    // unlike the shorter one set below.
    EXPECT_EQ(run("NOMBRE + '|'").text, "PAN       |");
    EXPECT_EQ(run("PRECIO").number, 1.25);
    EXPECT_EQ(run("CANT").number, 12);
    EXPECT_EQ(run("DTOS(FECHA)").text, "20240115");
    EXPECT_TRUE(run("OK").logical);
    EXPECT_EQ(run("MEMO").text, "virtual memo");
    // A shorter text in its slot reads as its own length.
    SetSlotText(v.values.data() + ValueSlotOffset(v.table, 1), "AB", 10);
    EXPECT_EQ(run("NOMBRE + '|'").text, "AB|");
}

TEST_F(eval, PlainFieldsReadTheCurrentAreaAliasedOnesTheirOwn)
{
    CompiledExpr* plain = AssignExpr("SUBSTR(NOMBRE, 1, 4)");
    CompiledExpr* aliased = AssignExpr("CLIENTES->SALDO");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(aliased, nullptr);
    EXPECT_STREQ(static_cast<const char*>(Evaluate(plain)), "GARC");
    areas.open(10, "OTRA", {{"TITULO", 'C', 10, 0}});
    areas.append(10, {"OTRO"});
    // Nothing was compiled again: the expression takes field 1 of whatever area is current, so
    // NOMBRE now reads TITULO although the names differ.
    EXPECT_STREQ(static_cast<const char*>(Evaluate(plain)), "OTRO");
    EXPECT_EQ(*static_cast<const double*>(Evaluate(aliased)), 1500.75);
    areas.current = 4;
    // The current area is now an empty one, which would give 0 for a number of its own; the alias
    // keeps reading CLIENTES.
    EXPECT_EQ(*static_cast<const double*>(Evaluate(aliased)), 1500.75);
    FreeExpr(plain);
    FreeExpr(aliased);
}

TEST_F(eval, DivisionByZero)
{
    const Value v = run("7 / 0");
    // A division by zero does not stop the evaluation: it yields 1e250 and leaves the error in the
    // slot for the caller to check.
    EXPECT_EQ(v.number, 1e250);
    EXPECT_EQ(ErrorCode(), 358);
    EXPECT_EQ(TakeErrorDetail(), "Error during evaluation: Divide by 0 [Evaluate/Engine]");
    // The code stays until it is cleared, so each step resets it to keep this error out of later
    // checks.
    SetErrorCode(0);
    EXPECT_EQ(run("7 / 0 + 1").number, 1e250 + 1);  // evaluation goes on
    SetErrorCode(0);
}

TEST_F(eval, WorkingPoolOverflow)
{
    // Compiled for a 30-character field, evaluated where field 1 is 100 characters wide.
    CompiledExpr* e = AssignExpr("NOMBRE");
    ASSERT_NE(e, nullptr);
    // The field in first position is now wider than the working pool that was sized when the
    // expression was compiled, so its 100 characters find no room.
    areas.open(7, "ANCHA", {{"LARGO", 'C', 100, 0}});
    areas.append(7, {std::string(100, 'X')});
    // An overflow gives an empty text and not a null pointer, so a caller must look at the error
    // code to tell it from a truly empty result.
    EXPECT_STREQ(static_cast<const char*>(Evaluate(e)), "");
    EXPECT_EQ(ErrorCode(), 354);
    EXPECT_EQ(TakeErrorDetail(), "Working pool overflow [PARSER/Allocate]");
    SetErrorCode(0);
    areas.current = 1;
    // The failed evaluation does no lasting harm to the expression: back in area 1 it gives the
    // full 30 characters again.
    EXPECT_EQ(std::string(static_cast<const char*>(Evaluate(e))), "GARCIA" + std::string(24, ' '));
    FreeExpr(e);
}

TEST_F(eval, ResultLocationIsStable)
{
    CompiledExpr* e = AssignExpr("NUM1 + 1");
    ASSERT_NE(e, nullptr);
    const void* first = Evaluate(e);
    EXPECT_EQ(*static_cast<const double*>(first), 13.5);
    areas.go(1, 2);
    // The pointer is the same for every evaluation here, so the next one overwrites the earlier
    // result: 12.5 + 1 gives 13.5, then -0.5 + 1 gives 0.5 in the same place. A caller that needs
    // the old value must copy it first.
    EXPECT_EQ(Evaluate(e), first);
    EXPECT_EQ(*static_cast<const double*>(first), 0.5);
    EXPECT_EQ(Evaluate(nullptr), nullptr);
    FreeExpr(e);
}

TEST_F(eval, DateTextsFollowTheSettings)
{
    // Without the century, years are short both ways: DTOC writes 24, YEAR returns 24, and CTOD
    // reads 24 back as 2024.
    SetCentury(false);
    EXPECT_EQ(run("DTOC(FECHA)").text, "15/01/24");
    EXPECT_EQ(run("YEAR(FECHA)").number, 24);
    EXPECT_EQ(run("DTOS(CTOD('15/01/24'))").text, "20240115");
    SetCentury(true);
    // This style changes the names as well as the order and the separator, so days and months come
    // out in Spanish.
    SetDateStyle(6);
    EXPECT_EQ(run("CDOW(FECHA)").text, "Lunes    ");
    EXPECT_EQ(run("CMONTH(FECHA)").text, "Enero     ");
    EXPECT_EQ(run("DTOC(FECHA)").text, "15.01.2024");
    SetDateStyle(0);
    EXPECT_EQ(run("DTOC(FECHA)").text, "01/15/2024");
    // Day and month are taken from the date itself, not from its text, so the month-first style
    // leaves them alone: 15 * 100 + 1 = 1501.
    EXPECT_EQ(run("DAY(FECHA) * 100 + MONTH(FECHA)").number, 1501);
    // The same compiled CTOD reads its text again when the style changes.
    CompiledExpr* e = AssignExpr("DTOS(CTOD('02/01/2024'))");
    // Month first, the text means 1 February; under the style set next, day first, it means 2
    // January.
    EXPECT_STREQ(static_cast<const char*>(Evaluate(e)), "20240201");
    SetDateStyle(2);
    EXPECT_STREQ(static_cast<const char*>(Evaluate(e)), "20240102");
    FreeExpr(e);
}

TEST_F(eval, TheFormsDateFilterSelectsTheRange)
{
    areas.open(8, "VENTAS", {{"FECHA", 'D', 8, 0}, {"TOTAL", 'N', 10, 2}});
    // Both ends of the range and the days just outside them are here, with a leap day and a blank
    // date. The blank one passes the lower bound, since it ranks after real dates, and is kept out
    // only by the upper bound.
    const char* dates[] = {"20231231", "20240101", "20240615", "        ", "20241231", "20250101", "20240229"};
    for (const char* d : dates) areas.append(8, {d, "1.00"});
    CompiledExpr* filter = AssignExpr("Fecha>=ctod('01/01/2024') .AND. Fecha<=ctod('31/12/2024')");
    ASSERT_NE(filter, nullptr);
    // The loop reads the result as a 32-bit integer, which is right only for a logical expression.
    ASSERT_EQ(filter->type, 'L');
    std::vector<int> selected;
    // Records count from 1, so record r holds dates[r - 1], and the filter is compiled once and
    // evaluated anew on each.
    for (int r = 1; r <= static_cast<int>(std::size(dates)); ++r) {
        areas.go(8, r);
        if (*static_cast<const std::int32_t*>(Evaluate(filter))) selected.push_back(r);
    }
    EXPECT_EQ(selected, (std::vector<int>{2, 3, 5, 7}));
    FreeExpr(filter);
}
