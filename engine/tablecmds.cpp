// Pack's swap, its states and a desktop that dies in each (the table held alone
// throughout, so no other desktop reads it half-way):
//   reopening  the shared handle closed and the file opened exclusively: the table as
//              it was; a refused open goes back to shared use unchanged.
//   copying    the header and the kept records into a new "PACK" file beside the table,
//              the header counting them, then committed: the table untouched; the
//              private file stays behind, named by nobody.
//   swapped    the new file renamed over the table in one step: from here the table
//              holds every kept record once. The memo file is still the old one, whose
//              block numbers the kept records still name, so every memo reads right.
//   memo pack  the memos copied into a "$$$" file beside the memo file and committed,
//              the table copied with its records' blocks renumbered into a new "PACK"
//              file and committed (a refused write up to here changes nothing), then
//              both put in their places as one journaled swap (platform/core's
//              swapjournal): a desktop that dies in it leaves a journal the next open
//              of the table finishes, so table and memo file are both old or both new.
//   reindex    every tag rebuilt. A desktop that dies before this leaves tags naming the
//              records' old numbers: a reindex mends them (an entry past the end is
//              reported as a damaged index).
//   sharing    the table reopened shared.
#include "engine/tablecmds.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvdbflow.h"
#include "engine/dvutils.h"
#include "engine/hooks.h"
#include "engine/navigate.h"
#include "engine/reclocks.h"
#include "engine/timedate.h"
#include "engine/workarea.h"
#include "platform/core/files.h"

namespace engine {

namespace {

// The first error of a command, kept until the table is back in shared use.
struct PendingError {
    std::uint16_t code = 0;
    std::string text;

    void set(std::uint16_t c, const std::string& t)
    {
        if (code != 0 || c == 0) return;
        code = c;
        text = t;
    }
    // Takes over an error that a routine left in the slot.
    void takeSlot()
    {
        if (ErrorCode() != 0) set(ErrorCode(), TakeErrorDetail());
        SetErrorCode(0);
    }
};

bool openReadOnly(const TDbfTable& t) { return (t.file.mode() & 0x0F) == platform::fmode::kOpenRead; }

void reportReopenFailure(std::uint16_t code, const TDbfTable& t, const std::string& tag)
{
    SetError(code, "Cannot re-open database sharable. " + t.fileName + " [" + tag + "]");
}

// Runs `body` with the table file for this process alone. A shared table is reopened
// exclusively first (when another user has it open the command answers false and nothing
// changes) and shared again afterwards. Errors of the body are reported only once the
// table is shared again, so that a raised error never leaves it exclusive.
template <class Body> bool withSoleUse(TDbfWorkArea& a, const std::string& tag, Body&& body)
{
    const bool shared = !a.exclusive;
    if (shared && ReopenTable(true) != 0) {
        // The refusal is no error: the table goes back to shared use unchanged.
        if (std::uint16_t code = ReopenTable(false)) reportReopenFailure(code, a.table, tag);
        return false;
    }
    PendingError pending;
    bool result = false;
    try {
        ErrorsKept kept;
        result = body(a, pending);
        pending.takeSlot();
    } catch (...) {
        if (shared) ReopenTable(false);
        throw;
    }
    if (shared) {
        if (std::uint16_t code = ReopenTable(false)) {
            reportReopenFailure(code, a.table, tag);
            return result && pending.code == 0;
        }
    }
    if (pending.code != 0) {
        SetError(pending.code, pending.text);
        return false;
    }
    return result;
}

platform::WinError writeAt(platform::File& file, std::int64_t offset, const void* bytes, std::size_t n)
{
    platform::WinError e = file.seek(offset, platform::SeekFrom::Begin);
    if (!e) e = file.write(bytes, n);
    return e;
}

// The record count as the header stores it.
void putHeaderCount(const TDbfTable& t, std::vector<std::uint8_t>& header, std::int32_t count)
{
    const auto v = static_cast<std::uint32_t>(count);
    if (t.isDbase2()) {
        header[1] = static_cast<std::uint8_t>(v);
        header[2] = static_cast<std::uint8_t>(v >> 8);
        return;
    }
    for (int i = 0; i < 4; ++i) header[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Writes the table's header and its records not marked deleted, as they are on disk, to a
// new file beside the table, and puts that file in the table's place in one step. Until
// that step the table file is untouched; after it the table holds every kept record once,
// and its header already counts them.
platform::WinError compactTable(TDbfTable& t, std::int32_t& kept)
{
    kept = 0;
    // The handle may be a file an earlier pack renamed into the table's place: its own
    // path is gone, the table's name is not.
    const std::string tablePath = platform::findExisting(t.fileName);
    std::string packPath;
    platform::WinError e = platform::createUniqueFileBeside(tablePath, "PACK", &packPath);
    if (e) return e;
    platform::TempFileGuard guard(packPath);
    platform::File packed;
    e = packed.open(packPath, platform::fmode::kExclusiveReadWrite);
    if (e) return e;

    std::vector<std::uint8_t> header(t.headerLength);
    e = t.file.seek(0, platform::SeekFrom::Begin);
    if (!e) e = t.file.readExact(header.data(), header.size());
    if (!e) e = writeAt(packed, 0, header.data(), header.size());
    if (e) return e;

    const std::size_t length = t.recordLength;
    const std::int32_t perChunk = static_cast<std::int32_t>(std::max<std::size_t>(1, 65536 / length));
    std::vector<std::uint8_t> chunk;
    std::vector<std::uint8_t> keep;
    for (std::int32_t first = 1; first <= t.recordCount; first += perChunk) {
        const std::int32_t n = std::min(perChunk, t.recordCount - first + 1);
        chunk.resize(static_cast<std::size_t>(n) * length);
        e = t.file.seek(DbfRecordOffset(t, first), platform::SeekFrom::Begin);
        if (!e) e = t.file.readExact(chunk.data(), chunk.size());
        if (e) return e;
        keep.clear();
        for (std::int32_t i = 0; i < n; ++i) {
            const std::uint8_t* record = chunk.data() + static_cast<std::size_t>(i) * length;
            if (record[0] == kDbfDeletedMark) continue;
            keep.insert(keep.end(), record, record + length);
            ++kept;
        }
        if (!keep.empty() && (e = packed.write(keep.data(), keep.size()))) return e;
    }
    const std::uint8_t endMark = kDbfEndOfFile;
    e = packed.write(&endMark, 1);
    putHeaderCount(t, header, kept);
    if (!e) e = writeAt(packed, 0, header.data(), header.size());
    if (!e) e = packed.commit();
    if (!e) e = platform::renameFile(packPath, tablePath);
    if (e) return e;
    guard.release();
    // The new file is already held exclusively, so no other user can open it in between.
    t.file = std::move(packed);
    return 0;
}

// Zap's steps, the table held alone throughout, and a desktop that dies after each:
//   tags emptied   every tag rebuilt as for a table of no records (a new index file put
//                  in the old one's place in one step): the records all there, their
//                  tags lacking them; the next open of the index finds its last record
//                  missing and builds the tags again.
//   header         the header counting no record, committed: the records still there
//                  after it; the next open counts them again (a count behind the file is
//                  a dead appender's to the open), so the table is as before the Zap.
//   cut            the file cut after its header: an empty table, its end mark missing
//                  until the next append writes one.
//   end mark       the file as a new empty table's.
// The header's count never stands ahead of the records the file holds: an open trusts
// that count, and a record it names past the end could never be read.
bool zapBody(TDbfWorkArea& a, PendingError& pending)
{
    TDbfTable& t = a.table;
    if (t.isVirtual) {
        CallVirtualFileHook(t, VirtualOp::Zap, 0);
        return ErrorCode() == 0;
    }
    // Nothing read before the file was emptied is its content any more.
    t.validated.forget();
    if (openReadOnly(t)) {
        pending.set(EngineCode(platform::WinError{5}), "Error zapping " + t.fileName);
        return false;
    }
    const std::int32_t had = t.recordCount;
    // The records stay when a step before the cut fails: so do tags that name them, as
    // far as a rebuild can make them.
    auto keepRecords = [&] {
        pending.takeSlot();
        t.recordCount = had;
        WriteDbfHeader(t);
        if (IndexActive()) Indexes().reindex();
        SetErrorCode(0);
        return false;
    };
    t.recordCount = 0;
    if (IndexActive()) {
        Indexes().reindex();
        if (ErrorCode() != 0) return keepRecords();
    }
    WriteDbfHeader(t);
    if (ErrorCode() == 0) FlushFile(t.file);
    if (ErrorCode() != 0) return keepRecords();
    platform::WinError e = t.file.truncate(t.headerLength);
    if (e) {
        pending.set(EngineCode(e), "Error zapping " + t.fileName);
        return keepRecords();
    }
    const std::uint8_t endMark = kDbfEndOfFile;
    e = writeAt(t.file, t.headerLength, &endMark, 1);
    if (!e) e = t.file.commit();
    t.state = DbfState::Open;
    ClearRecordOf(a);
    t.currentRecord = 0;
    t.bof = t.eof = true;
    if (e) {
        pending.set(EngineCode(e), "Error zapping " + t.fileName);
        return false;
    }
    if (t.memo) {
        std::string detail;
        if (std::uint16_t code = Memos().recreate("Zap()", detail)) {
            pending.set(code, detail);
            return false;
        }
    }
    return ErrorCode() == 0;
}

bool packBody(TDbfWorkArea& a, PendingError& pending)
{
    TDbfTable& t = a.table;
    if (t.isVirtual) {
        CallVirtualFileHook(t, VirtualOp::Pack, 0);
        return true;
    }
    std::int32_t kept = 0;
    // The records move: nothing read before stands for its record number.
    t.validated.forget();
    const platform::WinError e = openReadOnly(t) ? platform::WinError{5} : compactTable(t, kept);
    if (e) {
        pending.set(EngineCode(e), "Error packing " + t.fileName);
        return false;
    }
    t.recordCount = kept;
    t.state = DbfState::Appended;  // the header gets today's date and the end mark
    UpdateDbfHeader(t);
    if (ErrorCode() != 0) return false;
    if (kept == 0) {
        ClearRecordOf(a);
        t.currentRecord = 0;
        t.bof = t.eof = true;
    } else {
        ReadRecord(a, 1);
        if (ErrorCode() != 0) return false;
    }
    if (t.memo) {
        std::string detail;
        if (std::uint16_t code = Memos().pack(detail)) {
            pending.set(code, detail);
            return false;
        }
        // The memo pack renumbered the blocks in the record buffer.
        if (kept > 0) DecodeRecord(a);
    }
    if (IndexActive()) Indexes().reindex();
    return ErrorCode() == 0;
}

}  // namespace

bool Zap()
{
    SetErrorCode(0);
    TDbfWorkArea* a = AreaCheck("Zap");
    if (!a) return false;
    return withSoleUse(*a, "Zap", zapBody);
}

bool Pack()
{
    SetErrorCode(0);
    TDbfWorkArea* a = AreaCheck("Pack");
    if (!a) return false;
    // Records another desktop appended count too.
    RefreshRecCount(*a);
    if (a->table.recordCount <= 0) return true;
    return withSoleUse(*a, "Pack", packBody);
}

// --- AppendFrom -----------------------------------------------------------------------------

namespace {

enum class CopyMode { SameLayout, SameLayoutWithMemos, Converted };

bool sameFile(const std::string& a, const std::string& b) { return platform::findExisting(a) == platform::findExisting(b); }

// The program's area (1 .. 33) that has the source open, 0 when none.
int openSourceArea(const std::string& name, bool isVirtual)
{
    for (int i = 1; i <= kProgramAreas; ++i) {
        const TDbfWorkArea* a = WorkAreaAt(i);
        if (!a || a->table.isVirtual != isVirtual) continue;
        if (isVirtual ? UpperText(a->table.fileName) == UpperText(name) : sameFile(a->table.fileName, name)) return i;
    }
    return 0;
}

// Closes the command's own source area (slot 35) on every way out.
class SourceAreaGuard {
public:
    SourceAreaGuard() = default;
    ~SourceAreaGuard()
    {
        try {
            close();
        } catch (...) {
            // Already leaving with an error: the source was only read.
        }
    }
    SourceAreaGuard(const SourceAreaGuard&) = delete;
    SourceAreaGuard& operator=(const SourceAreaGuard&) = delete;
    void used() { used_ = true; }
    void close()
    {
        if (!used_) return;
        used_ = false;
        AreaScope scope;
        SetCurrentAreaDirect(kAppendFromArea);
        CloseArea();
    }

private:
    bool used_ = false;
};

int textWidth(const TDbfField& f)
{
    if (f.type == 'D') return Century() ? 10 : 8;  // the date text in the typed buffer
    return f.length;
}

std::string numberText(const TDbfField& f, const std::uint8_t* slot)
{
    if (f.decimals == 0) return std::to_string(SlotInt(slot));
    return FixedText(SlotDouble(slot), f.decimals);
}

// A text read as a number: blanks around it are ignored, reading stops at the first
// character that cannot continue the number; no number reads as 0.
double textNumber(const std::string& text)
{
    std::string s = TrimBoth(text);
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return std::isfinite(v) ? v : 0;
}

std::int32_t truncatedInt(double v)
{
    if (!(v == v)) return 0;
    v = std::trunc(v);
    if (v > 2147483647.0) return 2147483647;
    if (v < -2147483648.0) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

// Converts one source value into the target's slot (the target record was cleared first,
// so a pair without a rule leaves the field blank).
void convertField(const TDbfField& to, std::uint8_t* target, const TDbfField& from, const std::uint8_t* source,
                  int sourceArea)
{
    const auto width = static_cast<std::size_t>(textWidth(to));
    const char s = from.type;
    switch (to.type) {
    case 'C':
        if (s == 'C') {
            SetSlotText(target, SlotText(source), width);
        } else if (s == 'N' || s == 'F') {
            const std::string n = numberText(from, source);
            SetSlotText(target, n.size() > width ? std::string(width, '*') : std::string(width - n.size(), ' ') + n, width);
        } else if (s == 'L') {
            SetSlotText(target, source[0] ? "T" : "F", width);
        } else if (s == 'D') {
            std::string date = SlotText(source);
            if (width < date.size() && date.size() == 10) date.erase(DateStyle() == 1 ? 0 : 6, 2);
            SetSlotText(target, date, width);
        }
        break;
    case 'D':
        if (s == 'D') {
            SetSlotText(target, SlotText(source), width);
        } else if (s == 'C') {
            std::string date = SlotText(source);
            if (CheckDate(date)) SetSlotText(target, date, width);
        }
        break;
    case 'N':
    case 'F': {
        double v = 0;
        bool isFloat = false;
        if (s == 'C') {
            v = textNumber(SlotText(source));
            isFloat = true;
        } else if (s == 'N' || s == 'F') {
            isFloat = from.decimals > 0;
            v = isFloat ? SlotDouble(source) : SlotInt(source);
        } else {
            break;
        }
        if (to.decimals > 0) SetSlotDouble(target, v);
        else SetSlotInt(target, isFloat ? truncatedInt(v) : SlotInt(source));
        break;
    }
    case 'L': target[0] = s == 'L' && source[0] ? 1 : 0; break;
    case 'M':
        if (s == 'C') SetSlotInt(target, Memos().addMemo(TrimTrailing(SlotText(source))));
        else if (s == 'M') SetSlotInt(target, Memos().copyMemo(sourceArea, SlotInt(source)));
        break;
    default: break;
    }
}

// Fills the target's typed buffer from the source's current record.
void copyRecord(TDbfWorkArea& target, TDbfWorkArea& source, int sourceArea, CopyMode mode, const std::vector<int>& fieldMap)
{
    // Both buffers are read and written whole below.
    DecodeAllFields(source);
    DecodeAllFields(target);
    const TDbfTable& tt = target.table;
    const TDbfTable& st = source.table;
    if (mode != CopyMode::Converted) {
        std::memcpy(target.values, source.values, std::min(target.valuesSize, source.valuesSize));
        if (mode == CopyMode::SameLayout) return;
        for (int f = 1; f <= tt.fieldCount; ++f) {
            if (tt.fields[static_cast<std::size_t>(f - 1)].type != 'M') continue;
            std::uint8_t* slot = target.values + ValueSlotOffset(tt, f);
            SetSlotInt(slot, Memos().copyMemo(sourceArea, SlotInt(slot)));
        }
        return;
    }
    ClearRecordOf(target);
    target.values[0] = source.values[0];
    for (int f = 1; f <= tt.fieldCount; ++f) {
        const int from = fieldMap[static_cast<std::size_t>(f - 1)];
        if (from == 0) continue;
        convertField(tt.fields[static_cast<std::size_t>(f - 1)], target.values + ValueSlotOffset(tt, f),
                     st.fields[static_cast<std::size_t>(from - 1)], source.values + ValueSlotOffset(st, from), sourceArea);
    }
}

bool hasMemoField(const TDbfTable& t)
{
    for (const TDbfField& f : t.fields)
        if (f.type == 'M') return true;
    return false;
}

bool sameLayout(const TDbfTable& a, const TDbfTable& b)
{
    if (a.fieldCount != b.fieldCount) return false;
    for (std::size_t i = 0; i < a.fields.size(); ++i) {
        const TDbfField& x = a.fields[i];
        const TDbfField& y = b.fields[i];
        if (x.name != y.name || x.type != y.type || x.length != y.length || x.decimals != y.decimals) return false;
    }
    return true;
}

}  // namespace

void AppendFrom(const std::string& fileName, const std::function<bool()>& condition, bool virtualSource)
{
    SetErrorCode(0);
    const int targetArea = CurrentArea();
    TDbfWorkArea* target = CurrentWorkArea();
    if (!target) {
        SetError(errcode::kNoDatabaseInUse, "[AppendFrom(" + fileName + ")]");
        return;
    }
    std::string name = TrimBoth(fileName);
    if (!virtualSource) name = DefaultExtension(ExpandName(name), "DBF");
    const std::string tag = "[AppendFrom(" + name + ")]";
    int sourceArea = openSourceArea(name, virtualSource);
    if (sourceArea == 0 && virtualSource) {
        SetError(errcode::kNoDatabaseInUse, "Virtual file must be open. " + tag);
        return;
    }
    if (sourceArea == 0 && !platform::fileExists(name)) {
        SetError(errcode::kFileNotFound, tag);
        return;
    }
    // Reading the target's own file while appending to it would never reach its end.
    if (sourceArea == targetArea || (!virtualSource && !target->table.isVirtual && sameFile(target->table.fileName, name))) {
        SetError(errcode::kFileAlreadyInUse, "Attempting to append file to itself. " + tag);
        return;
    }

    AreaScope restoreTarget;
    SourceAreaGuard ownSource;
    const bool useCondition = sourceArea != 0 && static_cast<bool>(condition);
    if (sourceArea == 0) {
        SetCurrentAreaDirect(kAppendFromArea);
        ownSource.used();
        UseRequest request;
        request.path = name;
        request.alias = "*FROMFILE";
        Use(request);
        sourceArea = kAppendFromArea;
    }
    std::uint16_t keptCode = ErrorCode();
    std::string keptDetail = keptCode ? TakeErrorDetail() : std::string();

    TDbfWorkArea* source = WorkAreaAt(sourceArea);
    if (keptCode == 0 && source) {
        const TDbfTable& tt = target->table;
        std::vector<int> fieldMap(tt.fields.size(), 0);
        bool anyMapped = false;
        for (std::size_t f = 0; f < tt.fields.size(); ++f) {
            for (std::size_t s = 0; s < source->table.fields.size(); ++s) {
                if (source->table.fields[s].name != tt.fields[f].name) continue;
                fieldMap[f] = static_cast<int>(s + 1);
                anyMapped = true;
                break;
            }
        }
        CopyMode mode = CopyMode::Converted;
        if (sameLayout(tt, source->table)) mode = hasMemoField(tt) ? CopyMode::SameLayoutWithMemos : CopyMode::SameLayout;
        if (anyMapped) {
            SetCurrentAreaDirect(sourceArea);
            if (source->whileCondition || useCondition) Skip(0);
            else GoTop();
            keptCode = ErrorCode();
            while (keptCode == 0 && !dEOF() && (!useCondition || condition())) {
                SetCurrentAreaDirect(targetArea);
                copyRecord(*target, *source, sourceArea, mode, fieldMap);
                if (ErrorCode() == 0) Append();
                SetCurrentAreaDirect(sourceArea);
                if ((keptCode = ErrorCode()) != 0) break;
                Skip(1);
                keptCode = ErrorCode();
            }
            keptDetail = keptCode ? TakeErrorDetail() : std::string();
        }
    }
    ownSource.close();
    SetCurrentAreaDirect(targetArea);
    SetErrorCode(0);
    if (keptCode != 0) SetError(keptCode, keptDetail);
}

}  // namespace engine
