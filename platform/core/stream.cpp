/*
 * Builds whole-content reading and writing and a length query on top of the virtual Read, Write
 * and Seek, and supplies a stream held in memory. All of them share one position, so each call
 * starts where the last one left it.
 */
#include "platform/core/stream.h"

#include <algorithm>
#include <cstring>

namespace platform {

std::int64_t Stream::Size()
{
    std::int64_t here = Seek(0, SeekOrigin::Current);
    std::int64_t end = Seek(0, SeekOrigin::End);
    // The position is put back, so asking for the size between two reads does not disturb them.
    Seek(here, SeekOrigin::Begin);
    return end;
}

std::string Stream::ReadAll()
{
    Seek(0, SeekOrigin::Begin);
    std::string out;
    char buf[4096];
    for (;;) {
        std::size_t got = Read(buf, sizeof buf);
        if (got == 0) break;
        out.append(buf, got);
    }
    return out;
}

void Stream::WriteAll(const std::string& bytes)
{
    if (!bytes.empty()) Write(bytes.data(), bytes.size());
}

std::size_t MemoryStream::Read(void* buffer, std::size_t count)
{
    std::size_t n = pos_ >= data_.size() ? 0 : std::min(count, data_.size() - pos_);
    if (n) std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return n;
}

std::size_t MemoryStream::Write(const void* buffer, std::size_t count)
{
    // Seek allows a position past the end; a write there fills the gap with zero bytes, so 3 bytes
    // at position 5 of an empty stream make 8.
    if (data_.size() < pos_ + count) data_.resize(pos_ + count);
    if (count) std::memcpy(data_.data() + pos_, buffer, count);
    pos_ += count;
    return count;
}

std::int64_t MemoryStream::Seek(std::int64_t offset, SeekOrigin origin)
{
    std::int64_t base = origin == SeekOrigin::Begin     ? 0
                        : origin == SeekOrigin::Current ? static_cast<std::int64_t>(pos_)
                                                        : static_cast<std::int64_t>(data_.size());
    std::int64_t p = std::max<std::int64_t>(0, base + offset);
    pos_ = static_cast<std::size_t>(p);
    return p;
}

}  // namespace platform
