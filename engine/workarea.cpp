#include "engine/workarea.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "engine/check.h"
#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "engine/timedate.h"
#include "engine/validatedreads.h"
#include "platform/core/files.h"

namespace engine {

namespace {

struct Areas {
    std::array<std::unique_ptr<TDbfWorkArea>, kWorkAreaCount + 1> slots;  // [0] unused
    int current = 0;
    int openModeOverride = -1;
    bool ansi = false;
};

Areas& areas()
{
    static Areas a;
    return a;
}

std::string num(long long n) { return std::to_string(n); }

// Every slot holds its value: nothing waits for the record's bytes.
void forgetUndecoded(TDbfWorkArea& a)
{
    a.anyUndecoded = false;
    std::fill(a.undecoded.begin(), a.undecoded.end(), 0);
}

// The values Replace keeps back, put back whole after a read of the stored record.
void restoreValues(TDbfWorkArea& a)
{
    std::copy(a.oldValues.begin(), a.oldValues.end(), a.values);
    forgetUndecoded(a);
}

// The sharing mode of the platform's file layer, restored however the open ends.
class SharingModeScope {
public:
    explicit SharingModeScope(int mode) : previous_(FileSharingMode()) { SetFileSharingMode(mode); }
    ~SharingModeScope() { SetFileSharingMode(previous_); }
    SharingModeScope(const SharingModeScope&) = delete;
    SharingModeScope& operator=(const SharingModeScope&) = delete;

private:
    int previous_;
};

std::string upperAlias(const std::string& alias) { return UpperText(TrimBoth(alias)).substr(0, 64); }

// Another program slot (1 .. 33, not the current one) already uses the alias.
bool aliasInUse(const std::string& alias)
{
    for (int i = 1; i <= kProgramAreas; ++i) {
        if (i == areas().current) continue;
        const TDbfWorkArea* a = areas().slots[static_cast<std::size_t>(i)].get();
        if (a && a->alias == alias) return true;
    }
    return false;
}

void reportAliasInUse(const std::string& alias)
{
    SetError(errcode::kInvalidParameter, "Alias name " + Quoted(alias) + " already in use." + " [USE]");
}

bool fieldNumberValid(const TDbfWorkArea& a, int n, const std::string& operation)
{
    if (n >= 1 && n <= a.table.fieldCount) return true;
    SetError(errcode::kInvalidParameter, "Invalid field number. [" + operation + "(" + num(n) + ")]");
    return false;
}

const TDbfField* checkedField(int n, const std::string& operation)
{
    TDbfWorkArea* a = AreaCheck(operation + "()");
    if (!a || !fieldNumberValid(*a, n, operation)) return nullptr;
    return &a->table.fields[static_cast<std::size_t>(n - 1)];
}

}  // namespace

// --- Slots and selection --------------------------------------------------------------

void Select(int area)
{
    SetErrorCode(0);
    Areas& s = areas();
    if (area >= 1 && area <= kProgramAreas) {
        s.current = area;
        return;
    }
    if (area == 0) {
        for (int i = 1; i <= kProgramAreas; ++i) {
            if (!s.slots[static_cast<std::size_t>(i)]) {
                s.current = i;
                return;
            }
        }
        SetError(errcode::kInvalidParameter, "No free workarea available [Select(0)]");
        return;
    }
    SetError(errcode::kInvalidParameter, "Invalid workarea selected = [Select(" + num(area) + ")]");
}

int CurrentArea() { return areas().current; }

void SetCurrentAreaDirect(int area)
{
    if (area >= 0 && area <= kWorkAreaCount) areas().current = area;
}

TDbfWorkArea* WorkAreaAt(int area)
{
    if (area < 1 || area > kWorkAreaCount) return nullptr;
    return areas().slots[static_cast<std::size_t>(area)].get();
}

// Every command finds its area here: the selection it reads is always a slot or none.
TDbfWorkArea* CurrentWorkArea()
{
    ENGINE_CHECK(areas().current >= 0 && areas().current <= kWorkAreaCount,
                 "the current work area is a slot or none before a command");
    return WorkAreaAt(areas().current);
}

TDbfWorkArea* AreaCheck(const std::string& tag)
{
    TDbfWorkArea* a = CurrentWorkArea();
    if (!a) SetError(errcode::kNoDatabaseInUse, "No database in use [" + tag + "]  WorkArea = " + num(areas().current));
    return a;
}

// --- Opening and closing --------------------------------------------------------------

void Use(const UseRequest& request)
{
    SetErrorCode(0);
    if (areas().current == 0) {  // nothing selected yet: there is no slot to open into
        AreaCheck("USE");
        return;
    }
    CloseArea();
    const std::string path = TrimBoth(request.path);
    if (path.empty()) return;  // Use without a name only closes the area
    if ((request.buffer == nullptr) != (request.bufferSize == 0)) {
        SetError(errcode::kInvalidParameter, "Buffer is NIL or size is zero, attempting to open " + path + " [USE]");
        return;
    }
    TDbfTable table;
    table.fileName = DefaultExtension(ExpandName(path), "DBF");
    const std::string alias = upperAlias(request.alias.empty() ? FileBaseName(table.fileName) : request.alias);
    int mode = request.exclusive ? platform::fmode::kExclusiveReadWrite : platform::fmode::kSharedReadWrite;
    if (areas().openModeOverride != -1) mode = areas().openModeOverride;
    table.oem = !areas().ansi;
    {
        SharingModeScope scope(mode);
        OpenDbf(table);
    }
    if (ErrorCode() != 0) return;  // reported by the open; the area stays empty

    auto area = std::make_unique<TDbfWorkArea>();
    area->table = std::move(table);
    area->alias = alias;
    area->exclusive = request.exclusive;
    TDbfWorkArea& a = *area;
    areas().slots[static_cast<std::size_t>(areas().current)] = std::move(area);

    // A damaged header can declare fields whose typed values outgrow any value buffer
    // (dates of 255 characters): such a table is refused before a record is decoded.
    std::uint32_t valueBytes = 1;
    for (const TDbfField& f : a.table.fields) valueBytes += ValueSlotSize(f);
    if (valueBytes > 0xFFFF) {
        const std::string name = a.table.fileName;
        CloseArea();
        SetError(errcode::kNotDbase, name + " is not a dBASE database. (Record length is out of range) [USE/OpenDBF]");
        return;
    }
    const std::uint16_t needed = ValuesSize(a.table);
    if (!request.buffer) {
        a.ownedValues.assign(needed, 0);
        a.values = a.ownedValues.data();
        a.valuesSize = needed;
        a.ownsValues = true;
    } else if (request.bufferSize != needed) {
        CloseArea();
        SetError(errcode::kInvalidSize, "Database record/buffer size mismatch: " + path + " [USE()]" + "\n\r" +
                                            "Record Size=" + num(needed) + ", Buffer Size=" + num(request.bufferSize));
        return;
    } else {
        a.values = request.buffer;
        a.valuesSize = request.bufferSize;
    }
    if (aliasInUse(a.alias)) {
        CloseArea();
        reportAliasInUse(alias);
        return;
    }
    a.table.writeHook = request.writeHook;
    a.table.readHook = request.readHook;
    if (a.table.recordCount <= 0) {
        std::memset(a.values, 0, a.valuesSize);
        ClearRecordOf(a);
        a.table.bof = a.table.eof = true;
    } else {
        AreaCommands().goTop();
    }
    a.oldValues.assign(a.valuesSize, 0);
    if (a.table.memo) {
        const std::uint16_t code = Memos().open(RemoveExtension(a.table.fileName));
        if (code != 0) {
            CloseArea();
            SetError(code, "Problem opening memo file [USE(" + path + ",<@Buffer>," + num(request.bufferSize) + ")]");
        }
    }
}

void UseVirtual(const VirtualUseRequest& request)
{
    SetErrorCode(0);
    if (areas().current == 0) {
        AreaCheck("USE");
        return;
    }
    CloseArea();
    const std::string name = TrimBoth(request.name);
    if (!request.buffer) {
        SetError(errcode::kInvalidParameter, "NIL buffer pointer [USE(" + name + ",Nil,<size>)]");
        return;
    }
    std::string alias = request.alias;
    if (alias.empty()) {
        alias = name.substr(0, name.find(' '));
        alias = alias.substr(0, alias.find('.'));
    }
    alias = upperAlias(alias);
    if (aliasInUse(alias)) {
        reportAliasInUse(alias);
        return;
    }
    auto area = std::make_unique<TDbfWorkArea>();
    TDbfWorkArea& a = *area;
    a.alias = alias;
    a.table.isVirtual = true;
    a.table.fileName = name;
    a.table.recordLength = request.bufferSize;
    a.table.record.assign(request.bufferSize, 0);
    a.table.bof = a.table.eof = true;
    a.table.state = DbfState::Open;
    a.values = request.buffer;
    a.valuesSize = request.bufferSize;
    a.virtualStorage = request.storage;
    a.virtualOrdering = request.ordering;
    a.exclusive = true;  // a virtual file is never locked nor reopened
    a.oldValues.assign(request.bufferSize, 0);
    areas().slots[static_cast<std::size_t>(areas().current)] = std::move(area);
    CallVirtualFileHook(a.table, VirtualOp::Start, 0);
}

void CloseArea()
{
    Areas& s = areas();
    TDbfWorkArea* a = CurrentWorkArea();
    if (!a) return;
    if (IndexActive()) Indexes().close();
    RefreshRecCount(*a);
    AreaCommands().unlock();
    a->oldValues.clear();
    if (a->table.memo) Memos().close();
    ReleaseCondition(a->filter);
    ReleaseCondition(a->whileCondition);
    // The slot is empty from here on, even when closing the file reports an error.
    std::unique_ptr<TDbfWorkArea> closing = std::move(s.slots[static_cast<std::size_t>(s.current)]);
    CloseDbf(closing->table);
}

void CloseAllAreas()
{
    for (int i = 1; i <= kProgramAreas; ++i) {
        SetCurrentAreaDirect(i);
        CloseArea();
    }
    SetCurrentAreaDirect(1);
}

void ShutdownAreas()
{
    try {
        SetCurrentAreaDirect(34);
        CloseArea();
        SetCurrentAreaDirect(kAppendFromArea);
        CloseArea();
        CloseAllAreas();
    } catch (const EDorvoError&) {
        // The program is ending: the remaining tables are closed by the system.
    }
}

void SetOpenModeOverride(int mode) { areas().openModeOverride = mode; }
int OpenModeOverride() { return areas().openModeOverride; }
void SetAnsiTables(bool ansi) { areas().ansi = ansi; }
bool AnsiTables() { return areas().ansi; }

// --- Names and fields -------------------------------------------------------------------

std::string AreaName()
{
    const TDbfWorkArea* a = CurrentWorkArea();
    return a ? a->table.fileName : std::string();
}

std::string Alias()
{
    const TDbfWorkArea* a = CurrentWorkArea();
    return a ? a->alias : std::string();
}

int FieldCount()
{
    const TDbfWorkArea* a = AreaCheck("FieldCount()");
    return a ? a->table.fieldCount : 0;
}

std::string Field(int n)
{
    const TDbfField* f = checkedField(n, "Field");
    return f ? f->name : std::string();
}

char FieldType(int n)
{
    const TDbfField* f = checkedField(n, "FieldType");
    return f ? f->type : ' ';
}

int FieldLen(int n)
{
    const TDbfField* f = checkedField(n, "FieldLen");
    if (!f) return 0;
    if (f->type == 'D') return Century() ? 10 : 8;  // the date text in the typed buffer
    return f->length;
}

int FieldDec(int n)
{
    const TDbfField* f = checkedField(n, "FieldDec");
    return f ? f->decimals : 0;
}

int FieldNo(const std::string& name)
{
    const TDbfWorkArea* a = AreaCheck("FieldNo()");
    if (!a) return 0;
    std::string wanted = TrimTrailing(name.substr(0, 10));
    for (char& c : wanted)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (std::size_t i = 0; i < a->table.fields.size(); ++i)
        if (a->table.fields[i].name == wanted) return static_cast<int>(i + 1);
    return 0;
}

std::uint8_t* FieldAddress(int n)
{
    TDbfWorkArea* a = AreaCheck("FieldAddress()");
    if (!a) return nullptr;
    if (n == 0) {
        DecodeAllFields(*a);  // the whole buffer is in the caller's hands
        return a->values;
    }
    if (!fieldNumberValid(*a, n, "FieldAddress")) return nullptr;
    DecodeField(*a, n);
    return a->values + ValueSlotOffset(a->table, n);
}

bool Deleted()
{
    const TDbfWorkArea* a = AreaCheck("Deleted");
    return a && a->values && a->values[0] != 0;
}

std::int32_t RecCount()
{
    TDbfWorkArea* a = AreaCheck("RecCount");
    if (!a) return 0;
    RefreshRecCount(*a);
    return a->table.recordCount;
}

std::int32_t RecNo()
{
    const TDbfWorkArea* a = AreaCheck("RecNo");
    return a ? a->table.currentRecord : 0;
}

int RecSize()
{
    const TDbfWorkArea* a = AreaCheck("RecSize");
    return a ? a->table.recordLength : 0;
}

void ClearRecord()
{
    if (TDbfWorkArea* a = AreaCheck("ClearRecord")) ClearRecordOf(*a);
}

// --- Writing ----------------------------------------------------------------------------

namespace {

// An appended record whose keys or index release could not be written (the index file
// could not grow, say) is reported as not appended, so it must not stand as a live record
// a reader would find by moving through the table: it is marked deleted, an overwrite of a
// byte the file already holds, which a full disk still takes. The keys it did get point at
// a deleted record, as those of any deleted record do. The append's own error stays in the
// slot.
void withdrawAppended(TDbfWorkArea& a)
{
    TDbfTable& t = a.table;
    if (t.isVirtual || t.currentRecord < 1 || t.currentRecord > t.recordCount || t.record.empty()) return;
    const std::uint16_t code = ErrorCode();
    {
        const ErrorsKept kept;
        t.record[0] = kDbfDeletedMark;
        PutDbfDeleteFlag(t, t.currentRecord);
    }
    if (a.values) a.values[0] = 1;
    if (code != 0 && ErrorCode() != code) SetErrorCode(code);
}

}  // namespace

void Append()
{
    SetErrorCode(0);
    TDbfWorkArea* a = AreaCheck("Append");
    if (!a) return;
    if (!a->exclusive && a->lockState != LockState::Append) {
        SetError(errcode::kAccessDenied, "File must be locked to append: " + a->table.fileName + " [APPEND]");
        return;
    }
    RefreshRecCount(*a);
    if (!EncodeRecord(*a)) return;
    const bool indexed = IndexActive();
    IndexBracket bracket(IndexBracket::Lock, indexed);
    if (indexed) {
        // The index takes the room for the keys first: a refusal leaves nothing written.
        Indexes().prepareAppend();
        if (ErrorCode() != 0) return;
    }
    const bool written = AppendDbfRecord(a->table);
    DecodeRecord(*a);
    // Keys only for a record the file took: a refused one is not in the table.
    try {
        if (indexed && written) Indexes().appendKeys();
        bracket.close();
    } catch (...) {
        if (written) withdrawAppended(*a);
        throw;
    }
    // The record stands only when its keys and the index's release went through too.
    if (written && ErrorCode() != 0) withdrawAppended(*a);
    a->table.bof = a->table.eof = false;
    HandlePendingError();
}

void Replace()
{
    SetErrorCode(0);
    TDbfWorkArea* a = AreaCheck("Replace");
    if (!a) return;
    TDbfTable& t = a->table;
    const std::int32_t n = t.currentRecord;
    if (n < 1) {
        SetError(errcode::kRequestBeyondRange, "Database " + Quoted(t.fileName) + " is empty." + " [REPLACE]");
        return;
    }
    if (n > t.recordCount) {
        SetError(errcode::kRequestBeyondRange, "Database " + Quoted(t.fileName) + " is at EOF." + " [REPLACE]");
        return;
    }
    if (!a->exclusive && !AreaCommands().isLocked(n)) {
        SetError(errcode::kRecordNotLocked, "Record #" + num(n) + " in " + t.fileName + " [REPLACE]");
        return;
    }
    const bool indexed = IndexActive() && !t.isVirtual;
    IndexBracket bracket(IndexBracket::Lock, indexed);
    if (indexed) {
        // The index layer needs the keys of the record as it is stored, before the write.
        DecodeAllFields(*a);
        std::copy(a->values, a->values + a->valuesSize, a->oldValues.begin());
        ReadRecord(*a, n);
        if (ErrorCode() != 0) return;
        try {
            Indexes().captureKeys();
        } catch (...) {
            restoreValues(*a);
            throw;
        }
        restoreValues(*a);
        if (ErrorCode() != 0) return;
    }
    if (!EncodeRecord(*a)) return;
    if (indexed) {
        // An index that cannot follow the rewrite refuses it: nothing is written.
        Indexes().checkKeys();
        if (ErrorCode() != 0) return;
    }
    const bool written = PutDbfRecord(t, n);
    DecodeRecord(*a);
    // A refused write leaves the record, and so its keys, as they were.
    if (indexed && written) Indexes().replaceKeys();
    bracket.close();
    HandlePendingError();
}

bool ProductionFlag()
{
    const TDbfWorkArea* a = CurrentWorkArea();
    if (!a || a->table.isDbase2()) return false;
    return a->table.header[28] != 0;
}

void SetProductionFlag(bool on)
{
    TDbfWorkArea* a = CurrentWorkArea();
    if (!a || a->table.isDbase2()) return;
    a->table.header[28] = on ? 1 : 0;
    if (a->table.state == DbfState::Open) a->table.state = DbfState::Rewritten;  // written at close
}

std::shared_ptr<IndexFileState>* AreaIndexFile()
{
    TDbfWorkArea* a = CurrentWorkArea();
    return a ? &a->index : nullptr;
}

std::shared_ptr<MemoFileState>* AreaMemoFile()
{
    TDbfWorkArea* a = CurrentWorkArea();
    return a ? &a->memo : nullptr;
}

// --- Helpers ------------------------------------------------------------------------------

bool IndexActive() { return CurrentWorkArea() != nullptr && Indexes().indexOpen(); }

namespace {
// The area as the reads validated in the operation see it (validatedreads.h).
ValidatedPlace placeOf(TDbfWorkArea& area, std::int32_t n = 0)
{
    const bool locked = n > 0 && area.lockState == LockState::Records &&
                        std::find(area.lockedRecords.begin(), area.lockedRecords.end(), n) != area.lockedRecords.end();
    return ValidatedPlace{area.table, CurrentWorkArea() == &area, area.exclusive, area.lockState == LockState::Append,
                          locked};
}
}  // namespace

void RefreshRecCount(TDbfWorkArea& area)
{
    TDbfTable& t = area.table;
    if (area.exclusive || t.isVirtual || !t.file.isOpen() || t.recordLength == 0) return;
    // Inside an unlocked run of reads one look at the size serves the whole run: an append
    // of another desktop meanwhile moves the change counter and the run is read again.
    if (t.blockReads && t.sizeTakenInBlocks) return;
    std::int64_t whole = 0;
    if (!ValidatedRecordCount(placeOf(area), whole)) {
        const std::int64_t size = t.file.size();
        if (size < 0) return;
        t.sizeTakenInBlocks = t.blockReads;
        whole = size > t.headerLength ? (size - t.headerLength) / t.recordLength : 0;
        NoteRecordCount(placeOf(area), whole);
    }
    // An area past the last record stays past it: a record another desktop appends after
    // this area reached the end of file is not a record this area moved to.
    const bool pastEnd = t.currentRecord > t.recordCount;
    t.recordCount = static_cast<std::int32_t>(std::min<std::int64_t>(whole, INT32_MAX - 1));
    if (pastEnd) {
        t.currentRecord = t.recordCount + 1;
        t.eof = true;
    }
}

void DecodeRecord(TDbfWorkArea& area)
{
    if (!area.values) return;
    TDbfTable& t = area.table;
    if (t.isVirtual) {
        std::memcpy(area.values, t.record.data(), std::min<std::size_t>(area.valuesSize, t.record.size()));
        return;
    }
    if (!area.ownsValues) {
        RecordToValues(t, area.values);
        return;
    }
    if (t.record.empty()) return;
    // A move costs the delete flag; the fields wait until they are asked for.
    area.values[0] = t.record[0] == kDbfDeletedMark ? 1 : 0;
    area.undecoded.assign(t.fields.size(), 1);
    area.anyUndecoded = !t.fields.empty();
}

void DecodeField(TDbfWorkArea& area, int n)
{
    if (!area.anyUndecoded || n < 1 || static_cast<std::size_t>(n) > area.undecoded.size()) return;
    std::uint8_t& waiting = area.undecoded[static_cast<std::size_t>(n - 1)];
    if (!waiting) return;
    waiting = 0;
    const TDbfTable& t = area.table;
    FieldToValue(t.fields[static_cast<std::size_t>(n - 1)], t.record.data(), area.values + ValueSlotOffset(t, n));
}

void DecodeAllFields(TDbfWorkArea& area)
{
    if (!area.anyUndecoded) return;
    area.anyUndecoded = false;
    const TDbfTable& t = area.table;
    std::size_t at = 1;
    for (std::size_t i = 0; i < t.fields.size() && i < area.undecoded.size(); ++i) {
        if (area.undecoded[i]) FieldToValue(t.fields[i], t.record.data(), area.values + at);
        area.undecoded[i] = 0;
        at += ValueSlotSize(t.fields[i]);
    }
}

bool EncodeRecord(TDbfWorkArea& area)
{
    if (!area.values) return true;
    DecodeAllFields(area);  // a slot nobody asked for still holds the record's value
    if (area.table.isVirtual) {
        std::memcpy(area.table.record.data(), area.values, std::min<std::size_t>(area.valuesSize, area.table.record.size()));
        return true;
    }
    return ValuesToRecord(area.table, area.values);
}

void ReadRecord(TDbfWorkArea& area, std::int32_t n)
{
    if (!ReadValidatedRecord(placeOf(area, n), n)) {
        GetDbfRecord(area.table, n);
        if (ErrorCode() == 0) NoteRecordRead(placeOf(area, n), n);
    }
    if (ErrorCode() == 0) DecodeRecord(area);
}

void ClearRecordOf(TDbfWorkArea& area)
{
    TDbfTable& t = area.table;
    if (t.isVirtual && t.fieldCount == 0) {
        std::fill(t.record.begin(), t.record.end(), 0);
        if (area.values) std::memset(area.values, 0, area.valuesSize);
        return;
    }
    t.record.assign(t.recordLength, kDbfLiveMark);
    if (!area.values) return;
    RecordToValues(t, area.values);
    forgetUndecoded(area);
}

void HandlePendingError()
{
    if (ErrorCode() != 0 && ImmediateErrors()) HandleError();
}

void ReleaseCondition(CompiledExpr*& condition)
{
    if (condition && Expressions().release) Expressions().release(condition);
    condition = nullptr;
}

IndexBracket::IndexBracket(Kind kind, bool open) : kind_(kind), open_(open)
{
    if (!open_) return;
    if (kind_ == Read) Indexes().readBracket(true);
    else Indexes().lockBracket(true);
}

IndexBracket::~IndexBracket()
{
    try {
        close();
    } catch (...) {
        // Already leaving on an error; the first one is the one reported.
    }
}

void IndexBracket::close()
{
    if (!open_) return;
    open_ = false;
    if (kind_ == Read) Indexes().readBracket(false);
    else Indexes().lockBracket(false);
}

}  // namespace engine
