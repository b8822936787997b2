/*
 * Reads one field of the dataset's current record for long walks, from the undecoded record bytes
 * where it can. Each reader first asks Bytes() for a pointer into the active buffer, then checks
 * that the column type and the field's data type suit the answer it gives. Null bytes, a mismatch
 * or text the parser refuses all end in the same call on the field itself, so the quick road can
 * decline at any step. Only the date memo carries over from one call to the next.
 */
#include "engine/quickfield.h"

#include "engine/dvutils.h"
#include "engine/ucommon.h"
#include "platform/core/fields.h"

namespace engine {

QuickField::Stored QuickField::Bytes() const
{
    if (dataset_.State() != platform::DataSetState::Browse || dataset_.IsEmpty()) return {};
    if (field_.Kind() != platform::FieldKind::Data || field_.FieldNo() <= 0) return {};
    const TDbfFieldProps* props = dataset_.FieldProps();
    // Field numbers count from 1: field 3 has its column and definition at index 2, but its
    // waiting flag at index 3.
    const auto n = static_cast<std::size_t>(field_.FieldNo());
    if (!props || n > props->columns.size() || n > props->fields.size()) return {};
    // A value decoded already may have been written since (an edit kept in the buffer).
    const platform::UndecodedValues& undecoded = dataset_.ActiveBuffer().undecoded;
    if (!undecoded.any || n >= undecoded.waiting.size() || !undecoded.waiting[n]) return {};
    const TDbfField& column = props->columns[n - 1];
    const TDTField& f = props->fields[n - 1];
    if (f.name.empty() || column.type != f.type || column.decimals != f.decimals) return {};
    if (static_cast<std::size_t>(column.offset) + column.length > undecoded.bytes.size()) return {};
    // The pointer is borrowed from the active buffer, so it is used within the call and not
    // stored.
    return {undecoded.bytes.data() + column.offset, f.type, column.length, f.decimals};
}

double QuickField::AsFloat() const
{
    const Stored s = Bytes();
    const platform::FieldType kind = field_.DataType();
    if (s.bytes && (s.type == 'N' || s.type == 'F') &&
        (kind == platform::FieldType::Float || kind == platform::FieldType::Integer)) {
        // An Integer field over a column with decimals matches neither branch and is read through
        // the field.
        if (s.decimals > 0 && kind == platform::FieldType::Float) {
            double d = 0;
            if (PlainDecimal(s.bytes, s.length, s.decimals, d)) return d;
        } else if (s.decimals == 0) {
            std::int32_t i = 0;
            if (PlainInteger(s.bytes, s.length, i)) return static_cast<double>(i);
        }
    }
    return field_.AsFloat();
}

std::int64_t QuickField::AsInteger() const
{
    const Stored s = Bytes();
    std::int32_t i = 0;
    // A Float field goes the long way even without decimals, leaving its conversion to an integer
    // to the field.
    if (s.bytes && (s.type == 'N' || s.type == 'F') && s.decimals == 0 &&
        field_.DataType() == platform::FieldType::Integer && PlainInteger(s.bytes, s.length, i))
        return i;
    return field_.AsInteger();
}

std::string QuickField::AsString() const
{
    const Stored s = Bytes();
    // A text slot holds at most 255 characters: a wider column is read the long way.
    if (s.bytes && s.type == 'C' && s.length <= 255 && field_.DataType() == platform::FieldType::String)
        return TrimTrailing(std::string(reinterpret_cast<const char*>(s.bytes), s.length));
    return field_.AsString();
}

platform::DateTime QuickField::AsDateTime() const
{
    const Stored s = Bytes();
    if (!s.bytes || s.type != 'D' || field_.DataType() != platform::FieldType::Date) return field_.AsDateTime();
    if (const platform::Variant* kept = dates_.Find(s.bytes, s.length)) return kept->toDateTime();
    // Read before the memo is kept: the field's read decodes the value and ends its wait.
    const platform::DateTime value = field_.AsDateTime();
    // Keeping comes after the read, so a read that throws leaves nothing in the memo.
    dates_.Keep(s.bytes, s.length, platform::Variant(value));
    return value;
}

}  // namespace engine
