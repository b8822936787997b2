#pragma once
// Memo files: the .DBT (dBase III and dBase IV forms) and .FPT (FoxPro) files beside a
// table that hold the texts of its memo fields. A record's memo field holds only the
// number of the block where its memo starts.
//
//   version 0x83        .DBT, 512-byte blocks, a memo is its text and one 1Ah byte
//   version 0x8B, 0x8C  .DBT, block size at offset 20, a memo is FFh FFh 08h 00h, the
//                       32-bit little-endian length + 8, then the text
//   version 0xF5        .FPT, block size big-endian at offset 6, a memo is type 1 and the
//                       length (both 32-bit big-endian), then the text
//
// One TMemoFile exists per open table with memo fields; the work area that owns the
// table owns it too and hands both to these routines. The memo text device (memotext.h)
// and the BLOB stream (memoblob.h) write through this unit's allocation and header calls.
// Writers on several desktops are serialised by a 1-byte lock at offset 10 of the memo
// file; exclusive tables skip it. Every write leaves the header's next free block at the
// real end of the file, and every error releases the memo lock before it goes to the
// engine's error slot (which may raise).
//
// The memo lock, its states and a desktop that dies in each:
//   free       nobody writes; readers never take the lock (a record names a memo only
//              after the memo is whole).
//   waiting    up to 11 tries 100 ms apart; nothing held, nothing written.
//   padding    the lock held, the file padded with zeros to whole blocks: harmless, the
//              next writer would pad the same way.
//   allocating (dBase IV) the header's free link set for the new memo (or to the open end
//              while a BLOB stream writes): the next writer places its memo from the
//              file's size, never from the header, and puts the real end back.
//   writing    the memo's bytes past the old end, then a flush: a memo cut short there
//              is named by no record (its block goes into the record only after this
//              unit answers) and the next memo starts after it.
//   header     the real next free block written, then the lock released.
// A dead desktop's lock goes with its process (the system drops it), so the others
// carry on at their next try. An exclusive table skips the lock; nobody else writes it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/dvdbflow.h"
#include "platform/core/files.h"

namespace engine {

constexpr std::uint8_t kMemoDbase3 = 0x83;
constexpr std::uint8_t kMemoDbase4 = 0x8B;
constexpr std::uint8_t kMemoDbase4Level7 = 0x8C;
constexpr std::uint8_t kMemoFoxPro = 0xF5;
constexpr std::uint16_t kMemoDefaultBlockSize = 512;
constexpr std::uint8_t kMemoEndMark = 0x1A;         // ends a memo without a group header
constexpr std::uint32_t kMemoOpenEnd = 2147483647;  // next free block while a stream of unknown size writes

enum class BlobMode : std::uint8_t { None = 0, Read = 1, Write = 2 };

// The state of one open BLOB stream on a memo file.
struct BlobDescriptor {
    bool active = false;
    BlobMode mode = BlobMode::None;
    std::int64_t length = -1;     // bytes of text; -1 while unknown
    std::int64_t dataStart = 0;   // file position of the first text byte
    std::uint8_t headerSize = 0;  // 8 when the memo has a group header
    std::int64_t position = 0;    // from dataStart
    std::int32_t block = 0;
    std::int8_t conversion = 0;  // -1 undecided, 1 OEM <-> ANSI, 0 never
};

// The open memo file of one table.
struct TMemoFile {
    platform::File file;
    std::string name;  // full file name, used in messages
    std::uint8_t memoType = kMemoDbase4;
    std::uint16_t blockSize = kMemoDefaultBlockSize;
    bool lockHeld = false;
    bool exclusive = false;  // the table is open exclusively: no memo lock
    // The next free block this process last wrote into the header; 0 before its first
    // write and after a write that failed, when it vouches for nothing.
    std::uint32_t leftNextFree = 0;
    BlobDescriptor blob;
};

// --- Opening, closing, creating --------------------------------------------------------
// The table's version byte as a memo type (read from the open file): 0x83, 0x8B, 0x8C or
// 0xF5; any other version counts as 0x8B.
std::uint8_t GetMemoType(TDbfTable& table);
// Opens the memo file of `table`. `name` is the table's file name without extension (the
// extension of the memo type is added). Mode 18 for an exclusive table, 66 for a shared
// one; `modeOverride` >= 0 replaces either. On failure `memo` stays empty.
void OpenMemofile(TDbfTable& table, std::unique_ptr<TMemoFile>& memo, const std::string& name, bool exclusive,
                  int modeOverride = -1);
void CloseMemofile(std::unique_ptr<TMemoFile>& memo);
// Closes the memo file, writes a new empty one under the same name with the default
// version and block size, and opens it.
void CreateMemofile(TDbfTable& table, std::unique_ptr<TMemoFile>& memo, const std::string& name, bool exclusive);
// Replaces the memo file by a new empty one of the same kind and block size (emptying a
// table) and opens it again.
void RecreateMemofile(TDbfTable& table, std::unique_ptr<TMemoFile>& memo, const std::string& routineTag);

// --- The lowest memo layer --------------------------------------------------------------
// True when there is an error: no table (215) or no open memo file (1019).
bool MemoFieldCheck(const TDbfTable* table, const TMemoFile* memo, const std::string& routineTag);
bool LockMemo(TMemoFile& memo);
bool UnlockMemo(TMemoFile& memo);
// Locks the memo file and pads it to whole blocks; answers where a new memo may be
// appended (a new memo starts at block answer / block size), or 0 on error.
std::int64_t LockMemoPadAndSeekEOF(TMemoFile& memo, const std::string& routineTag);
bool MainHeaderWrite(TMemoFile& memo, std::uint32_t nextFreeBlock);
// Writes the real next free block into the header and, on a shared table, releases the lock.
bool UpdateMemoHeader(TMemoFile& memo);
// The number of blocks of the group at `block` (dBase IV groups).
bool ReadGroupHeader(TMemoFile& memo, std::int32_t block, std::int32_t& blocks);
bool WriteGroupHeader(TMemoFile& memo, std::int64_t position, std::uint32_t textLength);
bool WriteGroupHeaderAtBlock(TMemoFile& memo, std::int32_t block, std::uint32_t textLength);
// dBase IV block allocation: `blocks` 0 means not known in advance.
std::int32_t AllocateBlocks(TMemoFile& memo, std::int32_t blocks, std::int32_t currentBlock, const std::string& routineTag);
bool FreeBlocks(TMemoFile& memo, std::int32_t firstBlock, std::int64_t bytes);
// Releases the memo lock, then records the error.
void MemoError(TMemoFile& memo, std::uint16_t code, const std::string& text);

// --- Stored memo layout ------------------------------------------------------------------
// The versions whose memos start with a dBase IV group header (0x8B, 0x8C).
bool IsDbase4Memo(const TMemoFile& memo);
// The text length a memo's first 8 bytes give (`got` of them read): -1 when they are no
// group header of this memo file's kind, so the text runs to the end mark.
std::int64_t GroupTextLength(const TMemoFile& memo, const std::uint8_t* head, std::size_t got);
// Reads up to `count` bytes at `pos`; `got` receives the count.
platform::WinError ReadMemoAt(TMemoFile& memo, std::int64_t pos, void* buffer, std::size_t count, std::size_t& got);
// Writes `count` bytes at `pos`: 0, or the device write fault.
std::uint16_t WriteMemoAt(TMemoFile& memo, std::int64_t pos, const void* buffer, std::size_t count);

// --- Memo contents ----------------------------------------------------------------------
// A memo's text as stored (OEM bytes stay OEM); block may be negative. False on error.
bool ReadMemoText(TDbfTable& table, TMemoFile& memo, std::int32_t block, std::string& text, const std::string& routineTag);
// A new memo from a text (trailing blanks removed); answers its block, 0 for an empty
// text or an error.
std::int32_t AddMemo(TDbfTable& table, TMemoFile& memo, const std::string& text);
// Copies the memo at `sourceBlock` of the source memo file into a new memo of the
// destination; answers the new block (0 for block 0 or an error).
std::int32_t CopyMemo(TDbfTable& source, TMemoFile& sourceMemo, std::int32_t sourceBlock, TDbfTable& target,
                      TMemoFile& targetMemo);
// Rewrites the memo file with only the memos the records refer to, in record order, and
// writes the new block numbers into the records. Either the whole pack happens or the
// table and its memo file are left as they were.
void PackMemofile(TDbfTable& table, std::unique_ptr<TMemoFile>& memo);

// Writes `text` (as given, blanks kept) as the memo replacing the one at `oldBlock`: a
// dBase IV memo is rewritten in place when its group is large enough, any other memo goes
// to the end of the file. Answers the new block, 0 on error; `tag` names the caller in
// messages.
std::int32_t RewriteMemo(TDbfTable& table, TMemoFile& memo, std::int32_t oldBlock, std::string text, const std::string& tag);

}  // namespace engine
