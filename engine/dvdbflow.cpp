#include "engine/dvdbflow.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "engine/timedate.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/swapjournal.h"

namespace engine {

namespace {

struct FileSettings {
    bool recountOnOpen = false;
    VirtualFileHook virtualHook;
};

FileSettings& fileSettings()
{
    static FileSettings s;
    return s;
}

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void put16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* p, std::uint32_t v)
{
    put16(p, v);
    put16(p + 2, v >> 16);
}

void callVirtualHook(TDbfTable& table, VirtualOp op, std::int32_t n)
{
    table.virtualOp = op;
    table.virtualRecord = n;
    if (fileSettings().virtualHook) fileSettings().virtualHook(table);
}

// Closes the file and frees what the open allocated, leaving the table reusable.
void releaseTable(TDbfTable& table)
{
    table.file.close();
    table.record.clear();
    table.record.shrink_to_fit();
    table.fields.clear();
    table.slotOffsets.clear();
    table.fieldCount = 0;
    table.state = DbfState::Closed;
}

std::string notDbase(const std::string& name, const std::string& why, const std::string& tail)
{
    return name + " is not a dBASE database." + why + tail;
}

enum class DescriptorKind { Standard, Level7, Dbase2 };

// Reads one field descriptor. Answers 0 or the error code; on a bad type the field's
// detail text is handed back in `detail` for the caller to report after it has closed.
std::uint16_t readFieldDescriptor(const std::uint8_t* slot, DescriptorKind kind, std::uint32_t& runningOffset,
                                  TDbfField& field, std::string& detail, const std::string& fileName)
{
    field = TDbfField{};
    for (int i = 0; i < 10 && slot[i] != 0; ++i) {
        char c = static_cast<char>(slot[i]);
        field.name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    std::size_t typeAt = 11, lengthAt = 16, decimalsAt = 17;
    if (kind == DescriptorKind::Level7) typeAt = 32, lengthAt = 33, decimalsAt = 34;
    if (kind == DescriptorKind::Dbase2) lengthAt = 12, decimalsAt = 15;
    char type = static_cast<char>(slot[typeAt]);
    switch (type) {
    case 'B':
    case 'G':
    case 'P':
    case 'b':
    case 'g':
    case 'p': type = 'M'; break;
    default: break;
    }
    field.type = type;
    field.length = slot[lengthAt];
    field.decimals = slot[decimalsAt];
    field.offset = static_cast<std::uint16_t>(runningOffset);
    runningOffset += field.length;
    switch (type) {
    case 'C':
    case 'D':
    case 'F':
    case 'L':
    case 'M':
    case 'N': return 0;
    default:
        detail = "Field: " + field.name + " [" + std::string(1, type) + "] in " + fileName + " is not a valid field type";
        return errcode::kInvalidFieldType;
    }
}

// Stops an open that has met a damaged header: frees and closes first, then reports, so
// that a raised error leaves nothing open behind it.
void failOpen(TDbfTable& table, std::uint16_t code, const std::string& detail)
{
    releaseTable(table);
    SetError(code, detail);
}

// A record that the fields do not fit would make every field access run past it.
bool recordLengthFits(TDbfTable& table, std::uint32_t fieldsEnd)
{
    if (table.recordLength >= 1 && fieldsEnd <= table.recordLength) return true;
    failOpen(table, errcode::kNotDbase, notDbase(table.fileName, " (Record length is out of range)", " [USE/OpenDBF]"));
    return false;
}

bool walkDescriptors(TDbfTable& table, const std::vector<std::uint8_t>& area, std::size_t slots, std::size_t slotSize,
                     DescriptorKind kind, bool& sawTerminator)
{
    std::uint32_t running = 1;
    sawTerminator = false;
    std::vector<TDbfField> fields;
    for (std::size_t i = 0; i < slots; ++i) {
        const std::uint8_t* slot = area.data() + i * slotSize;
        if (slot[0] == kDbfHeaderEnd) {
            sawTerminator = true;
            break;
        }
        TDbfField f;
        std::string fieldDetail;
        std::uint16_t code = readFieldDescriptor(slot, kind, running, f, fieldDetail, table.fileName);
        if (code) {
            failOpen(table, code, fieldDetail);
            SetError(code, "Error reading " + table.fileName + " [Use/OpenDbf]");
            return false;
        }
        fields.push_back(f);
    }
    if (kind != DescriptorKind::Dbase2 && fields.empty()) {
        failOpen(table, errcode::kCorruptedIndex, "Error reading " + table.fileName + " [Use/OpenDbf]");
        return false;
    }
    if (kind == DescriptorKind::Dbase2 && !sawTerminator) return true;  // the caller refuses it
    table.fields = std::move(fields);
    table.slotOffsets.clear();
    table.fieldCount = static_cast<std::uint8_t>(table.fields.size());
    return recordLengthFits(table, running);
}

bool readDbase2Header(TDbfTable& table, std::int64_t fileSize)
{
    table.recordCount = le16(&table.header[1]);
    table.recordLength = le16(&table.header[6]);
    table.headerLength = kDbase2HeaderLength;
    table.memo = false;
    if (fileSize <= 520) {
        failOpen(table, errcode::kNotDbase, notDbase(table.fileName, "(Header is less than 521 bytes)", " [Use/OpenDBF]"));
        return false;
    }
    table.record.assign(table.recordLength, kDbfLiveMark);
    table.state = DbfState::Open;
    std::vector<std::uint8_t> area(512);
    platform::WinError e = table.file.seek(8, platform::SeekFrom::Begin);
    if (!e) e = table.file.readExact(area.data(), area.size());
    if (e) {
        failOpen(table, EngineCode(e), "Error reading " + table.fileName + " [Use/OpenDbf]");
        return false;
    }
    bool sawTerminator = false;
    if (!walkDescriptors(table, area, 32, 16, DescriptorKind::Dbase2, sawTerminator)) return false;
    if (!sawTerminator) {
        failOpen(table, errcode::kNotDbase,
                 notDbase(FileNameAndExt(table.fileName), "(Number of fields is out of range)", " [Use/OpenDbf]"));
        return false;
    }
    return true;
}

bool readDbfHeader(TDbfTable& table, std::int64_t fileSize)
{
    std::size_t got = 0;
    platform::WinError e = table.file.read(table.header.data(), table.header.size(), &got);
    if (e || got < table.header.size()) {
        failOpen(table, errcode::kNotDbase, notDbase(table.fileName, " (Prolog is less than 32 bytes)", " [USE/OpenDBF]"));
        return false;
    }
    if (!IsDbfVersion(table.version())) {
        failOpen(table, errcode::kNotDbase, notDbase(table.fileName, "(Invalid version byte)", "+ [USE/OpenDBF]"));
        return false;
    }
    table.headerOnDisk = table.header;
    table.headerOnDiskKnown = true;
    if (table.isDbase2()) return readDbase2Header(table, fileSize);

    table.memo = (table.version() & 0x80) != 0;
    table.recordCount = static_cast<std::int32_t>(le32(&table.header[4]));
    table.headerLength = le16(&table.header[8]);
    table.recordLength = le16(&table.header[10]);
    const bool level7 = table.isLevel7();
    const std::size_t prologSize = level7 ? 68 : 32;
    const std::size_t slotSize = level7 ? 48 : 32;
    const auto areaSize = static_cast<std::uint16_t>(table.headerLength - prologSize);
    const std::size_t slots = areaSize / slotSize;
    if (slots == 0 || slots > 255) {
        failOpen(table, errcode::kNotDbase,
                 notDbase(FileNameAndExt(table.fileName), " (Number of fields is out of range)", " [Use/OpenDbf]"));
        return false;
    }
    table.record.assign(table.recordLength, kDbfLiveMark);
    table.state = DbfState::Open;

    std::vector<std::uint8_t> language(36);
    std::vector<std::uint8_t> area(areaSize);
    e = 0;
    if (level7) e = table.file.readExact(language.data(), language.size());
    if (!e) e = table.file.readExact(area.data(), area.size());
    if (e) {
        failOpen(table, errcode::kDiskReadError, "Error reading " + table.fileName + " [Use/OpenDbf]");
        return false;
    }
    bool sawTerminator = false;
    return walkDescriptors(table, area, slots, slotSize, level7 ? DescriptorKind::Level7 : DescriptorKind::Standard,
                           sawTerminator);
}

// Writes the prolog with today's date and the record count; answers the platform code.
platform::WinError writeHeader(TDbfTable& table)
{
    if (table.isVirtual || !table.file.isOpen()) return 0;
    const CalendarDay today = Today();
    auto& h = table.header;
    platform::WinError e = 0;
    if (table.isDbase2()) {
        put16(&h[1], static_cast<std::uint32_t>(table.recordCount));
        h[3] = static_cast<std::uint8_t>(today.month);
        h[4] = static_cast<std::uint8_t>(today.day);
        h[5] = static_cast<std::uint8_t>(today.year - 1900);
        return table.file.writeAt(0, h.data(), 8);
    }
    // Another desktop may have stored something in bytes 16-27: keep what is on disk. The
    // read and the write are positioned calls, one round trip each on a network folder.
    std::uint8_t shared[12];
    e = table.file.readAt(16, shared, sizeof shared);
    if (e == 0) std::copy(shared, shared + sizeof shared, h.begin() + 16);
    else if (e != platform::winerr::kReadError) return e;  // a file too short for them keeps ours
    h[1] = static_cast<std::uint8_t>((today.year - 1900) & 0xFF);
    h[2] = static_cast<std::uint8_t>(today.month);
    h[3] = static_cast<std::uint8_t>(today.day);
    put32(&h[4], static_cast<std::uint32_t>(table.recordCount));
    e = table.file.writeAt(0, h.data(), h.size());
    table.headerOnDisk = h;
    table.headerOnDiskKnown = e == 0;
    return e;
}

// After an append only the date and the record count (bytes 1-7) change: when the rest of
// the prolog is what this area last saw in the file, the first eight bytes are written
// alone, in one call, and bytes 16-27 of another program need not be read to be kept, as
// they are not written at all. Otherwise the whole prolog is written as at close.
bool countAndDateOnly(const TDbfTable& table)
{
    const auto& h = table.header;
    const auto& d = table.headerOnDisk;
    return table.headerOnDiskKnown && !table.isDbase2() && h[0] == d[0] &&
           std::equal(h.begin() + 8, h.begin() + 16, d.begin() + 8) && std::equal(h.begin() + 28, h.end(), d.begin() + 28);
}

platform::WinError writeCountAndDate(TDbfTable& table)
{
    const CalendarDay today = Today();
    auto& h = table.header;
    h[1] = static_cast<std::uint8_t>((today.year - 1900) & 0xFF);
    h[2] = static_cast<std::uint8_t>(today.month);
    h[3] = static_cast<std::uint8_t>(today.day);
    put32(&h[4], static_cast<std::uint32_t>(table.recordCount));
    constexpr std::size_t kCountEnd = 8;
    const platform::WinError e = table.file.writeAt(0, h.data(), kCountEnd);
    if (e) table.headerOnDiskKnown = false;
    else std::copy(h.begin(), h.begin() + kCountEnd, table.headerOnDisk.begin());
    return e;
}

platform::WinError writeEndOfFile(TDbfTable& table)
{
    if (table.endMarkedAt == table.recordCount) return 0;  // written with the last append
    const std::uint8_t mark = kDbfEndOfFile;
    return table.file.writeAt(DbfRecordOffset(table, table.recordCount + 1), &mark, 1);
}

// An append that the header's update follows at once (flush on write) writes its record
// and the end-of-file mark after it in one call: the file holds the same bytes as with
// two writes, and is never seen with the record but without its mark.
platform::WinError writeAppendedRecord(TDbfTable& table, std::int64_t at, std::int32_t target)
{
    std::vector<std::uint8_t>& out = table.nextRecord;
    out.assign(table.record.begin(), table.record.end());
    out.push_back(kDbfEndOfFile);
    const platform::WinError e = table.file.writeAt(at, out.data(), out.size());
    table.endMarkedAt = e ? -1 : target;
    return e;
}

// Stores a code without a detail text of its own, handled at once when the engine says so.
void storeCode(platform::WinError e)
{
    SetErrorCode(EngineCode(e));
    if (ImmediateErrors()) HandleError();
}

// The record a write goes to: n, or count + 1 for an append. 0 when none is possible
// (a damaged count that would put the record over the header).
std::int32_t writeTarget(const TDbfTable& table, std::int32_t n, bool& append)
{
    const std::int32_t c = table.recordCount;
    append = n > c;
    if (!append) return n >= 1 ? n : 0;
    if (c < 0 || c == INT32_MAX) return 0;
    return c + 1;
}

void refuseTarget(const TDbfTable& table, std::int32_t n, const std::string& tag)
{
    SetError(errcode::kRequestBeyondRange,
             "Invalid record number = " + std::to_string(n).substr(0, 6) + " (" + table.fileName + ") " + tag);
}

void markWritten(TDbfTable& table, bool append)
{
    if (append) table.state = DbfState::Appended;
    else if (table.state != DbfState::Appended) table.state = DbfState::Rewritten;
}

// Writes the record buffer (whole, converted for the file) or only its delete flag as
// record n, or as count + 1 for an append. Answers true when bytes went to the file.
bool writeRecordBytes(TDbfTable& table, std::int32_t n, const std::string& tag, bool whole, bool& append)
{
    SetErrorCode(0);
    const std::int32_t target = writeTarget(table, n, append);
    if (target == 0) {
        refuseTarget(table, n, tag);
        return false;
    }
    if (table.isVirtual) {
        callVirtualHook(table, VirtualOp::Write, target);
        return false;
    }
    table.block.clear();  // what it held of this record is no longer the file's
    table.sizeTakenInBlocks = false;
    // A table that keeps its records between operations has the written one replaced
    // once it is out (below); any other forgets what it read. A record this area holds
    // locked is kept as written whole either way.
    const bool held = whole && table.validated.held(target) != nullptr;
    if (!table.validated.carriesOver() || !whole) table.validated.forget();
    const std::int32_t countBefore = table.recordCount;
    const std::int32_t currentBefore = table.currentRecord;
    if (append) table.recordCount = table.currentRecord = target;
    // One positioned write per record.
    const std::int64_t at = DbfRecordOffset(table, target);
    platform::WinError e = 0;
    if (whole) {
        // The buffer goes out in the file's code page and comes back in the program's.
        TranslateRecords(Translate::Write, table, table.record.data(), table.record.size());
        if (append && FlushOnWrite()) e = writeAppendedRecord(table, at, target);
        else e = table.file.writeAt(at, table.record.data(), table.record.size());
        TranslateRecords(Translate::Read, table, table.record.data(), table.record.size());
    } else {
        e = table.file.writeAt(at, table.record.data(), 1);
    }
    // A mark written past a record that is now rewritten or added without one is not
    // known to stand at the end any more.
    if (!(whole && append && FlushOnWrite())) table.endMarkedAt = -1;
    if (e && append) {
        // A record the file refused is not counted: the header would otherwise claim a
        // record of whatever the file holds there (nothing, or part of this one).
        table.recordCount = countBefore;
        table.currentRecord = currentBefore;
    } else {
        markWritten(table, append);
    }
    if (e) {
        table.validated.forget();
        SetError(EngineCode(e), "File:  " + table.fileName + " " + tag);
        return false;
    }
    if (whole) table.validated.written(target, table.record, append);
    if (held) table.validated.keepHeld(target, table.record);
    return true;
}

}  // namespace

void SetVirtualFileHook(VirtualFileHook hook) { fileSettings().virtualHook = std::move(hook); }

void CallVirtualFileHook(TDbfTable& table, VirtualOp op, std::int32_t n) { callVirtualHook(table, op, n); }

bool RecountOnOpen() { return fileSettings().recountOnOpen; }

bool SetRecountOnOpen(bool on)
{
    bool prev = fileSettings().recountOnOpen;
    fileSettings().recountOnOpen = on;
    return prev;
}

std::int64_t DbfRecordOffset(const TDbfTable& table, std::int32_t n)
{
    return static_cast<std::int64_t>(table.headerLength) +
           (static_cast<std::int64_t>(n) - 1) * static_cast<std::int64_t>(table.recordLength);
}

namespace {

void catchUpCount(TDbfTable& t)
{
    if (t.isVirtual || t.isDbase2() || t.recordLength == 0 || (t.openMode & 0x0F) == platform::fmode::kOpenRead) return;
    const bool shared = (t.openMode & 0xF0) == platform::fmode::kShareDenyNone;
    const std::uint64_t appendLock = std::uint64_t{kLockBase} + 1;
    if (shared && t.file.lock(appendLock, 1) != 0) return;
    const std::int64_t whole = (t.file.size() - t.headerLength) / t.recordLength;
    std::uint8_t b[4];
    if (whole > 0 && whole < INT32_MAX && t.file.readAt(4, b, 4) == 0) {
        const std::uint32_t count = static_cast<std::uint32_t>(b[0] | (b[1] << 8) | (b[2] << 16)) |
                                    (std::uint32_t{b[3]} << 24);
        if (count < whole) {
            for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(whole) >> (8 * i));
            if (t.file.writeAt(4, b, 4) == 0) {
                std::copy(b, b + 4, t.header.begin() + 4);
                t.recordCount = static_cast<std::int32_t>(whole);
            }
        }
    }
    if (shared) t.file.unlock(appendLock, 1);
}

}  // namespace

void OpenDbf(TDbfTable& table)
{
    SetErrorCode(0);
    releaseTable(table);
    table.validated.forget();  // kept reads belong to the file that was open before
    table.recordCount = 0;
    table.currentRecord = 0;
    table.endMarkedAt = -1;
    table.headerOnDiskKnown = false;
    table.header.fill(0);
    table.fileName = DefaultExtension(table.fileName, "DBF");
    table.openMode = FileSharingMode();
    // A swap of files (a restore, a memo pack) some desktop left unfinished is finished
    // before the table is read; one still at work keeps the table from being opened.
    platform::WinError e = platform::RecoverSwapsAbove(platform::findExisting(table.fileName));
    if (!e) e = table.file.open(table.fileName, table.openMode);
    if (e) {
        SetError(EngineCode(e), "Failure to open " + table.fileName + " [USE/OpenDbf]");
        return;
    }
    table.shortName = DbfShortName(table);
    const std::int64_t fileSize = table.file.size();
    if (!readDbfHeader(table, fileSize)) return;
    catchUpCount(table);
    if (RecountOnOpen()) {
        const std::int64_t whole = (fileSize - table.headerLength) / table.recordLength;
        table.recordCount = static_cast<std::int32_t>(std::max<std::int64_t>(0, std::min<std::int64_t>(whole, INT32_MAX)));
    }
    const bool empty = table.recordCount <= 0;
    table.currentRecord = empty ? 0 : 1;
    table.bof = table.eof = empty;
    table.state = DbfState::Open;
}

namespace {

bool blockHolds(const TDbfTable& table, std::int64_t at, std::size_t length)
{
    return !table.block.empty() && at >= table.blockAt &&
           at + static_cast<std::int64_t>(length) <= table.blockAt + static_cast<std::int64_t>(table.block.size());
}

// The aligned run of bytes around record n, up to the end of the records the area knows
// of; false when it cannot be read whole (a table cut short: the record's own read then
// reports it).
bool readBlock(TDbfTable& table, std::int32_t n)
{
    const std::int64_t at = DbfRecordOffset(table, n);
    const std::int64_t length = static_cast<std::int64_t>(table.record.size());
    const std::int64_t end = DbfRecordOffset(table, table.recordCount) + length;
    const std::int64_t from = at - at % kRecordBlockBytes;
    // The record missed lies across or just past the last block's end: the walk goes on.
    const bool following = !table.block.empty() && at >= table.blockAt &&
                           at <= table.blockAt + static_cast<std::int64_t>(table.block.size());
    std::int64_t size = kRecordBlockBytes;
    if (following) size = std::min<std::int64_t>(2 * static_cast<std::int64_t>(table.block.size()), kRecordBlockMaxBytes);
    const std::int64_t to = std::min(end, std::max(from + size, at + length));
    table.block.resize(static_cast<std::size_t>(to - from));
    table.blockAt = from;
    if (table.file.readAt(from, table.block.data(), table.block.size()) == 0) return true;
    table.block.clear();
    return false;
}

// Record n's bytes into nextRecord: from the block when block reads are on.
platform::WinError readRecordBytes(TDbfTable& table, std::int32_t n)
{
    const std::int64_t at = DbfRecordOffset(table, n);
    const std::size_t length = table.nextRecord.size();
    if (table.blockReads && (blockHolds(table, at, length) || readBlock(table, n))) {
        std::memcpy(table.nextRecord.data(), table.block.data() + (at - table.blockAt), length);
        return 0;
    }
    return table.file.readAt(at, table.nextRecord.data(), length);
}

}  // namespace

void SetRecordBlocks(TDbfTable& table, bool on)
{
    table.blockReads = on;
    table.block.clear();
    table.sizeTakenInBlocks = false;
}

void GetDbfRecord(TDbfTable& table, std::int32_t n)
{
    SetErrorCode(0);
    if (n > table.recordCount || n < 1) {
        SetError(errcode::kRequestBeyondRange,
                 "Invalid record number = " + std::to_string(n).substr(0, 6) + " (" + table.fileName + ")  [GetDbfRecord]");
        return;
    }
    table.bof = table.eof = false;
    if (table.isVirtual) {
        callVirtualHook(table, VirtualOp::Read, n);
        return;
    }
    // One positioned read: record moves are the engine's most frequent file access. A read
    // that fails leaves the current record's bytes as they were, whole: values not yet
    // decoded from them still come from the record the area stands on.
    table.nextRecord.resize(table.record.size());
    platform::WinError e = readRecordBytes(table, n);
    if (e == platform::winerr::kReadError) e = errcode::kUnexpectedEnd;
    if (e) {
        SetError(EngineCode(e), "File:  " + table.fileName + "  [GetDbfRecord]");
        return;
    }
    table.record.swap(table.nextRecord);
    table.currentRecord = n;
    TranslateRecords(Translate::Read, table, table.record.data(), table.record.size());
}

namespace {

// The header update that follows each append when writes are flushed: as UpdateDbfHeader,
// with the prolog's unchanged bytes left as they are in the file.
void updateHeaderAfterAppend(TDbfTable& table)
{
    if (table.isVirtual || !countAndDateOnly(table)) {
        UpdateDbfHeader(table);
        return;
    }
    SetErrorCode(0);
    platform::WinError e = writeCountAndDate(table);
    if (!e && table.state == DbfState::Appended) e = writeEndOfFile(table);
    table.endMarkedAt = -1;
    table.state = DbfState::Open;
    if (e) {
        storeCode(e);
        return;
    }
    FlushFile(table.file);
}

}  // namespace

bool PutDbfRecord(TDbfTable& table, std::int32_t n)
{
    bool append = false;
    if (!writeRecordBytes(table, n, "[Replace/Append/PutDbfRecord]", true, append)) return false;
    if (!FlushOnWrite()) return true;
    if (append) updateHeaderAfterAppend(table);
    else FlushFile(table.file);
    return true;
}

bool AppendDbfRecord(TDbfTable& table)
{
    const std::int32_t c = table.recordCount;
    return PutDbfRecord(table, c == INT32_MAX ? c : c + 1);
}

void PutDbfDeleteFlag(TDbfTable& table, std::int32_t n)
{
    // The header of an append waits for UpdateDbfHeader or CloseDbf.
    bool append = false;
    if (writeRecordBytes(table, n, "[DeleteRec/RecallRec]", false, append) && FlushOnWrite()) FlushFile(table.file);
}

void WriteDbfHeader(TDbfTable& table)
{
    SetErrorCode(0);
    platform::WinError e = writeHeader(table);
    if (e) storeCode(e);
}

void UpdateDbfHeader(TDbfTable& table)
{
    SetErrorCode(0);
    if (table.state != DbfState::Rewritten && table.state != DbfState::Appended) return;
    if (table.isVirtual) return;
    platform::WinError e = writeHeader(table);
    if (!e && table.state == DbfState::Appended) e = writeEndOfFile(table);
    table.endMarkedAt = -1;  // known only until the header that follows the append
    table.state = DbfState::Open;
    if (e) {
        storeCode(e);
        return;
    }
    FlushFile(table.file);
}

void CloseDbf(TDbfTable& table)
{
    SetErrorCode(0);
    if (table.isVirtual) {
        callVirtualHook(table, VirtualOp::Close, table.currentRecord);
        return;
    }
    platform::WinError e = 0;
    if (table.state == DbfState::Rewritten || table.state == DbfState::Appended) {
        e = writeHeader(table);
        if (table.state == DbfState::Appended) {
            platform::WinError eof = writeEndOfFile(table);
            if (!e) e = eof;
        }
    }
    table.endMarkedAt = -1;
    releaseTable(table);
    if (e) SetError(EngineCode(e), "File:  " + table.fileName + " [CloseDbf(" + table.fileName + ")]");
}

std::string MemoFileExtension(std::uint8_t version) { return version == 0xF5 ? "FPT" : "DBT"; }

bool IsDbfVersion(std::uint8_t version)
{
    switch (version) {
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x83:
    case 0x8B:
    case 0x8C:
    case 0xF5: return true;
    default: return false;
    }
}

void TranslateRecords(Translate direction, const TDbfTable& table, std::uint8_t* buffer, std::size_t totalLength)
{
    const std::size_t length = table.recordLength;
    if (length < 2 || !buffer) return;
    const std::size_t count = totalLength / length;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* bytes = buffer + i * length + 1;
        char* chars = reinterpret_cast<char*>(bytes);
        if (direction == Translate::Write) {
            if (table.oem) platform::ansiToOemInPlace(chars, length - 1);
            if (table.writeHook) table.writeHook(bytes, length - 1);
        } else {
            if (table.readHook) table.readHook(bytes, length - 1);
            if (table.oem) platform::oemToAnsiInPlace(chars, length - 1);
        }
    }
}

void FlushFile(platform::File& file)
{
    platform::WinError e = file.commit();
    if (e) SetError(EngineCode(e), "Unable to flush file [FlushFile]");
}

std::string DbfShortName(const TDbfTable& table)
{
    std::string name = FileNameAndExt(ShortPathName(table.fileName));
    if (table.oem) name = platform::ansiToOem(name);
    return name.substr(0, 12);
}

}  // namespace engine
