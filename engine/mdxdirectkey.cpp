// Keys of a tag keyed on one field, taken straight from the record's bytes.
#include <cstring>

#include "engine/dvndxlow.h"
#include "engine/mdxstate.h"
#include "platform/core/codepage.h"

namespace engine::mdx {

bool& DirectFieldKeys()
{
    static bool on = true;
    return on;
}

bool DirectFieldKey(const KeyShape& shape, std::uint8_t* out)
{
    const CompiledExpr* e = shape.key;
    if (!DirectFieldKeys() || !e || e->code.size() != 2 || e->code[1].op != ExprOp::End) return false;
    const ExprInstr& in = e->code[0];
    const bool fits = (in.op == ExprOp::FieldC && shape.type == 'C') || (in.op == ExprOp::FieldN && shape.type == 'N') ||
                      (in.op == ExprOp::FieldD && shape.type == 'D');
    if (!fits || in.area != 0 || in.field < 1) return false;
    ExprAreaAccess* access = GetExprAreaAccess();
    const int area = access ? access->CurrentArea() : 0;
    const TDbfTable* t = area != 0 ? access->Table(area) : nullptr;
    // A virtual file's buffer holds typed values, and an empty table blank ones: the
    // expression reads those.
    if (!t || t->isVirtual || t->recordCount <= 0 || static_cast<std::size_t>(in.field) > t->fields.size()) return false;
    const TDbfField& f = t->fields[static_cast<std::size_t>(in.field - 1)];
    const std::uint8_t* record = access->RecordBuffer(area);
    if (!record || f.offset + f.length > t->record.size()) return false;
    const char* s = reinterpret_cast<const char*>(record + f.offset);
    switch (shape.type) {
    case 'N': NumToNumKey(ValOfText(s, f.length), e->decimals, out); return true;
    case 'D': JulianToDateKey(DtosToJulian(s, std::min<std::size_t>(f.length, 8)), out); return true;
    default: {
        // The field's text up to a NUL, cut to the key and padded with blanks.
        std::size_t n = std::min<std::size_t>(f.length, static_cast<std::size_t>(shape.K));
        if (const void* nul = std::memchr(s, '\0', n)) n = static_cast<std::size_t>(static_cast<const char*>(nul) - s);
        std::memcpy(out, s, n);
        std::memset(out + n, ' ', static_cast<std::size_t>(shape.K) - n);
        if (shape.oem) platform::ansiToOemInPlace(reinterpret_cast<char*>(out), static_cast<std::size_t>(shape.K));
        return true;
    }
    }
}

}  // namespace engine::mdx
