/*
 * Reads and writes single fields at offsets computed in the table file, and searches records one
 * after another by comparing text. One SearchState is shared by Locate, Continue and LocateFields
 * and is not tied to an area, so Continue belongs after a Locate on the same current area. Locate
 * resolves the field, turns the value into text in the field's stored form and calls scan, which
 * moves to a match or to the end of the table. Finding nothing is therefore seen as end of file.
 */
#include "engine/fieldaccess.h"

#include <algorithm>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "engine/navigate.h"
#include "engine/timedate.h"
#include "engine/workarea.h"
#include "platform/core/exceptions.h"

namespace engine {

namespace {

const char* const kSearchTag = "Locate/Count/Sum";

struct SearchState {
    std::string text;
    bool caseSensitive = true;
    bool exact = false;
    // Field number for Continue; 0 means there is no search to continue, as after one that ran to
    // the end.
    int continueField = 0;
};

SearchState& search()
{
    static SearchState s;
    return s;
}

bool fieldInRange(const TDbfTable& t, int field, std::int32_t record)
{
    return record >= 1 && field >= 0 && field <= t.fieldCount && record <= t.recordCount;
}

std::int64_t fieldOffset(const TDbfTable& t, int field, std::int32_t record)
{
    return DbfRecordOffset(t, record) + (field == 0 ? 0 : t.fields[static_cast<std::size_t>(field - 1)].offset);
}

std::size_t fieldLength(const TDbfTable& t, int field)
{
    return field == 0 ? 1 : t.fields[static_cast<std::size_t>(field - 1)].length;
}

std::string rightAligned(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Numbers are compared with the stored text, which always has "." as its decimal point.
std::string numberText(double value, const TDbfField& f)
{
    if (f.decimals > 0) return rightAligned(FixedText(value, f.decimals), f.length);
    return IntToText(static_cast<long long>(value), f.length);
}

// A date value of 5 March 2024 becomes "20240305"; other kinds of value go through DateToDTOS as
// text.
std::string dtosOfValue(const platform::Variant& value)
{
    if (const auto* dt = value.get<platform::DateTime>()) {
        int y = 0, m = 0, d = 0;
        platform::decodeDate(*dt, y, m, d);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
        return buf;
    }
    return DateToDTOS(value.toString());
}

std::string searchTextOf(const platform::Variant& value, const TDbfField& f, bool exact)
{
    switch (f.type) {
    case 'C': {
        std::string text = value.toString();
        // Stored text fills the whole field, so an exact search for "ANA" in a field of 5 has to
        // look for "ANA" and two blanks.
        if (exact && text.size() < f.length) text += std::string(f.length - text.size(), ' ');
        return text;
    }
    case 'D': return dtosOfValue(value);
    case 'N':
    case 'F': return f.decimals > 0 ? numberText(value.toDouble(), f) : numberText(static_cast<double>(value.toInt()), f);
    case 'L': return value.toBool() ? "T" : "F";
    default: return value.toString();
    }
}

// The field's text of record r as the search compares it.
std::string fieldTextOf(TDbfWorkArea& a, int field, std::int32_t record)
{
    TDbfTable& t = a.table;
    if (!t.isVirtual) {
        std::string bytes = Peek(field, record);
        return t.oem ? StrOemToAnsi(bytes) : bytes;
    }
    // A virtual table has no file to Peek into, so the record is made current, its value slot is
    // formatted like stored text, and the old position is put back.
    const std::int32_t remembered = t.currentRecord;
    Go(record);
    const TDbfField& f = t.fields[static_cast<std::size_t>(field - 1)];
    const std::uint8_t* slot = a.values + ValueSlotOffset(t, field);
    std::string text;
    switch (f.type) {
    case 'D': text = DateToDTOS(SlotText(slot)); break;
    case 'N':
    case 'F': text = numberText(f.decimals > 0 ? SlotDouble(slot) : SlotInt(slot), f); break;
    case 'L': text = slot[0] ? "T" : "F"; break;
    default: text = PadText(SlotText(slot), f.length); break;
    }
    // A number past the last record means the table stood at its end, which is reached by stepping
    // off the last record.
    if (remembered > t.recordCount) {
        GoBottom();
        if (t.recordCount > 0 && !t.eof) Skip(1);
    } else {
        Go(remembered);
    }
    return text;
}

// The area must be current, because the memo hook reads the current one. Lines are tested one at a
// time, so a match cannot span a line break, and a block number of 0 or less means no memo. The
// sought text must already be in upper case when the search ignores case.
bool memoContains(const TDbfWorkArea& a, const std::string& sought, const std::string& fieldText)
{
    if (a.table.isVirtual) return false;
    const long long block = TextToInt(fieldText);
    if (block <= 0) return false;
    std::string memo;
    if (!Memos().readText(static_cast<std::int32_t>(block), memo)) return false;
    std::size_t start = 0;
    while (start <= memo.size()) {
        std::size_t end = memo.find('\n', start);
        if (end == std::string::npos) end = memo.size();
        std::string line = memo.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!search().caseSensitive) line = UpperText(line);
        if (line.find(sought) != std::string::npos) return true;
        start = end + 1;
    }
    return false;
}

// Leaves the table at its end after a search that found nothing.
void endOfSearch(TDbfWorkArea& a)
{
    GoBottom();
    if (a.table.recordCount > 0 && !a.table.eof) Skip(1);
    search().continueField = 0;
}

// With setAnew the shared text is prepared and the field remembered; Continue passes false because
// that is already done. The first match at or after from becomes the current record.
void scan(TDbfWorkArea& a, std::int32_t from, int field, bool setAnew)
{
    SearchState& s = search();
    if (setAnew) {
        if (!s.exact) s.text = TrimTrailing(s.text);
        if (!s.caseSensitive) s.text = UpperText(s.text);
        s.continueField = field;
    }
    const std::size_t length = s.text.size();
    const std::int32_t count = RecCount();
    const bool memo = field >= 1 && field <= a.table.fieldCount &&
                      a.table.fields[static_cast<std::size_t>(field - 1)].type == 'M';
    for (std::int32_t r = std::max<std::int32_t>(from, 1); r <= count; ++r) {
        std::string v = fieldTextOf(a, field, r);
        bool found = false;
        if (memo) {
            found = memoContains(a, s.text, v);
        } else {
            // Without exact only the start of the field counts: "AN" finds "ANA", and an empty
            // search text matches the first record scanned.
            if (!s.exact) v = v.substr(0, length);
            if (!s.caseSensitive) v = UpperText(v);
            found = v == s.text;
        }
        if (found) {
            Go(r);
            return;
        }
    }
    endOfSearch(a);
}

// The field named by the search words with NOCASE and EXACT among them; 0 after an error.
int parseFieldWords(const std::string& fieldWords)
{
    std::string words = TrimBoth(UpperText(fieldWords));
    if (words.empty()) {
        SetError(errcode::kInvalidParameter, std::string("No field name specified [") + kSearchTag + "]");
        return 0;
    }
    // Each call takes its word out, so "NAME NOCASE EXACT" leaves "NAME" for FieldNo. Both flags
    // are set every time, so neither carries over from an earlier search.
    search().caseSensitive = !RemoveWord(" NOCASE", words);
    search().exact = RemoveWord(" EXACT", words);
    const int field = FieldNo(words);
    if (field == 0)
        SetError(errcode::kInvalidParameter,
                 std::string("Unrecognized field name [") + kSearchTag + "(" + fieldWords + ")]");
    return field;
}

}  // namespace

// Use on a virtual table sets an error, a field or record out of range gives an empty text without
// one, and a failed read throws EInOutError.
std::string Peek(int field, std::int32_t record)
{
    TDbfWorkArea* a = AreaCheck("Peek");
    if (!a) return {};
    TDbfTable& t = a->table;
    if (t.isVirtual) {
        SetError(errcode::kLinkedListOperation, "Operation cannot be used on virtual files. [Peek]");
        return {};
    }
    if (!fieldInRange(t, field, record)) return {};
    std::string bytes(fieldLength(t, field), ' ');
    platform::WinError e = t.file.seek(fieldOffset(t, field, record), platform::SeekFrom::Begin);
    if (!e) e = t.file.readExact(bytes.data(), bytes.size());
    if (e) throw platform::EInOutError("I/O error " + std::to_string(e), static_cast<int>(e));
    return bytes;
}

void Poke(const std::string& text, int field, std::int32_t record)
{
    TDbfWorkArea* a = AreaCheck("Poke");
    if (!a) return;
    TDbfTable& t = a->table;
    const std::string call =
        ("[Poke(" + text + "," + std::to_string(field) + "," + std::to_string(record) + ")]").substr(0, 100);
    if (t.isVirtual) {
        SetError(errcode::kLinkedListOperation, "Operation cannot be used on virtual files." + call);
        return;
    }
    // When the table is shared, the caller must hold the lock on this very record; exclusive use
    // needs none.
    const auto& locked = a->lockedRecords;
    if (!a->exclusive && std::find(locked.begin(), locked.end(), record) == locked.end()) {
        SetError(errcode::kRecordNotLocked, "Record not locked " + call);
        return;
    }
    if (!fieldInRange(t, field, record)) return;
    // Cut to the field's length so the next field is not overwritten. Shorter text is not padded:
    // "AB" over "WXYZ" leaves "ABYZ".
    const std::string bytes = text.substr(0, std::min(text.size(), fieldLength(t, field)));
    platform::WinError e = t.file.seek(fieldOffset(t, field, record), platform::SeekFrom::Begin);
    if (!e) e = t.file.write(bytes.data(), bytes.size());
    if (e) SetError(EngineCode(e), call);
}

// A match that RecordVisible rejects is passed over by calling Continue until a visible match, the
// end of the table or an error comes.
bool Locate(const std::string& fieldName, const platform::Variant& value, bool noCase, std::int32_t firstRecord, bool exact)
{
    TDbfWorkArea* a = AreaCheck(kSearchTag);
    if (!a) return false;
    std::string words = TrimBoth(fieldName);
    words = words.substr(0, words.find(' '));
    if (words.empty()) return false;
    if (noCase) words += " NOCASE";
    if (exact) words += " EXACT";
    search().text.clear();
    const int field = parseFieldWords(words);
    if (field == 0) return false;
    const TDbfField& f = a->table.fields[static_cast<std::size_t>(field - 1)];
    if (f.type == 'M' && a->table.isVirtual) {
        endOfSearch(*a);
        // Set after endOfSearch, which clears it, so that a later Continue runs to the end again
        // instead of reporting a missing Locate.
        search().continueField = field;
        return false;
    }
    // parseFieldWords has to run before this, since it sets the exact flag that decides the
    // padding.
    search().text = searchTextOf(value, f, search().exact);
    scan(*a, firstRecord, field, true);
    while (ErrorCode() == 0 && !dEOF() && !RecordVisible(*a)) Continue();
    return !dEOF();
}

void Continue()
{
    TDbfWorkArea* a = AreaCheck("Continue");
    if (!a) return;
    if (search().continueField == 0) {
        SetError(errcode::kInvalidParameter, "Call to CONTINUE not preceeded by call to LOCATE. [Continue]");
        return;
    }
    scan(*a, a->table.currentRecord + 1, search().continueField, false);
}

bool LocateFields(const std::string& fieldList, const std::vector<platform::Variant>& values, bool noCase, bool stayOnMatch,
                  bool exact)
{
    const TDbfWorkArea* a = CurrentWorkArea();
    const std::int32_t remembered = a ? a->table.currentRecord : 0;
    std::vector<std::string> fields;
    std::size_t start = 0;
    // A trailing ";" adds an empty name, on which Locate fails, so the whole search fails.
    for (;;) {
        const std::size_t end = fieldList.find(';', start);
        fields.push_back(fieldList.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    auto valueOf = [&](std::size_t i) { return i < values.size() ? values[i] : platform::Variant(); };
    const std::size_t k = fields.size();
    bool result = false;
    if (k == 1) {
        result = Locate(fieldList, valueOf(0), noCase, 1, exact);
    } else {
        std::size_t i = 0;
        std::int32_t from = 1;
        for (;;) {
            if (!Locate(fields[i], valueOf(i), noCase, from, exact)) break;
            const std::int32_t found = RecNo();
            ++i;
            // With two fields, the first found at 5 and the second also at 5 is a match. If the
            // second is found at 8, the first starts again from 8, since no record before 8 can
            // match both. The start never moves back, so the loop ends.
            if (i > 1 && found == from) {
                if (i == k) {
                    result = true;
                    break;
                }
            } else if (i > 1) {
                i = 0;  // the earlier fields start again from this record
            }
            from = found;
        }
    }
    // The old position also comes back after a match unless the caller asked to stay on it.
    if (!result || !stayOnMatch) GoIfValid(remembered);
    return result;
}

}  // namespace engine
