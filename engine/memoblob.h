#pragma once
// A memo field read or written as a stream of bytes. Each memo file has one stream
// descriptor (TMemoFile::blob); a write stream holds the memo lock from its start until it
// is destroyed, so a second writer on any desktop waits. Text streams convert OEM <-> ANSI
// unless the first bytes show binary content.
#include <cstddef>
#include <cstdint>

#include "engine/dvdbflow.h"
#include "engine/memo.h"
#include "platform/core/stream.h"

namespace engine {

// Starts a stream on the memo file's descriptor. Read mode reads the memo at |block|; write
// mode always starts a new memo at the end of the file and holds the memo lock until the
// descriptor is destroyed. Answers the memo's block (0 on error).
std::int32_t CreateBlobDescriptor(TDbfTable& table, TMemoFile* memo, bool convert, std::int32_t block, BlobMode mode);
std::size_t ReadBlobStream(TDbfTable& table, TMemoFile& memo, void* buffer, std::size_t count);
std::size_t WriteBlobStream(TDbfTable& table, TMemoFile& memo, const void* buffer, std::size_t count);
std::int64_t SeekBlobStream(TDbfTable& table, TMemoFile& memo, std::int64_t offset, platform::SeekOrigin origin);
// Ends the stream; a write stream gets its group header (or end mark), the header its real
// next free block, and the memo lock is released.
void DestroyBlobDescriptor(TDbfTable& table, TMemoFile* memo);

// A dataset's stream mode as a descriptor mode: read-write streams write a new memo.
BlobMode BlobModeFor(platform::BlobStreamMode mode);

// The engine's side of a memo field's blob stream: the dataset layer makes one on the
// active record's memo block and stores Block() in the field after Finish().
class MemoBlobStream : public platform::Stream {
public:
    MemoBlobStream(TDbfTable& table, TMemoFile* memo, std::int32_t block, BlobMode mode, bool convert);
    ~MemoBlobStream() override;
    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, platform::SeekOrigin origin) override;
    // The memo's block: for a write stream the new memo's, 0 when nothing was written.
    std::int32_t Block() const;
    bool Written() const { return written_; }
    void Finish();  // destroys the descriptor; errors go to the engine's error slot

private:
    TDbfTable& table_;
    TMemoFile* memo_;
    BlobMode mode_;
    std::int32_t block_ = 0;
    bool written_ = false;
    bool finished_ = false;
    std::int64_t finalLength_ = 0;
};

}  // namespace engine
