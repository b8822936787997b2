/*
 * Streams memo text in and out of a table's memo file piece by piece, so a caller needs no whole
 * text in memory. The low-level routines share one descriptor kept in the memo file object, so a
 * file carries one stream at a time and opening another overwrites it. A write stream takes the
 * memo lock when it is created and appends a new memo; destroying it completes the memo, restores
 * the file header and releases the lock. MemoBlobStream wraps create, transfer and destroy in an
 * object whose destructor finishes the stream.
 */
#include "engine/memoblob.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/dvcommon.h"
#include "platform/core/codepage.h"

namespace engine {

namespace {

constexpr std::size_t kTransferPiece = 32767;

// The text test: control bytes other than tab, line ends, 0Fh, 14h and 15h mean binary.
bool looksLikeText(const std::uint8_t* p, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t c = p[i];
        if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D && c != 0x0F && c != 0x14 && c != 0x15) return false;
    }
    return true;
}

// Settles an undecided conversion once, from the first piece transferred, and keeps it for the
// rest of the stream. Control bytes that turn up in a later piece no longer change it.
void decideConversion(BlobDescriptor& d, const std::uint8_t* p, std::size_t n)
{
    if (d.conversion == -1) d.conversion = looksLikeText(p, n) ? 1 : 0;
}

// Reads the block from the descriptor, so the message must be built before the descriptor is
// cleared.
std::string blobWhere(const TDbfTable& table, const TMemoFile& memo, const std::string& tag)
{
    return std::to_string(memo.blob.block) + " " + memo.name + " Record # " + std::to_string(table.currentRecord) + " [" +
           tag + "]";
}

}  // namespace

// Opens the file's single stream and answers its block, or 0 for an empty memo or an error.
// `active` is set last, so an error that raises midway leaves a descriptor the transfer routines
// refuse. In write mode `block` does not matter: the text goes into a new memo and the old one
// stays untouched.
std::int32_t CreateBlobDescriptor(TDbfTable& table, TMemoFile* memoPtr, bool convert, std::int32_t block, BlobMode mode)
{
    if (MemoFieldCheck(&table, memoPtr, "CreateBlobDescriptor")) return 0;
    TMemoFile& memo = *memoPtr;
    BlobDescriptor& d = memo.blob;
    d = BlobDescriptor{};
    d.conversion = convert ? -1 : 0;
    d.block = block < 0 ? -block : block;
    const std::int64_t bs = memo.blockSize;
    if (mode == BlobMode::Read) {
        d.mode = BlobMode::Read;
        if (d.block == 0) {  // no memo: an empty stream
            d.length = 0;
            d.active = true;
            return 0;
        }
        // The 64-bit block size widens the product: block 5 with 512-byte blocks gives 2560, and a
        // group header there moves the text start to 2568.
        const std::int64_t pos = d.block * bs;
        if (pos >= memo.file.size() - 1) {
            MemoError(memo, errcode::kInvalidMemoAddress, blobWhere(table, memo, "CreateBlobDescriptor"));
            d = BlobDescriptor{};
            return 0;
        }
        std::uint8_t h[8] = {};
        std::size_t got = 0;
        if (ReadMemoAt(memo, pos, h, 8, got)) {
            MemoError(memo, errcode::kDeviceReadFault, blobWhere(table, memo, "CreateBlobDescriptor"));
            d = BlobDescriptor{};
            return 0;
        }
        d.dataStart = pos;
        const std::int64_t length = GroupTextLength(memo, h, got);
        if (length >= 0) {
            d.length = length;
            d.headerSize = 8;
            d.dataStart = pos + 8;
        }
        d.active = true;
        return d.block;
    }
    // The lock taken here stays held while the caller writes, so other desktops wait until the
    // stream is destroyed or an error releases it.
    const std::int64_t p = LockMemoPadAndSeekEOF(memo, "CreateBlobDescriptor");
    if (p == 0) {
        d = BlobDescriptor{};
        return 0;
    }
    d.mode = BlobMode::Write;
    memo.leftNextFree = 0;  // the stream writes past the end until it is destroyed
    if (IsDbase4Memo(memo)) {
        // The final size is unknown, hence 0 blocks.
        d.block = AllocateBlocks(memo, 0, 0, "[CreateBlobDescriptor]");
        if (d.block == 0) {
            d = BlobDescriptor{};
            return 0;
        }
    } else {
        // The answer is padded to whole blocks, so the division is exact: 5120 / 512 gives block
        // 10.
        d.block = static_cast<std::int32_t>(p / bs);
    }
    // A dBase III memo is plain text ended by 1Ah, so every reader of the format finds it.
    d.headerSize = memo.memoType == kMemoDbase3 ? 0 : 8;
    // The text starts behind the space for the group header, which is filled in at the end, when
    // the length is known.
    d.dataStart = d.block * bs + d.headerSize;
    d.active = true;
    return d.block;
}

// Limits the request to what the file and, if known, the memo still hold: with length 1000 and
// position 900, a request for 512 bytes gets 100. Without a known length it looks for the end
// mark. Answers 0 at the end and on error; the position moves only on success.
std::size_t ReadBlobStream(TDbfTable& table, TMemoFile& memo, void* buffer, std::size_t count)
{
    BlobDescriptor& d = memo.blob;
    if (!d.active || d.mode != BlobMode::Read || count == 0) return 0;
    const std::int64_t inFile = memo.file.size() - (d.dataStart + d.position);
    std::int64_t want = std::min<std::int64_t>(static_cast<std::int64_t>(count), std::max<std::int64_t>(0, inFile));
    if (d.length >= 0) want = std::min<std::int64_t>(want, std::max<std::int64_t>(0, d.length - d.position));
    if (want <= 0) return 0;
    if (memo.file.seek(d.dataStart + d.position, platform::SeekFrom::Begin)) {
        MemoError(memo, errcode::kDeviceReadFault, blobWhere(table, memo, "ReadBlobStream"));
        return 0;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < static_cast<std::size_t>(want)) {
        const std::size_t n = std::min(kTransferPiece, static_cast<std::size_t>(want) - done);
        std::size_t got = 0;
        if (memo.file.read(out + done, n, &got)) {
            MemoError(memo, errcode::kDeviceReadFault, blobWhere(table, memo, "ReadBlobStream"));
            return 0;
        }
        if (got == 0) break;
        std::size_t keep = got;
        // The mark is sought in the stored bytes, before conversion. Finding it fixes the length,
        // so later reads stop there without searching again.
        if (d.length < 0) {
            const auto* end = static_cast<const std::uint8_t*>(std::memchr(out + done, kMemoEndMark, got));
            if (end) {
                keep = static_cast<std::size_t>(end - (out + done));
                d.length = d.position + static_cast<std::int64_t>(done + keep);
            }
        }
        decideConversion(d, out + done, keep);
        if (d.conversion == 1) platform::oemToAnsiInPlace(reinterpret_cast<char*>(out + done), keep);
        done += keep;
        if (keep < got || got < n) break;
    }
    d.position += static_cast<std::int64_t>(done);
    return done;
}

// Writes at the current position in pieces; 70000 bytes go out as 32767, 32767 and 4466.
std::size_t WriteBlobStream(TDbfTable& table, TMemoFile& memo, const void* buffer, std::size_t count)
{
    BlobDescriptor& d = memo.blob;
    if (!d.active || d.mode != BlobMode::Write || count == 0) return 0;
    if (d.length > 0) count = std::min(count, static_cast<std::size_t>(std::max<std::int64_t>(0, d.length - d.position)));
    if (memo.file.seek(d.dataStart + d.position, platform::SeekFrom::Begin)) {
        MemoError(memo, errcode::kDeviceWriteFault, blobWhere(table, memo, "WriteBlobStream"));
        return 0;
    }
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    std::vector<std::uint8_t> piece;
    std::size_t done = 0;
    while (done < count) {
        const std::size_t n = std::min(kTransferPiece, count - done);
        // Conversion works on a copy, because the caller's buffer is const and must stay as it
        // was.
        piece.assign(in + done, in + done + n);
        decideConversion(d, piece.data(), n);
        if (d.conversion == 1) platform::ansiToOemInPlace(reinterpret_cast<char*>(piece.data()), n);
        if (memo.file.write(piece.data(), n)) {
            MemoError(memo, errcode::kDeviceWriteFault, blobWhere(table, memo, "WriteBlobStream"));
            // Pieces written before the failure stay counted in the position, although the answer
            // is 0.
            d.position += static_cast<std::int64_t>(done);
            return 0;
        }
        done += n;
    }
    d.position += static_cast<std::int64_t>(done);
    return done;
}

std::int64_t SeekBlobStream(TDbfTable& table, TMemoFile& memo, std::int64_t offset, platform::SeekOrigin origin)
{
    BlobDescriptor& d = memo.blob;
    if (!d.active || d.mode == BlobMode::None || d.block == 0) return 0;
    std::int64_t result = d.position;
    switch (origin) {
    case platform::SeekOrigin::Begin: result = offset; break;
    case platform::SeekOrigin::Current: result = d.position + offset; break;
    case platform::SeekOrigin::End:
        if (d.length < 0 && d.mode == BlobMode::Read) {
            // Read through to the end mark to learn the length, then come back.
            const BlobDescriptor saved = d;
            // The scanned bytes are thrown away, so converting them would be wasted work.
            // Restoring `saved` brings back the real conversion state and position.
            d.conversion = 0;
            std::vector<std::uint8_t> piece(512);
            // With 700 bytes of text and position 100, the first read reaches 612 and the second
            // finds the mark 88 bytes on, giving 700. Without a mark, the position where reading
            // stopped serves as the length.
            while (d.length < 0 && ReadBlobStream(table, memo, piece.data(), piece.size()) > 0) {}
            const std::int64_t length = d.length >= 0 ? d.length : d.position;
            d = saved;
            d.length = length;
        }
        if (d.length >= 0) result = d.length + offset;
        break;
    }
    // Only the lower bound is enforced; a read from beyond the end answers 0 bytes.
    if (result < 0) result = 0;
    d.position = result;
    return result;
}

// Ends the stream. For a write stream the current position counts as the text length, so it must
// stand at the end of the text when this is called. If nothing was written, no header or end mark
// is stored, but the file header is still put right and the lock released.
void DestroyBlobDescriptor(TDbfTable& table, TMemoFile* memoPtr)
{
    if (MemoFieldCheck(&table, memoPtr, "DestroyBlobDescriptor")) return;
    TMemoFile& memo = *memoPtr;
    BlobDescriptor& d = memo.blob;
    if (d.active && d.mode == BlobMode::Write) {
        bool ok = true;
        if (d.position > 0) {
            if (memo.memoType == kMemoDbase3) {
                const std::uint8_t end = kMemoEndMark;
                if (WriteMemoAt(memo, d.dataStart + d.position, &end, 1)) {
                    MemoError(memo, errcode::kDeviceWriteFault, blobWhere(table, memo, "DestroyBlobDescriptor"));
                    ok = false;
                }
            } else {
                ok = WriteGroupHeaderAtBlock(memo, d.block, static_cast<std::uint32_t>(d.position));
            }
        }
        // Cleared before the header update, which may raise, so the stream is closed either way.
        d = BlobDescriptor{};
        if (!ok) return;
        // The header shows the real end again, whatever the stream wrote.
        if (UpdateMemoHeader(memo)) FlushFile(memo.file);
        return;
    }
    // A read stream holds no lock and has nothing to store.
    d = BlobDescriptor{};
}

// Every mode other than Read opens a new memo for writing.
BlobMode BlobModeFor(platform::BlobStreamMode mode)
{
    return mode == platform::BlobStreamMode::Read ? BlobMode::Read : BlobMode::Write;
}

MemoBlobStream::MemoBlobStream(TDbfTable& table, TMemoFile* memo, std::int32_t block, BlobMode mode, bool convert)
    : table_(table), memo_(memo), mode_(mode)
{
    block_ = CreateBlobDescriptor(table, memo, convert, block, mode);
    // A stream that failed to open counts as finished, so its methods answer 0 and never touch a
    // null memo file.
    if (!memo_ || !memo_->blob.active) finished_ = true;
}

MemoBlobStream::~MemoBlobStream()
{
    // An exception must not leave a destructor. A caller that wants a failure raised calls Finish
    // itself first.
    try {
        Finish();
    } catch (...) {
        // The error stays in the engine's error slot for the caller to read.
    }
}

std::size_t MemoBlobStream::Read(void* buffer, std::size_t count)
{
    if (finished_) return 0;
    return ReadBlobStream(table_, *memo_, buffer, count);
}

std::size_t MemoBlobStream::Write(const void* buffer, std::size_t count)
{
    if (finished_) return 0;
    const std::size_t n = WriteBlobStream(table_, *memo_, buffer, count);
    if (n > 0) written_ = true;
    return n;
}

std::int64_t MemoBlobStream::Seek(std::int64_t offset, platform::SeekOrigin origin)
{
    if (finished_) return 0;
    return SeekBlobStream(table_, *memo_, offset, origin);
}

// A write stream reports its block only once bytes were written and, after Finish, only if the
// final length is not 0. The caller thus gets 0, meaning no memo, for an empty text.
std::int32_t MemoBlobStream::Block() const
{
    if (mode_ == BlobMode::Write && (!written_ || (finished_ && finalLength_ == 0))) return 0;
    return block_;
}

void MemoBlobStream::Finish()
{
    if (finished_) return;
    // Set first, so that if closing raises, the destructor does not try it a second time.
    finished_ = true;
    // Must be taken before the descriptor is cleared by the next call.
    finalLength_ = memo_->blob.position;
    DestroyBlobDescriptor(table_, memo_);
}
}  // namespace engine
