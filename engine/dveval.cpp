// The expression evaluator: a stack machine over the compiled postfix code. Every type
// was settled by the compiler; texts live in the expression's working pool, which is used
// as a stack, so an evaluation allocates nothing once the work stack exists.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvndxlow.h"
#include "engine/dvparser.h"
#include "engine/dvutils.h"
#include "engine/timedate.h"
#include "platform/core/codepage.h"
#include "platform/core/decimaltext.h"

namespace engine {

namespace {

// pushText cuts a longer text to this length. The Machine's scratch buffer is sized from it: room
// for two such texts joined, plus two bytes.
constexpr std::size_t kMaxString = 255;
constexpr double kDivideByZeroResult = 1e250;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A double's integer part as a count, kept inside what a text can hold.
long countOf(double v)
{
    // The negated test also catches a value that is no number, for which each comparison is false.
    // The cap on the next line comes before the cast, so an infinity or a huge count never reaches
    // a conversion that could not hold it.
    if (!(v > 0)) return 0;
    return v >= 65536 ? 65536 : static_cast<long>(v);
}

// The state of one evaluation: a stack of cells and, beside it, a pool in which the texts of those
// cells lie in the same order. A text cell's mark remembers the pool position at which it was
// pushed, so popping cells in reverse order also unwinds the pool. A fresh Machine starts with
// both empty; the cells and the pool belong to the expression and are used again by its next
// evaluation.
struct Machine {
    CompiledExpr* expr;
    ExprCell* cells;
    int top = -1;
    char* pool;
    std::size_t poolPos = 0;
    std::size_t poolSize;
    ExprAreaAccess* access;
    char scratch[2 * kMaxString + 2];

    // Nothing checks the depth here: the expression's stackDepth must cover the deepest point its
    // code reaches.
    ExprCell& pushCell() { return cells[++top]; }

    void pushNumber(double v) { pushCell().number = v; }
    void pushLogical(bool v) { pushCell().logical = v ? 1 : 0; }

    // Copies a text (at most 255 characters) to the pool's allocation position. The
    // source may lie in the pool above that position.
    void pushText(const char* s, std::size_t n)
    {
        static char empty[1] = {'\0'};
        n = std::min(n, kMaxString);
        ExprCell& c = pushCell();
        c.mark = static_cast<std::uint16_t>(poolPos);
        // The text needs its characters and a terminator. When they do not fit, the cell still
        // becomes a valid empty text, so the instructions that follow can run on: one pool byte
        // holds the terminator if any is left, the shared static one serves otherwise.
        if (poolPos + n + 1 > poolSize) {
            SetError(354, "Working pool overflow [PARSER/Allocate]");
            if (poolPos < poolSize) {
                c.text = pool + poolPos;
                c.text[0] = '\0';
                ++poolPos;
            } else {
                c.text = empty;
            }
            c.length = 0;
            return;
        }
        c.text = pool + poolPos;
        std::memmove(c.text, s, n);
        c.text[n] = '\0';
        c.length = static_cast<std::uint16_t>(n);
        poolPos += n + 1;
    }

    // Pops a text; the pool position returns to where it began.
    ExprCell& popText()
    {
        // Only the positions move back: the cell and its characters stay readable until the next
        // push writes over them. Callers rely on this when they pop their operands and then build
        // the result. With several texts, the one pushed first must be popped last, so that the
        // pool position ends at the start of the lowest.
        ExprCell& c = cells[top--];
        poolPos = c.mark;
        return c;
    }

    double popNumber() { return cells[top--].number; }

    // The date's DTOC text, for the calendar routines that read date texts.
    std::string dateText(double julian)
    {
        char buf[10];
        const int n = JulianToTextChars(julian, buf);
        return std::string(buf, static_cast<std::size_t>(n));
    }

    // 0 stands for no area, and it is also the answer without an access object. A caller that
    // tests for 0 may therefore use access without testing it again.
    int currentArea() const { return access ? access->CurrentArea() : 0; }

    void readField(const ExprInstr& in);
    void ctod(const ExprInstr& in);
    void str(int count);
    void run();
};

// Pushes the value of one field of the current record. It first works out where the value's bytes
// are, then converts them by the instruction's type. A missing access object, area, table, field
// or record leaves slot null, and each type then pushes its blank value, so an expression can be
// evaluated with no record at hand.
void Machine::readField(const ExprInstr& in)
{
    // An instruction with area 0 is bound to no particular area: it reads whichever one is current
    // at this evaluation.
    const int area = in.area != 0 ? in.area : currentArea();
    const TDbfTable* table = access && area != 0 ? access->Table(area) : nullptr;
    const TDbfField* field = nullptr;
    if (table && in.field >= 1 && static_cast<std::size_t>(in.field) <= table->fields.size())
        field = &table->fields[static_cast<std::size_t>(in.field - 1)];
    const std::uint8_t* record = field && table->recordCount > 0 ? access->RecordBuffer(area) : nullptr;
    const bool isVirtual = record && table->isVirtual;
    // A virtual table keeps each value in a slot of its own, already in binary or counted form; a
    // table in a file has the field's characters at its offset in the record. Each case below
    // therefore has two ways to read.
    const std::uint8_t* slot = isVirtual ? record + ValueSlotOffset(*table, in.field)
                                         : (record ? record + field->offset : nullptr);

    switch (in.op) {
    case ExprOp::FieldC: {
        if (!slot) {
            // The blank value is as wide as the field, so the length of a result does not change
            // when there is no record. Without a field it is the empty text.
            const std::size_t n = std::min<std::size_t>(field ? field->length : 0, kMaxString);
            std::memset(scratch, ' ', n);
            pushText(scratch, n);
            return;
        }
        const char* s = reinterpret_cast<const char*>(isVirtual ? slot + 1 : slot);
        // A virtual slot begins with a length byte, held here to the field's length. A file field
        // has its full width, trailing blanks included. In both, a zero byte ends the text early.
        std::size_t n = isVirtual ? std::min<std::size_t>(slot[0], field->length) : field->length;
        if (const void* nul = std::memchr(s, '\0', n)) n = static_cast<std::size_t>(static_cast<const char*>(nul) - s);
        pushText(s, n);
        return;
    }
    case ExprOp::FieldN:
        if (!slot) pushNumber(0);
        else if (isVirtual) pushNumber(field->decimals > 0 ? SlotDouble(slot) : SlotInt(slot));
        else pushNumber(ValOfText(reinterpret_cast<const char*>(slot), field->length));
        return;
    case ExprOp::FieldD:
        if (!slot) {
            pushNumber(kBlankDate);
        } else if (isVirtual) {
            pushNumber(DtosToJulian(TextToDtos(SlotText(slot))));
        } else {
            pushNumber(DtosToJulian(reinterpret_cast<const char*>(slot), std::min<std::size_t>(field->length, 8)));
        }
        return;
    case ExprOp::FieldL:
        if (!slot) {
            pushLogical(false);
        } else if (isVirtual) {
            pushLogical(slot[0] != 0);
        } else {
            const char c = static_cast<char>(slot[0]);
            // Any other character, such as a blank or '?', counts as false.
            pushLogical(c == 'Y' || c == 'y' || c == 'T' || c == 't');
        }
        return;
    default: {  // FieldM
        std::int32_t block = 0;
        if (slot) {
            block = isVirtual ? SlotInt(slot)
                              : static_cast<std::int32_t>(ValOfText(reinterpret_cast<const char*>(slot), field->length));
        }
        ExprCell& c = pushCell();
        c.mark = static_cast<std::uint16_t>(poolPos);
        // A memo's text is built straight in the pool instead of going through scratch and
        // pushText. The lines are joined with nothing between them, each cut at kMaxString.
        c.text = pool + poolPos;
        std::size_t n = 0;
        // One byte is held back for the terminator. Text beyond the room is dropped without an
        // error.
        const std::size_t room = poolSize > poolPos ? poolSize - poolPos - 1 : 0;
        if (table && room > 0) {
            for (const std::string& line : access->MemoLines(area, block)) {
                const std::size_t take = std::min({line.size(), kMaxString, room - n});
                std::memcpy(c.text + n, line.data(), take);
                n += take;
                if (n == room) break;
            }
        }
        if (poolPos < poolSize) {
            c.text[n] = '\0';
            poolPos += n + 1;
        } else {
            static char empty[1] = {'\0'};
            c.text = empty;
        }
        c.length = static_cast<std::uint16_t>(n);
        return;
    }
    }
}

// Turns the text on top of the stack into a date number, keeping the last conversion in the
// instruction itself. Over a run of records with the same date text, the parse is done once. Only
// the first 10 characters count.
void Machine::ctod(const ExprInstr& in)
{
    ExprCell& x = popText();
    const std::size_t n = std::min<std::size_t>(x.length, 10);
    const int style = DateStyle();
    const bool century = Century();
    const int window = WindowBase();
    // The date settings are part of the key, because the same characters can mean another date
    // once one of them changes. The lengths are compared before the bytes, so a shorter text
    // cannot match the beginning of a longer one kept earlier.
    if (in.cacheLength != n || in.cacheStyle != style || in.cacheCentury != century || in.cacheWindow != window ||
        std::memcmp(in.cacheText, x.text, n) != 0) {
        in.cacheValue = TextToJulian(std::string(x.text, n));
        std::memcpy(in.cacheText, x.text, n);
        in.cacheLength = static_cast<std::uint8_t>(n);
        in.cacheStyle = style;
        in.cacheCentury = century;
        in.cacheWindow = window;
    }
    pushNumber(in.cacheValue);
}

// Takes one to three arguments: value, width (10 if not given) and decimals (0 if not given). They
// come off the stack last one first. The result always has exactly the width asked for: the digits
// "3.14" in width 6 get two blanks before them, and in width 3 become "***".
void Machine::str(int count)
{
    int decimals = 0;
    long width = 10;
    // A width or decimals that is no number at all (an infinity less another) counts as 0.
    if (count == 3) {
        const double d = std::trunc(popNumber());
        decimals = std::isnan(d) ? 0 : static_cast<int>(std::clamp(d, 0.0, 255.0));
    }
    if (count >= 2) {
        const double w = std::trunc(popNumber());
        width = std::isnan(w) || w <= 0 ? 0 : static_cast<long>(std::min(w, static_cast<double>(kMaxString)));
    }
    const double value = popNumber();
    const std::size_t w = static_cast<std::size_t>(width);
    std::string text;
    if (std::isfinite(value)) text = FixedText(value, decimals);
    // A value that is no finite number has no digits to show and is filled with asterisks, like
    // one that is too wide. Only when this test fails is w - text.size() below sure not to wrap
    // around.
    if (!std::isfinite(value) || text.size() > w) {
        std::memset(scratch, '*', w);
    } else {
        std::memset(scratch, ' ', w - text.size());
        std::memcpy(scratch + (w - text.size()), text.data(), text.size());
    }
    pushText(scratch, w);
}

// The '=' of texts: true when the left text begins with the right one. "Smith" = "Sm" holds and
// "Sm" = "Smith" does not. An empty right text matches nothing, not even an empty left one.
bool startsWith(const ExprCell& a, const ExprCell& b)
{
    return b.length > 0 && a.length >= b.length && std::memcmp(a.text, b.text, b.length) == 0;
}

// Equal in length and in every byte; trailing blanks count. NeC is the opposite of this test and
// not of startsWith, so "Smith" against "Sm" is true for both EqC and NeC.
bool identical(const ExprCell& a, const ExprCell& b)
{
    return a.length == b.length && std::memcmp(a.text, b.text, a.length) == 0;
}

// Orders texts by unsigned byte value, not by any language's alphabet. When one is the beginning
// of the other the shorter comes first: "AB" is below "ABC".
int compareTexts(const ExprCell& a, const ExprCell& b)
{
    const int r = std::memcmp(a.text, b.text, std::min(a.length, b.length));
    if (r != 0) return r;
    return a.length < b.length ? -1 : (a.length > b.length ? 1 : 0);
}

// Position (from 1) of `sought` in `text`; 0 when absent or when sought is empty.
std::size_t positionOf(const ExprCell& sought, const ExprCell& text)
{
    if (sought.length == 0 || sought.length > text.length) return 0;
    const std::string_view hay(text.text, text.length);
    const std::size_t p = hay.find(std::string_view(sought.text, sought.length));
    return p == std::string_view::npos ? 0 : p + 1;
}

// Rounds on the decimal digits and reads the text back, which avoids the binary error of scaling
// by a power of ten. Places are held to 0 to 30, so a negative count rounds to a whole number.
double roundTo(double value, double places)
{
    if (!std::isfinite(value)) return value;
    const int d = static_cast<int>(std::clamp(std::trunc(places), 0.0, 30.0));
    const std::string text = platform::roundedDecimalText(value, d);
    double out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

// Runs the instructions in order until End, which the code must contain since nothing else stops
// the loop. Operands were pushed left to right, so the first one popped is the rightmost. Numeric
// and logical operators write their result over the left operand's cell, leaving the stack one
// lower.
void Machine::run()
{
    for (const ExprInstr* in = expr->code.data();; ++in) {
        switch (in->op) {
        case ExprOp::End: return;
        case ExprOp::PushC: pushText(in->text, in->textLength); break;
        case ExprOp::PushN: pushNumber(in->number); break;
        case ExprOp::PushL: pushCell().logical = in->logical; break;
        case ExprOp::FieldC:
        case ExprOp::FieldN:
        case ExprOp::FieldD:
        case ExprOp::FieldL:
        case ExprOp::FieldM: readField(*in); break;

        case ExprOp::AddNN:
        case ExprOp::AddND:
        case ExprOp::AddDN: {
            // Dates are day numbers on the stack, so adding days to a date is the same addition as
            // for two numbers.
            const double b = popNumber();
            cells[top].number += b;
            break;
        }
        case ExprOp::SubNN:
        case ExprOp::SubDN:
        case ExprOp::SubDD: {
            const double b = popNumber();
            cells[top].number -= b;
            break;
        }
        case ExprOp::AddCC:
        case ExprOp::SubCC: {
            // Both texts are joined in scratch because the result goes to the pool position where
            // a begins; writing it there directly could overwrite b before it was copied.
            ExprCell& b = popText();
            ExprCell& a = popText();
            std::size_t keep = a.length;
            // The minus form moves the left text's trailing blanks to the end, so the total length
            // is the same as with plus: "AB  " minus "CD" gives "ABCD  ".
            if (in->op == ExprOp::SubCC) {
                while (keep > 0 && a.text[keep - 1] == ' ') --keep;
            }
            std::size_t n = 0;
            std::memcpy(scratch, a.text, keep);
            n += keep;
            std::memcpy(scratch + n, b.text, b.length);
            n += b.length;
            std::memset(scratch + n, ' ', a.length - keep);
            n += a.length - keep;
            pushText(scratch, n);
            break;
        }
        case ExprOp::Mul: {
            const double b = popNumber();
            cells[top].number *= b;
            break;
        }
        case ExprOp::Div: {
            const double b = popNumber();
            // The evaluation does not stop here: the substitute value goes on through the rest of
            // the code, and the caller learns of the division from the error slot.
            if (b == 0) {
                cells[top].number = kDivideByZeroResult;
                SetError(358, "Error during evaluation: Divide by 0 [Evaluate/Engine]");
            } else {
                cells[top].number /= b;
            }
            break;
        }
        case ExprOp::Pow: {
            const double b = popNumber();
            const double a = cells[top].number;
            // Positive bases as 2 to the power b*log2(a); other bases the usual way, and a
            // result that is no number becomes 0.
            double r = a > 0 ? std::exp2(b * std::log2(a)) : std::pow(a, b);
            // This covers infinities as well as results that are no number: 0 to the power -1 and
            // a power too large for a double both give 0.
            if (!std::isfinite(r)) r = 0;
            cells[top].number = r;
            break;
        }
        case ExprOp::Neg: cells[top].number = -cells[top].number; break;

        case ExprOp::EqN:
        case ExprOp::NeN:
        case ExprOp::LtN:
        case ExprOp::GtN:
        case ExprOp::LeN:
        case ExprOp::GeN: {
            // Both operands are copied out before the logical result is written into the left
            // one's cell. The comparison is exact, with no tolerance for rounding.
            const double b = popNumber();
            const double a = cells[top].number;
            bool r;
            switch (in->op) {
            case ExprOp::EqN: r = a == b; break;
            case ExprOp::NeN: r = a != b; break;
            case ExprOp::LtN: r = a < b; break;
            case ExprOp::GtN: r = a > b; break;
            case ExprOp::LeN: r = a <= b; break;
            default: r = a >= b; break;
            }
            cells[top].logical = r ? 1 : 0;
            break;
        }
        case ExprOp::EqC:
        case ExprOp::NeC:
        case ExprOp::LtC:
        case ExprOp::GtC:
        case ExprOp::LeC:
        case ExprOp::GeC:
        case ExprOp::ExactC:
        case ExprOp::ContainsC: {
            ExprCell& b = popText();
            ExprCell& a = popText();
            bool r;
            switch (in->op) {
            case ExprOp::EqC: r = startsWith(a, b); break;
            case ExprOp::NeC: r = !identical(a, b); break;
            case ExprOp::LtC: r = compareTexts(a, b) < 0; break;
            case ExprOp::GtC: r = compareTexts(a, b) > 0; break;
            case ExprOp::LeC: r = compareTexts(a, b) <= 0; break;
            case ExprOp::GeC: r = compareTexts(a, b) >= 0; break;
            case ExprOp::ExactC: r = identical(a, b); break;
            default: r = positionOf(a, b) != 0; break;
            }
            pushLogical(r);
            break;
        }
        case ExprOp::EqL: {
            // The stored values themselves are compared, so two true operands are equal only
            // because true is held as 1 throughout.
            const std::int32_t b = cells[top--].logical;
            cells[top].logical = cells[top].logical == b ? 1 : 0;
            break;
        }
        case ExprOp::NeL: {
            const std::int32_t b = cells[top--].logical;
            cells[top].logical = cells[top].logical != b ? 1 : 0;
            break;
        }
        case ExprOp::And: {
            // Both sides were evaluated before this instruction, so there is no short cut: an
            // error raised by the right side is set even if the left one already decides the
            // result. Or works the same way.
            const std::int32_t b = cells[top--].logical;
            cells[top].logical = (cells[top].logical && b) ? 1 : 0;
            break;
        }
        case ExprOp::Or: {
            const std::int32_t b = cells[top--].logical;
            cells[top].logical = (cells[top].logical || b) ? 1 : 0;
            break;
        }
        case ExprOp::Not: cells[top].logical = cells[top].logical ? 0 : 1; break;

        // --- Functions ---------------------------------------------------------------------
        case ExprOp::Abs: cells[top].number = std::fabs(cells[top].number); break;
        case ExprOp::Asc: {
            ExprCell& x = popText();
            // Read as unsigned, so characters above 127 give 128 to 255 and not negative numbers.
            // An empty text gives 0.
            pushNumber(x.length > 0 ? static_cast<unsigned char>(x.text[0]) : 0);
            break;
        }
        case ExprOp::At: {
            ExprCell& y = popText();
            // The text searched lies on top and the one sought below it, which is why positionOf
            // gets them in the reverse order of the pops.
            ExprCell& x = popText();
            pushNumber(static_cast<double>(positionOf(x, y)));
            break;
        }
        case ExprOp::Cdow: {
            const std::string name = DayName(dateText(popNumber()));
            pushText(name.data(), name.size());
            break;
        }
        case ExprOp::Cmonth: {
            const std::string name = MonthName(dateText(popNumber()));
            pushText(name.data(), name.size());
            break;
        }
        case ExprOp::Chr: {
            // Codes wrap around at 256: 321 gives 65, and -1 gives 255 through the addition on the
            // next line. An infinity leaves no remainder and counts as 0.
            const double code = std::fmod(std::trunc(popNumber()), 256.0);
            const int c = std::isfinite(code) ? (static_cast<int>(code) + 256) % 256 : 0;
            scratch[0] = static_cast<char>(c);
            // Code 0 gives the empty text, not a text holding a zero byte.
            pushText(scratch, c == 0 ? 0 : 1);
            break;
        }
        case ExprOp::Ctod: ctod(*in); break;
        case ExprOp::Date: {
            const CalendarDay t = Today();
            pushNumber(DateToJulian(t.year, t.month, t.day));
            break;
        }
        case ExprOp::Day: cells[top].number = DayOf(dateText(cells[top].number)); break;
        case ExprOp::Month: cells[top].number = MonthOf(dateText(cells[top].number)); break;
        case ExprOp::Year: cells[top].number = YearOf(dateText(cells[top].number)); break;
        case ExprOp::Dow: cells[top].number = DayOfWeek(dateText(cells[top].number)); break;
        case ExprOp::Deleted: {
            const int area = currentArea();
            // The delete flag is the record's first byte. Without an area, table or buffer the
            // answer is false.
            const std::uint8_t* record = area != 0 && access->Table(area) ? access->RecordBuffer(area) : nullptr;
            pushLogical(record && record[0] == '*');
            break;
        }
        case ExprOp::Recno: {
            const int area = currentArea();
            pushNumber(area != 0 && access->Table(area) ? access->RecordNumber(area) : 0);
            break;
        }
        case ExprOp::Dtoc: {
            const int n = JulianToTextChars(popNumber(), scratch);
            pushText(scratch, static_cast<std::size_t>(n));
            break;
        }
        case ExprOp::Dtos:
            JulianToDtosChars(popNumber(), scratch);
            pushText(scratch, 8);
            break;
        case ExprOp::Iif: {
            // Both branches are already evaluated, so an error in the one not chosen is set all
            // the same. After the pops the pool position is the start of y: choosing y copies it
            // onto itself, and choosing z moves it down into y's place.
            ExprCell& z = popText();
            ExprCell& y = popText();
            const bool x = cells[top--].logical != 0;
            const ExprCell& chosen = x ? y : z;
            pushText(chosen.text, chosen.length);
            break;
        }
        case ExprOp::Int: cells[top].number = std::trunc(cells[top].number); break;
        case ExprOp::Left: {
            // A negative count becomes 0 and gives the empty text; a count of at least the length
            // leaves the text as it is. The text is shortened in place, and the pool bytes cut off
            // are free again once the cell is popped.
            const long n = countOf(std::trunc(popNumber()));
            ExprCell& x = cells[top];
            if (static_cast<std::size_t>(n) < x.length) {
                x.text[n] = '\0';
                x.length = static_cast<std::uint16_t>(n);
            }
            break;
        }
        case ExprOp::Right: {
            const long n = countOf(std::trunc(popNumber()));
            ExprCell& x = cells[top];
            if (static_cast<std::size_t>(n) < x.length) {
                // The tail is moved down instead of pointing the cell further into the pool:
                // Evaluate returns the start of the pool as the result, so a text must stay where
                // it was pushed. Ltrim moves its text for the same reason.
                std::memmove(x.text, x.text + (x.length - n), static_cast<std::size_t>(n));
                x.text[n] = '\0';
                x.length = static_cast<std::uint16_t>(n);
            }
            break;
        }
        case ExprOp::Len: {
            ExprCell& x = popText();
            pushNumber(x.length);
            break;
        }
        case ExprOp::Lower:
        case ExprOp::Upper: {
            ExprCell& x = cells[top];
            for (std::size_t i = 0; i < x.length; ++i) {
                const auto c = static_cast<unsigned char>(x.text[i]);
                x.text[i] = static_cast<char>(in->op == ExprOp::Upper ? platform::ansiUpper(c) : platform::ansiLower(c));
            }
            break;
        }
        case ExprOp::Ltrim: {
            ExprCell& x = cells[top];
            std::size_t skip = 0;
            while (skip < x.length && x.text[skip] == ' ') ++skip;
            if (skip > 0) {
                std::memmove(x.text, x.text + skip, x.length - skip);
                x.length = static_cast<std::uint16_t>(x.length - skip);
                x.text[x.length] = '\0';
            }
            break;
        }
        case ExprOp::Rtrim:
        case ExprOp::Trim: {
            ExprCell& x = cells[top];
            std::size_t n = x.length;
            while (n > 0 && x.text[n - 1] == ' ') --n;
            if (n < x.length) {
                x.text[n] = '\0';
                x.length = static_cast<std::uint16_t>(n);
            }
            break;
        }
        case ExprOp::Max: {
            const double b = popNumber();
            // Written as a negated test so that a left operand that is no number gives way to the
            // right one; Min does the same.
            if (!(cells[top].number > b)) cells[top].number = b;
            break;
        }
        case ExprOp::Min: {
            const double b = popNumber();
            if (!(cells[top].number < b)) cells[top].number = b;
            break;
        }
        case ExprOp::Mod: {
            const double b = std::trunc(popNumber());
            const double a = std::trunc(cells[top].number);
            // Both operands have lost their fractions by now, so a divisor of 0.5 is 0 and gives
            // 0. The result takes the sign of the left operand: -7 and 3 give -1.
            cells[top].number = b == 0 ? 0 : std::fmod(a, b);
            break;
        }
        case ExprOp::Replicate: {
            const long times = countOf(std::trunc(popNumber()));
            ExprCell& x = popText();
            std::size_t n = 0;
            // Stops once kMaxString characters are there, and the last copy may be partial: "ab"
            // 200 times gives 127 copies and one "a". The length test ends the loop at once for an
            // empty text.
            for (long i = 0; i < times && x.length > 0 && n < kMaxString; ++i) {
                const std::size_t take = std::min<std::size_t>(x.length, kMaxString - n);
                std::memcpy(scratch + n, x.text, take);
                n += take;
            }
            pushText(scratch, n);
            break;
        }
        case ExprOp::Round: {
            const double places = popNumber();
            cells[top].number = roundTo(cells[top].number, places);
            break;
        }
        case ExprOp::Soundex: {
            ExprCell& x = popText();
            SoundexChars(x.text, x.length, scratch);
            pushText(scratch, 4);
            break;
        }
        case ExprOp::Space: {
            const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(countOf(std::trunc(popNumber()))),
                                                        kMaxString);
            std::memset(scratch, ' ', n);
            pushText(scratch, n);
            break;
        }
        case ExprOp::Str: str(in->count); break;
        case ExprOp::Stuff: {
            // Replaces part of x by w. With "ABCDE", start 2, count 3 and "xy", at is 1 and
            // removed is 3, so the result is "A", "xy" and "E": "AxyE".
            ExprCell& w = popText();
            const double removeCount = std::trunc(popNumber());
            const double start = std::trunc(popNumber());
            ExprCell& x = popText();
            std::size_t at = x.length;  // beyond the end: append
            std::size_t removed = 0;
            // A start before the first character inserts at the front and removes nothing,
            // whatever the count.
            if (start < 1) {
                at = 0;
            } else if (start <= x.length) {
                at = static_cast<std::size_t>(start) - 1;
                // Never removes more than is left after the start, so that rest below cannot wrap
                // around.
                removed = std::min<std::size_t>(static_cast<std::size_t>(countOf(removeCount)), x.length - at);
            }
            std::size_t n = 0;
            std::memcpy(scratch, x.text, at);
            n += at;
            std::memcpy(scratch + n, w.text, w.length);
            n += w.length;
            const std::size_t rest = x.length - at - removed;
            std::memcpy(scratch + n, x.text + at + removed, rest);
            n += rest;
            pushText(scratch, n);
            break;
        }
        case ExprOp::Substr: {
            const long count = countOf(std::trunc(popNumber()));
            // A start below 1 is raised to 1 and the count is not shortened for it.
            const double start = std::max(1.0, std::trunc(popNumber()));
            ExprCell& x = popText();
            if (start > x.length || count == 0) {
                pushText(x.text, 0);
            } else {
                const std::size_t from = static_cast<std::size_t>(start) - 1;
                // The count is cut to what is left: "ABCDE" from 4 for 9 gives from 3 and two
                // characters, "DE". The source overlaps the place it is pushed to, which pushText
                // allows.
                pushText(x.text + from, std::min<std::size_t>(static_cast<std::size_t>(count), x.length - from));
            }
            break;
        }
        case ExprOp::Val: {
            ExprCell& x = popText();
            // Trailing blanks and control characters must go first, because ValOfText takes a text
            // as a proper number only if it is one to its very end: "1.5 " passed as it is would
            // give 15.
            std::size_t n = x.length;
            while (n > 0 && static_cast<unsigned char>(x.text[n - 1]) <= ' ') --n;
            pushNumber(ValOfText(x.text, n));
            break;
        }
        }
    }
}

}  // namespace

// Reads the number in n characters, which need no terminator. Leading blanks are skipped, then
// come an optional sign, digits with an optional point, and an optional exponent. A text without a
// digit before the exponent gives 0. One that is a number to its end is converted exactly;
// anything else goes to the digit loop at the end.
double ValOfText(const char* s, std::size_t n)
{
    std::size_t i = 0;
    while (i < n && s[i] == ' ') ++i;
    const std::size_t start = i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // The conversion starts after the sign, since from_chars does not accept a '+'; the minus is
    // applied to the result.
    const std::size_t mantissa = i;
    std::size_t digits = 0;
    while (i < n && isDigit(s[i])) ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    std::size_t stop = i;
    bool whole = true;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        const std::size_t expStart = j;
        while (j < n && isDigit(s[j])) ++j;
        stop = j;
        // An E with no digits after it is no exponent, so "12E" takes the digit loop and gives 12.
        if (j == expStart) whole = false;
    }
    if (whole && stop == n) {
        double v = 0;
        const auto r = std::from_chars(s + mantissa, s + n, v);
        // from_chars leaves v untouched when the value is out of range, so the result is chosen
        // here: 1E-400 becomes 0 and 1E400 becomes infinity.
        if (r.ec == std::errc::result_out_of_range) {
            const char* e = std::find_if(s + mantissa, s + n, [](char c) { return c == 'E' || c == 'e'; });
            const bool tiny = e + 1 < s + n && e[1] == '-';
            v = tiny ? 0 : HUGE_VAL;
        }
        return negative ? -v : v;
    }
    // The text stops being a number early: the digits read so far, as a whole number.
    double v = 0;
    // Sign, point and E are passed over and their digits run together: "12.5kg" gives 125, and
    // "-12abc" gives 12.
    for (std::size_t k = start; k < stop; ++k) {
        if (isDigit(s[k])) v = v * 10 + (s[k] - '0');
    }
    return v;
}

// Runs the expression and returns a pointer to its result: a double for types N and D, a 32-bit
// integer for L, and a zero-terminated text for the others. The pointer leads into the
// expression's own stack or pool, so the next evaluation of the same expression overwrites it;
// copy what must outlast that. A null expression gives null.
const void* Evaluate(CompiledExpr* expr)
{
    if (!expr) return nullptr;
    // Done on the first evaluation only. The stack is not resized afterwards, so pointers into it
    // stay good from one evaluation to the next.
    if (expr->stack.empty()) expr->stack.resize(expr->stackDepth);
    Machine m;
    m.expr = expr;
    m.cells = expr->stack.data();
    m.pool = expr->pool.get();
    m.poolSize = expr->poolSize;
    m.access = GetExprAreaAccess();
    m.run();
    switch (expr->type) {
    case 'N':
    case 'D': expr->result = &expr->stack[0].number; break;
    case 'L': expr->result = &expr->stack[0].logical; break;
    default: {
        static char empty[1] = {'\0'};
        // The result text is at the pool start, where the first text was pushed.
        ExprCell& c = expr->stack[0];
        // The text is elsewhere only when the push fell back to the static empty text; the pool's
        // start is then made empty too, so that no earlier result is returned.
        if (m.pool && c.text != m.pool) m.pool[0] = '\0';
        expr->result = m.pool ? m.pool : empty;
        break;
    }
    }
    return expr->result;
}

// The one slot for the key expression that EvaluateCurrentKey runs. It is returned by reference,
// so callers set it by assignment. It starts as null, for which EvaluateCurrentKey returns null,
// and it does not own the expression: whoever frees that must clear or replace the slot first.
CompiledExpr*& CurrentKeyExpr()
{
    static CompiledExpr* slot = nullptr;
    return slot;
}

const void* EvaluateCurrentKey() { return Evaluate(CurrentKeyExpr()); }

}  // namespace engine
