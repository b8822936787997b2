// The mapped file: an exclusive local file whose reads and rewrites are memory copies
// through a shared mapping (see File::mapExclusive). Opening, sharing, locks and the
// plain reads and writes are in files.cpp.
#include "platform/core/files.h"

#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstring>

#include "platform/core/filecalls.h"

namespace platform {

// A negative offset writes at the file position (and moves it), as writeAt does.
WinError File::writeMapped(std::int64_t offset, const void* buf, std::size_t n)
{
    if (!committing_ && offset >= 0 && offset <= length_ && n <= static_cast<std::uint64_t>(length_ - offset)) {
        std::memcpy(map_ + offset, buf, n);
        // The coarse clock is the one file systems stamp writes with.
        ::clock_gettime(CLOCK_REALTIME_COARSE, &lastMapWrite_);
        mapWritten_ = true;
        return winerr::kSuccess;
    }
    // The file grows: through the system, which allocates its space (or says the disk is
    // full) before any copy into the mapping can touch it.
    std::int64_t at = offset;
    if (at < 0) {
        countFileCall(FileCall::Seek);
        at = ::lseek(fd_, 0, SEEK_CUR);
        if (at < 0) return winErrorFromErrno(errno);
    }
    WinError e = winerr::kSuccess;
    if (at > length_) {
        // No hole is left behind: a copy into a hole would have to find space for it.
        static const char zeros[4096] = {};
        for (std::int64_t from = length_; !e && from < at;) {
            const auto part = static_cast<std::size_t>(std::min<std::int64_t>(at - from, sizeof zeros));
            e = writeThrough(from, zeros, part);
            from += static_cast<std::int64_t>(part);
        }
    }
    if (!e) e = writeThrough(offset, buf, n);
    if (e) {
        // Part of it may have been written: what the file holds is not known for sure, so
        // plain reads and writes from now on.
        unmap();
        return e;
    }
    const std::int64_t was = length_;
    length_ = std::max(length_, at + static_cast<std::int64_t>(n));
    if (!fitMapping(length_)) {
        unmap();
        return e;
    }
    // Pages new to the file are entered in the mapping, writable, in one call: touched one
    // by one they would fault twice each (read, then write). Merely a head start: a
    // refusal leaves them to fault in as usual.
    const auto page = static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
    const std::int64_t firstNew = (was + page - 1) / page * page;
    if (!committing_ && length_ > firstNew) countFileCall(FileCall::Map);
    if (!committing_ && length_ > firstNew)
        ::madvise(map_ + firstNew, static_cast<std::size_t>(length_ - firstNew), MADV_POPULATE_WRITE);
    return e;
}

namespace {
std::size_t mappingFor(std::int64_t length)
{
    constexpr std::int64_t kLeast = 64LL << 20;
    const auto page = static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
    const std::int64_t want = std::max(kLeast, 2 * length);
    return static_cast<std::size_t>((want + page - 1) / page * page);
}
}  // namespace

bool File::mapExclusive()
{
    if (map_) return true;
    if (fd_ < 0 || (mode_ & 0x0F) != fmode::kOpenReadWrite) return false;
    const int share = mode_ & 0xF0;
    if (share != fmode::kShareExclusive && share != fmode::kShareCompat) return false;
    // Only where rewriting bytes the file already holds needs no new space: a copy into a
    // mapping cannot report a full disk, it would fault.
    struct statfs fsInfo;
    countFileCall(FileCall::Map);
    if (::fstatfs(fd_, &fsInfo) != 0) return false;
    if (fsInfo.f_type != EXT4_SUPER_MAGIC && fsInfo.f_type != TMPFS_MAGIC) return false;
    struct stat st;
    countFileCall(FileCall::Map);
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (st.st_size > 0) {
        for (int i = 0; i < 3; ++i) countFileCall(FileCall::Map);
        const off_t position = ::lseek(fd_, 0, SEEK_CUR);
        const off_t hole = ::lseek(fd_, 0, SEEK_HOLE);
        const bool restored = position >= 0 && ::lseek(fd_, position, SEEK_SET) == position;
        if (!restored || hole < st.st_size) return false;
    }
    const std::size_t length = mappingFor(st.st_size);
    countFileCall(FileCall::Map);
    void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (p == MAP_FAILED) return false;
    map_ = static_cast<std::uint8_t*>(p);
    mapLength_ = length;
    length_ = st.st_size;
    mapWritten_ = false;
    return true;
}

bool File::fitMapping(std::int64_t length)
{
    if (length <= static_cast<std::int64_t>(mapLength_)) return true;
    const std::size_t wanted = mappingFor(length);
    countFileCall(FileCall::Map);
    void* p = ::mremap(map_, mapLength_, wanted, MREMAP_MAYMOVE);
    if (p == MAP_FAILED) return false;
    map_ = static_cast<std::uint8_t*>(p);
    mapLength_ = wanted;
    return true;
}

void File::unmap()
{
    if (!map_) return;
    // Copies into a mapping move the last-write time only now and then (when a written
    // page is first touched again); the file is left with the time of its last change,
    // as writes would have left it.
    struct stat st;
    if (mapWritten_ && fd_ >= 0) countFileCall(FileCall::Map);
    if (mapWritten_ && fd_ >= 0 && ::fstat(fd_, &st) == 0) {
        const timespec& was = st.st_mtim;
        const timespec& last = lastMapWrite_;
        if (last.tv_sec > was.tv_sec || (last.tv_sec == was.tv_sec && last.tv_nsec > was.tv_nsec)) {
            const timespec times[2] = {{0, UTIME_OMIT}, last};
            countFileCall(FileCall::Map);
            ::futimens(fd_, times);
        }
    }
    countFileCall(FileCall::Map);
    ::munmap(map_, mapLength_);
    map_ = nullptr;
    mapLength_ = 0;
    length_ = 0;
    mapWritten_ = false;
    committing_ = false;
}

}  // namespace platform
