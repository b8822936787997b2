/*
 * Connects a dataset to one engine work area: it opens the table there, moves through its records
 * and carries values both ways. DviOpen copies the engine's field layout into fieldProps_, on
 * which reading, writing and the field definitions rest. On a move ReadFieldValues can keep the
 * record's raw bytes, which DecodeWaiting turns into values as fields are asked for;
 * WriteFieldValues fills the engine's slots before an append or replace. atBegin_ and atEnd_ mark
 * a cursor standing outside the records. Engine calls act on the current area, so SelectWorkArea
 * has to come before them.
 */
#include "engine/ucommon.h"

#include <array>
#include <cctype>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "engine/fieldaccess.h"
#include "engine/navigate.h"
#include "engine/timedate.h"
#include "engine/workarea.h"
#include "platform/core/decimaltext.h"
#include "platform/core/exceptions.h"
#include "platform/core/formats.h"
#include "platform/core/sysmsg.h"

namespace engine {

using platform::Bookmark;
using platform::DataSetState;
using platform::DateTime;
using platform::RecordBuffer;
using platform::ResyncMode;
using platform::Variant;

namespace {

// Shared by the two numeric field classes and CheckFieldDef, so a length the definition check lets
// through is also accepted as a field size.
constexpr int kMaxNumericLength = 20;

// Slot size of a field in the record image (0 for a type the engine does not report).
int slotSize(const TDTField& f)
{
    switch (f.type) {
    case 'C': return f.length + 1;
    case 'D': return 8;
    case 'N':
    // Decimals choose the form of a number throughout: with them the slot holds an 8-byte double,
    // without them a 4-byte integer. SlotValue and WriteFieldValues must make the same choice.
    case 'F': return f.decimals > 0 ? 8 : 4;
    case 'L': return 2;
    case 'M': return 4;
    default: return 0;
    }
}

std::vector<std::string> splitList(const std::string& text, char separator)
{
    // Empty parts are kept, so a position in the list stays meaningful: "a,,b" gives three parts
    // and an empty text gives one empty part.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// Null becomes 0, the value that DviGetFieldData and WriteFieldValues take to mean no date.
double dateValue(const Variant& v) { return v.isNull() ? 0.0 : v.toDateTime().value; }

// A buffer whose last record still waits to be decoded holds blank values in every field
// not read since: only the fields read are blanked again, as a long walk reads a few
// fields of a wide record on every move. Any other buffer is blanked whole.
void blankForMove(RecordBuffer& buffer, std::size_t count)
{
    const platform::UndecodedValues& undecoded = buffer.undecoded;
    if (!undecoded.any || buffer.data.size() != count || undecoded.waiting.size() != count) {
        buffer.data.assign(count, Variant());
        return;
    }
    // A flag still set means the field was not decoded or assigned since the last blanking, so its
    // value is null already. Flag 0 is cleared on each read, so the deleted mark is blanked here
    // too.
    for (std::size_t i = 0; i < count; ++i)
        if (!undecoded.waiting[i]) buffer.data[i] = Variant();
}

// Room for the largest value slot: a date or text field of 255 characters with its length.
constexpr std::size_t kMaxSlotSize = 260;

// A value slot of the engine's value area as the record buffer holds it.
Variant SlotValue(const TDTField& f, const std::uint8_t* slot)
{
    switch (f.type) {
    case 'C': return Variant(SlotText(slot));
    // Not strict: a slot whose text is no date reads as 0, the empty date.
    case 'D': return Variant(DateTime{DateTextToDate(SlotText(slot), false)});
    case 'N':
    case 'F':
        // The value as the field would store it: rounded to its decimals.
        if (f.decimals > 0) return Variant(platform::strToFloat(platform::roundedDecimalText(SlotDouble(slot), f.decimals)));
        return Variant(static_cast<long long>(SlotInt(slot)));
    case 'L': return Variant(slot[0] != 0);
    case 'M': return Variant(static_cast<long long>(SlotInt(slot)));
    default: return Variant();
    }
}

// The value of a number or date column taken the quick road, when its bytes allow it: the
// value the full decoding would give, or false.
bool QuickValue(const TDbfField& column, const TDTField& f, const std::uint8_t* bytes, const DateMemo& dates, Variant& value)
{
    // The column as stored and the field as reported must agree in type, and for numbers in
    // decimals, or the quick result could differ from the full decoding.
    if (column.type != f.type) return false;
    switch (f.type) {
    case 'D':
        // Finds a date only if DecodeWaiting kept the same bytes earlier; the first sight of a
        // date takes the full road.
        if (const Variant* kept = dates.Find(bytes, column.length)) {
            value = *kept;
            return true;
        }
        return false;
    case 'N':
    case 'F':
        if (column.decimals != f.decimals) return false;
        if (f.decimals > 0) {
            double d = 0;
            if (!PlainDecimal(bytes, column.length, f.decimals, d)) return false;
            value = Variant(d);
            return true;
        } else {
            std::int32_t i = 0;
            if (!PlainInteger(bytes, column.length, i)) return false;
            value = Variant(static_cast<long long>(i));
            return true;
        }
    default: return false;
    }
}

}  // namespace

// --- Field classes ------------------------------------------------------------------------

void TDvIntegerField::CheckTypeSize(int size) const
{
    // Sizes from 0 to 20 pass here, and the base class decides about the rest.
    // InternalInitFieldDefs gives number fields their table length as size, so the base rule alone
    // is not enough.
    if (size >= 0 && size <= kMaxNumericLength) return;
    IntegerField::CheckTypeSize(size);
}

void TDvFloatField::CheckTypeSize(int size) const
{
    if (size >= 0 && size <= kMaxNumericLength) return;
    FloatField::CheckTypeSize(size);
}

void TDvDateField::GetText(std::string& text, bool displayText) const
{
    DateField::GetText(text, displayText);
    // Works on a copy cut to 10 characters. A text that fails the check is still shown, cut but
    // otherwise as the base class made it.
    std::string checked = text.substr(0, 10);
    text = checked;
    if (CheckDate(checked)) text = checked;
}

void TDvDateField::SetAsString(const std::string& value)
{
    const std::string typed = TrimTrailing(value).substr(0, 10);
    // Both sides lose their trailing blanks, because the blank form ends in blanks for the year in
    // all styles but 1, and in blanks for the day there.
    if (typed == TrimTrailing(BlankDate(DateStyle()))) {
        Clear();
        return;
    }
    SetAsDateTime(DateTime{DateTextToDate(value, true)});
}

// Answers the platform's date number, or 0 for an empty date. With `strict` an unusable text is
// handed to strToDate, whose handling of bad input then applies; without it the answer is 0.
double DateTextToDate(const std::string& text, bool strict)
{
    const std::string trimmed = TrimBoth(text).substr(0, 10);
    std::string t = trimmed;
    if (CheckDate(t)) {
        if (t == BlankDate(DateStyle())) return 0;
        // CheckDate gives 8 characters only with the century setting off. With a base of 1955,
        // 05/03/24 in style 2 becomes 05/03/2024, and 24.03.05 in style 1 becomes 2024.03.05.
        if (t.size() == 8) {
            // A two-digit year: its century from the engine's window.
            if (DateStyle() == 1) t = CenturyDigits(t.substr(0, 2)) + t;
            else t = t.substr(0, 6) + CenturyDigits(t.substr(6, 2)) + t.substr(6);
        }
        if (strict) return platform::strToDate(t).value;
        DateTime dt;
        return platform::tryStrToDate(t, dt) ? dt.value : 0;
    }
    if (strict && !trimmed.empty()) return platform::strToDate(trimmed).value;
    return 0;
}

// --- DbfFields lines ----------------------------------------------------------------------

void CheckFieldDef(TDbfField& field, const std::string& owner)
{
    // Changed in the field itself before the copies are taken, so these three types become memos
    // without a warning.
    if (field.type == 'B' || field.type == 'G' || field.type == 'P') field.type = 'M';
    // The corrections are made on copies so that the warning can show the old definition beside
    // the new one.
    char type = field.type;
    int length = field.length;
    int decimals = field.decimals;
    if (std::string("CDFLMN").find(type) == std::string::npos || type == '\0') type = 'C';
    if (type == 'N') {
        if (length > kMaxNumericLength) length = kMaxNumericLength;
        if (decimals > 18) decimals = 18;
        // At N,5,4 the difference is 1, so 3 decimals stay; at N,5,3 it is 2 and nothing changes.
        if (field.decimals != 0 && field.length - field.decimals < 2) {
            // Too short for its decimals: two places stay for the point and a digit; a
            // field shorter than that keeps no decimals at all.
            decimals = field.length >= 2 ? field.length - 2 : 0;
        }
    }
    if (type == 'C' && length > 254) {
        length = 254;
        decimals = 0;
    }
    // A definition that needed no correction ends here, without a warning.
    if (type == field.type && length == field.length && decimals == field.decimals) return;
    EngineWarningFmt(
        "Invalid field definition for %s: %s,%s,%d,%d. Will use corrected definition: %s,%s,%d,%d",
        {owner, field.name, std::string(1, field.type), std::to_string(field.length), std::to_string(field.decimals),
         field.name, std::string(1, type), std::to_string(length), std::to_string(decimals)});
    field.type = type;
    field.length = static_cast<std::uint8_t>(length);
    field.decimals = static_cast<std::uint8_t>(decimals);
}

bool ParseFieldLine(const std::string& line, bool memoAsNumber, const std::string& owner, TDbfField& field)
{
    std::vector<std::string> parts = splitList(line, ',');
    // A line with missing parts gets empty ones, so the four reads below stay inside the list.
    parts.resize(std::max<std::size_t>(parts.size(), 4));
    for (std::string& p : parts) p = TrimBoth(p);
    field = TDbfField{};
    field.name = parts[0].substr(0, 10);
    field.type = parts[1].empty() ? '\0' : parts[1][0];
    field.length = static_cast<std::uint8_t>(TextToSmallInt(parts[2]));
    field.decimals = static_cast<std::uint8_t>(TextToSmallInt(parts[3]));
    // Type X marks a line that defines no field; CreateTableFromFields leaves it out and carries
    // on.
    if (field.type == 'X') return false;
    if (memoAsNumber && field.type == 'M') {
        field.type = 'N';
        field.length = 10;
        field.decimals = 0;
    }
    CheckFieldDef(field, owner);
    return true;
}

// --- Unit routines ------------------------------------------------------------------------

bool EngineExceptionsOff() { return SetImmediateErrors(false); }
// Both routines answer the setting that was in force before, so a caller can put it back
// afterwards.
bool EngineExceptionsOn() { return SetImmediateErrors(true); }

// Expects OEM text, as the engine keeps it, and converts it for display.
void EngineWarning(const std::string& text) { platform::showSystemMessage(StrOemToAnsi(text), "", platform::mb::kOk); }

// %s and %d are treated alike, since the arguments are texts already. Each takes the next argument
// in order, and a placeholder left without one disappears; any other percent sign is copied as it
// stands.
void EngineWarningFmt(const std::string& format, const std::vector<std::string>& arguments)
{
    std::string out;
    auto arg = arguments.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd')) {
            if (arg != arguments.end()) out += *arg++;
            ++i;
        } else {
            out += format[i];
        }
    }
    EngineWarning(out);
}

// Derives the engine's date settings from the platform's short date format. WriteFieldValues
// formats dates with that format and has CheckDate read them in the engine's style, so the order
// of day, month and year must agree: style 0 would read 05/03/2024 as May 3, style 2 as March 5.
// DateStartup sets style and century as well, so whichever runs later wins.
void DatasetStartup()
{
    const platform::FormatSettings& fs = platform::formatSettings();
    SetNumberSeparators(fs.decimalSeparator, fs.thousandSeparator);
    std::string upper = fs.shortDateFormat;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    SetCentury(upper.find("YYYY") != std::string::npos);
    const char first = fs.shortDateFormat.empty() ? '\0' : fs.shortDateFormat[0];
    // For a format that starts with the day, the separator picks the style: dash gives 3, dot
    // gives 5, anything else 2. The style also picks the language of the day and month names.
    if (first == 'd' || first == 'D') SetDateStyle(fs.dateSeparator == '-' ? 3 : fs.dateSeparator == '.' ? 5 : 2);
    else if (first == 'y' || first == 'Y') SetDateStyle(1);
    else SetDateStyle(0);
}

// --- TDvDataSet: life and properties ------------------------------------------------------

TDvDataSet::~TDvDataSet() = default;

void TDvDataSet::SetDbfFileName(const std::string& name)
{
    // Taken before Close, which would otherwise hide that the dataset has to be opened again under
    // the new name.
    const bool wasActive = Active();
    Close();
    std::string n = TrimBoth(name);
    // A name that ends in a point is kept as given, which allows a file without an extension.
    if (!n.empty() && n.back() != '.') n = DefaultExtension(n, "DBF");
    dbfFileName_ = n;
    if (wasActive && !n.empty()) Open();
}

void TDvDataSet::SetHideDeletedRecs(bool on)
{
    if (on == hideDeletedRecs_) return;
    // On a closed dataset only the flag is stored; DviOpen hands it to the engine.
    hideDeletedRecs_ = on;
    if (!Active()) return;
    // The engine's area may stand on another record than the dataset shows, so it is brought there
    // first. Only then can MoveOffHidden leave that record if the new setting hides it.
    UpdateCursorPos();
    if (!SelectWorkArea("SetHideDeletedRecs")) return;
    SetIgnoreDel(on ? 1 : 0);
    MoveOffHidden();
    ResyncFromEngine();
}

void TDvDataSet::ResetFieldProps()
{
    fieldProps_.reset();
    // The size is worked out from the field properties, so it must be forgotten with them; 0 makes
    // DviGetRecordSize count again.
    recordSize_ = 0;
}

std::unique_ptr<platform::Field> TDvDataSet::CreateFieldOfType(platform::FieldType type)
{
    switch (type) {
    case platform::FieldType::Integer: return std::make_unique<TDvIntegerField>();
    case platform::FieldType::Float: return std::make_unique<TDvFloatField>();
    case platform::FieldType::Date: return std::make_unique<TDvDateField>();
    default: return TDvPrimDataset::CreateFieldOfType(type);
    }
}

void TDvDataSet::InternalInitFieldDefs()
{
    GetFieldDefs().Clear();
    fieldOffsets_.clear();
    if (!fieldProps_) platform::DatabaseError(Name() + ".DbfFields undefined. Set Active to TRUE");
    // Byte 0 holds the deleted mark, so the fields start at 1. With C,10 then N,5,0 then L the
    // offsets are 1, 12 and 16, and the record takes 18 bytes.
    int offset = 1;
    const std::vector<TDTField>& fields = fieldProps_->fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const TDTField& f = fields[i];
        // Stored before a nameless field is skipped, so that the list keeps one entry per engine
        // field and stays in step with the field numbers.
        fieldOffsets_.push_back(offset);
        if (f.name.empty()) continue;
        offset += slotSize(f);
        platform::FieldType type = platform::FieldType::String;
        int size = 0;
        switch (f.type) {
        case 'C': size = f.length; break;
        case 'D': type = platform::FieldType::Date; break;
        case 'N':
        case 'F':
            type = f.decimals > 0 ? platform::FieldType::Float : platform::FieldType::Integer;
            size = f.length;
            break;
        case 'L': type = platform::FieldType::Boolean; break;
        case 'M': type = MemoAsNumber() ? platform::FieldType::Integer : platform::FieldType::Memo; break;
        default: break;
        }
        // The number is the field's place in the engine, counted from 1. It is also the index of
        // its value in the record buffer, where index 0 is the deleted mark.
        GetFieldDefs().Add(f.name, type, size, false, static_cast<int>(i + 1));
    }
}

// --- Work area ----------------------------------------------------------------------------

void TDvDataSet::BeginReadRun()
{
    // Only the outermost run creates a batch, and it does so with this dataset's area current;
    // nested runs just raise the count.
    if (readRuns_ == 0 && workArea_ != 0) {
        AreaScope keep;
        SetCurrentAreaDirect(workArea_);
        readBatch_ = std::make_unique<ReadBatch>();
    }
    ++readRuns_;  // counted once entered: a failed start has no end to come
}

void TDvDataSet::EndReadRun() noexcept
{
    // The batch goes when the outermost run ends. The first test keeps an unmatched call from
    // taking the count below zero.
    if (readRuns_ > 0 && --readRuns_ == 0) readBatch_.reset();
}

bool TDvDataSet::ReadsMayRunTwice()
{
    const TDbfWorkArea* a = readRuns_ == 0 && workArea_ != 0 ? WorkAreaAt(workArea_) : nullptr;
    // Only a shared, real table that is not already inside a read run qualifies; RunReads handles
    // the others with a single pass.
    return a && !a->exclusive && !a->table.isVirtual;
}

// `work` may be called more than once when the table is shared, so it must be able to start over
// without adding to the results of an earlier pass.
void TDvDataSet::RunReads(const std::function<void()>& work)
{
    if (!ReadsMayRunTwice()) {
        ReadRun run(*this);
        return work();
    }
    // The reads inside are this run's: a ReadRun nested in them takes no batch of its own.
    ++readRuns_;
    // Lowers the count on every way out, an exception included; a count left raised would stop
    // later runs from taking a batch.
    struct Leave {
        int& runs;
        ~Leave() { --runs; }
    } leave{readRuns_};
    AreaScope keep;
    SetCurrentAreaDirect(workArea_);
    // The pass moves these flags, so their starting values are kept and put back before a repeat.
    const bool atBegin = atBegin_, atEnd = atEnd_;
    bool again = false;
    engine::ReadRun([&] {
        if (again) {
            atBegin_ = atBegin;
            atEnd_ = atEnd;
        }
        again = true;
        work();
    });
}

bool TDvDataSet::SelectWorkArea(const std::string& routineTag)
{
    // Using a closed dataset is treated as a program error: besides setting the error it asks the
    // program to terminate. Callers still have to return at once on false.
    if (workArea_ == 0) {
        SetError(errcode::kInvalidOperation, StrOemToAnsi("Database is not open") + " [" + Name() + "." + routineTag + "]");
        platform::requestTerminate();
        return false;
    }
    if (CurrentArea() != workArea_) Select(workArea_);
    // Set on every call, even when the area was current already, so that a changed TableLanguage
    // holds from the next access on.
    SetAnsiTables(TableLanguage == TDvTableLanguage::tlAnsi);
    return true;
}

bool TDvDataSet::IsEmptyDbf()
{
    // A closed table shows no record (and its commands touch no other table's area).
    if (!SelectWorkArea("s_IsEmptyDbf")) return true;
    // Both ends at the same time mean that the area has no record to show.
    return dEOF() && dBOF();
}

int TDvDataSet::SafeGo(std::int32_t recNo)
{
    if (!SelectWorkArea("SafeGo")) return errcode::kInvalidOperation;
    if (GoIfValid(recNo)) {
        ClearFlags();
        return dvi::kOk;
    }
    // A record that cannot be reached sends the cursor to the end, and the answer is still kOk.
    // Callers see the difference in atEnd_, not in the result.
    DviSetToEnd();
    return dvi::kOk;
}

void TDvDataSet::ResyncFromEngine()
{
    // With an error pending the window stays as it is, since the engine's position cannot be
    // relied on.
    if (ErrorCode() != 0) return;
    // Edit mode is left without posting; values typed but not yet posted are not written by this
    // routine.
    if (platform::isEditMode(State())) SetState(DataSetState::Browse);
    if (IsEmptyDbf()) {
        ZeroBuffer(ActiveBuffer());
        atBegin_ = atEnd_ = true;
        Resync(ResyncMode::None);
    } else {
        ClearFlags();
        Resync(ResyncMode::Exact);
    }
    DoAfterScroll();
}

void TDvDataSet::DirectOpenClose(bool open)
{
    if (!Active()) {
        SetError(errcode::kInvalidOperation, "DataSet must be active. " + Name());
        return;
    }
    if (KeepsTableOpen()) return;
    if (!SelectWorkArea("DirectOpenClose")) return;
    // Closes or reopens the table while the dataset stays active: workArea_ and the field
    // properties are kept, so the table returns to the same area.
    if (!open) CloseArea();
    else OpenTable(dbfFileName_);
}

void TDvDataSet::EditWithFieldValues()
{
    if (!platform::isEditMode(State())) Edit();
    WriteFieldValues(ActiveBuffer());
}

void TDvDataSet::SyncCursor()
{
    // A record being inserted has no place in the table yet, so its values go to the engine's
    // slots instead of the cursor being moved.
    if (State() == DataSetState::Insert) WriteFieldValues(ActiveBuffer());
    else UpdateCursorPos();
}

void TDvDataSet::Post()
{
    if (!platform::isEditMode(State())) return;
    TDvPrimDataset::Post();
    // The record just posted may no longer pass the filter, which can leave the area with nothing
    // to show.
    ShowEmptyIfNoRecord();
}

void TDvDataSet::ShowEmptyIfNoRecord()
{
    if (!IsEmptyDbf()) return;
    // Both ends at once: the window then holds no record rather than the engine's
    // blank record past the end.
    atBegin_ = atEnd_ = true;
    Resync(ResyncMode::None);
}

void TDvDataSet::InternalCancel() { ZeroBuffer(ActiveBuffer()); }

// --- Creating the table -------------------------------------------------------------------

bool TDvDataSet::CreateTableFromFields()
{
    if (DbfFields.empty()) {
        EngineWarning("FieldList.Count is <= 0 trying to create a database");
        return false;
    }
    std::vector<TDbfField> fields;
    for (const std::string& line : DbfFields) {
        // A line must have exactly four parts; the first that does not ends the routine before a
        // file is created.
        if (std::count(line.begin(), line.end(), ',') != 3) return false;
        TDbfField f;
        if (ParseFieldLine(line, MemoAsNumber(), Name(), f)) fields.push_back(f);
    }
    // Errors are held back during the creation so that a failure ends up in the error code, which
    // is cleared first and gives the answer. The earlier setting is put back before returning.
    const bool previous = SetImmediateErrors(false);
    SetErrorCode(0);
    TDbfTable table;
    CreateDbf(table, dbfFileName_, fields);
    SetImmediateErrors(previous);
    return ErrorCode() == 0;
}

void TDvDataSet::FillDbfFieldsFromTable()
{
    if (!fieldProps_) return;
    DbfFields.clear();
    for (const TDTField& f : fieldProps_->fields) {
        TDbfField d;
        d.name = f.name;
        d.type = f.type;
        d.length = static_cast<std::uint8_t>(f.length);
        d.decimals = static_cast<std::uint8_t>(f.decimals);
        CheckFieldDef(d, Name());
        std::string lower = d.name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Gives lines such as "name, C, 20, 0": three commas, as CreateTableFromFields demands,
        // and blanks that ParseFieldLine trims away.
        DbfFields.push_back(lower + ", " + std::string(1, d.type) + ", " + std::to_string(d.length) + ", " +
                            std::to_string(d.decimals));
    }
}

// --- Value exchange -----------------------------------------------------------------------

void TDvDataSet::ReadFieldValues(RecordBuffer& buffer)
{
    const std::vector<TDTField>& fields = fieldProps_->fields;
    const std::uint8_t* values = fieldProps_->values;
    platform::UndecodedValues& undecoded = buffer.undecoded;
    TDbfWorkArea* area = WorkAreaAt(workArea_);
    // The columns are known only when DviOpen found a real table whose field count matches the
    // reported one. Other tables, virtual ones among them, take the road below and decode every
    // field at once.
    if (area && !fieldProps_->columns.empty()) {
        blankForMove(buffer, fields.size() + 1);
        buffer.data[0] = Variant(values[0] != 0);
        // A move keeps the record's bytes; a field's value is decoded when it is read.
        undecoded.bytes = area->table.record;
        // Index 0 is the deleted mark, which was read just above, so it does not wait.
        undecoded.waiting.assign(fields.size() + 1, true);
        undecoded.waiting[0] = false;
        undecoded.any = true;
        return;
    }
    buffer.data.assign(fields.size() + 1, Variant());
    buffer.data[0] = Variant(values[0] != 0);
    undecoded.any = false;
    // The engine's own slots may still wait for decoding; reading them before this call could give
    // values of another record.
    if (area) DecodeAllFields(*area);
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!fields[i].name.empty()) buffer.data[i + 1] = SlotValue(fields[i], values + fields[i].offset);
}

// Fills one field of a buffer from its kept bytes, at most once per move. It takes a const buffer
// because decoding does not change what the record says, only when its value is worked out.
void TDvDataSet::DecodeWaiting(const RecordBuffer& buffer, std::size_t n)
{
    platform::UndecodedValues& undecoded = buffer.undecoded;
    if (!undecoded.any || n >= undecoded.waiting.size() || !undecoded.waiting[n]) return;
    // Cleared before the checks, so a field that cannot be decoded stays null and is not tried
    // again at each read.
    undecoded.waiting[n] = false;
    // Bytes of some other shape (read before the table was opened again) decode to nothing.
    if (!fieldProps_ || n > fieldProps_->columns.size() || n >= buffer.data.size()) return;
    const TDbfField& column = fieldProps_->columns[n - 1];
    // The column has to lie wholly inside the kept bytes, or the decoding would read past their
    // end.
    if (static_cast<std::size_t>(column.offset) + column.length > undecoded.bytes.size()) return;
    const TDTField& f = fieldProps_->fields[n - 1];
    if (f.name.empty()) return;
    if (QuickValue(column, f, undecoded.bytes.data() + column.offset, fieldProps_->dates[n - 1], buffer.data[n])) return;
    std::array<std::uint8_t, kMaxSlotSize> slot{};
    FieldToValue(column, undecoded.bytes.data(), slot.data());
    buffer.data[n] = SlotValue(f, slot.data());
    // Keeps the decoded date with its bytes, so that QuickValue can answer when another record
    // holds the same date.
    if (f.type == 'D') fieldProps_->dates[n - 1].Keep(undecoded.bytes.data() + column.offset, column.length, buffer.data[n]);
}

void TDvDataSet::DecodeBuffer(const RecordBuffer& buffer)
{
    if (!buffer.undecoded.any || !fieldProps_) return;
    // Starts at 1, since the deleted mark never waits. Once all fields are done `any` is cleared,
    // and blankForMove then blanks the whole buffer on the next move.
    for (std::size_t n = 1; n < buffer.undecoded.waiting.size(); ++n) DecodeWaiting(buffer, n);
    buffer.undecoded.any = false;
}

// Writes the buffer into the engine's value slots, from which the append and replace routines take
// the record. `fieldNo` 0 means all fields; another number limits the work to that field, though
// the deleted mark is written each time.
void TDvDataSet::WriteFieldValues(const RecordBuffer& buffer, int fieldNo)
{
    if (!fieldProps_) return;
    // A field still waiting holds null in the buffer and would be written as blank or 0, so a full
    // write decodes first. DviSetFieldData has already stored the one field it asks for.
    if (fieldNo == 0) DecodeBuffer(buffer);
    // The engine's slots are written one by one: none may wait for the record's bytes.
    if (TDbfWorkArea* area = WorkAreaAt(workArea_)) DecodeAllFields(*area);
    const std::vector<TDTField>& fields = fieldProps_->fields;
    std::uint8_t* values = fieldProps_->values;
    // A buffer shorter than the field list counts as null in the fields it lacks.
    auto value = [&](std::size_t n) { return n < buffer.data.size() ? buffer.data[n] : Variant(); };
    values[0] = value(0).isNull() ? 0 : (value(0).toBool() ? 1 : 0);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fieldNo != 0 && static_cast<int>(i + 1) != fieldNo) continue;
        const TDTField& f = fields[i];
        if (f.name.empty()) continue;
        std::uint8_t* slot = values + f.offset;
        const Variant v = value(i + 1);
        switch (f.type) {
        case 'C': SetSlotText(slot, v.toString(), f.length); break;
        case 'D': {
            const double d = dateValue(v);
            std::string text;
            if (d != 0) {
                text = TrimTrailing(platform::formatDateTime(platform::formatSettings().shortDateFormat, DateTime{d}))
                           .substr(0, 10);
            }
            if (text.empty()) {
                text = BlankDate(DateStyle());
            } else if (!CheckDate(text)) {
                EngineWarning("        Invalid date       ");
                text = BlankDate(DateStyle());
            }
            // A date column is 8 long on disk, but its slot holds the separators too: 8 + 2 leaves
            // room for the 10 characters of 05/03/2024.
            SetSlotText(slot, text, static_cast<std::size_t>(f.length) + 2);
            break;
        }
        case 'N':
        case 'F':
            // The number slots have no null, so a null value is written as 0 and reads back as 0.
            if (f.decimals > 0) SetSlotDouble(slot, v.isNull() ? 0.0 : v.toDouble());
            else SetSlotInt(slot, v.isNull() ? 0 : static_cast<std::int32_t>(v.toInt()));
            break;
        case 'L': slot[0] = !v.isNull() && v.toBool() ? 1 : 0; break;
        case 'M': SetSlotInt(slot, v.isNull() ? 0 : static_cast<std::int32_t>(v.toInt())); break;
        default: break;
        }
    }
}

int TDvDataSet::DviGetFieldData(const platform::Field& field, const RecordBuffer& buffer, bool& blank, Variant* destination)
{
    blank = false;
    // Without a destination no value is decoded, and `blank` stays false.
    if (!destination) return dvi::kOk;
    const std::size_t n = static_cast<std::size_t>(field.FieldNo());
    DecodeWaiting(buffer, n);
    const Variant v = n < buffer.data.size() ? buffer.data[n] : Variant();
    switch (field.DataType()) {
    case platform::FieldType::String: *destination = Variant(TrimTrailing(v.toString())); break;
    case platform::FieldType::Date:
    case platform::FieldType::Time:
    case platform::FieldType::DateTime: {
        const double d = dateValue(v);
        // The table has no separate null for dates; 0 is the empty date and is reported as blank.
        if (d == 0) {
            blank = true;
            *destination = Variant();
            break;
        }
        if (field.DataType() == platform::FieldType::Date) *destination = Variant(platform::dateOf(DateTime{d}));
        else if (field.DataType() == platform::FieldType::Time) *destination = Variant(platform::timeOf(DateTime{d}));
        else *destination = Variant(DateTime{d});
        break;
    }
    case platform::FieldType::Integer:
    // Null numbers read as 0 here and below, in line with what WriteFieldValues stores for them.
    case platform::FieldType::Memo: *destination = Variant(static_cast<long long>(v.isNull() ? 0 : v.toInt())); break;
    case platform::FieldType::Float: *destination = Variant(v.isNull() ? 0.0 : v.toDouble()); break;
    case platform::FieldType::Boolean: *destination = Variant(!v.isNull() && v.toBool()); break;
    default: *destination = v; break;
    }
    return dvi::kOk;
}

int TDvDataSet::DviSetFieldData(const platform::Field& field, RecordBuffer& buffer, const Variant* value)
{
    const std::size_t n = static_cast<std::size_t>(field.FieldNo());
    if (buffer.data.size() <= n) buffer.data.resize(n + 1);
    // The new value replaces the record's bytes for this field; were the flag left set, a later
    // DecodeWaiting would overwrite it.
    if (n < buffer.undecoded.waiting.size()) buffer.undecoded.waiting[n] = false;
    Variant& slot = buffer.data[n];
    if (!value) {
        slot = Variant();
    } else {
        switch (field.DataType()) {
        case platform::FieldType::String: {
            std::string text = value->toString();
            if (field.Size() > 0 && text.size() > static_cast<std::size_t>(field.Size())) text.resize(field.Size());
            slot = Variant(text);
            break;
        }
        case platform::FieldType::Date: slot = Variant(platform::dateOf(value->toDateTime())); break;
        case platform::FieldType::Time: slot = Variant(platform::timeOf(value->toDateTime())); break;
        case platform::FieldType::DateTime: slot = Variant(value->toDateTime()); break;
        case platform::FieldType::Integer:
        case platform::FieldType::Memo:
            // Narrowed to 32 bits, the width of the engine's integer slot, so that buffer and slot
            // hold the same number.
            slot = Variant(static_cast<long long>(static_cast<std::int32_t>(value->toInt())));
            break;
        case platform::FieldType::Float: slot = Variant(value->toDouble()); break;
        case platform::FieldType::Boolean: slot = Variant(value->toBool()); break;
        default: slot = *value; break;
        }
    }
    // The engine's slot follows at once, so engine code that looks at the current values sees the
    // change before the record is posted.
    WriteFieldValues(buffer, static_cast<int>(n));
    return dvi::kOk;
}

// --- Cursor primitives --------------------------------------------------------------------

std::string TDvDataSet::DviErrorText(int) { return LastErrorText(); }

int TDvDataSet::DviSetToBegin()
{
    if (!SelectWorkArea("DviSetToBegin")) return errcode::kInvalidOperation;
    // The engine stands on the first shown record while the dataset counts as standing before it.
    // DviGetNextRecord uses the flag to answer that record without skipping it; DviSetToEnd
    // mirrors this for DviGetPriorRecord.
    GoTopWhile();
    atBegin_ = true;
    atEnd_ = false;
    return ErrorCode() != 0 ? ErrorCode() : dvi::kOk;  // a first record that cannot be read
}

int TDvDataSet::DviSetToEnd()
{
    if (!SelectWorkArea("DviSetToEnd")) return errcode::kInvalidOperation;
    GoBottomWhile();
    atEnd_ = true;
    atBegin_ = false;
    return ErrorCode() != 0 ? ErrorCode() : dvi::kOk;  // a last record that cannot be read
}

int TDvDataSet::DviOpen()
{
    if (dbfFileName_.empty()) return dvi::kNoFileName;
    ResetFieldProps();
    const int remembered = CurrentArea();
    Select(workArea_);
    if (ErrorCode() != 0) {
        const std::uint16_t code = ErrorCode();
        // Going back to the former area can clear the error, so the code is saved first and set
        // again if it was lost.
        Select(remembered);
        if (ErrorCode() == 0) SetErrorCode(code);
        return code;
    }
    SetAnsiTables(TableLanguage == TDvTableLanguage::tlAnsi);
    if (!OpenTable(dbfFileName_)) {
        const std::uint16_t code = ErrorCode();
        // An open that failed without leaving a code still has to answer an error, since 0 would
        // pass for success.
        return code ? code : dvi::kOpenFailed;
    }
    SetIgnoreDel(hideDeletedRecs_ ? 1 : 0);
    // Recorded only after the table has opened, so a failed open leaves the dataset without an
    // area.
    workArea_ = CurrentArea();
    auto props = std::make_unique<TDbfFieldProps>();
    props->values = FieldAddress(0);
    const int count = engine::FieldCount();
    for (int i = 1; i <= count; ++i) {
        TDTField f;
        f.name = engine::Field(i).substr(0, 10);
        f.type = engine::FieldType(i);
        f.length = static_cast<std::uint16_t>(FieldLen(i));
        f.decimals = static_cast<std::uint16_t>(FieldDec(i));
        // Slots are addressed relative to the start of the value area, which is also where the
        // deleted mark lies.
        f.offset = static_cast<std::uint16_t>(FieldAddress(i) - props->values);
        props->fields.push_back(f);
    }
    const TDbfWorkArea* area = WorkAreaAt(workArea_);
    if (area && !area->table.isVirtual && area->table.fields.size() == props->fields.size())
        props->columns = area->table.fields;
    // One memo per field, nameless and non-date ones included, because DecodeWaiting finds it by
    // field number - 1.
    props->dates.resize(props->fields.size());
    fieldProps_ = std::move(props);
    return dvi::kOk;
}

int TDvDataSet::DviClose()
{
    if (workArea_ == 0) return dvi::kOk;
    if (!SelectWorkArea("DviClose")) return dvi::kOk;
    if (KeepsTableOpen()) DetachLinks();
    CloseArea();
    // Marks the dataset as closed: a later SelectWorkArea fails instead of reaching whatever table
    // uses that area next.
    workArea_ = 0;
    return dvi::kOk;
}

int TDvDataSet::DviGetRecordCount()
{
    if (!SelectWorkArea("DviGetRecordCount")) return errcode::kInvalidOperation;
    return RecCount();
}

int TDvDataSet::DviForceReread()
{
    if (!SelectWorkArea("DviForceReread")) return errcode::kInvalidOperation;
    // A skip by 0 reads the current record again without moving.
    Skip(0);
    return ErrorCode();
}

int TDvDataSet::WriteResult() { return ErrorCode(); }

int TDvDataSet::DviAppend(RecordBuffer& buffer)
{
    if (!SelectWorkArea("DviAppend")) return errcode::kInvalidOperation;
    if (buffer.data.empty()) buffer.data.resize(1);
    // A new record starts undeleted, whatever mark the buffer carried over.
    buffer.data[0] = Variant(false);
    WriteFieldValues(buffer);
    // Cleared just before the append, so that an older error is not reported as the result of this
    // write.
    SetErrorCode(0);
    AppendWithLock();
    ClearFlags();
    return WriteResult();
}

// The requested place is not used: an inserted record is appended like any other.
int TDvDataSet::DviInsert(RecordBuffer& buffer) { return DviAppend(buffer); }

int TDvDataSet::DviDelete()
{
    SetErrorCode(0);
    DeleteWithLock();
    const int code = WriteResult();
    if (code != 0) return code;
    // If that was the last record shown, the window has to be emptied.
    ShowEmptyIfNoRecord();
    return dvi::kOk;
}

int TDvDataSet::DviInitRecord(RecordBuffer&)
{
    if (!SelectWorkArea("DviInitRecord")) return errcode::kInvalidOperation;
    ClearRecord();
    return dvi::kOk;
}

int TDvDataSet::DviPost(RecordBuffer& buffer)
{
    // At either end there is no current record, so nothing is written over the one the engine
    // happens to stand on.
    if (atBegin_) return dvi::kBof;
    if (atEnd_) return dvi::kEof;
    if (!SelectWorkArea("DviPost")) return errcode::kInvalidOperation;
    WriteFieldValues(buffer);
    SetErrorCode(0);
    ReplaceWithLock();
    return WriteResult();
}

int TDvDataSet::DviGetRecordSize()
{
    // Counted on first use and kept until ResetFieldProps: one byte for the deleted mark plus the
    // slot of each named field.
    if (recordSize_ == 0 && fieldProps_) {
        recordSize_ = 1;
        for (const TDTField& f : fieldProps_->fields)
            if (!f.name.empty()) recordSize_ += slotSize(f);
    }
    return recordSize_;
}

int TDvDataSet::DviGetRecord(RecordBuffer* buffer, std::int32_t& recNo)
{
    if (atBegin_) return dvi::kBof;
    if (atEnd_) return dvi::kEof;
    if (!SelectWorkArea("DviGetRecord")) return errcode::kInvalidOperation;
    // Without a buffer only the record number is wanted, and the record is not read again.
    if (buffer) {
        Skip(0);
        ReadFieldValues(*buffer);
    }
    recNo = engine::RecNo();
    return dvi::kOk;
}

// A move the engine refused is no move: its error is the answer, never the record the
// area happens to stand on. Only a record the area shows (in the filter and the WHILE
// range) is answered as the next or prior one.
int TDvDataSet::DviGetNextRecord(RecordBuffer* buffer, std::int32_t& recNo)
{
    if (atEnd_) return dvi::kEof;
    if (!SelectWorkArea("DviGetNextRecord")) return errcode::kInvalidOperation;
    // Remembered because atBegin_ is cleared below, while the step back further down still depends
    // on it.
    const bool fromTop = atBegin_;
    if (atBegin_) {
        Skip(0);
        atBegin_ = false;
    } else if (!dEOF()) {
        Skip(1);
    }
    if (ErrorCode() != 0) return ErrorCode();
    if (!dEOF() && OnShownRecord()) {
        if (buffer) ReadFieldValues(*buffer);
        recNo = engine::RecNo();
        return dvi::kOk;
    }
    // Straight from a top that found no record, a step back would read the whole table
    // again (a filter that lets nothing through) only to end where the area stands.
    if (!dBOF() && !(fromTop && MarkEmptyFromTop())) Skip(-1);
    // With three records, the call after record 3 skips to the end of file, steps back to record 3
    // and sets this flag. DviGetPriorRecord then answers record 3 by a skip of 0, so the last
    // record is not missed.
    atEnd_ = true;
    return dvi::kEof;
}

int TDvDataSet::DviGetPriorRecord(RecordBuffer* buffer, std::int32_t& recNo)
{
    if (atBegin_) return dvi::kBof;
    if (!SelectWorkArea("DviGetPriorRecord")) return errcode::kInvalidOperation;
    // Coming from the end, the engine already stands on the last shown record, so it is read in
    // place; only later calls step back.
    if (atEnd_) {
        Skip(0);
        atEnd_ = false;
    } else if (!dBOF()) {
        Skip(-1);
    }
    if (ErrorCode() != 0) return ErrorCode();
    if (dBOF() || !OnShownRecord()) {
        atBegin_ = true;
        return dvi::kBof;
    }
    if (buffer) ReadFieldValues(*buffer);
    recNo = engine::RecNo();
    return dvi::kOk;
}

bool TDvDataSet::DviLocate(const std::string& keyFields, const std::vector<Variant>& keyValues,
                           platform::LocateOptions options)
{
    if (!SelectWorkArea("DviLocate")) return false;
    const bool found = LocateFields(keyFields, keyValues, options.caseInsensitive, true, !options.partialKey);
    // A hit puts the cursor on a record, so the end marks no longer hold. Without a hit they are
    // left alone.
    if (found) ClearFlags();
    return found;
}

std::vector<Variant> TDvDataSet::DviLookup(const std::string& keyFields, const std::vector<Variant>& keyValues,
                                           const std::string& resultFields)
{
    std::vector<Variant> result;
    if (!SelectWorkArea("DviLookup")) return result;
    const std::int32_t remembered = engine::RecNo();
    if (!LocateFields(keyFields, keyValues, false, true, true)) return result;
    RecordBuffer& temp = TempBuffer();
    // In this state the fields take their values from the temporary buffer, so calculated fields
    // can be worked out for the found record without touching the active one.
    const DataSetState old = SetTempState(DataSetState::CalcFields);
    try {
        ReadFieldValues(temp);
        SetCalcBuffer(&temp);
        GetCalcFields(temp);
        for (const std::string& name : splitList(resultFields, ';')) result.push_back(FieldByName(TrimBoth(name)).Value());
    } catch (...) {
        // State and position are put back on failure as well, before the exception goes on to the
        // caller.
        RestoreState(old);
        SafeGo(remembered);
        throw;
    }
    RestoreState(old);
    SafeGo(remembered);
    return result;
}

// An empty bookmark is taken as record 0, and SafeGo goes to the end if a record cannot be
// reached.
int TDvDataSet::DviGotoBookmark(const Bookmark& bookmark) { return SafeGo(bookmark.empty() ? 0 : bookmark.toInt32()); }

int TDvDataSet::DviSetToBookmark(Bookmark& destination)
{
    if (!SelectWorkArea("DviSetToBookmark")) return errcode::kInvalidOperation;
    destination = Bookmark::fromInt32(engine::RecNo());
    return dvi::kOk;
}

int TDvDataSet::DviCompareBookmarks(const Bookmark& a, const Bookmark& b, int& result)
{
    // Bookmarks hold record numbers, so this compares places in the table file, which need not be
    // the order in which an index shows the records.
    const std::int32_t x = a.toInt32(), y = b.toInt32();
    result = x < y ? -1 : x > y ? 1 : 0;
    return dvi::kOk;
}

}  // namespace engine
