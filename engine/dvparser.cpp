// The expression compiler: scanner, name resolution, the word table and a
// recursive-descent parser that emits postfix code with every operand type resolved.
#include "engine/dvparser.h"

#include <algorithm>
#include <cstring>

#include "engine/dvcommon.h"
#include "engine/hooks.h"

namespace engine {

namespace {

constexpr std::size_t kMaxText = 255;
// The limit counts the characters of a number or of a whole name. For an aliased field the alias
// and the arrow count too. String literals are not held to it.
constexpr std::size_t kMaxToken = 80;
// Bound on Compiler::depth, which counts the parser's own nesting and not the evaluation stack. It
// keeps the recursion finite. With 149 nested parentheses around an operand the depth reaches 150
// and passes, while one more pair fails.
constexpr int kParserStack = 150;
constexpr int kAliasAreas = 32;
constexpr std::size_t kAliasLength = 10;
// Must stay within 350 to 363, the range of codes AssignExpr clears before it compiles.
constexpr std::uint16_t kCompileError = 351;

// --- Word table -------------------------------------------------------------------------

enum class Word {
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
    False,
    True,
    Not,
    Or,
    And,
};

// One entry per word. The parser works with the Word value and the spelling tables stay here, so
// an abbreviation such as CMON compiles to the same code as CMONTH.
struct WordEntry {
    Word word;
    const char* name;                // the name of type-mismatch messages
    std::vector<const char*> forms;  // every accepted spelling
    // Bytes the word adds to the result pool each time it is scanned. An expression that uses CHR
    // twice therefore reserves 4 bytes for it.
    std::uint16_t poolBytes;
};

const std::vector<WordEntry>& wordTable()
{
    static const std::vector<WordEntry> table = {
        {Word::Abs, "ABS", {"ABS"}, 0},
        {Word::Asc, "ASC", {"ASC"}, 0},
        {Word::At, "AT", {"AT"}, 0},
        {Word::Cdow, "CDOW", {"CDOW"}, 15},
        {Word::Chr, "CHR", {"CHR"}, 2},
        {Word::Cmonth, "CMONTH", {"CMONTH", "CMON", "CMONT"}, 15},
        {Word::Ctod, "CTOD", {"CTOD"}, 0},
        {Word::Date, "DATE", {"DATE"}, 0},
        {Word::Day, "DAY", {"DAY"}, 0},
        {Word::Deleted, "DELETED", {"DELETED", "DELE", "DELET", "DELETE"}, 0},
        {Word::Dow, "DOW", {"DOW"}, 0},
        {Word::Dtoc, "DTOC", {"DTOC"}, 11},
        {Word::Dtos, "DTOS", {"DTOS"}, 9},
        {Word::Iif, "IIF", {"IIF"}, 256},
        {Word::Int, "INT", {"INT"}, 0},
        {Word::Left, "LEFT", {"LEFT"}, 0},
        {Word::Len, "LEN", {"LEN"}, 0},
        {Word::Lower, "LOWER", {"LOWER", "LOWE"}, 0},
        {Word::Ltrim, "LTRIM", {"LTRIM", "LTRI"}, 0},
        {Word::Max, "MAX", {"MAX"}, 0},
        {Word::Min, "MIN", {"MIN"}, 0},
        {Word::Mod, "MOD", {"MOD"}, 0},
        {Word::Month, "MONTH", {"MONTH", "MONT"}, 0},
        {Word::Recno, "RECNO", {"RECNO", "RECN"}, 0},
        {Word::Replicate, "REPLICATE", {"REPLICATE", "REPL", "REPLI", "REPLIC", "REPLICA", "REPLICAT"}, 256},
        {Word::Right, "RIGHT", {"RIGHT", "RIGH"}, 0},
        {Word::Round, "ROUND", {"ROUND", "ROUN"}, 0},
        {Word::Rtrim, "RTRIM", {"RTRIM", "RTRI"}, 0},
        {Word::Soundex, "SOUNDEX", {"SOUNDEX", "SOUN", "SOUND", "SOUNDE"}, 15},
        {Word::Space, "SPACE", {"SPACE", "SPAC"}, 256},
        {Word::Str, "STR", {"STR"}, 256},
        {Word::Stuff, "STUFF", {"STUFF", "STUF"}, 0},
        {Word::Substr, "SUBSTR", {"SUBSTR", "SUBS", "SUBST"}, 0},
        {Word::Trim, "TRIM", {"TRIM"}, 0},
        {Word::Upper, "UPPER", {"UPPER", "UPPE"}, 0},
        {Word::Val, "VAL", {"VAL"}, 0},
        {Word::Year, "YEAR", {"YEAR"}, 0},
        {Word::False, ".F.", {".F."}, 0},
        {Word::True, ".T.", {".T."}, 0},
        {Word::Not, ".NOT.", {".NOT."}, 0},
        {Word::Or, ".OR.", {".OR."}, 0},
        {Word::And, ".AND.", {".AND."}, 0},
    };
    return table;
}

// The comparison is exact, so the name must already be in upper case, as scanName makes it. An
// abbreviation matches only if it is listed: REPLI is found, REP is not.
const WordEntry* findWord(const std::string& name)
{
    for (const WordEntry& w : wordTable()) {
        for (const char* f : w.forms) {
            if (name == f) return &w;
        }
    }
    return nullptr;
}

// --- Function signatures -----------------------------------------------------------------

struct Signature {
    ExprOp op;
    // Compared as a whole with the string of argument types that parseCall collects. An empty
    // string stands for a call without arguments.
    const char* args;  // one type letter per argument
    char result;
};

// The forms a function accepts; MAX, MIN and STR have more than one.
std::vector<Signature> signaturesOf(Word w)
{
    switch (w) {
    case Word::Abs: return {{ExprOp::Abs, "N", 'N'}};
    case Word::Asc: return {{ExprOp::Asc, "C", 'N'}};
    case Word::At: return {{ExprOp::At, "CC", 'N'}};
    case Word::Cdow: return {{ExprOp::Cdow, "D", 'C'}};
    case Word::Chr: return {{ExprOp::Chr, "N", 'C'}};
    case Word::Cmonth: return {{ExprOp::Cmonth, "D", 'C'}};
    case Word::Ctod: return {{ExprOp::Ctod, "C", 'D'}};
    case Word::Date: return {{ExprOp::Date, "", 'D'}};
    case Word::Day: return {{ExprOp::Day, "D", 'N'}};
    case Word::Deleted: return {{ExprOp::Deleted, "", 'L'}};
    case Word::Dow: return {{ExprOp::Dow, "D", 'N'}};
    case Word::Dtoc: return {{ExprOp::Dtoc, "D", 'C'}};
    case Word::Dtos: return {{ExprOp::Dtos, "D", 'C'}};
    case Word::Iif: return {{ExprOp::Iif, "LCC", 'C'}};
    case Word::Int: return {{ExprOp::Int, "N", 'N'}};
    case Word::Left: return {{ExprOp::Left, "CN", 'C'}};
    case Word::Len: return {{ExprOp::Len, "C", 'N'}};
    case Word::Lower: return {{ExprOp::Lower, "C", 'C'}};
    case Word::Ltrim: return {{ExprOp::Ltrim, "C", 'C'}};
    case Word::Max: return {{ExprOp::Max, "NN", 'N'}, {ExprOp::Max, "DD", 'D'}};
    case Word::Min: return {{ExprOp::Min, "NN", 'N'}, {ExprOp::Min, "DD", 'D'}};
    case Word::Mod: return {{ExprOp::Mod, "NN", 'N'}};
    case Word::Month: return {{ExprOp::Month, "D", 'N'}};
    case Word::Recno: return {{ExprOp::Recno, "", 'N'}};
    case Word::Replicate: return {{ExprOp::Replicate, "CN", 'C'}};
    case Word::Right: return {{ExprOp::Right, "CN", 'C'}};
    case Word::Round: return {{ExprOp::Round, "NN", 'N'}};
    case Word::Rtrim: return {{ExprOp::Rtrim, "C", 'C'}};
    case Word::Soundex: return {{ExprOp::Soundex, "C", 'C'}};
    case Word::Space: return {{ExprOp::Space, "N", 'C'}};
    case Word::Str: return {{ExprOp::Str, "N", 'C'}, {ExprOp::Str, "NN", 'C'}, {ExprOp::Str, "NNN", 'C'}};
    case Word::Stuff: return {{ExprOp::Stuff, "CNNC", 'C'}};
    case Word::Substr: return {{ExprOp::Substr, "CNN", 'C'}};
    case Word::Trim: return {{ExprOp::Trim, "C", 'C'}};
    case Word::Upper: return {{ExprOp::Upper, "C", 'C'}};
    case Word::Val: return {{ExprOp::Val, "C", 'N'}};
    case Word::Year: return {{ExprOp::Year, "D", 'N'}};
    // The operators and the logical constants have no call form. The empty list is how parseCall
    // recognises a word that cannot start an operand.
    default: return {};
    }
}

// --- Tokens -------------------------------------------------------------------------------

enum class Tok {
    End,
    String,
    Number,
    Field,
    Word,
    Plus,
    Minus,
    Star,
    Slash,
    Power,
    Eq,
    Exact,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Dollar,
    LParen,
    RParen,
    Comma,
    Invalid,
};

struct Token {
    Tok kind = Tok::End;
    std::string text;  // literal text
    double number = 0;
    const WordEntry* word = nullptr;
    // Stays 0 for a field named without an alias, even though it was resolved in the current area.
    // That is how the emitted instruction tells the two cases apart.
    int area = 0;         // aliased field: its area
    int fieldNumber = 0;  // 1-based
    char fieldType = 0;   // the value type of the field (F read as N)
    ExprOp fieldOp = ExprOp::End;
};

// Thrown anywhere below AssignExpr and caught there, so the parse functions need no error returns.
// Counters such as depth are left as they are, because the Compiler object is dropped with the
// failed parse.
struct ParseError {
    std::string message;
};

// Holds the state of a single compilation. The parser looks one token ahead: tok is the first
// token not yet used, and each parse function leaves it on the token after its construct. The
// parse functions return the type letter of what they compiled and append the code to expr as they
// go.
struct Compiler {
    std::string text;  // at most 255 characters
    std::size_t pos = 0;
    std::size_t consumed = 0;  // characters the scanner has taken
    Token tok;
    CompiledExpr* expr = nullptr;
    // The scanner sets both trackers in text order, without regard to the grammar, so they reflect
    // the last tokens read. AssignExpr derives the width and decimals of the result from them. A
    // value of -1 in decimalsTracker means that nothing scanned so far has set it.
    int widthTracker = 0;
    int decimalsTracker = -1;
    int poolSize = 0;
    int depth = 0;
    // Simulated evaluation stack, kept by emit. Its highest level becomes the stackDepth of the
    // expression.
    int stackNow = 0;
    int stackMax = 0;

    [[noreturn]] void syntaxError() { throw ParseError{"Syntax error"}; }
    [[noreturn]] void operatorMismatch(const char* op)
    {
        throw ParseError{std::string("PARSER:Type mismatch in expression \"") + op + "\""};
    }
    [[noreturn]] void functionMismatch(const char* name)
    {
        throw ParseError{std::string("PARSER:Type mismatch in function \"") + name + "\""};
    }
    // Every push is undone by subtracting the same amount from depth once the construct is
    // complete, so depth reflects what is still open. A new recursive construct needs such a pair,
    // or deep input could exhaust the real call stack.
    void push(int entries)
    {
        depth += entries;
        if (depth > kParserStack) throw ParseError{"Parser_stack_overflow"};
    }

    // --- Scanner -----------------------------------------------------------------------
    static char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
    static bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    // Reading past the end gives a NUL, so the scanner can look ahead without bounds checks.
    // AssignExpr cuts the text at its first NUL, which makes this value a sure sign of the end.
    char at(std::size_t i) const { return i < text.size() ? text[i] : '\0'; }

    // Moves consumed together with pos. Since contextOf places the error window by consumed, the
    // scanner calls this before it reports an error.
    void take(std::size_t to)
    {
        pos = to;
        consumed = to;
    }

    // The extra byte leaves room for a terminator. Resetting the width to 0 marks the result as no
    // longer having the width of a single field, and the decimals fall back to 2.
    void literalScanned(int length)
    {
        poolSize += length + 1;
        widthTracker = 0;
        decimalsTracker = 2;
    }

    // Replaces tok with the next token. It also adds to the pool and changes the trackers, so the
    // text must be scanned once, from front to back. Rescanning a token would count its bytes
    // twice.
    void next()
    {
        std::size_t i = pos;
        while (at(i) == ' ' || at(i) == '\t') ++i;
        take(i);
        tok = Token{};
        const char c = at(i);
        if (c == '\0') {
            tok.kind = Tok::End;
            return;
        }
        if (c == '\'' || c == '"') {
            // There is no escape for the quote character itself. A literal that contains one kind
            // of quote has to be enclosed in the other.
            const std::size_t close = text.find(c, i + 1);
            if (close == std::string::npos) {
                // An unclosed literal ends the text.
                take(text.size());
                tok.kind = Tok::End;
                return;
            }
            tok.kind = Tok::String;
            tok.text = text.substr(i + 1, close - i - 1);
            take(close + 1);
            literalScanned(static_cast<int>(tok.text.size()));
            return;
        }
        if (isDigit(c)) {
            std::size_t j = i;
            bool point = false;
            // An E is taken wherever it appears but a sign after it is not, so 1E+5 gives the
            // number token 1E, a plus and the number 5. Only one point is accepted: 12.5.3 stops
            // before the second one.
            while (true) {
                const char d = at(j);
                if (isDigit(d) || d == 'E' || d == 'e') {
                    ++j;
                } else if (d == '.' && !point) {
                    point = true;
                    ++j;
                } else {
                    break;
                }
            }
            take(j);
            if (j - i > kMaxToken) syntaxError();
            std::string digits = text.substr(i, j - i);
            tok.kind = Tok::Number;
            tok.number = ValOfText(digits.data(), digits.size());
            widthTracker = 0;
            decimalsTracker = 2;
            return;
        }
        // The point is included so that .T., .F. and the dotted operators reach the word table. As
        // a result .5 is scanned as a name and not as a number.
        if (isLetter(c) || c == '_' || c == '.') {
            scanName(i);
            return;
        }
        // Two-character operators are tested before their one-character beginnings. Otherwise **
        // would come out as two stars and <= as a less-than followed by an equals sign.
        const char c2 = at(i + 1);
        auto op = [&](Tok kind, std::size_t length) {
            tok.kind = kind;
            take(i + length);
        };
        switch (c) {
        case '+': return op(Tok::Plus, 1);
        case '-': return op(Tok::Minus, 1);
        case '*': return c2 == '*' ? op(Tok::Power, 2) : op(Tok::Star, 1);
        case '/': return op(Tok::Slash, 1);
        case '^': return op(Tok::Power, 1);
        case '=': return c2 == '=' ? op(Tok::Exact, 2) : op(Tok::Eq, 1);
        case '#': return op(Tok::Ne, 1);
        case '<':
            if (c2 == '>') return op(Tok::Ne, 2);
            return c2 == '=' ? op(Tok::Le, 2) : op(Tok::Lt, 1);
        case '>': return c2 == '=' ? op(Tok::Ge, 2) : op(Tok::Gt, 1);
        case '$': return op(Tok::Dollar, 1);
        case '(': return op(Tok::LParen, 1);
        case ')': return op(Tok::RParen, 1);
        case ',': return op(Tok::Comma, 1);
        // No error is raised here. No grammar rule accepts an Invalid token, so the parser reports
        // a syntax error when it meets one.
        default: return op(Tok::Invalid, 1);
        }
    }

    // With the point allowed, .AND. is scanned in one piece, but A.AND.B is also read as one name.
    // A dotted operator next to a plain name needs a blank or another separator between them.
    static bool nameChar(char c) { return isLetter(c) || isDigit(c) || c == '_' || c == '.'; }
    static bool plainNameChar(char c) { return isLetter(c) || isDigit(c) || c == '_'; }

    void scanName(std::size_t i)
    {
        std::size_t j = i;
        std::string alias;
        bool aliased = false;
        while (nameChar(at(j))) ++j;
        std::string name = text.substr(i, j - i);
        // The arrow needs both characters, so A-B remains a subtraction. After the arrow points
        // are not taken, and in A->X.AND. the field name ends at X.
        if (at(j) == '-' && at(j + 1) == '>') {
            aliased = true;
            alias = name;
            j += 2;
            const std::size_t start = j;
            while (plainNameChar(at(j))) ++j;
            name = text.substr(start, j - start);
        }
        take(j);
        if (j - i > kMaxToken) syntaxError();
        for (char& ch : name) ch = upper(ch);
        for (char& ch : alias) ch = upper(ch);
        std::size_t k = j;
        while (at(k) == ' ' || at(k) == '\t') ++k;
        // A following parenthesis, even after blanks, decides between a field and a function of
        // the same name. With a field DAY in the table, DAY alone is the field and DAY(BORN) is
        // the function.
        const bool call = at(k) == '(';

        ExprAreaAccess* access = GetExprAreaAccess();
        if (aliased) {
            // Longer aliases are cut to 10 characters before the search, so spellings that agree
            // in those characters find the same area. The comparison is exact and the alias has
            // been put in upper case. The lowest matching area wins.
            if (alias.size() > kAliasLength) alias.resize(kAliasLength);
            int area = 0;
            for (int a = 1; access && a <= kAliasAreas && area == 0; ++a) {
                if (access->Table(a) && access->Alias(a) == alias) area = a;
            }
            // The order of the tests matters. Without area access the loop leaves area at 0, and
            // the first test then keeps resolveField from dereferencing a null pointer.
            if (area == 0 || call || !resolveField(area, name)) syntaxError();
            tok.area = area;
            return;
        }
        // Fields are tried before words, and a word is looked up only if no field matches. The
        // checks for access and for a current area must come first, because resolveField uses the
        // access pointer unchecked.
        if (!call && access && access->CurrentArea() != 0 && resolveField(access->CurrentArea(), name)) return;
        const WordEntry* w = findWord(name);
        if (!w) syntaxError();
        tok.kind = Tok::Word;
        tok.word = w;
        // Space is reserved while scanning, before the parser knows whether the word is used
        // correctly. A failed compilation discards the total.
        poolSize += w->poolBytes;
        widthTracker = 0;
        decimalsTracker = 2;
    }

    // Makes the token the field `name` of the area's table; false when it has none.
    bool resolveField(int area, const std::string& name)
    {
        const TDbfTable* table = GetExprAreaAccess()->Table(area);
        if (!table) return false;
        for (std::size_t n = 0; n < table->fields.size(); ++n) {
            const TDbfField& f = table->fields[n];
            // The name arrives in upper case and is compared exactly. If two fields share a name,
            // the first one is used.
            if (f.name != name) continue;
            tok.kind = Tok::Field;
            tok.fieldNumber = static_cast<int>(n + 1);
            widthTracker = f.length;
            switch (f.type) {
            case 'C':
                tok.fieldType = 'C', tok.fieldOp = ExprOp::FieldC;
                // Room for the full field and a terminator. Together with widthTracker this lets
                // AssignExpr recognise a result that is as wide as one field.
                poolSize += f.length + 1;
                break;
            case 'N':
            case 'F':
                tok.fieldType = 'N', tok.fieldOp = ExprOp::FieldN;
                // A numeric field passes on its own decimals only if nothing has set the tracker
                // yet. For A + B with 3 decimals in both, A sets 3 and B changes it to 2.
                decimalsTracker = decimalsTracker < 0 ? f.decimals : 2;
                break;
            case 'D': tok.fieldType = 'D', tok.fieldOp = ExprOp::FieldD; break;
            case 'L': tok.fieldType = 'L', tok.fieldOp = ExprOp::FieldL; break;
            // Every other field type is treated as a memo. No operator or function accepts type M,
            // so such a field can only be the entire expression, with or without parentheses.
            default: tok.fieldType = 'M', tok.fieldOp = ExprOp::FieldM; break;
            }
            return true;
        }
        return false;
    }

    // --- Code ------------------------------------------------------------------------------
    ExprInstr& emit(ExprOp op, int count)
    {
        ExprInstr& in = expr->code.emplace_back();
        in.op = op;
        in.count = static_cast<std::uint8_t>(count);
        if (op != ExprOp::End) {
            // Each operation takes count entries and leaves one. For A + B * C the level goes 1,
            // 2, 3 for the operands, 2 after the multiplication and 1 after the addition, so the
            // maximum is 3. End is left out because it produces no value.
            stackNow = stackNow - count + 1;
            stackMax = std::max(stackMax, stackNow);
        }
        return in;
    }

    // The kind must be tested first, since word is null in every token that is not a word.
    bool isWord(Word w) const { return tok.kind == Tok::Word && tok.word->word == w; }

    // --- Grammar, loosest level first ------------------------------------------------------
    // One left-to-right level of .OR. or .AND., both of logical operands.
    template <class Operand> char parseLogical(Word word, const char* spelling, ExprOp op, Operand operand)
    {
        // Both operands are compiled before the operator, which gives postfix order, and the loop
        // makes the level left-associative. A single operand passes through with whatever type it
        // has, so the type check applies only where the operator is present.
        char left = (this->*operand)();
        while (isWord(word)) {
            next();
            push(2);
            const char right = (this->*operand)();
            depth -= 2;
            if (left != 'L' || right != 'L') operatorMismatch(spelling);
            emit(op, 2);
        }
        return left;
    }

    char parseOr() { return parseLogical(Word::Or, ".OR.", ExprOp::Or, &Compiler::parseAnd); }
    char parseAnd() { return parseLogical(Word::And, ".AND.", ExprOp::And, &Compiler::parseComparison); }

    char parseComparison()
    {
        char left = parseAdditive();
        while (true) {
            const Tok k = tok.kind;
            if (k != Tok::Eq && k != Tok::Exact && k != Tok::Ne && k != Tok::Lt && k != Tok::Gt && k != Tok::Le &&
                k != Tok::Ge && k != Tok::Dollar)
                return left;
            next();
            push(2);
            const char right = parseAdditive();
            depth -= 2;
            emitComparison(k, left, right);
            // The result of a comparison becomes the left operand of the next one. 1 = 1 = .T.
            // therefore compiles as a comparison of two logicals, while 1 < 2 < 3 is a type
            // mismatch.
            left = 'L';
        }
    }

    void emitComparison(Tok k, char a, char b)
    {
        struct Form {
            Tok kind;
            const char* spelling;
            ExprOp n, c, l;  // End where the type is refused
        };
        static const Form kForms[] = {
            {Tok::Eq, "=", ExprOp::EqN, ExprOp::EqC, ExprOp::EqL},
            {Tok::Ne, "<>", ExprOp::NeN, ExprOp::NeC, ExprOp::NeL},
            {Tok::Lt, "<", ExprOp::LtN, ExprOp::LtC, ExprOp::End},
            {Tok::Gt, ">", ExprOp::GtN, ExprOp::GtC, ExprOp::End},
            {Tok::Le, "<=", ExprOp::LeN, ExprOp::LeC, ExprOp::End},
            {Tok::Ge, ">=", ExprOp::GeN, ExprOp::GeC, ExprOp::End},
            {Tok::Exact, "==", ExprOp::End, ExprOp::ExactC, ExprOp::End},
            {Tok::Dollar, "$", ExprOp::End, ExprOp::ContainsC, ExprOp::End},
        };
        // The result is used unchecked, so the table needs a row for each token kind that
        // parseComparison lets through. A new comparison operator has to be added in both places.
        const Form* f = std::find_if(std::begin(kForms), std::end(kForms), [k](const Form& x) { return x.kind == k; });
        ExprOp op = ExprOp::End;
        if (a == b) {
            // Dates share the numeric operations, which is why a date compares with a date but not
            // with a number. The exact comparison and the containment test exist for character
            // operands only, and logicals can only be equal or unequal.
            if (a == 'N' || a == 'D') op = f->n;
            else if (a == 'C') op = f->c;
            else if (a == 'L') op = f->l;
        }
        if (op == ExprOp::End) operatorMismatch(f->spelling);
        emit(op, 2);
    }

    char parseAdditive()
    {
        char left = parseMultiplicative();
        while (tok.kind == Tok::Plus || tok.kind == Tok::Minus) {
            const bool plus = tok.kind == Tok::Plus;
            next();
            push(2);
            const char right = parseMultiplicative();
            depth -= 2;
            ExprOp op = ExprOp::End;
            char result = 0;
            // The type pair selects the operation and the type of the result. A date plus or minus
            // a number is a date, and the difference of two dates is a number. Two dates cannot be
            // added, nor can a date be subtracted from a number.
            if (plus) {
                if (left == 'N' && right == 'N') op = ExprOp::AddNN, result = 'N';
                else if (left == 'N' && right == 'D') op = ExprOp::AddND, result = 'D';
                else if (left == 'D' && right == 'N') op = ExprOp::AddDN, result = 'D';
                else if (left == 'C' && right == 'C') op = ExprOp::AddCC, result = 'C';
            } else {
                if (left == 'N' && right == 'N') op = ExprOp::SubNN, result = 'N';
                else if (left == 'D' && right == 'N') op = ExprOp::SubDN, result = 'D';
                else if (left == 'D' && right == 'D') op = ExprOp::SubDD, result = 'N';
                else if (left == 'C' && right == 'C') op = ExprOp::SubCC, result = 'C';
            }
            if (op == ExprOp::End) operatorMismatch(plus ? "+" : "-");
            emit(op, 2);
            // The result type feeds the next round. In D1 - D2 + 5 the difference is a number, so
            // the addition is numeric and the whole expression is too.
            left = result;
        }
        return left;
    }

    // One left-to-right level of operators that take and give numbers only.
    template <class Operand> char parseNumeric(Tok first, ExprOp firstOp, const char* firstSpelling, Tok second,
                                               ExprOp secondOp, const char* secondSpelling, Operand operand)
    {
        char left = (this->*operand)();
        while (tok.kind == first || tok.kind == second) {
            const bool isFirst = tok.kind == first;
            next();
            push(2);
            const char right = (this->*operand)();
            depth -= 2;
            if (left != 'N' || right != 'N') operatorMismatch(isFirst ? firstSpelling : secondSpelling);
            emit(isFirst ? firstOp : secondOp, 2);
        }
        return left;
    }

    char parseMultiplicative()
    {
        return parseNumeric(Tok::Star, ExprOp::Mul, "*", Tok::Slash, ExprOp::Div, "/", &Compiler::parsePower);
    }
    // "**" and "^" are one token, so the level has one operator.
    char parsePower()
    {
        // The loop makes powers left-associative: 2 ** 3 ** 2 is (2 ** 3) ** 2, which is 64 and
        // not 512.
        return parseNumeric(Tok::Power, ExprOp::Pow, "** or ^", Tok::Power, ExprOp::Pow, "** or ^", &Compiler::parsePrefix);
    }

    // Prefix operators bind tighter than every binary one. -2 ** 2 is compiled as (-2) ** 2, and
    // .NOT. A = B as (.NOT. A) = B, so negating a comparison takes parentheses. The function calls
    // itself for runs of prefixes, and the push bounds that recursion.
    char parsePrefix()
    {
        if (tok.kind == Tok::Minus || tok.kind == Tok::Plus || isWord(Word::Not)) {
            const Tok k = tok.kind;
            next();
            push(1);
            const char operand = parsePrefix();
            depth -= 1;
            if (k == Tok::Minus) {
                if (operand != 'N') operatorMismatch("Unary -");
                emit(ExprOp::Neg, 1);
            } else if (k == Tok::Plus) {
                if (operand != 'N') operatorMismatch("Unary +");
            } else {
                if (operand != 'L') operatorMismatch(".NOT.");
                emit(ExprOp::Not, 1);
            }
            return operand;
        }
        return parsePrimary();
    }

    char parsePrimary()
    {
        push(1);
        char type = 0;
        switch (tok.kind) {
        case Tok::String: {
            // The literal's index has to fit the 16-bit field of the instruction.
            if (expr->literals.size() >= 0xFFFF) syntaxError();
            ExprInstr& in = emit(ExprOp::PushC, 0);
            // Only the index is stored for now. The text pointer is set by AssignExpr once the
            // list of literals has stopped growing.
            in.literal = static_cast<std::uint16_t>(expr->literals.size());
            in.textLength = static_cast<std::uint16_t>(tok.text.size());
            expr->literals.push_back(tok.text);
            type = 'C';
            next();
            break;
        }
        case Tok::Number:
            emit(ExprOp::PushN, 0).number = tok.number;
            type = 'N';
            next();
            break;
        case Tok::Field: {
            ExprInstr& in = emit(tok.fieldOp, 0);
            in.field = tok.fieldNumber;
            in.area = tok.area;
            type = tok.fieldType;
            next();
            break;
        }
        case Tok::LParen:
            next();
            // Parentheses emit nothing of their own. They affect only the order in which the
            // operands and operators are emitted, and the inner type is passed on.
            type = parseOr();
            if (tok.kind != Tok::RParen) syntaxError();
            next();
            break;
        case Tok::Word:
            if (isWord(Word::True) || isWord(Word::False)) {
                emit(ExprOp::PushL, 0).logical = isWord(Word::True) ? 1 : 0;
                type = 'L';
                next();
                break;
            }
            type = parseCall();
            break;
        default: syntaxError();
        }
        depth -= 1;
        return type;
    }

    char parseCall()
    {
        // Has to be saved before next replaces the token, because the table entry is still needed
        // for the name in the error message.
        const WordEntry* w = tok.word;
        const std::vector<Signature> forms = signaturesOf(w->word);
        if (forms.empty()) syntaxError();  // .NOT., .AND., .OR. where an operand belongs
        next();
        if (tok.kind != Tok::LParen) syntaxError();
        push(1);
        next();
        // Collects one type letter per argument, so the length of the string is also the argument
        // count. STR(5, 3) gives NN.
        std::string args;
        if (tok.kind != Tok::RParen) {
            while (true) {
                args += parseOr();
                if (tok.kind != Tok::Comma) break;
                push(2);
                next();
            }
        }
        if (tok.kind != Tok::RParen) syntaxError();
        next();
        // Takes back the 1 for the open call and the 2 for each comma. With three arguments that
        // is 1 + 2 * 2 = 5, the same as was pushed.
        depth -= 1 + 2 * (args.empty() ? 0 : static_cast<int>(args.size()) - 1);
        // Separates two kinds of error. MAX(1) fits no form by count and is a syntax error,
        // whereas MAX(1, DATE()) has the right count but the types ND, so it is reported as a type
        // mismatch in MAX.
        const Signature* arity = nullptr;
        for (const Signature& s : forms) {
            if (std::strlen(s.args) != args.size()) continue;
            arity = &s;
            if (args == s.args) {
                // The count is stored in the instruction because the three forms of STR share one
                // operation and differ only in their number of arguments.
                emit(s.op, static_cast<int>(args.size()));
                return s.result;
            }
        }
        if (!arity) syntaxError();
        functionMismatch(w->name);
    }
};

struct EngineState {
    // AssignExpr adds to this list and FreeExpr removes from it. FreeExpr deletes only what it
    // finds here.
    std::vector<CompiledExpr*> live;  // every compiled expression of the process
    std::uint16_t memoPoolSize = 256;
    ExprAreaAccess* access = nullptr;
};

EngineState& state()
{
    static EngineState s;
    return s;
}

// The window of the text around the character the scanner reached.
std::string contextOf(const std::string& text, std::size_t reference)
{
    constexpr std::size_t kWindow = 51;
    std::size_t start = 0;
    std::string open = "[";
    // Past 50 characters the window is the 51 characters just before the reference. For a text
    // refused for its length the reference is 255, so the window covers positions 204 to 254 and
    // ends with dots because more text follows.
    if (reference > 50) {
        start = reference - kWindow;
        open = "[...";
    }
    const std::string window = text.substr(start, kWindow);
    const bool more = start + window.size() < text.size();
    return "\r\n" + open + window + (more ? "...]" : "]") + "\r\n";
}

}  // namespace

void SetExprAreaAccess(ExprAreaAccess* access) { state().access = access; }
ExprAreaAccess* GetExprAreaAccess() { return state().access; }

std::uint16_t MemoPoolSize() { return state().memoPoolSize; }
void SetMemoPoolSize(std::uint16_t size) { state().memoPoolSize = size; }

CompiledExpr* AssignExpr(const std::string& source)
{
    // Clears only an earlier expression error. A code outside this range belongs to something else
    // and is kept.
    if (ErrorCode() >= 350 && ErrorCode() <= 363) SetErrorCode(0);
    auto expr = std::make_unique<CompiledExpr>();
    Compiler c;
    c.expr = expr.get();
    c.text = source.substr(0, source.find('\0'));
    std::string failure;
    try {
        if (c.text.size() > kMaxText) {
            // Only 255 characters take part; a longer text is refused rather than cut,
            // so no condition is ever silently shortened.
            c.consumed = kMaxText;
            c.syntaxError();
        }
        // Loads the first token, which every parse function expects to find in tok.
        c.next();
        const char type = c.parseOr();
        // parseOr stops at the first token it cannot use, so without this test the rest of a text
        // such as A B would be ignored.
        if (c.tok.kind != Tok::End) c.syntaxError();
        c.emit(ExprOp::End, 1);
        expr->type = type;
    } catch (const ParseError& e) {
        failure = e.message + contextOf(c.text, c.consumed);
    }
    if (!failure.empty()) {
        expr.reset();
        SetError(kCompileError, "Error in expression : " + failure + " [AssignExpr]");
        return nullptr;
    }

    expr->source = source;
    expr->stackDepth = static_cast<std::uint16_t>(std::max(c.stackMax, 1));
    // Must wait until all literals are stored. A growing vector moves its strings, and the
    // characters of a short string can lie inside the string object, so a pointer taken earlier
    // could dangle.
    for (ExprInstr& in : expr->code) {
        if (in.op == ExprOp::PushC) in.text = expr->literals[in.literal].c_str();
    }
    int pool = c.poolSize;
    const int decimals = c.decimalsTracker < 0 ? 2 : c.decimalsTracker;
    switch (expr->type) {
    // The width is known only if the pool holds exactly one field and its terminator. A field of
    // 20 gives pool 21 and width 20, also inside UPPER. Two fields of 10 and 20 give pool 32,
    // which is not 21, so the width is 0.
    case 'C': expr->width = static_cast<std::uint16_t>(pool == c.widthTracker + 1 ? c.widthTracker : 0); break;
    case 'N':
        expr->decimals = static_cast<std::uint8_t>(decimals);
        // The tracked width is kept if it has room for the decimals plus two characters. A field
        // of width 8 with 2 decimals keeps 8. A plain number leaves the tracker at 0 with 2
        // decimals, which gives 13.
        expr->width = static_cast<std::uint16_t>(c.widthTracker >= decimals + 2 ? c.widthTracker : decimals + 11);
        break;
    case 'D': expr->width = 8; break;
    case 'L': expr->width = 1; break;
    default:  // M
        // Replaces the scanned total, to which memo fields add nothing, with the current memo
        // setting. A later SetMemoPoolSize does not affect expressions that are already compiled.
        pool = state().memoPoolSize;
        expr->width = static_cast<std::uint16_t>(pool);
        break;
    }
    expr->poolSize = static_cast<std::uint16_t>(std::min(pool, 0xFFFF));
    if (expr->poolSize > 0) expr->pool = std::make_unique<char[]>(expr->poolSize);
    // Ownership leaves the smart pointer here. The caller holds the expression until it passes it
    // to FreeExpr.
    CompiledExpr* out = expr.release();
    state().live.push_back(out);
    return out;
}

void FreeExpr(CompiledExpr*& expr)
{
    if (!expr) return;
    auto& live = state().live;
    auto it = std::find(live.begin(), live.end(), expr);
    // A pointer that is not in the list is left untouched and is not set to null.
    if (it == live.end()) return;
    live.erase(it);
    // The current key expression may be this very object. It is cleared before the delete so that
    // it does not keep pointing at freed memory.
    if (CurrentKeyExpr() == expr) CurrentKeyExpr() = nullptr;
    delete expr;
    expr = nullptr;
}

std::string ExpressionText(const CompiledExpr* expr) { return expr ? expr->source : std::string(); }

// Compiles the text as a trial and returns 0 for a logical expression, 359 for a blank text, 362
// for a result of another type, or the error code of the failed compilation. The compiled
// expression is freed before returning.
int CheckCondition(const std::string& source)
{
    std::string text = source.substr(0, source.find('\0'));
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
    if (text.empty()) return 359;
    const std::uint16_t memoPool = MemoPoolSize();
    // With size 0 a memo result is compiled without a buffer. The old size is put back at the end,
    // so every path after this line has to reach that call.
    SetMemoPoolSize(0);
    const bool immediate = SetImmediateErrors(false);
    CompiledExpr* expr = AssignExpr(text);
    SetImmediateErrors(immediate);
    int result;
    if (!expr) {
        // The code must be read before it is reset below, or a failed compilation would return 0
        // and look like a valid condition.
        result = ErrorCode();
    } else {
        result = expr->type == 'L' ? 0 : 362;
        FreeExpr(expr);
    }
    SetErrorCode(0);
    TakeErrorDetail();
    SetMemoPoolSize(memoPool);
    return result;
}

namespace {
// A null expression gives a NUL character, which matches none of the type letters.
char resultTypeOf(const CompiledExpr* expr) { return expr ? expr->type : '\0'; }
}  // namespace

// Connects this compiler to the hook table, through which other code can reach it without calling
// these functions by name. The present flag is set last, after all the pointers are filled in.
void RegisterExpressionHooks()
{
    ExpressionHooks& h = Expressions();
    h.compile = &AssignExpr;
    h.release = &FreeExpr;
    h.evaluate = &Evaluate;
    h.text = &ExpressionText;
    h.evaluateCurrentKey = &EvaluateCurrentKey;
    h.resultType = &resultTypeOf;
    h.present = true;
}

}  // namespace engine
