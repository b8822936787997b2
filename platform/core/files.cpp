// Files with Windows sharing modes and byte-range locks: opening, reads and writes through
// the system, locks, names, folders and temporary files. The mapping of an exclusive file
// is in filemap.cpp.
#include "platform/core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/codepage.h"
#include "platform/core/diskfull.h"
#include "platform/core/faults.h"
#include "platform/core/filecalls.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// Reserved bytes for the sharing emulation. Every open takes shared locks on the bytes
// that describe it (what it accesses, what it denies); an open is refused when another
// open holds a byte that conflicts with it. Far above any offset the engine locks.
constexpr off_t kShareBase = 0x7FFFFFFFFFFFFF00LL;
constexpr off_t kShareReadAccess = kShareBase + 0;
constexpr off_t kShareWriteAccess = kShareBase + 1;
constexpr off_t kShareDeniesRead = kShareBase + 2;
constexpr off_t kShareDeniesWrite = kShareBase + 3;

bool ofdLock(int fd, short type, off_t start, off_t len)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = len;
    countFileCall(FileCall::Lock);
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// True when some other open file description holds a lock that a write lock on the
// range would conflict with.
bool heldByOther(int fd, off_t start, off_t len)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = len;
    countFileCall(FileCall::LockTest);
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

bool equalNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        if (x < 0x80 && y < 0x80 && ansiUpper(x) == ansiUpper(y)) continue;
        return false;
    }
    return true;
}

bool pathExists(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

}  // namespace

WinError winErrorFromErrno(int err, const char* path)
{
    using namespace winerr;
    switch (err) {
    case 0: return kSuccess;
    case ENOENT:
        if (path && *path) {
            fs::path parent = fs::path(path).parent_path();
            if (!parent.empty() && !directoryExists(parent.string())) return kPathNotFound;
        }
        return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return kAccessDenied;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EBADF: return kInvalidHandle;
    case ENOMEM: return kNotEnoughMemory;
    case EXDEV: return kNotSameDevice;
    case EROFS: return kWriteProtect;
    case EBUSY:
    case ETXTBSY: return kSharingViolation;
    case EAGAIN: return kLockViolation;
    case EEXIST: return kFileExists;
    case EINVAL: return kInvalidParameter;
    case ENOSPC:
    case EDQUOT: return kDiskFull;
    case ENOTEMPTY: return kDirNotEmpty;
    default: return kGeneralFailure;
    }
}

// ---------------------------------------------------------------------------------
// Names

namespace {

// How `name` is spelled in folder `dir` when it is there in another case; empty when not.
std::string nameInFolder(const std::string& dir, const std::string& name)
{
    std::string match;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (equalNoCase(e->d_name, name)) {
                match = e->d_name;
                break;
            }
        }
        ::closedir(d);
    }
    return match;
}

// What findExisting answers for a path that is not there as spelled.
std::string findRespelled(const std::string& path)
{
    fs::path p(path);
    // Mostly only the last name is spelled otherwise (a file not made yet, or made in
    // another case): when its folder is there as spelled, that folder alone is listed,
    // without checking each folder above it (every check a round trip on a network folder).
    const std::string last = p.filename().string();
    if (!last.empty() && last != "." && last != ".." && p.has_parent_path() && pathExists(p.parent_path().string())) {
        const std::string match = nameInFolder(p.parent_path().string(), last);
        return match.empty() ? path : (p.parent_path() / match).string();
    }
    fs::path result = p.root_path();
    bool first = true;
    bool found = true;  // every component so far exists on disk
    for (const auto& part : p.relative_path()) {
        std::string name = part.string();
        fs::path candidate = (first && result.empty()) ? fs::path(name) : result / name;
        first = false;
        if (!found || name == "." || name == ".." || pathExists(candidate.string())) {
            result = candidate;
            continue;
        }
        const std::string match = nameInFolder(result.empty() ? std::string(".") : result.string(), name);
        if (match.empty()) {
            // From here on nothing exists: the rest keeps the spelling it was given.
            found = false;
            result = candidate;
            continue;
        }
        result = result.empty() ? fs::path(match) : result / match;
    }
    return result.string();
}

// The status of `path` as spelled, or else as spelled on disk: one check for a path that
// is there as spelled (not a check to find the spelling and another for the status).
bool statExisting(const std::string& path, struct stat& st)
{
    if (path.empty()) return false;
    if (::stat(path.c_str(), &st) == 0) return true;
    const std::string real = findRespelled(path);
    return real != path && ::stat(real.c_str(), &st) == 0;
}

}  // namespace

std::string findExisting(const std::string& path)
{
    if (path.empty() || pathExists(path)) return path;
    return findRespelled(path);
}

bool fileExists(const std::string& path)
{
    struct stat st;
    return statExisting(path, st) && S_ISREG(st.st_mode);
}

bool directoryExists(const std::string& path)
{
    struct stat st;
    return statExisting(path, st) && S_ISDIR(st.st_mode);
}

WinError deleteFile(const std::string& path)
{
    std::string real = findExisting(path);
    if (WinError e = faults::Inject(faults::Kind::Remove, real)) return e;
    if (::unlink(real.c_str()) != 0) return winErrorFromErrno(errno, real.c_str());
    return winerr::kSuccess;
}

WinError renameFile(const std::string& from, const std::string& to)
{
    std::string real = findExisting(from);
    if (WinError e = faults::Inject(faults::Kind::Rename, real)) return e;
    if (::rename(real.c_str(), to.c_str()) != 0) return winErrorFromErrno(errno, real.c_str());
    return winerr::kSuccess;
}

WinError createDirectory(const std::string& path)
{
    if (::mkdir(path.c_str(), 0777) != 0) return winErrorFromErrno(errno, path.c_str());
    return winerr::kSuccess;
}

bool wildcardMatch(const std::string& mask, const std::string& name)
{
    // "*.*" is every name, with or without a dot, as on Windows.
    if (mask == "*.*" || mask == "*") return true;
    std::size_t m = 0, n = 0, starM = std::string::npos, starN = 0;
    auto same = [](char a, char b) {
        return ansiUpper(static_cast<unsigned char>(a)) == ansiUpper(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || same(mask[m], name[n]))) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    // "name.*" also matches "name" without an extension.
    if (m + 2 == mask.size() && mask[m] == '.' && mask[m + 1] == '*') return true;
    return m == mask.size();
}

WinError findFiles(const std::string& folder, const std::string& mask, std::vector<FoundFile>& out)
{
    out.clear();
    std::string dir = folder.empty() ? std::string(".") : findExisting(folder);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return errno == ENOENT || errno == ENOTDIR ? winerr::kPathNotFound : winErrorFromErrno(errno);
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (!wildcardMatch(mask, name)) continue;
        struct stat st;
        std::string full = (fs::path(dir) / name).string();
        if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        out.push_back({name, static_cast<std::int64_t>(st.st_size), st.st_mtime});
    }
    ::closedir(d);
    return out.empty() ? winerr::kFileNotFound : winerr::kSuccess;
}

// ---------------------------------------------------------------------------------
// File

File::~File() { close(); }

File::File(File&& other) noexcept
    : fd_(other.fd_),
      mode_(other.mode_),
      path_(std::move(other.path_)),
      locks_(std::move(other.locks_)),
      map_(other.map_),
      mapLength_(other.mapLength_),
      length_(other.length_),
      mapWritten_(other.mapWritten_),
      lastMapWrite_(other.lastMapWrite_),
      committing_(other.committing_)
{
    other.fd_ = -1;
    other.map_ = nullptr;
    other.mapLength_ = 0;
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = other.fd_;
        mode_ = other.mode_;
        path_ = std::move(other.path_);
        locks_ = std::move(other.locks_);
        map_ = other.map_;
        mapLength_ = other.mapLength_;
        length_ = other.length_;
        mapWritten_ = other.mapWritten_;
        lastMapWrite_ = other.lastMapWrite_;
        committing_ = other.committing_;
        other.fd_ = -1;
        other.map_ = nullptr;
        other.mapLength_ = 0;
    }
    return *this;
}

WinError File::open(const std::string& path, int mode) { return openImpl(path, mode, false); }

WinError File::create(const std::string& path, int mode) { return openImpl(path, mode, true); }

WinError File::openImpl(const std::string& path, int mode, bool create)
{
    close();
    const int access = mode & 0x0F;
    int share = mode & 0xF0;
    if (access > fmode::kOpenReadWrite || share > fmode::kShareDenyNone) return winerr::kInvalidParameter;
    if (share == fmode::kShareCompat) share = fmode::kShareExclusive;
    const bool wantsRead = access != fmode::kOpenWrite;
    const bool wantsWrite = access != fmode::kOpenRead || create;
    const bool deniesRead = share == fmode::kShareExclusive || share == fmode::kShareDenyRead;
    const bool deniesWrite = share == fmode::kShareExclusive || share == fmode::kShareDenyWrite;

    // The descriptor is always readable so that it can hold the sharing locks; a
    // write-only open is still refused reads by this class.
    int flags = (wantsWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    std::string real = path;
    int fd = -1;
    if (create) {
        // Made under the spelling a file of that name already has on disk.
        real = findExisting(path);
        flags |= O_CREAT;
    } else {
        // A file there as spelled is opened at once: no check of its spelling first (a
        // round trip more on a network folder); another spelling is looked for only when
        // the name as given is not there.
        countFileCall(FileCall::Open);
        fd = ::open(path.c_str(), flags, 0666);
        const int failure = errno;
        if (fd < 0 && failure == ENOENT) real = findExisting(path);
        if (fd < 0 && real == path) return winErrorFromErrno(failure, real.c_str());
    }
    if (fd < 0) {
        countFileCall(FileCall::Open);
        fd = ::open(real.c_str(), flags, 0666);
    }
    if (fd < 0) return winErrorFromErrno(errno, real.c_str());
    struct stat st;
    countFileCall(FileCall::Open);
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return winerr::kAccessDenied;
    }

    // Announce this open first, then look for conflicting opens: of two racing opens
    // at least the later one sees the other, so a conflict is never missed.
    bool ok = true;
    if (wantsRead) ok = ok && ofdLock(fd, F_RDLCK, kShareReadAccess, 1);
    if (wantsWrite) ok = ok && ofdLock(fd, F_RDLCK, kShareWriteAccess, 1);
    if (deniesRead) ok = ok && ofdLock(fd, F_RDLCK, kShareDeniesRead, 1);
    if (deniesWrite) ok = ok && ofdLock(fd, F_RDLCK, kShareDeniesWrite, 1);
    bool conflict = !ok;
    if (!conflict && wantsRead && heldByOther(fd, kShareDeniesRead, 1)) conflict = true;
    if (!conflict && wantsWrite && heldByOther(fd, kShareDeniesWrite, 1)) conflict = true;
    if (!conflict && deniesRead && heldByOther(fd, kShareReadAccess, 1)) conflict = true;
    if (!conflict && deniesWrite && heldByOther(fd, kShareWriteAccess, 1)) conflict = true;
    if (conflict) {
        countFileCall(FileCall::Close);
        ::close(fd);
        return winerr::kSharingViolation;
    }
    if (create) countFileCall(FileCall::Truncate);
    if (create && ::ftruncate(fd, 0) != 0) {
        int e = errno;
        ::close(fd);
        return winErrorFromErrno(e, real.c_str());
    }
    fd_ = fd;
    mode_ = mode;
    path_ = real;
    locks_.clear();
    return winerr::kSuccess;
}

void File::close()
{
    unmap();
    if (fd_ >= 0) countFileCall(FileCall::Close);
    if (fd_ >= 0) ::close(fd_);  // closing the description drops all of its locks
    fd_ = -1;
    locks_.clear();
}

WinError File::read(void* buf, std::size_t n, std::size_t* got)
{
    if (got) *got = 0;
    if (fd_ < 0) return winerr::kInvalidHandle;
    if ((mode_ & 0x0F) == fmode::kOpenWrite) return winerr::kAccessDenied;
    std::size_t total = 0;
    char* p = static_cast<char*>(buf);
    while (total < n) {
        countFileCall(FileCall::Read);
        ssize_t r = ::read(fd_, p + total, n - total);
        if (r < 0) {
            if (errno == EINTR) continue;
            if (got) *got = total;
            return winErrorFromErrno(errno);
        }
        if (r == 0) break;
        total += static_cast<std::size_t>(r);
    }
    if (got) *got = total;
    return winerr::kSuccess;
}

WinError File::readExact(void* buf, std::size_t n)
{
    std::size_t got = 0;
    WinError e = read(buf, n, &got);
    if (e) return e;
    return got == n ? winerr::kSuccess : winerr::kReadError;
}

WinError File::readAt(std::int64_t offset, void* buf, std::size_t n)
{
    if (fd_ < 0) return winerr::kInvalidHandle;
    if ((mode_ & 0x0F) == fmode::kOpenWrite) return winerr::kAccessDenied;
    if (offset < 0) return winerr::kReadError;
    if (map_ && offset <= length_ && n <= static_cast<std::uint64_t>(length_ - offset)) {
        std::memcpy(buf, map_ + offset, n);
        return winerr::kSuccess;
    }
    std::size_t total = 0;
    char* p = static_cast<char*>(buf);
    while (total < n) {
        countFileCall(FileCall::Read);
        ssize_t r = ::pread(fd_, p + total, n - total, static_cast<off_t>(offset) + static_cast<off_t>(total));
        if (r < 0) {
            if (errno == EINTR) continue;
            return winErrorFromErrno(errno);
        }
        if (r == 0) break;
        total += static_cast<std::size_t>(r);
    }
    return total == n ? winerr::kSuccess : winerr::kReadError;
}

WinError File::readAtUpTo(std::int64_t offset, void* buf, std::size_t n, std::size_t* got)
{
    *got = 0;
    if (fd_ < 0) return winerr::kInvalidHandle;
    if ((mode_ & 0x0F) == fmode::kOpenWrite) return winerr::kAccessDenied;
    if (offset < 0) return winerr::kReadError;
    if (map_) {
        const std::size_t there = offset < length_ ? static_cast<std::size_t>(length_ - offset) : 0;
        *got = std::min(n, there);
        if (*got > 0) std::memcpy(buf, map_ + offset, *got);
        return winerr::kSuccess;
    }
    for (;;) {
        countFileCall(FileCall::Read);
        const ssize_t r = ::pread(fd_, buf, n, static_cast<off_t>(offset));
        if (r >= 0) {
            *got = static_cast<std::size_t>(r);
            return winerr::kSuccess;
        }
        if (errno != EINTR) return winErrorFromErrno(errno);
    }
}

WinError File::write(const void* buf, std::size_t n) { return writeAt(-1, buf, n); }

namespace {

// A write refused for want of room (ENOSPC, EDQUOT, EFBIG) is noted for the message the
// operation ends with.
WinError refusedForRoom(WinError e)
{
    if (e == winerr::kWriteError || e == winerr::kDiskFull) noteDiskFull();
    return e;
}

}  // namespace

// A negative offset writes at the file position (and moves it).
WinError File::writeAt(std::int64_t offset, const void* buf, std::size_t n)
{
    if (fd_ < 0) return winerr::kInvalidHandle;
    if ((mode_ & 0x0F) == fmode::kOpenRead) return winerr::kAccessDenied;
    // Before the mapping is chosen, so a failure reaches a mapped file's copies too.
    if (faults::detail::on.load(std::memory_order_relaxed)) {
        // Whether the write makes the file longer, for the full-disk failure.
        struct stat st {};
        const std::int64_t at = offset >= 0 ? offset : static_cast<std::int64_t>(::lseek(fd_, 0, SEEK_CUR));
        const std::int64_t length = map_ ? length_ : (::fstat(fd_, &st) == 0 ? st.st_size : 0);
        if (const WinError e = faults::Inject(faults::Kind::Write, path_, at + static_cast<std::int64_t>(n) > length))
            return refusedForRoom(e);
    }
    return refusedForRoom(map_ ? writeMapped(offset, buf, n) : writeThrough(offset, buf, n));
}

WinError File::writeThrough(std::int64_t offset, const void* buf, std::size_t n)
{
    std::size_t total = 0;
    const char* p = static_cast<const char*>(buf);
    while (total < n) {
        countFileCall(FileCall::Write);
        ssize_t w = offset < 0 ? ::write(fd_, p + total, n - total)
                               : ::pwrite(fd_, p + total, n - total, static_cast<off_t>(offset) + static_cast<off_t>(total));
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno == ENOSPC || errno == EDQUOT || errno == EFBIG ? winerr::kWriteError : winErrorFromErrno(errno);
        }
        if (w == 0) return winerr::kWriteError;
        total += static_cast<std::size_t>(w);
    }
    return winerr::kSuccess;
}

WinError File::seek(std::int64_t offset, SeekFrom from, std::int64_t* newPos)
{
    if (fd_ < 0) return winerr::kInvalidHandle;
    int whence = from == SeekFrom::Begin ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
    countFileCall(FileCall::Seek);
    off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (r < 0) return winErrorFromErrno(errno);
    if (newPos) *newPos = r;
    return winerr::kSuccess;
}

std::int64_t File::position() const
{
    if (fd_ < 0) return -1;
    countFileCall(FileCall::Seek);
    return ::lseek(fd_, 0, SEEK_CUR);
}

std::int64_t File::size() const
{
    if (map_) return length_;
    struct stat st;
    if (fd_ >= 0) countFileCall(FileCall::Size);
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
    return st.st_size;
}

WinError File::truncate(std::int64_t size)
{
    if (fd_ < 0) return winerr::kInvalidHandle;
    if ((mode_ & 0x0F) == fmode::kOpenRead) return winerr::kAccessDenied;
    if (const WinError e = faults::Inject(faults::Kind::Truncate, path_)) return e;
    countFileCall(FileCall::Truncate);
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return winErrorFromErrno(errno);
    if (map_) {
        // A longer file would end in a hole.
        if (size > length_) unmap();
        else length_ = size;
    }
    return winerr::kSuccess;
}

// Pages changed through the mapping are marked dirty in the file cache when they are
// written, so the same call makes them durable. Committing leaves every page of the
// mapping read-only until it is written again, and that first copy into it costs more
// than a write call: a committed file is written with write calls from then on.
WinError File::commit()
{
    if (fd_ < 0) return winerr::kInvalidHandle;
    if (const WinError e = faults::Inject(faults::Kind::Commit, path_)) return e;
    if (map_) committing_ = true;
    countFileCall(FileCall::Commit);
    if (::fdatasync(fd_) != 0) return refusedForRoom(winErrorFromErrno(errno));
    return winerr::kSuccess;
}

std::time_t File::lastWriteTime(WinError* err) const
{
    struct stat st;
    if (fd_ >= 0) countFileCall(FileCall::Size);
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        if (err) *err = fd_ < 0 ? winerr::kInvalidHandle : winErrorFromErrno(errno);
        return 0;
    }
    if (err) *err = winerr::kSuccess;
    return st.st_mtime;
}

namespace {
bool overlaps(std::uint64_t a, std::uint64_t alen, std::uint64_t b, std::uint64_t blen)
{
    return a < b + blen && b < a + alen;
}
constexpr std::uint64_t kMaxLockEnd = static_cast<std::uint64_t>(kShareBase);
}  // namespace

WinError File::lock(std::uint64_t offset, std::uint64_t length)
{
    if (fd_ < 0) return winerr::kInvalidHandle;
    if (length == 0 || offset >= kMaxLockEnd || length > kMaxLockEnd - offset) return winerr::kInvalidParameter;
    for (const Range& r : locks_)
        if (overlaps(r.offset, r.length, offset, length)) return winerr::kLockViolation;
    // Write locks need a writable descriptor; a read-only open takes a read lock, which
    // still keeps every other open from locking the range.
    short type = (mode_ & 0x0F) == fmode::kOpenRead ? F_RDLCK : F_WRLCK;
    if (type == F_RDLCK && heldByOther(fd_, static_cast<off_t>(offset), static_cast<off_t>(length)))
        return winerr::kLockViolation;
    if (!ofdLock(fd_, type, static_cast<off_t>(offset), static_cast<off_t>(length))) {
        return errno == EAGAIN || errno == EACCES ? winerr::kLockViolation : winErrorFromErrno(errno);
    }
    locks_.push_back({offset, length});
    return winerr::kSuccess;
}

WinError File::lockShared(std::uint64_t offset, std::uint64_t length)
{
    if (fd_ < 0) return winerr::kInvalidHandle;
    if (length == 0 || offset >= kMaxLockEnd || length > kMaxLockEnd - offset) return winerr::kInvalidParameter;
    for (const Range& r : locks_)
        if (overlaps(r.offset, r.length, offset, length)) return winerr::kLockViolation;
    if (!ofdLock(fd_, F_RDLCK, static_cast<off_t>(offset), static_cast<off_t>(length)))
        return errno == EAGAIN || errno == EACCES ? winerr::kLockViolation : winErrorFromErrno(errno);
    locks_.push_back({offset, length});
    return winerr::kSuccess;
}

WinError File::unlock(std::uint64_t offset, std::uint64_t length)
{
    if (fd_ < 0) return winerr::kInvalidHandle;
    for (auto it = locks_.begin(); it != locks_.end(); ++it) {
        if (it->offset == offset && it->length == length) {
            ofdLock(fd_, F_UNLCK, static_cast<off_t>(offset), static_cast<off_t>(length));
            locks_.erase(it);
            return winerr::kSuccess;
        }
    }
    return winerr::kNotLocked;
}

WinError File::unlockSpan(std::uint64_t offset, std::uint64_t length)
{
    if (fd_ < 0) return winerr::kInvalidHandle;
    bool inside = false;
    for (const Range& r : locks_) {
        if (!overlaps(r.offset, r.length, offset, length)) continue;
        if (r.offset < offset || r.offset + r.length > offset + length) return winerr::kInvalidParameter;
        inside = true;
    }
    if (!inside) return winerr::kNotLocked;
    ofdLock(fd_, F_UNLCK, static_cast<off_t>(offset), static_cast<off_t>(length));
    locks_.erase(std::remove_if(locks_.begin(), locks_.end(),
                                [&](const Range& r) { return overlaps(r.offset, r.length, offset, length); }),
                 locks_.end());
    return winerr::kSuccess;
}

bool File::isLockedByOther(std::uint64_t offset, std::uint64_t length) const
{
    if (fd_ < 0 || length == 0) return false;
    return heldByOther(fd_, static_cast<off_t>(offset), static_cast<off_t>(length));
}

// ---------------------------------------------------------------------------------
// Temporary files and disk space

std::string tempFolder()
{
    const char* t = std::getenv("TMPDIR");
    if (t && *t && directoryExists(t)) return t;
    return "/tmp";
}

namespace {

WinError createUniqueIn(const std::string& folder, const std::string& prefix, std::string* path, int* fdOut)
{
    std::string templ = (fs::path(folder) / (prefix + "XXXXXX.TMP")).string();
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    int fd = ::mkstemps(buf.data(), 4);  // mkstemps creates the file with mode 0600
    if (fd < 0) {
        if (path) path->clear();
        return winErrorFromErrno(errno);
    }
    *fdOut = fd;
    if (path) *path = buf.data();
    return winerr::kSuccess;
}

}  // namespace

WinError createUniqueTempFile(const std::string& prefix, std::string* path)
{
    int fd = -1;
    const WinError e = createUniqueIn(tempFolder(), prefix, path, &fd);
    if (!e) ::close(fd);
    return e;
}

WinError createUniqueFileBeside(const std::string& original, const std::string& prefix, std::string* path)
{
    const std::string real = findExisting(original);
    struct stat st;
    if (::stat(real.c_str(), &st) != 0) {
        if (path) path->clear();
        return winErrorFromErrno(errno, real.c_str());
    }
    std::string folder = fs::path(real).parent_path().string();
    if (folder.empty()) folder = ".";
    int fd = -1;
    std::string made;
    WinError e = createUniqueIn(folder, prefix, &made, &fd);
    if (e) {
        if (path) path->clear();
        return e;
    }
    if (::fchmod(fd, st.st_mode & 07777) != 0) {
        e = winErrorFromErrno(errno);
        ::close(fd);
        ::unlink(made.c_str());
        if (path) path->clear();
        return e;
    }
    ::close(fd);
    if (path) *path = made;
    return winerr::kSuccess;
}

TempFileGuard::~TempFileGuard()
{
    if (!path_.empty()) ::unlink(path_.c_str());
}

WinError syncFolder(const std::string& folder)
{
    const std::string real = findExisting(folder.empty() ? std::string(".") : folder);
    const int fd = ::open(real.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return winErrorFromErrno(errno, real.c_str());
    countFileCall(FileCall::Commit);
    WinError e = winerr::kSuccess;
    // Some network file systems refuse to sync a folder; their server keeps names itself.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) e = winErrorFromErrno(errno, real.c_str());
    ::close(fd);
    return e;
}

bool openByOther(const std::string& path)
{
    const std::string real = findExisting(path);
    const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = heldByOther(fd, kShareBase, 4);
    ::close(fd);
    return held;
}

std::int64_t freeDiskBytes(const std::string& path)
{
    struct statvfs sv;
    std::string real = findExisting(path.empty() ? std::string(".") : path);
    if (::statvfs(real.c_str(), &sv) != 0) return -1;
    return static_cast<std::int64_t>(sv.f_bavail) * static_cast<std::int64_t>(sv.f_frsize);
}

}  // namespace platform
