#include "engine/memo.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/check.h"
#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "platform/core/clock.h"
#include "platform/core/swapjournal.h"

namespace engine {

namespace {

constexpr std::uint64_t kLockOffset = 10;
constexpr int kLockAttempts = 11;
constexpr unsigned kLockPauseMs = 100;
constexpr int kMaxFreeLinks = 100;
constexpr std::uint32_t kCounterOffset = 32;
const std::uint8_t kDbase4Signature[4] = {0xFF, 0xFF, 0x08, 0x00};

std::uint32_t le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint32_t be32(const std::uint8_t* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

void putLe32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void putBe32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * (3 - i)));
}

// Reads up to n bytes at pos; `got` receives the count.
platform::WinError readAt(platform::File& file, std::int64_t pos, void* buf, std::size_t n, std::size_t& got)
{
    got = 0;
    platform::WinError e = file.seek(pos, platform::SeekFrom::Begin);
    if (!e) e = file.read(buf, n, &got);
    return e;
}

platform::WinError writeAt(platform::File& file, std::int64_t pos, const void* buf, std::size_t n)
{
    platform::WinError e = file.seek(pos, platform::SeekFrom::Begin);
    if (!e) e = file.write(buf, n);
    return e;
}

// Reads exactly n bytes at pos: 0, the file layer's code, or 30 for a short read.
std::uint16_t readExactAt(platform::File& file, std::int64_t pos, void* buf, std::size_t n)
{
    std::size_t got = 0;
    platform::WinError e = readAt(file, pos, buf, n, got);
    if (e) return EngineCode(e);
    return got == n ? 0 : errcode::kDeviceReadFault;
}

std::uint16_t writeExactAt(platform::File& file, std::int64_t pos, const void* buf, std::size_t n)
{
    platform::WinError e = writeAt(file, pos, buf, n);
    return e ? errcode::kDeviceWriteFault : 0;
}

// The block after the last memo: a new dBase III file (header and its 1Ah) has block 1 free.
std::uint32_t realNextFreeBlock(const TMemoFile& memo)
{
    const std::int64_t size = memo.file.size();
    if (memo.memoType == kMemoDbase3 && size == 513) return 1;
    const std::int64_t bs = memo.blockSize;
    return static_cast<std::uint32_t>(std::max<std::int64_t>(1, (size + bs - 1) / bs));
}

// The next free block as the header holds it: big-endian in FoxPro files; 0 when it
// cannot be read.
[[maybe_unused]] std::uint32_t storedNextFree(TMemoFile& memo)
{
    std::uint8_t v[4] = {};
    if (memo.file.readAt(0, v, 4)) return 0;
    return memo.memoType == kMemoFoxPro ? be32(v) : le32(v);
}

// Before a write, under the memo lock: an exclusive memo file is written by this process
// alone, so its header still holds what this process's last write left, the real end.
// (A shared one may hold whatever a desktop that died in its write left: that is mended
// by this write, not a broken rule.)
void checkHeaderAsLeft(TMemoFile& memo)
{
    if (!memo.exclusive || memo.leftNextFree == 0) return;
    ENGINE_CHECK(storedNextFree(memo) == memo.leftNextFree && memo.leftNextFree == realNextFreeBlock(memo),
                 "an exclusive memo file's next free block is the real end its last write left");
}

std::int64_t blockEnd(const TMemoFile& memo) { return std::max<std::int64_t>(1, memo.file.size() / memo.blockSize); }

// Block size of a memo file as its header gives it.
std::uint16_t headerBlockSize(platform::File& file, std::uint8_t memoType)
{
    if (memoType == kMemoDbase3) return kMemoDefaultBlockSize;
    std::uint8_t h[24] = {};
    std::size_t got = 0;
    readAt(file, 0, h, sizeof h, got);
    if (memoType == kMemoFoxPro) {
        const std::uint16_t bs = static_cast<std::uint16_t>((h[6] << 8) | h[7]);
        return got >= 8 && bs != 0 ? bs : kMemoDefaultBlockSize;
    }
    const std::uint16_t bs = static_cast<std::uint16_t>(h[20] | (h[21] << 8));
    return got >= 22 && bs != 0 ? bs : kMemoDefaultBlockSize;
}

std::string memoExtension(const TDbfTable& table, std::uint8_t memoType)
{
    // A new companion file follows the case of its table's extension.
    const std::string ext = MemoFileExtension(memoType);
    const std::string own = SplitFileName(table.fileName).extension;
    const bool lower = !own.empty() && std::none_of(own.begin(), own.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (!lower) return ext;
    std::string l = ext;
    for (char& c : l) c = static_cast<char>(c - 'A' + 'a');
    return l;
}

// Runs a record hook over a memo's bytes in 512-byte pieces.
void applyHook(const RecordHook& hook, std::string& bytes)
{
    if (!hook) return;
    for (std::size_t at = 0; at < bytes.size(); at += 512) {
        const std::size_t n = std::min<std::size_t>(512, bytes.size() - at);
        hook(reinterpret_cast<std::uint8_t*>(bytes.data() + at), n);
    }
}

std::string recordText(const TDbfTable& table) { return std::to_string(table.currentRecord); }

// The group header of a memo of `textLength` bytes in this memo file's style.
std::array<std::uint8_t, 8> groupHeader(const TMemoFile& memo, std::uint32_t textLength)
{
    std::array<std::uint8_t, 8> h{};
    if (memo.memoType == kMemoFoxPro) {
        putBe32(h.data(), 1);
        putBe32(h.data() + 4, textLength);
    } else {
        std::memcpy(h.data(), kDbase4Signature, 4);
        putLe32(h.data() + 4, textLength + 8);
    }
    return h;
}

// The bytes of a new memo holding `text`, as this memo file stores it: a dBase III memo is
// the text and 1Ah zero-filled to whole blocks; the others a group header and the text.
std::string storedMemo(const TMemoFile& memo, const std::string& text)
{
    if (memo.memoType == kMemoDbase3) {
        std::string bytes = text;
        bytes.push_back(static_cast<char>(kMemoEndMark));
        const std::size_t whole = (bytes.size() + memo.blockSize - 1) / memo.blockSize * memo.blockSize;
        bytes.resize(whole, '\0');
        return bytes;
    }
    const auto h = groupHeader(memo, static_cast<std::uint32_t>(text.size()));
    return std::string(reinterpret_cast<const char*>(h.data()), h.size()) + text;
}

// Walks the free list from the header and makes its last link `value` (the header's own
// link when the list is empty). A list that is broken or too long is dropped.
bool setEndLink(TMemoFile& memo, std::uint32_t value, const std::string& routineTag)
{
    const std::int64_t end = blockEnd(memo);
    std::uint8_t link[8];
    std::uint16_t code = readExactAt(memo.file, 0, link, 4);
    if (code) {
        MemoError(memo, code, memo.name + " " + routineTag);
        return false;
    }
    std::uint32_t at = le32(link);
    if (at >= end) return MainHeaderWrite(memo, value);
    for (int walked = 0; walked < kMaxFreeLinks; ++walked) {
        code = readExactAt(memo.file, static_cast<std::int64_t>(at) * memo.blockSize, link, 8);
        if (code) {
            MemoError(memo, code, memo.name + " " + routineTag);
            return false;
        }
        if (std::memcmp(link, kDbase4Signature, 2) == 0) break;  // a memo where a free group should be
        const std::uint32_t next = le32(link);
        if (next >= end || next <= at) {
            if (next <= at) break;
            std::uint8_t v[4];
            putLe32(v, value);
            code = writeExactAt(memo.file, static_cast<std::int64_t>(at) * memo.blockSize, v, 4);
            if (code) {
                MemoError(memo, code, memo.name + " " + routineTag);
                return false;
            }
            return true;
        }
        at = next;
    }
    return MainHeaderWrite(memo, value);
}

// Adds to the 32-bit counter at offset 32 of a dBase IV header.
bool addToCounter(TMemoFile& memo, std::uint32_t amount)
{
    std::uint8_t v[4] = {};
    std::uint16_t code = readExactAt(memo.file, kCounterOffset, v, 4);
    if (code) {
        MemoError(memo, code, memo.name);
        return false;
    }
    putLe32(v, le32(v) + amount);
    code = writeExactAt(memo.file, kCounterOffset, v, 4);
    if (code) {
        MemoError(memo, code, memo.name);
        return false;
    }
    return true;
}

// Writes a whole memo at the end of the file; answers its block or 0. Used by AddMemo and
// CopyMemo: the memo is stored, committed and the header brought up to date.
std::int32_t appendMemo(TDbfTable& table, TMemoFile& memo, std::string text, const std::string& lockTag,
                        std::uint16_t writeCode, const std::string& writeTag)
{
    const std::int64_t p = LockMemoPadAndSeekEOF(memo, lockTag);
    if (p == 0) return 0;
    const std::int32_t block = static_cast<std::int32_t>(p / memo.blockSize);
    applyHook(table.writeHook, text);
    const std::string bytes = storedMemo(memo, text);
    const std::int64_t at = static_cast<std::int64_t>(block) * memo.blockSize;
    if (writeAt(memo.file, at, bytes.data(), bytes.size())) {
        MemoError(memo, writeCode, memo.name + " [" + writeTag + "]");
        return 0;
    }
    FlushFile(memo.file);
    return UpdateMemoHeader(memo) ? block : 0;
}

// Reads the memo at |block| as stored. `zeroEnds`: a zero byte also ends a memo without
// a group header.
bool readStoredMemo(TMemoFile& memo, std::int32_t block, std::string& text, bool zeroEnds, const std::string& where)
{
    text.clear();
    const std::int64_t size = memo.file.size();
    const std::int64_t pos = static_cast<std::int64_t>(block < 0 ? -static_cast<std::int64_t>(block) : block) *
                             memo.blockSize;
    if (pos <= 0 || pos >= size - 1) {
        MemoError(memo, errcode::kInvalidMemoAddress, where);
        return false;
    }
    std::uint8_t h[8] = {};
    std::size_t got = 0;
    if (readAt(memo.file, pos, h, 8, got)) {
        MemoError(memo, errcode::kDeviceReadFault, where);
        return false;
    }
    std::int64_t length = -1;
    std::int64_t start = pos;
    if (memo.memoType == kMemoFoxPro) {
        if (got < 8) {
            MemoError(memo, errcode::kDeviceReadFault, where);
            return false;
        }
        length = be32(h + 4);
        start = pos + 8;
    } else if (got == 8 && std::memcmp(h, kDbase4Signature, 4) == 0) {
        length = std::max<std::int64_t>(0, static_cast<std::int64_t>(le32(h + 4)) - 8);
        start = pos + 8;
    }
    const std::int64_t available = size - start;
    if (length >= 0) {
        // A length beyond the file is a damaged memo: read what is there.
        length = std::min(length, available);
        text.resize(static_cast<std::size_t>(length));
        if (length > 0 && readExactAt(memo.file, start, text.data(), text.size())) {
            MemoError(memo, errcode::kDeviceReadFault, where);
            return false;
        }
        return true;
    }
    // No group header: the text ends at its first 1Ah.
    std::vector<char> piece(memo.blockSize);
    for (std::int64_t at = start; at < size; at += memo.blockSize) {
        if (readAt(memo.file, at, piece.data(), piece.size(), got)) {
            MemoError(memo, errcode::kDeviceReadFault, where);
            return false;
        }
        for (std::size_t i = 0; i < got; ++i) {
            if (piece[i] == static_cast<char>(kMemoEndMark) || (zeroEnds && piece[i] == 0)) {
                text.append(piece.data(), i);
                return true;
            }
        }
        text.append(piece.data(), got);
        if (got < piece.size()) break;
    }
    return true;
}

}  // namespace

// --- Stored memo layout --------------------------------------------------------------------

bool IsDbase4Memo(const TMemoFile& memo) { return memo.memoType == kMemoDbase4 || memo.memoType == kMemoDbase4Level7; }

std::int64_t GroupTextLength(const TMemoFile& memo, const std::uint8_t* head, std::size_t got)
{
    if (got < 8) return -1;
    if (memo.memoType == kMemoFoxPro) return be32(head + 4);
    if (std::memcmp(head, kDbase4Signature, 4) == 0)
        return std::max<std::int64_t>(0, static_cast<std::int64_t>(le32(head + 4)) - 8);
    return -1;
}

platform::WinError ReadMemoAt(TMemoFile& memo, std::int64_t pos, void* buffer, std::size_t count, std::size_t& got)
{
    return readAt(memo.file, pos, buffer, count, got);
}

std::uint16_t WriteMemoAt(TMemoFile& memo, std::int64_t pos, const void* buffer, std::size_t count)
{
    return writeExactAt(memo.file, pos, buffer, count);
}

// --- Opening, closing, creating ------------------------------------------------------------

std::uint8_t GetMemoType(TDbfTable& table)
{
    std::uint8_t v = table.header[0];
    if (table.file.isOpen() && !table.isVirtual) {
        std::size_t got = 0;
        std::uint8_t b = 0;
        if (!readAt(table.file, 0, &b, 1, got) && got == 1) v = b;
    }
    switch (v) {
    case kMemoDbase3:
    case kMemoDbase4:
    case kMemoDbase4Level7:
    case kMemoFoxPro: return v;
    default: return kMemoDbase4;
    }
}

void OpenMemofile(TDbfTable& table, std::unique_ptr<TMemoFile>& memo, const std::string& name, bool exclusive,
                  int modeOverride)
{
    const std::uint8_t type = GetMemoType(table);
    const std::string fileName = DefaultExtension(name, memoExtension(table, type));
    if (memo) {
        SetError(errcode::kMemoAlreadyOpen, fileName + " [USE]");
        return;
    }
    auto state = std::make_unique<TMemoFile>();
    state->name = fileName;
    state->exclusive = exclusive;
    int mode = exclusive ? platform::fmode::kExclusiveReadWrite : platform::fmode::kSharedReadWrite;
    if (modeOverride >= 0) mode = modeOverride;
    const platform::WinError e = state->file.open(fileName, mode);
    SetErrorCode(EngineCode(e));
    if (e) {
        SetError(EngineCode(e), "Memo file not found: " + fileName + " [USE]");
        return;
    }
    state->memoType = type;
    state->blockSize = headerBlockSize(state->file, type);
    memo = std::move(state);
}

void CloseMemofile(std::unique_ptr<TMemoFile>& memo)
{
    if (!memo) return;
    if (memo->lockHeld) UnlockMemo(*memo);
    memo->file.close();
    memo.reset();
}

void CreateMemofile(TDbfTable& table, std::unique_ptr<TMemoFile>& memo, const std::string& name, bool exclusive)
{
    CloseMemofile(memo);
    const std::string fileName = DefaultExtension(name, memoExtension(table, kMemoDbase4));
    SetErrorCode(0);
    CreateMemoFile(fileName, kMemoDbase4, kMemoDefaultBlockSize, "CreateMemofile()");
    if (ErrorCode()) return;
    OpenMemofile(table, memo, name, exclusive);
}

void RecreateMemofile(TDbfTable& table, std::unique_ptr<TMemoFile>& memo, const std::string& routineTag)
{
    if (!memo) return;
    const std::string name = memo->name;
    const std::uint8_t type = memo->memoType;
    const std::uint16_t blockSize = memo->blockSize;
    const bool exclusive = memo->exclusive;
    CloseMemofile(memo);
    SetErrorCode(0);
    CreateMemoFile(name, type, blockSize, routineTag);
    if (ErrorCode()) return;
    OpenMemofile(table, memo, name, exclusive);
}

// --- The lowest layer ---------------------------------------------------------------------

bool MemoFieldCheck(const TDbfTable* table, const TMemoFile* memo, const std::string& routineTag)
{
    if (!table || table->state == DbfState::Closed) {
        SetError(errcode::kNoDatabaseInUse, " [" + routineTag + "]");
        return true;
    }
    if (!memo) {
        const std::string name = ChangeExtension(table->fileName, MemoFileExtension(table->header[0]));
        SetError(errcode::kInvalidMemoOperation, name + " No Memo Field [" + routineTag + "]");
        return true;
    }
    return false;
}

bool LockMemo(TMemoFile& memo)
{
    if (memo.exclusive || memo.lockHeld) return true;
    for (int attempt = 1; attempt <= kLockAttempts; ++attempt) {
        if (!memo.file.lock(kLockOffset, 1)) {
            memo.lockHeld = true;
            return true;
        }
        // Another desktop is appending: give it time to finish rather than spinning.
        if (attempt < kLockAttempts) platform::sleepMs(kLockPauseMs);
    }
    return false;
}

bool UnlockMemo(TMemoFile& memo)
{
    if (memo.exclusive || !memo.lockHeld) return true;
    memo.lockHeld = false;
    return memo.file.unlock(kLockOffset, 1) == 0;
}

void MemoError(TMemoFile& memo, std::uint16_t code, const std::string& text)
{
    memo.leftNextFree = 0;  // the failed write may have left the header anywhere
    UnlockMemo(memo);
    SetError(code, text);
}

std::int64_t LockMemoPadAndSeekEOF(TMemoFile& memo, const std::string& routineTag)
{
    if (!LockMemo(memo)) {
        MemoError(memo, errcode::kCannotLockMemo, memo.name + " [" + routineTag + "]");
        return 0;
    }
    checkHeaderAsLeft(memo);
    const std::int64_t size = memo.file.size();
    if (memo.memoType == kMemoDbase3 && size == 513) {
        memo.file.seek(512, platform::SeekFrom::Begin);
        return 513;
    }
    const std::int64_t bs = memo.blockSize;
    if (size % bs == 0 && size > 0) {
        memo.file.seek(size, platform::SeekFrom::Begin);
        return size;
    }
    const std::int64_t whole = std::max<std::int64_t>(bs, (size + bs - 1) / bs * bs);
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(whole - size), 0);
    const platform::WinError e = writeAt(memo.file, size, zeros.data(), zeros.size());
    if (e) {
        MemoError(memo, EngineCode(e), memo.name + " [LockMemoPadAndSeekEOF]");
        return 0;
    }
    return whole;
}

namespace {

// The next free block at offset 0: big-endian in FoxPro files, little-endian otherwise.
bool writeNextFree(TMemoFile& memo, std::uint32_t nextFreeBlock, const std::string& routineTag)
{
    std::uint8_t v[4];
    if (memo.memoType == kMemoFoxPro) putBe32(v, nextFreeBlock);
    else putLe32(v, nextFreeBlock);
    if (writeExactAt(memo.file, 0, v, 4)) {
        MemoError(memo, errcode::kDeviceWriteFault, memo.name + " [" + routineTag + "]");
        return false;
    }
    return true;
}

}  // namespace

bool MainHeaderWrite(TMemoFile& memo, std::uint32_t nextFreeBlock)
{
    memo.leftNextFree = 0;  // a free-list head or an open end until the write ends
    return writeNextFree(memo, nextFreeBlock, "MainHeaderWrite()");
}

bool UpdateMemoHeader(TMemoFile& memo)
{
    const std::uint32_t nextFree = realNextFreeBlock(memo);
    if (!writeNextFree(memo, nextFree, "UpdateMemoHeader()")) return false;
    ENGINE_CHECK(storedNextFree(memo) == nextFree && nextFree == realNextFreeBlock(memo),
                 "a memo write leaves the header's next free block at the real end of the file");
    memo.leftNextFree = nextFree;
    if (!UnlockMemo(memo)) {
        SetError(errcode::kCannotUnlockMemo, memo.name);
        return false;
    }
    return true;
}

bool ReadGroupHeader(TMemoFile& memo, std::int32_t block, std::int32_t& blocks)
{
    std::uint8_t h[8];
    if (readExactAt(memo.file, static_cast<std::int64_t>(block) * memo.blockSize, h, 8)) {
        MemoError(memo, errcode::kDeviceReadFault, memo.name + " [ReadGroupHeader()]");
        return false;
    }
    // A damaged length must not make the group reach past the end of the file (freeing it
    // would then touch blocks that are not there) nor overflow the count.
    const std::int64_t stored = static_cast<std::int64_t>(le32(h + 4)) / memo.blockSize + 1;
    const std::int64_t inFile = (memo.file.size() + memo.blockSize - 1) / memo.blockSize - block;
    blocks = static_cast<std::int32_t>(std::max<std::int64_t>(1, std::min(stored, inFile)));
    return true;
}

bool WriteGroupHeader(TMemoFile& memo, std::int64_t position, std::uint32_t textLength)
{
    if (position <= 0) return true;
    const auto h = groupHeader(memo, textLength);
    if (writeExactAt(memo.file, position, h.data(), h.size())) {
        MemoError(memo, errcode::kDeviceWriteFault, memo.name + " [WriteGroupHeader()]");
        return false;
    }
    return true;
}

bool WriteGroupHeaderAtBlock(TMemoFile& memo, std::int32_t block, std::uint32_t textLength)
{
    return WriteGroupHeader(memo, static_cast<std::int64_t>(block) * memo.blockSize, textLength);
}

std::int32_t AllocateBlocks(TMemoFile& memo, std::int32_t blocks, std::int32_t currentBlock, const std::string& routineTag)
{
    const std::int64_t bs = memo.blockSize;
    if (currentBlock > 0 && blocks > 0) {
        std::uint8_t h[8];
        const std::uint16_t code = readExactAt(memo.file, currentBlock * bs, h, 8);
        if (code) {
            MemoError(memo, errcode::kDeviceReadFault, memo.name + " " + routineTag);
            return 0;
        }
        if (h[0] == 0xFF && h[1] == 0xFF) {
            const std::int64_t length = le32(h + 4);
            const std::int32_t have = static_cast<std::int32_t>((length - 8) / bs + 1);
            if (have >= blocks) {
                if (have > blocks && !FreeBlocks(memo, currentBlock + blocks, (have - blocks) * bs)) return 0;
                return currentBlock;
            }
        }
    }
    const std::int64_t end = blockEnd(memo);
    const std::int64_t after = end + blocks;
    const std::uint32_t link = blocks <= 0 || after > kMemoOpenEnd ? kMemoOpenEnd : static_cast<std::uint32_t>(after);
    if (!setEndLink(memo, link, routineTag)) return 0;
    return static_cast<std::int32_t>(end);
}

bool FreeBlocks(TMemoFile& memo, std::int32_t firstBlock, std::int64_t bytes)
{
    const std::string where = memo.name + " [EditMemo/CloseMemo]";
    const std::int64_t bs = memo.blockSize;
    const std::int64_t end = blockEnd(memo);
    std::uint8_t v[8];
    std::uint16_t code = readExactAt(memo.file, 0, v, 4);
    if (code) {
        MemoError(memo, errcode::kDeviceReadFault, where);
        return false;
    }
    const std::uint32_t head = le32(v);
    if (head == end) return true;
    const std::uint32_t own = static_cast<std::uint32_t>(bytes / bs + 1);
    auto writeGroup = [&](std::uint32_t link) {
        putLe32(v, link);
        putLe32(v + 4, own);
        if (writeExactAt(memo.file, firstBlock * bs, v, 8)) {
            MemoError(memo, errcode::kDeviceWriteFault, where);
            return false;
        }
        return true;
    };
    if (head >= static_cast<std::uint32_t>(firstBlock)) {
        if (!MainHeaderWrite(memo, static_cast<std::uint32_t>(firstBlock))) return false;
        return writeGroup(head);
    }
    std::uint32_t at = head;
    for (int walked = 0; walked < kMaxFreeLinks; ++walked) {
        code = readExactAt(memo.file, at * bs, v, 4);
        if (code) {
            MemoError(memo, errcode::kDeviceReadFault, where);
            return false;
        }
        const std::uint32_t next = le32(v);
        if (next > static_cast<std::uint32_t>(firstBlock) || next <= at) {
            putLe32(v, static_cast<std::uint32_t>(firstBlock));
            if (writeExactAt(memo.file, at * bs, v, 4)) {
                MemoError(memo, errcode::kDeviceWriteFault, where);
                return false;
            }
            return writeGroup(next);
        }
        at = next;
    }
    return true;  // a list too long to follow: the blocks stay unused
}

// --- Memo contents --------------------------------------------------------------------------

bool ReadMemoText(TDbfTable& table, TMemoFile& memo, std::int32_t block, std::string& text, const std::string& routineTag)
{
    const std::string where = memo.name + " Record # " + recordText(table) + " [" + routineTag + "]";
    if (!readStoredMemo(memo, block, text, false, where)) return false;
    applyHook(table.readHook, text);
    return true;
}

std::int32_t AddMemo(TDbfTable& table, TMemoFile& memo, const std::string& text)
{
    const std::string trimmed = TrimTrailing(text);
    if (trimmed.empty()) return 0;
    return appendMemo(table, memo, trimmed, "AddMemo()", errcode::kDeviceWriteFault, "AddMemo");
}

std::int32_t CopyMemo(TDbfTable& source, TMemoFile& sourceMemo, std::int32_t sourceBlock, TDbfTable& target,
                      TMemoFile& targetMemo)
{
    if (sourceBlock == 0) return 0;
    std::string text;
    const std::string where = sourceMemo.name + " [AppendFrom/CopyTo]";
    // A dBase III memo without header may also end at a zero byte.
    if (!readStoredMemo(sourceMemo, sourceBlock, text, true, where)) return 0;
    applyHook(source.readHook, text);
    return appendMemo(target, targetMemo, text, "CopyMemo()", errcode::kMemoWriteError, "AppendFrom/CopyTo");
}

namespace {

// A memo field's block number as the pack changes it.
struct Change {
    std::int64_t offset;  // of the memo field in the table file
    std::string before, after;
};

// Copies the table file beside itself with the changes applied and committed; the copy
// is left open (exclusively) in `copy`, its path in `copyPath`.
platform::WinError copyRenumbered(TDbfTable& table, const std::string& tablePath, const std::vector<Change>& changes,
                                  std::string& copyPath, platform::File& copy)
{
    platform::WinError e = platform::createUniqueFileBeside(tablePath, "PACK", &copyPath);
    if (e) return e;
    e = copy.open(copyPath, platform::fmode::kExclusiveReadWrite);
    if (e) return e;
    const std::int64_t size = table.file.size();
    if (size < 0) return platform::WinError{30};
    std::vector<std::uint8_t> chunk(65536);
    for (std::int64_t at = 0; at < size;) {
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::int64_t>(size - at, static_cast<std::int64_t>(chunk.size())));
        if (std::uint16_t code = readExactAt(table.file, at, chunk.data(), n)) return platform::WinError{code};
        if ((e = writeAt(copy, at, chunk.data(), n))) return e;
        at += static_cast<std::int64_t>(n);
    }
    for (const Change& c : changes)
        if ((e = writeAt(copy, c.offset, c.after.data(), c.after.size()))) return e;
    return copy.commit();
}

}  // namespace

void PackMemofile(TDbfTable& table, std::unique_ptr<TMemoFile>& memo)
{
    SetErrorCode(0);
    if (MemoFieldCheck(&table, memo.get(), "PackMemofile")) return;
    TMemoFile& old = *memo;
    const std::string name = old.name;
    if (DiskFreeKB(name) < old.file.size() / 1024) {
        SetError(errcode::kNoSpaceToPackMemo, name + " [PackMemofile]");
        return;
    }
    const std::string packName = ChangeExtension(name, "$$$");
    platform::TempFileGuard packGuard(packName);
    CreateMemoFile(packName, old.memoType, old.blockSize, "PackMemofile");
    if (ErrorCode()) return;
    TMemoFile packed;
    packed.name = packName;
    packed.memoType = old.memoType;
    packed.blockSize = old.blockSize;
    packed.exclusive = true;
    platform::WinError e = packed.file.open(packName, platform::fmode::kExclusiveReadWrite);
    if (e) {
        SetError(EngineCode(e), "Memo file not found: " + packName + " [PackMemofile]");
        return;
    }

    // Copy every memo a record refers to, in record order. The records are changed only
    // once the new file is complete, so a failure on the way changes nothing.
    std::vector<Change> changes;
    std::vector<int> memoFields;
    for (int f = 0; f < table.fieldCount; ++f)
        if (table.fields[f].type == 'M') memoFields.push_back(f);
    std::vector<std::uint8_t> raw(table.recordLength);
    for (std::int32_t r = 1; r <= table.recordCount && !memoFields.empty(); ++r) {
        const std::int64_t recordAt = DbfRecordOffset(table, r);
        const std::uint16_t code = readExactAt(table.file, recordAt, raw.data(), raw.size());
        if (code) {
            SetError(code, "File:  " + table.fileName + "  [PackMemo]");
            return;
        }
        for (int f : memoFields) {
            const TDbfField& field = table.fields[f];
            std::string value(reinterpret_cast<const char*>(raw.data() + field.offset), field.length);
            const long long block = TextToInt(TrimBoth(value));
            if (block == 0) continue;
            std::string text;
            const std::string where = name + " Memo block # " + std::to_string(block) + " Record # " + std::to_string(r) +
                                      " [PackMemo]";
            if (!readStoredMemo(old, static_cast<std::int32_t>(block), text, true, where)) return;
            const std::int64_t p = LockMemoPadAndSeekEOF(packed, "PackMemo");
            if (p == 0) return;
            const std::int32_t newBlock = static_cast<std::int32_t>(p / packed.blockSize);
            const std::string bytes = storedMemo(packed, text);
            if (writeAt(packed.file, static_cast<std::int64_t>(newBlock) * packed.blockSize, bytes.data(), bytes.size())) {
                SetError(errcode::kDeviceWriteFault, packName + " [PackMemo]");
                return;
            }
            std::string after = std::to_string(newBlock);
            after = std::string(field.length - std::min<std::size_t>(field.length, after.size()), ' ') + after;
            if (after != value) changes.push_back({recordAt + field.offset, value, after});
        }
    }
    if (!UpdateMemoHeader(packed)) return;
    e = packed.file.commit();
    packed.file.close();
    if (e) {
        SetError(EngineCode(e), packName + " [PackMemo]");
        return;
    }

    // The renumbered records go to a copy of the table first: until both files are
    // complete nothing the table names has changed, whatever write fails on the way.
    const std::string tablePath = platform::findExisting(table.fileName);
    std::string copyPath;
    platform::File renumbered;
    if (!changes.empty()) {
        // The table's handle may be a file renamed into its place: its own path is gone.
        e = copyRenumbered(table, tablePath, changes, copyPath, renumbered);
        if (e) {
            platform::TempFileGuard copyGuard(copyPath);
            SetError(errcode::kDeviceWriteFault, "File:  " + table.fileName + " [PackMemo]");
            return;
        }
    }
    platform::TempFileGuard copyGuard(copyPath);

    // The copy and the new memo file take their places as one swap: the records never
    // name blocks of a memo file they are not with, whenever the desktop dies.
    const bool exclusive = old.exclusive;
    CloseMemofile(memo);
    ENGINE_CHECK(!memo, "memo pack: the old memo file is closed before its swap");
    platform::FileSwap swap(std::filesystem::path(tablePath).parent_path().string());
    if (!changes.empty()) swap.add(copyPath, tablePath);
    swap.add(packName, platform::findExisting(name));
    e = swap.run();
    if (e) {
        SetError(EngineCode(e), name + " [PackMemofile]");
    } else {
        copyGuard.release();
        packGuard.release();
        if (!changes.empty()) {
            // The copy is held exclusively already, so nobody opens the table in between.
            table.file = std::move(renumbered);
            if (table.state == DbfState::Open) table.state = DbfState::Rewritten;
        }
        // The current record's buffer follows the file.
        if (table.currentRecord >= 1 && table.currentRecord <= table.recordCount &&
            table.record.size() == table.recordLength) {
            const std::int64_t at = DbfRecordOffset(table, table.currentRecord);
            for (const Change& c : changes)
                if (c.offset >= at && c.offset < at + table.recordLength)
                    std::memcpy(table.record.data() + (c.offset - at), c.after.data(), c.after.size());
        }
    }
    auto reopened = std::make_unique<TMemoFile>();
    reopened->name = name;
    reopened->exclusive = exclusive;
    reopened->memoType = GetMemoType(table);
    const platform::WinError openCode = reopened->file.open(
        name, exclusive ? platform::fmode::kExclusiveReadWrite : platform::fmode::kSharedReadWrite);
    if (openCode) {
        if (!ErrorCode()) SetError(EngineCode(openCode), "Memo file not found: " + name + " [PackMemofile]");
        return;
    }
    reopened->blockSize = headerBlockSize(reopened->file, reopened->memoType);
    memo = std::move(reopened);
}

std::int32_t RewriteMemo(TDbfTable& table, TMemoFile& memo, std::int32_t oldBlock, std::string text, const std::string& tag)
{
    const std::int64_t p = LockMemoPadAndSeekEOF(memo, tag);
    if (p == 0) return 0;
    std::int32_t block = static_cast<std::int32_t>(p / memo.blockSize);
    applyHook(table.writeHook, text);
    if (IsDbase4Memo(memo)) {
        const std::int32_t need = static_cast<std::int32_t>((text.size() + 8) / memo.blockSize + 1);
        const std::int32_t old = oldBlock < 0 ? -oldBlock : oldBlock;
        if (old > 0) {
            std::int32_t have = 0;
            if (!ReadGroupHeader(memo, old, have)) return 0;
            if (have < need) {
                if (!FreeBlocks(memo, old, static_cast<std::int64_t>(have - 1) * memo.blockSize)) return 0;
                if (!addToCounter(memo, static_cast<std::uint32_t>(have))) return 0;
            }
        }
        block = AllocateBlocks(memo, need, old, "[" + tag + "]");
        if (block == 0) return 0;
    }
    const std::string bytes = storedMemo(memo, text);
    if (writeExactAt(memo.file, static_cast<std::int64_t>(block) * memo.blockSize, bytes.data(), bytes.size())) {
        MemoError(memo, errcode::kDeviceWriteFault, memo.name + "[" + tag + "]");
        return 0;
    }
    FlushFile(memo.file);
    return UpdateMemoHeader(memo) ? block : 0;
}

}  // namespace engine
