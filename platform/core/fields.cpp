/*
 * Converts values between callers and a dataset's record buffer, with one class per column type.
 * Typed setters mostly pass through SetValue, where null goes to Clear and anything else through
 * the class's Convert, and end in SetData, which hands the value to the owner. Reads come back
 * through GetData, and the typed getters convert what it returns. Memo text takes another path, a
 * blob stream opened by the owner. Name, kind and size can change only while the owner is not
 * active.
 */
#include "platform/core/fields.h"

#include <cmath>

#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/core/stream.h"

namespace platform {

namespace {
// Messages (ANSI).
const char* const kFieldOpen = "No se puede cambiar el campo '";
const char* const kFieldOpenTail = "' con el Dataset abierto";
// A hex escape takes in every hex digit after it, so the letter that follows must not be a to f;
// here it is o and l.
const char* const kBadSize = "Tama\xF1o no v\xE1lido para el campo '";
// Goes before the field name, with kNoDataSetTail after it. kBadSize and kNoBlob have no tail:
// their callers add the closing quote.
const char* const kNoDataSet = "El campo '";
const char* const kNoDataSetTail = "' no pertenece a ning\xFAn Dataset";
const char* const kNotBoolean = "' no es un valor l\xF3gico v\xE1lido";
const char* const kNoBlob = "El Dataset no da acceso al memo del campo '";
}  // namespace

const char* fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::String: return "String";
    case FieldType::Integer: return "Integer";
    case FieldType::Float: return "Float";
    case FieldType::Boolean: return "Boolean";
    case FieldType::Date: return "Date";
    case FieldType::Time: return "Time";
    case FieldType::DateTime: return "DateTime";
    case FieldType::Memo: return "Memo";
    default: return "Unknown";
    }
}

// --- Field definitions -------------------------------------------------------------------

FieldDef& FieldDefs::Add(const std::string& name, FieldType type, int size, bool required, int fieldNo)
{
    FieldDef d;
    d.name = name;
    d.dataType = type;
    d.size = size;
    d.required = required;
    // Taken before the push, so the first definition added without a number gets 0 + 1 = 1.
    d.fieldNo = fieldNo > 0 ? fieldNo : Count() + 1;
    defs_.push_back(d);
    return defs_.back();
}

int FieldDefs::IndexOf(const std::string& name) const
{
    std::string wanted = ansiUpper(name);
    for (std::size_t i = 0; i < defs_.size(); ++i)
        if (ansiUpper(defs_[i].name) == wanted) return static_cast<int>(i);
    return -1;
}

// The pointer is good only until the list changes, since Add may move the elements.
const FieldDef* FieldDefs::Find(const std::string& name) const
{
    int i = IndexOf(name);
    return i < 0 ? nullptr : &defs_[i];
}

// Does nothing for a list without an owner.
void FieldDefs::Update()
{
    if (owner_) owner_->OwnerInitFieldDefs();
}

// --- Field -------------------------------------------------------------------------------

Field::Field(FieldType type) : dataType_(type) {}
Field::~Field() = default;

void Field::SetFieldName(const std::string& name)
{
    // The message carries the old name, as fieldName_ is not yet replaced.
    if (owner_ && owner_->OwnerActive()) DatabaseError(kFieldOpen + fieldName_ + kFieldOpenTail);
    fieldName_ = name;
}

void Field::SetKind(FieldKind kind)
{
    if (owner_ && owner_->OwnerActive()) DatabaseError(kFieldOpen + fieldName_ + kFieldOpenTail);
    kind_ = kind;
}

void Field::SetSize(int size)
{
    if (owner_ && owner_->OwnerActive()) DatabaseError(kFieldOpen + fieldName_ + kFieldOpenTail);
    // Checked before storing, so a refused size leaves the previous one in place. The check is
    // virtual: each class sets its own range.
    CheckTypeSize(size);
    size_ = size;
}

// By default a type has no size of its own and takes only 0; StringField widens this.
void Field::CheckTypeSize(int size) const
{
    if (size != 0) DatabaseError(kBadSize + fieldName_ + "'");
}

// An explicit width wins, then the size, then 10: a string field of size 30 gives 30, an integer
// field of size 0 gives 10.
int Field::DisplayWidth() const
{
    if (displayWidth_ > 0) return displayWidth_;
    return size_ > 0 ? size_ : 10;
}

// The owner is asked last, only for a writable data field that has one.
bool Field::CanModify() const { return !readOnly_ && kind_ == FieldKind::Data && owner_ && owner_->OwnerCanModify(); }

bool Field::GetData(Variant& value) const
{
    // During Validate the candidate value stands in for the stored one, so every getter built on
    // GetData shows the handler the new value while the record still holds the old.
    if (validating_) {
        value = *validating_;
        return !value.isNull();
    }
    if (!owner_) {
        value = Variant();
        return false;
    }
    return owner_->OwnerGetFieldData(*this, value);
}

// Stores the value as given: conversion to the field's type has to be done by the caller, as
// SetValue does. DatabaseError must not return here, because the next line uses owner_.
void Field::SetData(const Variant& value)
{
    if (!owner_) DatabaseError(kNoDataSet + fieldName_ + kNoDataSetTail);
    owner_->OwnerSetFieldData(*this, value);
}

void Field::Validate(const Variant& value)
{
    if (!OnValidate) return;
    // Only the address is kept, so it must be cleared on both ways out; left set, later reads
    // would return a value that may no longer exist.
    validating_ = &value;
    try {
        OnValidate(*this);
    } catch (...) {
        validating_ = nullptr;
        // Passed on so that the caller learns the value was refused.
        throw;
    }
    validating_ = nullptr;
}

void Field::Change()
{
    if (OnChange) OnChange(*this);
}

bool Field::IsNull() const
{
    Variant v;
    return !GetData(v);
}

void Field::Clear() { SetData(Variant()); }

// The result of GetData is not needed: without an owner the Variant simply stays null.
Variant Field::Value() const
{
    Variant v;
    GetData(v);
    return v;
}

// Convert is never handed a null from here.
void Field::SetValue(const Variant& value)
{
    if (value.isNull()) Clear();
    else SetData(Convert(value));
}

// The base accessors go through the virtual Value and SetValue, so a class that overrides only
// Convert already gets its own stored type from these setters.
std::string Field::AsString() const { return Value().toString(); }
void Field::SetAsString(const std::string& value) { SetValue(Variant(value)); }
std::int64_t Field::AsInteger() const { return Value().toInt(); }
void Field::SetAsInteger(std::int64_t value) { SetValue(Variant(static_cast<long long>(value))); }
double Field::AsFloat() const { return Value().toDouble(); }
void Field::SetAsFloat(double value) { SetValue(Variant(value)); }
bool Field::AsBoolean() const { return Value().toBool(); }
void Field::SetAsBoolean(bool value) { SetValue(Variant(value)); }
DateTime Field::AsDateTime() const { return Value().toDateTime(); }
void Field::SetAsDateTime(DateTime value) { SetValue(Variant(value)); }

void Field::GetText(std::string& text, bool displayText) const { text = AsString(); }

std::string Field::Text() const
{
    std::string t;
    // The handler replaces GetText and starts from an empty text; it can call AsString for the
    // plain value. The cast is needed because handlers take a non-const Field.
    if (OnGetText) OnGetText(const_cast<Field&>(*this), t, false);
    else GetText(t, false);
    return t;
}

std::string Field::DisplayText() const
{
    std::string t;
    if (OnGetText) OnGetText(const_cast<Field&>(*this), t, true);
    else GetText(t, true);
    return t;
}

void Field::SetText(const std::string& text)
{
    if (OnSetText) OnSetText(*this, text);
    else SetAsString(text);
}

// --- String ------------------------------------------------------------------------------

StringField::StringField() : Field(FieldType::String) {}

// Accepts 0 to 8192, both included.
void StringField::CheckTypeSize(int size) const
{
    if (size < 0 || size > 8192) DatabaseError(kBadSize + FieldName() + "'");
}

Variant StringField::Convert(const Variant& value) const { return Variant(value.toString()); }
std::string StringField::AsString() const { return Value().toString(); }
// Already text, so it skips SetValue and Convert. An empty string is passed on as a value, where
// the numeric, boolean and date fields turn it into Clear.
void StringField::SetAsString(const std::string& value) { SetData(Variant(value)); }

// Blank text reads as 0 instead of reaching strToInt; AsFloat and AsDateTime treat blanks the same
// way.
std::int64_t StringField::AsInteger() const
{
    std::string s = trimBlanks(AsString());
    return s.empty() ? 0 : strToInt(s);
}

void StringField::SetAsInteger(std::int64_t value) { SetAsString(std::to_string(value)); }

double StringField::AsFloat() const
{
    std::string s = trimBlanks(AsString());
    return s.empty() ? 0 : strToFloat(s);
}

void StringField::SetAsFloat(double value) { SetAsString(floatToStr(value)); }

// Only the first character counts and blanks are not trimmed: "Yes" and "t" are true, "1" and " T"
// are false.
bool StringField::AsBoolean() const
{
    std::string s = AsString();
    return !s.empty() && (s[0] == 'T' || s[0] == 't' || s[0] == 'Y' || s[0] == 'y');
}

void StringField::SetAsBoolean(bool value) { SetAsString(value ? "T" : "F"); }

DateTime StringField::AsDateTime() const
{
    std::string s = trimBlanks(AsString());
    return s.empty() ? DateTime{} : strToDate(s);
}

void StringField::SetAsDateTime(DateTime value) { SetAsString(Variant(value).toString()); }

// --- Numbers -----------------------------------------------------------------------------

NumericField::NumericField(FieldType type) : Field(type) { SetAlignment(Alignment::Right); }

// The plain value, without display or edit format. Integers are printed directly, so large ones
// lose no digits by passing through a double.
std::string NumericField::AsString() const
{
    Variant v;
    if (!GetData(v)) return {};
    if (v.type() == Variant::Type::Int) return std::to_string(*v.get<std::int64_t>());
    return floatToStr(v.toDouble());
}

void NumericField::SetAsString(const std::string& value)
{
    std::string s = trimBlanks(value);
    if (s.empty()) Clear();
    else SetValue(Variant(s));
}

bool NumericField::AsBoolean() const { return AsFloat() != 0; }
void NumericField::SetAsBoolean(bool value) { SetValue(Variant(value ? 1 : 0)); }

void NumericField::GetText(std::string& text, bool displayText) const
{
    Variant v;
    if (!GetData(v)) {
        text.clear();
        return;
    }
    // Editing falls back to the display format when no edit format is set; showing never uses the
    // edit format.
    const std::string& format = (displayText || editFormat_.empty()) ? displayFormat_ : editFormat_;
    if (format.empty()) text = AsString();
    else text = formatFloat(format, v.toDouble());
}

IntegerField::IntegerField() : NumericField(FieldType::Integer) {}

Variant IntegerField::Convert(const Variant& value) const
{
    if (value.type() == Variant::Type::String) {
        const std::string& s = *value.get<std::string>();
        try {
            return Variant(static_cast<long long>(strToInt(s)));
        } catch (const EConvertError&) {
            // Text that is not a whole number is read as a float and rounded, halves away from
            // zero: 2.5 is stored as 3 and -2.5 as -3. If this fails too, its error reaches the
            // caller.
            return Variant(static_cast<long long>(std::llround(strToFloat(s))));
        }
    }
    return Variant(static_cast<long long>(value.toInt()));
}

std::int64_t IntegerField::AsInteger() const { return Value().toInt(); }
double IntegerField::AsFloat() const { return static_cast<double>(Value().toInt()); }
void IntegerField::SetAsFloat(double value) { SetValue(Variant(value)); }

FloatField::FloatField() : NumericField(FieldType::Float) {}

Variant FloatField::Convert(const Variant& value) const { return Variant(value.toDouble()); }
// Rounds to the nearest integer instead of cutting: a stored 2.5 reads as 3, and the stored value
// is untouched.
std::int64_t FloatField::AsInteger() const { return static_cast<std::int64_t>(std::llround(Value().toDouble())); }
double FloatField::AsFloat() const { return Value().toDouble(); }

// --- Boolean -----------------------------------------------------------------------------

BooleanField::BooleanField() : Field(FieldType::Boolean) {}

void BooleanField::SetDisplayValues(const std::string& values)
{
    // Splits at the first semicolon: "Yes;No" gives "Yes" and "No". Without one, the whole text
    // stands for true and the text for false is empty.
    std::size_t semi = values.find(';');
    true_ = values.substr(0, semi);
    false_ = semi == std::string::npos ? std::string() : values.substr(semi + 1);
}

std::string BooleanField::AsString() const
{
    Variant v;
    if (!GetData(v)) return {};
    return v.toBool() ? true_ : false_;
}

void BooleanField::SetAsString(const std::string& value)
{
    std::string s = trimBlanks(value);
    if (s.empty()) {
        Clear();
        return;
    }
    std::string up = ansiUpper(s);
    // Any beginning of a word matches, in any case: "t" or "TR" means "True". An empty word
    // matches nothing. The true text is tried first, so it wins when both begin alike.
    auto starts = [&](const std::string& word) { return !word.empty() && ansiUpper(word).rfind(up, 0) == 0; };
    if (starts(true_)) SetData(Variant(true));
    else if (starts(false_)) SetData(Variant(false));
    else DatabaseError("'" + value + kNotBoolean);
}

// Accepts the same beginnings as SetAsString, but unmatched text goes on to toBool instead of
// raising here.
Variant BooleanField::Convert(const Variant& value) const
{
    if (value.type() == Variant::Type::String) {
        std::string up = ansiUpper(trimBlanks(*value.get<std::string>()));
        if (!up.empty() && ansiUpper(true_).rfind(up, 0) == 0) return Variant(true);
        if (!up.empty() && ansiUpper(false_).rfind(up, 0) == 0) return Variant(false);
    }
    return Variant(value.toBool());
}

bool BooleanField::AsBoolean() const { return Value().toBool(); }
std::int64_t BooleanField::AsInteger() const { return AsBoolean() ? 1 : 0; }

// --- Dates and times ---------------------------------------------------------------------

DateTimeField::DateTimeField() : Field(FieldType::DateTime) {}
DateTimeField::DateTimeField(FieldType type) : Field(type) {}

std::string DateTimeField::DefaultFormat() const
{
    return formatSettings().shortDateFormat + " " + formatSettings().longTimeFormat;
}

void DateTimeField::GetText(std::string& text, bool displayText) const
{
    Variant v;
    if (!GetData(v)) {
        text.clear();
        return;
    }
    // DefaultFormat is virtual, so date and time fields bring their own format. The reference
    // keeps the temporary string alive until the end of the function.
    const std::string& format = displayText && !displayFormat_.empty() ? displayFormat_ : DefaultFormat();
    text = formatDateTime(format, v.toDateTime());
}

// Uses the editing text, so a display format never changes what AsString returns.
std::string DateTimeField::AsString() const
{
    std::string t;
    GetText(t, false);
    return t;
}

void DateTimeField::SetAsString(const std::string& value)
{
    std::string s = trimBlanks(value);
    if (s.empty()) Clear();
    else SetValue(Variant(s));
}

Variant DateTimeField::Convert(const Variant& value) const { return Variant(value.toDateTime()); }
DateTime DateTimeField::AsDateTime() const { return Value().toDateTime(); }
double DateTimeField::AsFloat() const { return Value().toDateTime().value; }

DateField::DateField() : DateTimeField(FieldType::Date) {}
std::string DateField::DefaultFormat() const { return formatSettings().shortDateFormat; }
// Drops the time of day, so a date field stores whole days.
Variant DateField::Convert(const Variant& value) const { return Variant(dateOf(value.toDateTime())); }

TimeField::TimeField() : DateTimeField(FieldType::Time) {}
std::string TimeField::DefaultFormat() const { return formatSettings().longTimeFormat; }

Variant TimeField::Convert(const Variant& value) const
{
    if (value.type() == Variant::Type::String) {
        // hh:nn[:ss]
        const std::string& s = *value.get<std::string>();
        // Seconds stay 0 when not given: "7:05" ends with parts 7, 5, 0 and n = 1.
        int parts[3] = {0, 0, 0};
        int n = 0;
        bool digit = false;
        for (char c : trimBlanks(s)) {
            if (c >= '0' && c <= '9') {
                parts[n] = parts[n] * 10 + (c - '0');
                digit = true;
            } else if (c == formatSettings().timeSeparator && digit && n < 2) {
                ++n;
                digit = false;
            } else {
                throw EConvertError("'" + s + "' no es una hora v\xE1lida");
            }
        }
        // The last part must have digits and there must be at least one separator, so "7:" and "7"
        // are refused, as is "24:00".
        if (!digit || n < 1 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
            throw EConvertError("'" + s + "' no es una hora v\xE1lida");
        return Variant(encodeTime(parts[0], parts[1], parts[2], 0));
    }
    return Variant(timeOf(value.toDateTime()));
}

// --- Memo --------------------------------------------------------------------------------

MemoField::MemoField() : Field(FieldType::Memo) {}

std::string MemoField::AsString() const
{
    if (!Owner()) return {};
    // The cast is needed because the owner takes a non-const field, though the stream is opened
    // for reading.
    std::unique_ptr<Stream> s = Owner()->OwnerBlobStream(const_cast<MemoField&>(*this), BlobStreamMode::Read);
    return s ? s->ReadAll() : std::string();
}

// Replaces the whole text through the stream, without going through SetData. The stream is
// released on return.
void MemoField::SetAsString(const std::string& value)
{
    if (!Owner()) DatabaseError(kNoDataSet + FieldName() + kNoDataSetTail);
    std::unique_ptr<Stream> s = Owner()->OwnerBlobStream(*this, BlobStreamMode::Write);
    if (!s) DatabaseError(kNoBlob + FieldName() + "'");
    s->WriteAll(value);
}

// Never null: a memo without owner or stream gives an empty text.
Variant MemoField::Value() const { return Variant(AsString()); }

void MemoField::SetValue(const Variant& value) { SetAsString(value.toString()); }

void MemoField::GetText(std::string& text, bool displayText) const { text = AsString(); }

// The caller owns the field, which has no owner yet. An Unknown type gives nullptr, so check
// before use.
std::unique_ptr<Field> createFieldOfType(FieldType type)
{
    switch (type) {
    case FieldType::String: return std::make_unique<StringField>();
    case FieldType::Integer: return std::make_unique<IntegerField>();
    case FieldType::Float: return std::make_unique<FloatField>();
    case FieldType::Boolean: return std::make_unique<BooleanField>();
    case FieldType::Date: return std::make_unique<DateField>();
    case FieldType::Time: return std::make_unique<TimeField>();
    case FieldType::DateTime: return std::make_unique<DateTimeField>();
    case FieldType::Memo: return std::make_unique<MemoField>();
    default: return nullptr;
    }
}

}  // namespace platform
