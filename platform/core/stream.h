#pragma once
// Byte streams: what a dataset hands out to read and write a memo field whole.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class SeekOrigin { Begin, Current, End };
enum class BlobStreamMode { Read, Write, ReadWrite };

class Stream {
public:
    virtual ~Stream() = default;
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
    virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;
    virtual std::int64_t Size();
    virtual void Truncate() {}  // cut at the current position

    std::string ReadAll();                    // from the start
    void WriteAll(const std::string& bytes);  // at the current position
};

// A stream over bytes kept in memory.
class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::string bytes) : data_(std::move(bytes)) {}
    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    void Truncate() override { data_.resize(pos_); }
    const std::string& Bytes() const { return data_; }

private:
    std::string data_;
    std::size_t pos_ = 0;
};

}  // namespace platform
