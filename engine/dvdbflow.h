#pragma once
// The table file: the lowest layer of the engine, the one that touches a .dbf file.
// Opens a table and reads its header and field descriptors, reads and writes records
// one at a time, keeps the header's record count, date and end-of-file mark current,
// and converts record bytes between the OEM code page on disk and ANSI in memory.
//
// Accepted versions: 0x02 (dBase II), 0x03, 0x83, 0x8B, 0xF5 (32-byte descriptors) and
// 0x04, 0x8C (level 7: a 36-byte language block and 48-byte descriptors). Failures go to
// the engine's error slot (dvcommon.h); no operation returns a code of its own: each
// leaves its outcome there (0 = success).
// Locks are not taken here: the work-area layer holds them before it writes.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/validatedstate.h"
#include "platform/core/files.h"

namespace engine {

constexpr std::uint8_t kDbfDeletedMark = '*';
constexpr std::uint8_t kDbfLiveMark = ' ';
constexpr std::uint8_t kDbfHeaderEnd = 0x0D;
constexpr std::uint8_t kDbfEndOfFile = 0x1A;
constexpr std::uint16_t kDbase2HeaderLength = 521;

enum class DbfState : std::uint8_t {
    Closed = 0,
    Open = 1,       // unchanged since the last header write
    Rewritten = 2,  // records rewritten since the last header write
    Appended = 3,   // records appended since the last header write
};

// Operations handed to the virtual-file hook.
enum class VirtualOp : std::uint8_t {
    None = 0,
    Close = 1,
    Delete = 2,
    Read = 3,
    Start = 4,
    Pack = 5,
    Pop = 6,
    Add = 7,
    Write = 8,
    Recall = 9,
    Remove = 10,
    Zap = 12,
};

struct VirtualFileState;  // the virtual-file manager's list (vfiles.h)

struct TDbfField {
    std::string name;  // upper case, at most 10 characters
    char type = 'C';   // C, D, F, L, M, N (B, G and P are read as M)
    std::uint8_t length = 0;
    std::uint8_t decimals = 0;
    std::uint16_t offset = 0;  // of the field in the record; the delete flag is byte 0
};

// Called with the record bytes after the delete flag and their count.
using RecordHook = std::function<void(std::uint8_t* bytes, std::size_t length)>;

// One open table. Move-only: it owns its file.
struct TDbfTable {
    std::string fileName;                   // the full path as opened
    std::string shortName;                  // file name without folder, at most 12 characters (OEM when oem)
    std::array<std::uint8_t, 32> header{};  // the prolog as last read or written
    // The prolog's bytes as this area last read them from the file or wrote them to it
    // (when known): an append's header update writes only what changed since.
    std::array<std::uint8_t, 32> headerOnDisk{};
    bool headerOnDiskKnown = false;
    bool memo = false;
    std::uint16_t headerLength = 0;  // offset of record 1
    std::uint16_t recordLength = 0;  // delete flag included
    std::uint8_t fieldCount = 0;
    std::vector<TDbfField> fields;
    // Where each field's value slot starts (ValueSlotOffset of dbf4.h), worked out at the
    // first read after the fields were set: whoever sets `fields` clears it.
    mutable std::vector<std::uint32_t> slotOffsets;
    DbfState state = DbfState::Closed;
    std::vector<std::uint8_t> record;      // the current record, recordLength bytes
    std::vector<std::uint8_t> nextRecord;  // a record being read, until it is whole
    std::int32_t recordCount = 0;
    std::int32_t currentRecord = 0;
    // The record count whose end-of-file mark the last append wrote together with its
    // record (-1 when none): the header's update then has no mark left to write.
    std::int32_t endMarkedAt = -1;
    bool bof = false;
    bool eof = false;
    int openMode = 0;  // platform file mode in force at open
    bool oem = false;  // record bytes are OEM on disk
    RecordHook writeHook;
    RecordHook readHook;
    platform::File file;
    // Binding to an in-memory virtual file: the hook reads and writes instead of the file.
    bool isVirtual = false;
    VirtualOp virtualOp = VirtualOp::None;
    std::int32_t virtualRecord = 0;
    std::shared_ptr<VirtualFileState> virtualState;  // kept by the virtual-file manager
    // Record reads served from one read of their neighbours (SetRecordBlocks): the bytes
    // of the file from `blockAt` as one read found them.
    bool blockReads = false;
    std::int64_t blockAt = 0;
    std::vector<std::uint8_t> block;
    // The file's size was taken since block reads were turned on: inside such a stretch
    // nobody changes the file, so the record count it gave stands until the stretch ends.
    bool sizeTakenInBlocks = false;
    // Records and the record count read in the current operation (validatedreads.h).
    ValidatedReads validated;

    std::uint8_t version() const { return header[0]; }
    bool isDbase2() const { return header[0] == 0x02; }
    bool isLevel7() const { return header[0] == 0x04 || header[0] == 0x8C; }
};

// The routine that serves tables bound to virtual files (installed by the virtual-file
// layer); it reads the table's virtualOp and virtualRecord.
using VirtualFileHook = std::function<void(TDbfTable&)>;
void SetVirtualFileHook(VirtualFileHook hook);
// Hands one operation on record n to the virtual-file hook (nothing when none is installed).
void CallVirtualFileHook(TDbfTable& table, VirtualOp op, std::int32_t n);

// The lock base of shared tables (reclocks.h); the append lock is its byte B + 1.
constexpr std::uint32_t kLockBase = 0x40000000u;

// Recount-on-open: the record count is taken from the file size instead of the header.
bool RecountOnOpen();
bool SetRecountOnOpen(bool on);  // returns the previous value

// Opens table.fileName ("DBF" added when it has no extension) in the current sharing mode.
// Opened for writing, a header whose record count is behind the whole records the file
// holds (a desktop died between an append's record and its header) is put right at once,
// without a word; on a shared table only when the append lock can be had, so that no
// append is half-way meanwhile.
void OpenDbf(TDbfTable& table);
void GetDbfRecord(TDbfTable& table, std::int32_t n);
// Turns block reads on or off; either way the block read so far is dropped. While on, a
// record read that misses the block reads the aligned run of bytes around the record (up
// to kRecordBlockBytes, the records the area knows of) in one call and later reads of the
// records inside it copy from it. A miss that goes on where the last block ended (a walk in
// file order: the record missed starts inside it or right after it) reads twice as much
// as the last, up to kRecordBlockMaxBytes; any other goes back to kRecordBlockBytes. Only
// for a stretch in which nobody changes the file (an unlocked read that its closing check
// validates, semaphore.h): the bytes are not read again. Every write of the table drops
// the block.
constexpr std::int64_t kRecordBlockBytes = 4096;
constexpr std::int64_t kRecordBlockMaxBytes = 65536;
void SetRecordBlocks(TDbfTable& table, bool on);
// Writes the record buffer as record n; n beyond the count appends as count + 1. Answers
// whether the record reached the file (an error of the flush after it can still be left).
// With writes flushed an append is three steps, each one file call: the record with the
// end-of-file mark after it, the header's date and count (the whole prolog when more of it
// changed), the commit. A desktop dying after the first leaves the record and its mark
// with the header's older count, as it did when the mark was written after the header: a
// desktop sharing the table counts records by the file's size, and the next append's
// header carries the count on. Dying inside the first leaves at most a partial record,
// which the size does not count as one.
bool PutDbfRecord(TDbfTable& table, std::int32_t n);
bool AppendDbfRecord(TDbfTable& table);
void PutDbfDeleteFlag(TDbfTable& table, std::int32_t n);
void WriteDbfHeader(TDbfTable& table);
void UpdateDbfHeader(TDbfTable& table);
void CloseDbf(TDbfTable& table);

std::string MemoFileExtension(std::uint8_t version);  // "FPT" or "DBT"
bool IsDbfVersion(std::uint8_t version);

enum class Translate { Read, Write };
void TranslateRecords(Translate direction, const TDbfTable& table, std::uint8_t* buffer, std::size_t totalLength);
void FlushFile(platform::File& file);
std::string DbfShortName(const TDbfTable& table);

// The offset of record n (1-based) in the file.
std::int64_t DbfRecordOffset(const TDbfTable& table, std::int32_t n);

}  // namespace engine
