// The expression compiler: what compiles (type, width, decimals), what is refused and
// with which message, precedence, abbreviations, aliases and CheckCondition.
#include <gtest/gtest.h>

#include "engine/dvcommon.h"
#include "engine/dvparser.h"
#include "engine/hooks.h"
#include "tests/engine/memareas.h"

using namespace engine;

namespace {

class expr : public testexpr::ExprFixture {
protected:
    void SetUp() override
    {
        ExprFixture::SetUp();
        areas.open(3, "AGENDA", {{"DATE", 'C', 6, 0}});
        areas.open(5, "A_VERY_LONG_ALIAS", {{"X", 'C', 1, 0}});
        areas.open(1, "ALBARANES",
                   {{"NOMBRE", 'C', 30, 0},
                    {"CODIGO", 'C', 10, 0},
                    {"NUM1", 'N', 10, 3},
                    {"NUM2", 'N', 8, 2},
                    {"FECHA", 'D', 8, 0},
                    {"FECHA2", 'D', 8, 0},
                    {"ACTIVO", 'L', 1, 0},
                    {"NOTAS", 'M', 10, 0},
                    {"C_ALBARAN", 'C', 10, 0},
                    {"N_ALBARAN", 'C', 8, 0},
                    {"N_LINEA", 'N', 4, 0},
                    {"IMPORTE", 'F', 12, 2}});
    }

    // The error detail of a refused text (and that nothing was returned).
    std::string refusal(const std::string& text)
    {
        CompiledExpr* e = AssignExpr(text);
        EXPECT_EQ(e, nullptr) << text;
        if (e) FreeExpr(e);
        EXPECT_EQ(ErrorCode(), 351) << text;
        return TakeErrorDetail();
    }

    std::vector<ExprOp> ops(const std::string& text)
    {
        CompiledExpr* e = AssignExpr(text);
        std::vector<ExprOp> out;
        if (!e) return out;
        for (const ExprInstr& in : e->code) out.push_back(in.op);
        FreeExpr(e);
        return out;
    }
};

}  // namespace

TEST_F(expr, TextsThatCompile)
{
    struct Case {
        const char* text;
        char type;
        int width;
        int decimals;
    };
    const Case cases[] = {
        // Character results keep a lone field's width, through functions without pool bytes.
        {"NOMBRE", 'C', 30, 0},
        {"UPPER(NOMBRE)", 'C', 30, 0},
        {"upper(nombre)", 'C', 30, 0},
        {"TRIM(NOMBRE)", 'C', 30, 0},
        {"UPPE(NOMBRE)", 'C', 30, 0},
        {"\tNOMBRE\t", 'C', 30, 0},
        {"DTOS(FECHA)", 'C', 8, 0},
        {"CODIGO+NOMBRE", 'C', 0, 0},
        {"STR(NUM1)", 'C', 0, 0},
        {"SUBSTR(NOMBRE,1,3)", 'C', 0, 0},
        {"SUBS(NOMBRE,1,3)", 'C', 0, 0},
        {"SUBST(NOMBRE,1,3)", 'C', 0, 0},
        {"LEFT(NOMBRE, 3)", 'C', 0, 0},
        {"n_albaran+str(n_linea)", 'C', 0, 0},
        {"IIF(ACTIVO, 'SI', 'NO')", 'C', 0, 0},
        {"REPL('-', 5)", 'C', 0, 0},
        {"REPLICAT('-', 5)", 'C', 0, 0},
        {"CMON(FECHA)", 'C', 0, 0},
        {"SOUN(NOMBRE)", 'C', 0, 0},
        {"STUF(NOMBRE, 1, 2, 'X')", 'C', 0, 0},
        {"LTRI(NOMBRE) + RTRI(CODIGO) + LOWE(NOMBRE)", 'C', 0, 0},
        {"RIGH(NOMBRE, 2) + SPAC(2) + CHR(65) + CDOW(FECHA) + DTOC(FECHA)", 'C', 0, 0},
        // Numeric results: a lone numeric field keeps its width and decimals.
        {"NUM1", 'N', 10, 3},
        {"-NUM1", 'N', 10, 3},
        {"+NUM1", 'N', 10, 3},
        {"(NUM1)", 'N', 10, 3},
        {"N_LINEA", 'N', 4, 0},
        {"IMPORTE", 'N', 12, 2},
        {"NUM1*2", 'N', 13, 2},
        {"NUM1+NUM2", 'N', 8, 2},
        {"FECHA - FECHA2", 'N', 8, 2},
        {"2 ^ 3 ^ 2", 'N', 13, 2},
        {"2 ** 3", 'N', 13, 2},
        {"1E3", 'N', 13, 2},
        {"RECNO()", 'N', 13, 2},
        {"RECN()", 'N', 13, 2},
        {"MIN(1, 2) + MAX(3, 4) + MOD(5, 2) + ROUN(1.5, 0) + INT(2) + ABS(-1)", 'N', 13, 2},
        {"ASC('A') + AT('A', 'B') + LEN(NOMBRE) + VAL('1')", 'N', 13, 2},
        {"DAY(FECHA) + MONT(FECHA) + YEAR(FECHA) + DOW(FECHA)", 'N', 8, 2},  // the last field sets the width
        // Dates.
        {"FECHA + 30", 'D', 8, 0},
        {"30 + FECHA", 'D', 8, 0},
        {"FECHA - 30", 'D', 8, 0},
        {"MAX(FECHA, FECHA2)", 'D', 8, 0},
        {"DATE()", 'D', 8, 0},
        {"ctod('01/01/2024')", 'D', 8, 0},
        // Logical.
        {"VAL(C_ALBARAN) > 0", 'L', 1, 0},
        {"ACTIVO .AND. ACTIVO", 'L', 1, 0},
        {"ACTIVO .and. .not. ACTIVO .or. .T.", 'L', 1, 0},
        {".NOT. (NUM1 = NUM2)", 'L', 1, 0},
        {"NUM1 = NUM2 = ACTIVO", 'L', 1, 0},
        {"'ABC' $ NOMBRE", 'L', 1, 0},
        {"NOMBRE == 'GARCIA' .OR. NOMBRE <> 'X' .OR. NOMBRE # 'Y'", 'L', 1, 0},
        {"FECHA >= FECHA2 .AND. NUM1 < 2 .AND. NOMBRE <= 'M' .AND. .F. = ACTIVO", 'L', 1, 0},
        {"DELETED()", 'L', 1, 0},
        {"DELE()", 'L', 1, 0},
        {"DELET()", 'L', 1, 0},
        {"Fecha>=ctod('01/01/2024') .AND. Fecha<=ctod('31/12/2024')", 'L', 1, 0},
        {"Fecha>=CTOD('01/01/2024') .and. Fecha<=CTOD('31/12/2024')", 'L', 1, 0},
        // Aliases.
        {"CLIENTES->NOMBRE", 'C', 40, 0},
        {"clientes->saldo", 'N', 12, 2},
        {"NOMBRE + CLIENTES->NOMBRE", 'C', 0, 0},
        // Memo only alone or in parentheses.
        {"NOTAS", 'M', 256, 0},
        {"(NOTAS)", 'M', 256, 0},
        // A literal left open after a complete expression ends the text.
        {"NOMBRE 'ABC", 'C', 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CompiledExpr* e = AssignExpr(c.text);
        ASSERT_NE(e, nullptr) << TakeErrorDetail();
        EXPECT_EQ(e->type, c.type);
        EXPECT_EQ(e->width, c.width);
        EXPECT_EQ(e->decimals, c.decimals);
        EXPECT_EQ(ExpressionText(e), c.text);
        FreeExpr(e);
        EXPECT_EQ(e, nullptr);
    }
}

TEST_F(expr, TextsThatAreRefused)
{
    const std::string syntax = "Syntax error";
    auto op = [](const char* o) { return std::string("PARSER:Type mismatch in expression \"") + o + "\""; };
    auto fn = [](const char* f) { return std::string("PARSER:Type mismatch in function \"") + f + "\""; };
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ACTIVO.AND.ACTIVO", syntax},
        {"", syntax},
        {"   ", syntax},
        {"DATE", syntax},
        {"NOMBRE = 'ABC", syntax},
        {"SUB(NOMBRE,1,3)", syntax},
        {"SUBSTRI(NOMBRE,1,3)", syntax},
        {"SUBSTR(NOMBRE,1)", syntax},
        {"SUBSTR(NOMBRE,1,2,3)", syntax},
        {"DATE(1)", syntax},
        {"ABS", syntax},
        {"ABS(1", syntax},
        {"(NUM1", syntax},
        {"NUM1)", syntax},
        {"NUM1 NUM2", syntax},
        {"NUM1 ! 2", syntax},
        {"NUM1 != 2", syntax},
        {"NUM1\r\n", syntax},
        {"NUM1 +", syntax},
        {".AND. ACTIVO", syntax},
        {"NOMBRE(1)", syntax},
        {".5 + 1", syntax},
        {"XCLIENTES->NOMBRE", syntax},
        {"CLIENTES->CODIGO", syntax},
        {"A_VERY_LON->X", syntax},
        {"A_VERY_LONG_ALIAS->X", syntax},
        {"1,2", syntax},
        {"NOMBRE + 1", op("+")},
        {"FECHA + FECHA2", op("+")},
        {"NOTAS + 'X'", op("+")},
        {"1 - FECHA", op("-")},
        {"NOMBRE - 1", op("-")},
        {"NOMBRE * 2", op("*")},
        {"NOMBRE / 2", op("/")},
        {"NOMBRE ^ 2", op("** or ^")},
        {"NOMBRE ** 2", op("** or ^")},
        {"NOMBRE = 1", op("=")},
        {"NOMBRE <> 1", op("<>")},
        {"NOMBRE # 1", op("<>")},
        {"ACTIVO < ACTIVO", op("<")},
        {"ACTIVO > .T.", op(">")},
        {"ACTIVO <= ACTIVO", op("<=")},
        {"ACTIVO >= ACTIVO", op(">=")},
        {"NUM1 == NUM2", op("==")},
        {"NOMBRE $ 1", op("$")},
        {"NUM1 .AND. ACTIVO", op(".AND.")},
        {"ACTIVO .OR. 1", op(".OR.")},
        {".NOT. NUM1 = NUM2", op(".NOT.")},
        {"-NOMBRE", op("Unary -")},
        {"+NOMBRE", op("Unary +")},
        {"UPPER(NUM1)", fn("UPPER")},
        {"UPPER(NOTAS)", fn("UPPER")},
        {"SUBS(NUM1,1,2)", fn("SUBSTR")},
        {"IIF(ACTIVO, 1, 2)", fn("IIF")},
        {"MAX(NUM1, FECHA)", fn("MAX")},
        {"STR('1')", fn("STR")},
        {"CTOD(FECHA)", fn("CTOD")},
        {"DTOS(NOMBRE)", fn("DTOS")},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(refusal(text), "Error in expression : " + message + "\r\n[" + text + "]\r\n [AssignExpr]");
    }
}

TEST_F(expr, ErrorContextWindow)
{
    // Detected at the 70th character of 120: the 51 characters ending there.
    const std::string text = "'" + std::string(60, 'A') + "' + XXXXX + '" + std::string(45, 'B') + "'";
    ASSERT_EQ(text.size(), 120u);
    EXPECT_EQ(refusal(text), "Error in expression : Syntax error\r\n[..." + text.substr(19, 51) + "...]\r\n [AssignExpr]");

    // Within the first 50 characters: the window starts at the beginning.
    const std::string early = "XXXXX + '" + std::string(100, 'C') + "'";
    EXPECT_EQ(refusal(early), "Error in expression : Syntax error\r\n[" + early.substr(0, 51) + "...]\r\n [AssignExpr]");

    // At the end of a longer text: nothing follows the window.
    const std::string late = "'" + std::string(55, 'D') + "' + 1";
    EXPECT_EQ(refusal(late), "Error in expression : PARSER:Type mismatch in expression \"+\"\r\n[..." +
                                 late.substr(late.size() - 51) + "]\r\n [AssignExpr]");
}

TEST_F(expr, LongTextsAndParserStack)
{
    // 127 nested parentheses fit the parser stack; prefix minus and parentheses nested
    // 84 deep do not.
    const std::string deep = std::string(127, '(') + "1" + std::string(127, ')');
    CompiledExpr* e = AssignExpr(deep);
    ASSERT_NE(e, nullptr) << TakeErrorDetail();
    FreeExpr(e);
    std::string overflow;
    for (int i = 0; i < 84; ++i) overflow += "-(";
    overflow += "1" + std::string(84, ')');
    const std::string detail = refusal(overflow);
    EXPECT_EQ(detail.substr(0, 49), "Error in expression : Parser_stack_overflow\r\n[...");
    EXPECT_NE(detail.find("...]\r\n [AssignExpr]"), std::string::npos);

    // 255 characters are the limit of a text; a longer one is refused, never cut.
    std::string sum = "1";
    while (sum.size() < 253) sum += "+1";
    ASSERT_EQ(sum.size(), 253u);
    e = AssignExpr(sum + "+1");
    ASSERT_NE(e, nullptr) << TakeErrorDetail();
    FreeExpr(e);
    const std::string tooLong = sum + "+12";
    EXPECT_EQ(refusal(tooLong),
              "Error in expression : Syntax error\r\n[..." + tooLong.substr(204, 51) + "...]\r\n [AssignExpr]");

    // Names and numbers are at most 80 characters.
    EXPECT_EQ(refusal(std::string(81, 'A')).substr(0, 34), "Error in expression : Syntax error");
    EXPECT_EQ(refusal(std::string(81, '1')).substr(0, 34), "Error in expression : Syntax error");
}

TEST_F(expr, DateIsAFieldWhereTheTableHasOne)
{
    areas.current = 3;
    CompiledExpr* field = AssignExpr("DATE");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->type, 'C');
    EXPECT_EQ(field->width, 6);
    CompiledExpr* call = AssignExpr("date()");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->type, 'D');
    FreeExpr(field);
    FreeExpr(call);
}

TEST_F(expr, PrecedenceInTheCode)
{
    using O = ExprOp;
    EXPECT_EQ(ops("2 ^ 3 ^ 2"), (std::vector<O>{O::PushN, O::PushN, O::Pow, O::PushN, O::Pow, O::End}));
    EXPECT_EQ(ops("-2 ^ 2"), (std::vector<O>{O::PushN, O::Neg, O::PushN, O::Pow, O::End}));
    EXPECT_EQ(ops("2 ** 3"), ops("2 ^ 3"));
    EXPECT_EQ(ops("+NUM1"), ops("NUM1"));
    EXPECT_EQ(ops(".T. .OR. .F. .AND. ACTIVO"), (std::vector<O>{O::PushL, O::PushL, O::FieldL, O::And, O::Or, O::End}));
    EXPECT_EQ(ops(".NOT. ACTIVO = ACTIVO"), (std::vector<O>{O::FieldL, O::Not, O::FieldL, O::EqL, O::End}));
    EXPECT_EQ(ops("1 + 2 * 3 - 4"),
              (std::vector<O>{O::PushN, O::PushN, O::PushN, O::Mul, O::AddNN, O::PushN, O::SubNN, O::End}));
    EXPECT_EQ(ops("1 < 2 = .T."), (std::vector<O>{O::PushN, O::PushN, O::LtN, O::PushL, O::EqL, O::End}));
    EXPECT_EQ(ops("FECHA - FECHA2"), (std::vector<O>{O::FieldD, O::FieldD, O::SubDD, O::End}));
    EXPECT_EQ(ops("30 + FECHA"), (std::vector<O>{O::PushN, O::FieldD, O::AddND, O::End}));

    // Field and area numbers are fixed when compiling.
    CompiledExpr* e = AssignExpr("CLIENTES->SALDO + NUM2");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code[0].field, 2);
    EXPECT_EQ(e->code[0].area, 2);
    EXPECT_EQ(e->code[1].field, 4);
    EXPECT_EQ(e->code[1].area, 0);
    FreeExpr(e);
}

TEST_F(expr, CheckCondition)
{
    EXPECT_EQ(CheckCondition(""), 359);
    EXPECT_EQ(CheckCondition("   \r\n"), 359);
    EXPECT_EQ(CheckCondition("NOMBRE"), 362);
    EXPECT_EQ(CheckCondition("NOTAS"), 362);
    EXPECT_EQ(CheckCondition("VAL(C_ALBARAN)>0"), 0);
    EXPECT_EQ(CheckCondition("ACTIVO   "), 0);
    EXPECT_EQ(CheckCondition("NOMBRE +"), 351);
    // Nothing is left pending, and the settings it changes are restored.
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(LastErrorText(), "");
    EXPECT_EQ(MemoPoolSize(), 256);
    EXPECT_FALSE(ImmediateErrors());
    SetImmediateErrors(true);
    EXPECT_EQ(CheckCondition("NOMBRE +"), 351);  // no message box, no stop
    EXPECT_TRUE(ImmediateErrors());
    SetImmediateErrors(false);
}

TEST_F(expr, CompilingClearsOnlyExpressionErrors)
{
    SetErrorCode(358);
    CompiledExpr* e = AssignExpr("NUM1");
    EXPECT_EQ(ErrorCode(), 0);
    FreeExpr(e);
    SetErrorCode(201);
    e = AssignExpr("NUM1");
    EXPECT_EQ(ErrorCode(), 201);
    FreeExpr(e);
    SetErrorCode(0);
}

TEST_F(expr, FreeExprIgnoresWhatItDidNotMake)
{
    CompiledExpr* none = nullptr;
    FreeExpr(none);
    CompiledExpr stranger;
    CompiledExpr* p = &stranger;
    FreeExpr(p);
    EXPECT_EQ(p, &stranger);
    CompiledExpr* e = AssignExpr("NUM1");
    CompiledExpr* copy = e;
    FreeExpr(e);
    EXPECT_EQ(e, nullptr);
    FreeExpr(copy);  // already released: ignored
}

TEST_F(expr, RaiseModeThrowsTheFullText)
{
    SetImmediateErrors(true);
    SetRaiseMode(true);
    try {
        AssignExpr("NOMBRE + 1");
        ADD_FAILURE() << "no exception";
    } catch (const EDorvoError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Error # 351 (Undefined error)\r\nError in expression : PARSER:Type mismatch "
                  "in expression \"+\"\r\n[NOMBRE + 1]\r\n [AssignExpr]");
    }
}

TEST_F(expr, HooksAreRegisteredAtStartup)
{
    ExpressionHooks& h = Expressions();
    ASSERT_TRUE(h.present);
    CompiledExpr* e = h.compile("NUM1 > 1");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(h.resultType(e), 'L');
    EXPECT_EQ(h.text(e), "NUM1 > 1");
    areas.append(1, {"X", "", "2"});
    EXPECT_EQ(*static_cast<const std::int32_t*>(h.evaluate(e)), 1);
    CurrentKeyExpr() = e;
    EXPECT_EQ(*static_cast<const std::int32_t*>(h.evaluateCurrentKey()), 1);
    h.release(e);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(CurrentKeyExpr(), nullptr);  // releasing the key expression empties the slot
    EXPECT_EQ(h.evaluateCurrentKey(), nullptr);
    ClearHookTables();
    EXPECT_FALSE(Expressions().present);
}
