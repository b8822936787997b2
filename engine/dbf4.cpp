/*
 * Creates empty table and memo files and converts a record between its raw file bytes and the
 * typed slots callers work with. Both conversions walk the field list in the same order, stepping
 * by ValueSlotSize, so slot sizes must agree between decoding, encoding and ValueSlotOffset.
 * Decoding turns unreadable content into 0 or false, while encoding refuses a number that does not
 * fit. Failures are left in the engine's error slot, which CreateDbf clears at its start.
 */
#include "engine/dbf4.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "engine/timedate.h"

namespace engine {

namespace {

bool isMemoType(char t) { return t == 'M' || t == 'B' || t == 'G' || t == 'P'; }

// Picks between the two slot forms of a number: N 8,2 is held as a double, N 8,0 as a 32-bit
// integer.
bool hasDecimals(const TDbfField& f) { return (f.type == 'N' || f.type == 'F') && f.decimals > 0; }

// Numbers on disk are plain decimal text with "." whatever the engine's separators; the
// valid prefix counts ("12.5xyz" is 12.5), anything else is 0. Read on every number field
// of a long walk, so it takes no copy of the text.
double diskNumber(const std::uint8_t* bytes, std::size_t length)
{
    const char* begin = reinterpret_cast<const char*>(bytes);
    const char* end = begin + length;
    // Blanks and control characters on either side, as the engine's trim takes them.
    while (begin < end && static_cast<unsigned char>(*begin) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(end[-1]) <= 32) --end;
    // from_chars accepts no plus sign, so it is stepped over here.
    if (begin < end && *begin == '+') ++begin;
    if (begin == end) return 0.0;
    // "[-]digits[.digits]" of at most 15 digits: the digits are an exact whole number and
    // so is the power of ten, and their quotient is rounded once, to the nearest double,
    // as the general reading below rounds the decimal text: the same value, sign included.
    {
        const char* p = begin;
        const bool negative = *p == '-';
        if (negative) ++p;
        std::int64_t whole = 0;
        int digits = 0;
        int fraction = 0;
        const char* first = p;
        while (p < end && *p >= '0' && *p <= '9' && digits < 16) whole = whole * 10 + (*p++ - '0'), ++digits;
        if (p < end && *p == '.' && p > first) {
            ++p;
            while (p < end && *p >= '0' && *p <= '9' && digits < 16) whole = whole * 10 + (*p++ - '0'), ++digits, ++fraction;
        }
        // "-12.50" gives whole 1250 and fraction 2, so 1250 / 100 = 12.5, then negated. A
        // sixteenth digit, trailing characters or a missing leading digit fail this test and go to
        // the general reading.
        if (p == end && p > first && digits <= 15) {
            static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
            const double v = static_cast<double>(whole) / kTens[fraction];
            return negative ? -v : v;
        }
    }
    double v = 0.0;
    // The fixed format reads no exponent, so "1e5" gives 1. Text such as "inf" does parse, which
    // is why the result must also be finite.
    auto res = std::from_chars(begin, end, v, std::chars_format::fixed);
    if (res.ec != std::errc() || !std::isfinite(v)) return 0.0;
    return v;
}

std::int32_t toInt32(double v)
{
    // Converting a double outside the 32-bit range is undefined, so both ends are clamped first:
    // 3000000000 becomes 2147483647, while -2.7 is cut to -2.
    if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (v <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<std::int32_t>(std::trunc(v));
}

// Copies text into a record field, padded with blanks (left-aligned) or right-aligned.
void putField(std::uint8_t* field, std::size_t length, const std::string& text, bool rightAligned)
{
    std::memset(field, ' ', length);
    // Text longer than the field loses its end in either alignment; numbers must be checked for
    // length before they come here.
    const std::size_t n = std::min(length, text.size());
    std::copy_n(text.data(), n, field + (rightAligned ? length - n : 0));
}

// "YYYYMMDD" -> the date text of the current style; 8 blanks -> the style's blank form.
std::string dateTextOf(const std::uint8_t* field, std::size_t length)
{
    std::string dtos(reinterpret_cast<const char*>(field), std::min<std::size_t>(length, 8));
    if (TrimBoth(dtos).empty()) return BlankDate(DateStyle());
    // A shorter field is filled up to 8 characters so that the substr calls below stay in range.
    dtos.resize(8, ' ');
    const std::string year = Century() ? dtos.substr(0, 4) : dtos.substr(2, 2);
    const std::string month = dtos.substr(4, 2);
    const std::string day = dtos.substr(6, 2);
    switch (DateStyle()) {
    case 0: return month + "/" + day + "/" + year;
    case 1: return year + "." + month + "." + day;
    case 2: return day + "/" + month + "/" + year;
    case 3: return day + "-" + month + "-" + year;
    default: return day + "." + month + "." + year;
    }
}

bool isBlankDateForm(const std::string& text)
{
    static const char* const kForms[] = {"  /  /  ", "  /  /    ", "  -  -  ", "  -  -    ", "  .  .  ", "  .  .    "};
    if (TrimBoth(text).empty()) return true;
    return std::any_of(std::begin(kForms), std::end(kForms), [&](const char* f) { return text == f; });
}

// The date text of a value slot as "YYYYMMDD", or 8 blanks for an empty or invalid date.
// Every text that is not blank goes through the date check, so that nothing but a real
// date (or blanks) ever reaches the file.
std::string dtosOf(std::string text)
{
    const std::string blank(8, ' ');
    if (isBlankDateForm(text) || !CheckDate(text) || DateToInternal(text) == InternalBlankDate()) return blank;
    const std::size_t yearLength = Century() ? 4 : 2;
    std::string year, month, day;
    // The parts are taken by position. In style 2 with four-digit years "31/12/2024" gives first
    // 31, second 12 and year 2024, so "20241231"; style 0 swaps day and month, and style 1 has the
    // year in front.
    if (DateStyle() == 1) {
        year = text.substr(0, yearLength);
        month = text.substr(yearLength + 1, 2);
        day = text.substr(yearLength + 4, 2);
    } else {
        const std::string first = text.substr(0, 2);
        const std::string second = text.substr(3, 2);
        year = text.substr(6, yearLength);
        month = DateStyle() == 0 ? first : second;
        day = DateStyle() == 0 ? second : first;
    }
    if (year.size() == 2) year = CenturyDigits(year) + year;
    return year + month + day;
}

void writeBytes(platform::File& file, const std::vector<std::uint8_t>& bytes, platform::WinError& e)
{
    // An earlier error skips the write and is kept, so the caller can test once after creating and
    // writing.
    if (!e) e = file.write(bytes.data(), bytes.size());
}

}  // namespace

// --- Creation ------------------------------------------------------------------------------

void CreateDbf(TDbfTable& table, const std::string& fileName, std::vector<TDbfField>& fields)
{
    SetErrorCode(0);
    table = TDbfTable{};
    bool memo = false;
    for (auto& f : fields) {
        f.type = CharUpperOf(f.type);
        if (isMemoType(f.type)) memo = true;
    }
    const std::size_t count = fields.size();
    // 32 bytes of table data, 32 for each field and one end mark: three fields make 129.
    const std::uint32_t headerLength = 32 + 32 * static_cast<std::uint32_t>(count) + 1;
    std::vector<std::uint8_t> header(headerLength, 0);
    header.back() = kDbfHeaderEnd;
    bool ok = count <= 255;  // the field count is kept in one byte
    // The delete flag takes the record's first byte, so offsets start at 1: fields of 10 and 8
    // bytes sit at 1 and 11 in a record of 19.
    std::uint32_t recordLength = 1;
    for (std::size_t i = 0; ok && i < count; ++i) {
        TDbfField& f = fields[i];
        // The cut to 10 characters can leave a blank at the end, hence the second trim. Ten is
        // also what keeps the name clear of the type at byte 11 of its descriptor.
        std::string name = UpperText(TrimBoth(f.name).substr(0, 10));
        name = TrimBoth(name);
        switch (f.type) {
        case 'C':
        case 'F':
        case 'N': ok = f.length != 0; break;
        // Dates, logicals and memo references have fixed lengths, so whatever length the caller
        // gave is overwritten.
        case 'D': f.length = 8; break;
        case 'L': f.length = 1; break;
        case 'M':
        case 'B':
        case 'G':
        case 'P': f.length = 10; break;
        default: ok = false; break;
        }
        if (name.empty()) ok = false;
        if (!ok) break;
        if (f.type != 'N' && f.type != 'F') f.decimals = 0;
        f.name = name;
        f.offset = static_cast<std::uint16_t>(recordLength);
        std::uint8_t* d = header.data() + 32 + 32 * i;
        std::copy(name.begin(), name.end(), d);
        d[11] = static_cast<std::uint8_t>(f.type);
        d[16] = f.length;
        d[17] = f.decimals;
        recordLength += f.length;
    }
    // Refused before any file is created, though the caller's list may already hold upper-case
    // types and the updated definitions of the fields before the bad one.
    if (!ok) {
        SetError(errcode::kInvalidFieldType, "Invalid dBASE field definition [CreateDBF]");
        return;
    }
    header[0] = memo ? kNewMemoTableVersion : kNewTableVersion;
    // Both lengths are stored low byte first.
    header[8] = static_cast<std::uint8_t>(headerLength);
    header[9] = static_cast<std::uint8_t>(headerLength >> 8);
    header[10] = static_cast<std::uint8_t>(recordLength);
    header[11] = static_cast<std::uint8_t>(recordLength >> 8);

    table.fileName = DefaultExtension(TrimBoth(fileName), "DBF");
    table.memo = memo;
    table.fieldCount = static_cast<std::uint8_t>(count);
    table.fields = fields;
    table.slotOffsets.clear();
    table.headerLength = static_cast<std::uint16_t>(headerLength);
    table.recordLength = static_cast<std::uint16_t>(recordLength);
    std::copy(header.begin(), header.begin() + 32, table.header.begin());
    platform::WinError e = table.file.create(table.fileName, platform::fmode::kExclusiveReadWrite);
    writeBytes(table.file, header, e);
    if (e) {
        table.file.close();
        SetError(EngineCode(e), "Error writing " + fileName + ". [CreateDbf]");
        return;
    }
    // Closing an appended-to table writes today's date, the count and the end-of-file mark.
    table.recordCount = 0;
    table.state = DbfState::Appended;
    CloseDbf(table);
    // The memo file is made only once the table has closed without error, so a failure of the
    // close stays in the error slot.
    if (ErrorCode() == 0 && memo)
        CreateMemoFile(CompanionFileName(table.fileName, "DBT"), kNewMemoTableVersion, kNewMemoBlockSize, "CreateDbf()");
}

void CreateMemoFile(const std::string& fileName, std::uint8_t version, std::uint16_t blockSize,
                    const std::string& routineTag)
{
    const std::string name = DefaultExtension(fileName, MemoFileExtension(version));
    // Zero is refused before it can be used as a divisor below.
    if (blockSize == 0) {
        SetError(errcode::kInvalidParameter, "Cannot create memo file " + name + " [" + routineTag + "]");
        return;
    }
    std::vector<std::uint8_t> bytes;
    if (version == 0x83) {
        bytes.assign(513, 0);
        bytes[0] = 0x01;
        bytes[512] = kDbfEndOfFile;
    } else if (version == 0xF5) {
        bytes.assign(512, 0);
        // The first free block after the 512-byte header: blocks of 64 give 7 + 1 = 8, blocks of
        // 512 or more give 1.
        const std::uint32_t next = 511u / blockSize + 1;
        // This layout stores its numbers high byte first, unlike the block size in the last
        // branch.
        bytes[0] = static_cast<std::uint8_t>(next >> 24);
        bytes[1] = static_cast<std::uint8_t>(next >> 16);
        bytes[2] = static_cast<std::uint8_t>(next >> 8);
        bytes[3] = static_cast<std::uint8_t>(next);
        bytes[6] = static_cast<std::uint8_t>(blockSize >> 8);
        bytes[7] = static_cast<std::uint8_t>(blockSize);
    } else {
        bytes.assign(24, 0);
        bytes[0] = 1;
        // The table's base name goes into bytes 8 to 15; a shorter one leaves zeros behind it.
        const std::string base = SplitFileName(name).name.substr(0, 8);
        std::memcpy(bytes.data() + 8, base.data(), base.size());
        bytes[18] = 0x02;
        bytes[19] = 0x01;
        bytes[20] = static_cast<std::uint8_t>(blockSize);
        bytes[21] = static_cast<std::uint8_t>(blockSize >> 8);
    }
    platform::File file;
    platform::WinError e = file.create(name, platform::fmode::kExclusiveReadWrite);
    if (e) {
        SetError(EngineCode(e), "Cannot create memo file " + name + " [" + routineTag + "]");
        return;
    }
    writeBytes(file, bytes, e);
    file.close();
    if (e) SetError(EngineCode(e), name + " [" + routineTag + "]");
}

// --- Typed value buffer ------------------------------------------------------------------

std::uint16_t ValueSlotSize(const TDbfField& field)
{
    switch (field.type) {
    case 'C': return static_cast<std::uint16_t>(field.length + 1);
    // An 8-byte date takes 11: the length byte and up to ten characters, enough for "31/12/2024".
    case 'D': return static_cast<std::uint16_t>(field.length + 3);
    case 'N':
    case 'F': return field.decimals > 0 ? 8 : 4;
    case 'L': return 1;
    default: return 4;  // M
    }
}

std::uint16_t ValuesSize(const TDbfTable& table)
{
    std::uint32_t size = 1;
    for (const auto& f : table.fields) size += ValueSlotSize(f);
    // Held at 65535 rather than wrapping round to a small size.
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(size, 0xFFFF));
}

std::size_t ValueSlotOffset(const TDbfTable& table, int fieldNumber)
{
    if (fieldNumber <= 0) return 0;
    // Asked on every field read: the offsets are summed once for the table's fields.
    std::vector<std::uint32_t>& offsets = table.slotOffsets;
    // The cache counts as current when it has one entry more than there are fields. Replacing the
    // fields with the same number of others goes unnoticed, so slotOffsets must be cleared then,
    // as CreateDbf does. For C 10 followed by N 8,2 it holds 1, 12 and 20.
    if (offsets.size() != table.fields.size() + 1) {
        offsets.assign(1, 1);
        for (const TDbfField& f : table.fields) offsets.push_back(offsets.back() + ValueSlotSize(f));
    }
    // A number past the last field answers the end of the slots, as the sum stops there.
    return offsets[std::min(static_cast<std::size_t>(fieldNumber - 1), table.fields.size())];
}

std::string SlotText(const std::uint8_t* slot) { return std::string(reinterpret_cast<const char*>(slot + 1), slot[0]); }

void SetSlotText(std::uint8_t* slot, const std::string& text, std::size_t capacity)
{
    // The length is kept in one byte, so 255 bounds the text whatever the capacity.
    const std::size_t n = std::min({text.size(), capacity, std::size_t{255}});
    slot[0] = static_cast<std::uint8_t>(n);
    std::copy_n(text.data(), n, slot + 1);
}

double SlotDouble(const std::uint8_t* slot)
{
    double v;
    // Slots are packed without padding, so a double may start at any address; copying its bytes
    // avoids a misaligned read.
    std::memcpy(&v, slot, sizeof v);
    return v;
}

void SetSlotDouble(std::uint8_t* slot, double value) { std::memcpy(slot, &value, sizeof value); }

std::int32_t SlotInt(const std::uint8_t* slot)
{
    std::int32_t v;
    std::memcpy(&v, slot, sizeof v);
    return v;
}

void SetSlotInt(std::uint8_t* slot, std::int32_t value) { std::memcpy(slot, &value, sizeof value); }

void FieldToValue(const TDbfField& f, const std::uint8_t* record, std::uint8_t* slot)
{
    const std::uint8_t* field = record + f.offset;
    switch (f.type) {
    case 'C':
        // The text keeps its trailing blanks: the slot's length is the field's, not that of the
        // trimmed text.
        slot[0] = f.length;
        std::memcpy(slot + 1, field, f.length);
        break;
    case 'D': SetSlotText(slot, dateTextOf(field, f.length), ValueSlotSize(f) - 1u); break;
    case 'N':
    case 'F':
        if (hasDecimals(f)) SetSlotDouble(slot, diskNumber(field, f.length));
        else SetSlotInt(slot, toInt32(diskNumber(field, f.length)));
        break;
    case 'L': {
        const char c = f.length ? static_cast<char>(field[0]) : ' ';
        // Any other character, a blank or "?" included, reads as false.
        slot[0] = (c == 'T' || c == 't' || c == 'Y' || c == 'y') ? 1 : 0;
        break;
    }
    // A memo reference is digits in text; a blank one reads as 0, meaning no memo.
    default: SetSlotInt(slot, toInt32(diskNumber(field, f.length))); break;
    }
}

void RecordToValues(const TDbfTable& table, std::uint8_t* values)
{
    if (table.record.empty() || !values) return;
    const std::uint8_t* rec = table.record.data();
    values[0] = rec[0] == kDbfDeletedMark ? 1 : 0;
    std::size_t at = 1;
    for (const auto& f : table.fields) {
        FieldToValue(f, rec, values + at);
        at += ValueSlotSize(f);
    }
}

bool ValuesToRecord(TDbfTable& table, const std::uint8_t* values)
{
    if (table.record.empty() || !values) return true;
    // Encoding fills a copy, so a refusal halfway through the fields leaves the table's record
    // whole.
    std::vector<std::uint8_t> rec = table.record;
    rec[0] = values[0] ? kDbfDeletedMark : kDbfLiveMark;
    std::size_t at = 1;
    for (const auto& f : table.fields) {
        const std::uint8_t* slot = values + at;
        std::uint8_t* field = rec.data() + f.offset;
        std::string number;
        switch (f.type) {
        case 'C': {
            // The slot's length byte is the caller's to set, so it is capped at the field; a
            // shorter text is padded with blanks.
            const std::size_t n = std::min<std::size_t>(slot[0], f.length);
            putField(field, f.length, std::string(reinterpret_cast<const char*>(slot + 1), n), false);
            break;
        }
        case 'D': {
            std::string text = SlotText(slot).substr(0, ValueSlotSize(f) - 1u);
            putField(field, f.length, dtosOf(text), false);
            break;
        }
        case 'N':
        case 'F':
            number = hasDecimals(f) ? FixedText(SlotDouble(slot), f.decimals) : std::to_string(SlotInt(slot));
            // An infinite or NaN value has no decimal text, so it becomes one character too many
            // and the length check below refuses it.
            if (hasDecimals(f) && !std::isfinite(SlotDouble(slot))) number.assign(f.length + 1u, '*');
            break;
        case 'L': putField(field, f.length, slot[0] != 0 ? "T" : "F", false); break;
        default: number = std::to_string(SlotInt(slot)); break;
        }
        // Still empty for C, D and L, which have already written their fields.
        if (!number.empty()) {
            // In N 3,0 the value 42 goes out as " 42", but 1234 is refused instead of being stored
            // with a digit missing. A minus sign takes a place too.
            if (number.size() > f.length) {
                SetError(errcode::kRangeCheck, "Value " + number.substr(0, 24) + " does not fit field " + f.name + " (" +
                                                   std::string(1, f.type) + " " + std::to_string(f.length) + "," +
                                                   std::to_string(f.decimals) + ") of " + table.fileName +
                                                   " [ValuesToRecord]");
                return false;
            }
            putField(field, f.length, number, true);
        }
        at += ValueSlotSize(f);
    }
    table.record = std::move(rec);
    return true;
}

}  // namespace engine
