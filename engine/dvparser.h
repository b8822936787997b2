#pragma once
// The expression language of index keys, FOR conditions, filters and WHILE conditions:
// the compiler (AssignExpr) that turns a text into a postfix instruction list with every
// operand type resolved, and the evaluator (Evaluate) that runs it against the current
// record. Types: C text, N number, D date (Julian day, blank = 1e100), L logical, M memo.
//
// The compiler and the evaluator keep engine-wide state and are not re-entrant; the
// engine never nests them. Errors go to the engine's error slot (dvcommon.h):
// 351 compile errors, 354 working pool overflow, 358 division by zero.
//
// The work areas reach the expression layer through ExpressionHooks (hooks.h); the
// expression layer reaches the work areas through ExprAreaAccess below.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/dvdbflow.h"

namespace engine {

// What the evaluator and the compiler need of the work areas. The work-area layer
// installs one with SetExprAreaAccess; until then no field, alias or record is seen.
class ExprAreaAccess {
public:
    virtual ~ExprAreaAccess() = default;
    // The current work area, 0 when none is selected.
    virtual int CurrentArea() const = 0;
    // The alias of an area (upper case), empty when the area holds nothing.
    virtual std::string Alias(int area) const = 0;
    // The open table of an area (its field table and record count), none when empty.
    virtual const TDbfTable* Table(int area) const = 0;
    // The area's current record: the record bytes (delete flag first, ANSI text) of a
    // table file, or the typed value buffer (dbf4.h layout) of a virtual file.
    virtual const std::uint8_t* RecordBuffer(int area) const = 0;
    // The area's current record number.
    virtual std::int32_t RecordNumber(int area) const = 0;
    // The lines of the memo whose first block is `block` in the area's memo file, read
    // with that area made current. Called only for memo fields.
    virtual std::vector<std::string> MemoLines(int area, std::int32_t block) = 0;
};

void SetExprAreaAccess(ExprAreaAccess* access);
ExprAreaAccess* GetExprAreaAccess();

// --- Compiled form ------------------------------------------------------------------------

enum class ExprOp : std::uint8_t {
    End,
    PushC,
    PushN,
    PushL,
    FieldC,
    FieldN,
    FieldD,
    FieldL,
    FieldM,  // area 0: the area current at evaluation
    AddNN,
    AddND,
    AddDN,
    AddCC,
    SubNN,
    SubDN,
    SubDD,
    SubCC,
    Mul,
    Div,
    Pow,
    Neg,
    EqN,
    NeN,
    LtN,
    GtN,
    LeN,
    GeN,  // N,N and D,D
    EqC,
    NeC,
    LtC,
    GtC,
    LeC,
    GeC,
    ExactC,
    ContainsC,
    EqL,
    NeL,
    And,
    Or,
    Not,
    Abs,
    Asc,
    At,
    Cdow,
    Chr,
    Cmonth,
    Ctod,
    Date,
    Day,
    Deleted,
    Dow,
    Dtoc,
    Dtos,
    Iif,
    Int,
    Left,
    Len,
    Lower,
    Ltrim,
    Max,
    Min,
    Mod,
    Month,
    Recno,
    Replicate,
    Right,
    Round,
    Rtrim,
    Soundex,
    Space,
    Str,
    Stuff,
    Substr,
    Trim,
    Upper,
    Val,
    Year,
};

struct ExprInstr {
    ExprOp op = ExprOp::End;
    std::uint8_t count = 0;      // stack values consumed (STR: its argument count)
    std::int32_t field = 0;      // field number, 1-based (field reads)
    std::int32_t area = 0;       // area of an aliased field read, else 0
    double number = 0;           // PushN
    std::int32_t logical = 0;    // PushL
    const char* text = nullptr;  // PushC: the literal's text
    std::uint16_t textLength = 0;
    std::uint16_t literal = 0;  // PushC: index in the literal list
    // CTOD of a literal is read once per date setting: the last input and its answer.
    mutable char cacheText[11] = {};
    mutable std::uint8_t cacheLength = 0xFF;
    mutable int cacheStyle = -1;
    mutable bool cacheCentury = false;
    mutable int cacheWindow = 0;
    mutable double cacheValue = 0;
};

struct ExprCell {
    char type = 0;
    double number = 0;         // N, D
    std::int32_t logical = 0;  // L
    char* text = nullptr;      // C, M: in the working pool
    std::uint16_t length = 0;  // C, M: characters before the NUL
    std::uint16_t mark = 0;    // pool position before the text was pushed
};

struct CompiledExpr {
    std::string source;
    char type = 0;  // C, N, D, L or M
    std::uint16_t width = 0;
    std::uint8_t decimals = 0;
    const void* result = nullptr;  // where Evaluate leaves the value
    std::vector<std::string> literals;
    std::vector<ExprInstr> code;
    std::vector<ExprCell> stack;   // created on the first evaluation
    std::uint16_t stackDepth = 0;  // the deepest the stack gets
    std::uint16_t poolSize = 0;
    std::unique_ptr<char[]> pool;
};

// --- Compiler -------------------------------------------------------------------------------
CompiledExpr* AssignExpr(const std::string& text);
void FreeExpr(CompiledExpr*& expr);
std::string ExpressionText(const CompiledExpr* expr);
// 0 when the text compiles to a logical; 359 for an empty text, 362 for another type,
// else the compiler's code. Never raises and leaves no error pending.
int CheckCondition(const std::string& text);

// The pool size of a memo result (256; 0 while CheckCondition runs).
std::uint16_t MemoPoolSize();
void SetMemoPoolSize(std::uint16_t size);

// --- Evaluator ------------------------------------------------------------------------------
// The result location: a NUL-terminated text (C, M), a double (N, D) or a 32-bit integer
// (L), valid until the next evaluation of the same expression; none for none.
const void* Evaluate(CompiledExpr* expr);
// The slot the index layer fills before EvaluateCurrentKey.
CompiledExpr*& CurrentKeyExpr();
const void* EvaluateCurrentKey();

// VAL's reading of a text (no trailing-blank removal here): a number, or when the text
// stops being one early, the digits read so far as a whole number.
double ValOfText(const char* text, std::size_t length);

// Fills the expression hooks (engine start-up).
void RegisterExpressionHooks();

}  // namespace engine
