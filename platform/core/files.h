#pragma once
// Files as the table engine's sharing between desktops needs them: Windows sharing
// modes, byte-range locks, Windows error codes (the engine's messages carry them), and
// names that match whatever their case.
//
// Sharing is emulated with open-file-description (OFD) locks on reserved bytes far
// beyond any data or record-lock offset, so two opens of one process conflict exactly
// as two processes (two desktops) do.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/core/winerror.h"

namespace platform {

// Windows / Delphi file modes: access in the low nibble, sharing in the high nibble.
namespace fmode {
constexpr int kOpenRead = 0x00;
constexpr int kOpenWrite = 0x01;
constexpr int kOpenReadWrite = 0x02;
constexpr int kShareCompat = 0x00;  // behaves as exclusive
constexpr int kShareExclusive = 0x10;
constexpr int kShareDenyWrite = 0x20;
constexpr int kShareDenyRead = 0x30;
constexpr int kShareDenyNone = 0x40;

constexpr int kSharedReadWrite = kOpenReadWrite | kShareDenyNone;      // 66
constexpr int kExclusiveReadWrite = kOpenReadWrite | kShareExclusive;  // 18
constexpr int kExclusiveRead = kOpenRead | kShareExclusive;            // 16
constexpr int kSharedRead = kOpenRead | kShareDenyNone;                // 64
}  // namespace fmode

enum class SeekFrom { Begin, Current, End };

class File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;

    // Opens an existing file (its name matched whatever its case) with a file mode.
    WinError open(const std::string& path, int mode);
    // Creates the file, or empties an existing one once the sharing check has passed
    // (an open file held by another user is refused with 32 and left intact).
    WinError create(const std::string& path, int mode = fmode::kExclusiveReadWrite);
    void close();

    bool isOpen() const { return fd_ >= 0; }
    int handle() const { return fd_; }
    int mode() const { return mode_; }
    const std::string& path() const { return path_; }

    // Reads up to n bytes; `got` receives the count (short at end of file).
    WinError read(void* buf, std::size_t n, std::size_t* got);
    // Reads exactly n bytes or fails with 100 ("Disk read error").
    WinError readExact(void* buf, std::size_t n);
    // Reads exactly n bytes at `offset` (100 when fewer are there) in one call; the file
    // position is left where it was.
    WinError readAt(std::int64_t offset, void* buf, std::size_t n);
    // Reads up to n bytes at `offset` in one call, `got` receiving the count: a file
    // shorter than that answers with what it has, with no second call to find its end.
    WinError readAtUpTo(std::int64_t offset, void* buf, std::size_t n, std::size_t* got);
    // Writes all n bytes or fails with 101 ("Disk write error").
    WinError write(const void* buf, std::size_t n);
    // Writes all n bytes at `offset` in one call (101 like write); the file position is
    // left where it was.
    WinError writeAt(std::int64_t offset, const void* buf, std::size_t n);
    WinError seek(std::int64_t offset, SeekFrom from, std::int64_t* newPos = nullptr);
    std::int64_t position() const;
    std::int64_t size() const;  // -1 on failure
    WinError truncate(std::int64_t size);
    WinError commit();  // flush data to disk (bytes written through the mapping too)
    // Last-write time (seconds since the epoch), or 0 with the code in `err`.
    std::time_t lastWriteTime(WinError* err = nullptr) const;

    // For an exclusive read-write open only (nobody else can open the file): maps the file
    // shared, so that readAt and writeAt inside its length become memory copies. A copy into
    // a shared mapping is in the system's file cache at once, exactly where a write puts its
    // bytes, so a killed program loses nothing a write would have kept and commit() still
    // makes everything durable; no write is held back in the program. Writes that lengthen
    // the file still go through the system, so its length grows exactly as with writes.
    // Answers false, and the file stays on plain reads and writes, where a mapping could
    // fault on a write (a file system that allocates on overwrite, a file with holes) or
    // cannot be made. size() answers from the tracked length while mapped. Once the file
    // is committed (flushing on), writes go through the system again; reads stay copies.
    bool mapExclusive();
    bool isMapped() const { return map_ != nullptr; }

    // Windows LockFile / UnlockFile: exclusive, never waiting; 33 when another open holds
    // any part of the range, also when this handle already holds an overlapping range.
    // Unlock takes exactly a range that was locked (158 otherwise).
    WinError lock(std::uint64_t offset, std::uint64_t length);
    WinError unlock(std::uint64_t offset, std::uint64_t length);
    // Releases, in one call, every range this open holds that lies wholly inside the
    // span (158 when it holds none there); a range reaching past it is refused (87).
    WinError unlockSpan(std::uint64_t offset, std::uint64_t length);
    // A shared lock: any number of opens hold one on the same range together, and it keeps
    // out only exclusive locks (33 while another open holds one). It goes when the open
    // closes or the process dies, so it tells whether somebody stands behind a count.
    // Released with unlock.
    WinError lockShared(std::uint64_t offset, std::uint64_t length);
    // True when another open holds a lock over any part of the range (a test only).
    bool isLockedByOther(std::uint64_t offset, std::uint64_t length) const;

private:
    WinError openImpl(const std::string& path, int mode, bool create);
    void unmap();
    bool fitMapping(std::int64_t length);
    WinError writeThrough(std::int64_t offset, const void* buf, std::size_t n);
    WinError writeMapped(std::int64_t offset, const void* buf, std::size_t n);

    struct Range {
        std::uint64_t offset;
        std::uint64_t length;
    };
    int fd_ = -1;
    int mode_ = 0;
    std::string path_;
    std::vector<Range> locks_;
    // The shared mapping: address space reserved beyond the file's length, so a growing
    // file is rarely mapped again; length_ is the file's length while mapped.
    std::uint8_t* map_ = nullptr;
    std::size_t mapLength_ = 0;
    std::int64_t length_ = 0;
    bool mapWritten_ = false;
    timespec lastMapWrite_{};
    bool committing_ = false;  // committed once: writes inside the file go through the system
};

// Finds an existing file or folder whatever the case of each component of its name.
// Returns the path as it exists on disk; for a path that does not exist, its existing
// folders as they are on disk followed by the rest as given (where a new file would go).
std::string findExisting(const std::string& path);
bool fileExists(const std::string& path);       // a regular file, name matched without case
bool directoryExists(const std::string& path);  // likewise for a folder
WinError deleteFile(const std::string& path);
WinError renameFile(const std::string& from, const std::string& to);
WinError createDirectory(const std::string& path);

// Directory search with Windows wildcards ("*", "?"; "*.*" also matches names without a
// dot), names compared without case. Regular files only. 2 when nothing matches, 3 when
// the folder does not exist.
struct FoundFile {
    std::string name;
    std::int64_t size = 0;
    std::time_t writeTime = 0;
};
WinError findFiles(const std::string& folder, const std::string& mask, std::vector<FoundFile>& out);
bool wildcardMatch(const std::string& mask, const std::string& name);

// Temporary files: private (mode 0600), in $TMPDIR or /tmp.
std::string tempFolder();
// Creates an empty, private, uniquely named file "<prefix>XXXXXX.TMP"; returns its path.
WinError createUniqueTempFile(const std::string& prefix, std::string* path);
// Creates an empty, uniquely named file "<prefix>XXXXXX.TMP" in the folder of `original`
// with the same permission bits, so that it can be renamed over `original` in one step
// without changing who may read or write it; returns its path.
WinError createUniqueFileBeside(const std::string& original, const std::string& prefix, std::string* path);

// Removes a temporary file on every exit path.
class TempFileGuard {
public:
    explicit TempFileGuard(std::string path = {}) : path_(std::move(path)) {}
    ~TempFileGuard();
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    const std::string& path() const { return path_; }
    void release() { path_.clear(); }

private:
    std::string path_;
};

// Makes the names in a folder durable (the renames and removals done in it), as a file's
// commit makes its bytes durable.
WinError syncFolder(const std::string& folder);
// True when another open (this process's or another desktop's) holds the file: its
// sharing bytes are locked. Asks without taking anything.
bool openByOther(const std::string& path);

// Bytes free to the program on the file system holding `path`; -1 when unknown.
std::int64_t freeDiskBytes(const std::string& path);

}  // namespace platform
