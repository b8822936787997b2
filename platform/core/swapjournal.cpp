/*
 * Replaces a set of files as one by putting a journal on disk ahead of the renames, and finishes
 * or reverses a swap that was cut short. FileSwap::run writes and syncs the journal, then moves
 * each old file aside and the new one in; RecoverSwap reads a journal back and drops, undoes or
 * completes the swap according to how far the journal was written. Both work from the same list of
 * steps, and the helpers look at which files exist, so they can be run again from the point they
 * reached. The journal is removed last, while its lock is still held.
 */
#include "platform/core/swapjournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <set>
#include <sstream>

#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/sysmsg.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr const char* kHeading = "VENDARO CAMBIO 1";
constexpr const char* kEnd = "FIN";
constexpr const char* kUndo = "DESHACER";

std::string join(const std::string& folder, const std::string& relative) { return (fs::path(folder) / relative).string(); }

// The aside name lies in the same folder, so moving there is a plain rename: "D/A.DBF" gives
// "D/.A.DBF.VNDANT".
std::string asideOf(const std::string& path)
{
    const fs::path p(path);
    return (p.parent_path() / ("." + p.filename().string() + kSwapAside)).string();
}

// lstat does not follow links, so a link with a missing target still counts as present. A failure
// of the call reads as absent.
bool exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Removal that counts a missing file as removed.
WinError removeIfThere(const std::string& path)
{
    if (!exists(path)) return winerr::kSuccess;
    return deleteFile(path);
}

// Succeeds only once the text is synced, because the renames must not reach the disk ahead of the
// journal that describes them.
WinError writeAll(int fd, const std::string& text)
{
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return winerr::kWriteError;
        done += static_cast<std::size_t>(w);
    }
    return ::fsync(fd) == 0 ? winerr::kSuccess : winerr::kWriteError;
}

// Tries the lock without waiting. It belongs to the open file and not to the process, so a second
// open of the journal within this same process is refused too.
bool lockJournal(int fd)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

struct Journal {
    struct Step {
        std::string from, to;
        bool existed = false;
    };
    std::vector<Step> steps;
    // Set when the end line's count equals the number of steps read; until then no rename can have
    // begun.
    bool ended = false;
    bool undo = false;
};

Journal parse(const std::string& text)
{
    Journal j;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeading) return j;
    while (std::getline(in, line)) {
        if (line == kUndo) {
            // An undo line counts only after a valid end line.
            j.undo = j.ended;
            continue;
        }
        std::istringstream fields(line);
        std::string kind;
        std::getline(fields, kind, '\t');
        if (kind == "P" && !j.ended) {
            Journal::Step s;
            std::string existed;
            std::getline(fields, s.from, '\t');
            std::getline(fields, s.to, '\t');
            std::getline(fields, existed, '\t');
            s.existed = existed == "1";
            j.steps.push_back(s);
        } else if (kind == kEnd) {
            std::string count;
            std::getline(fields, count, '\t');
            // The count shows up lost lines: an end line saying 3 after two steps leaves the
            // journal unended.
            j.ended = count == std::to_string(j.steps.size());
        }
    }
    return j;
}

std::string folderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

// Makes the names in every folder of the steps durable.
WinError syncFolders(const std::string& folder, const std::vector<Journal::Step>& steps)
{
    std::set<std::string> folders{folder};
    for (const auto& s : steps) folders.insert(folderOf(join(folder, s.to)));
    // A failure does not stop the loop, so the other folders still get synced; the first error is
    // the one returned.
    WinError first = winerr::kSuccess;
    for (const std::string& f : folders)
        if (WinError e = syncFolder(f); e && !first) first = e;
    return first;
}

// Each step forward from whatever point it reached; the new files were whole already.
WinError complete(const std::string& folder, const std::vector<Journal::Step>& steps)
{
    for (const auto& s : steps) {
        const std::string from = join(folder, s.from), to = join(folder, s.to);
        // A missing new file means this step's rename was already done, which lets an interrupted
        // completion be run again.
        if (exists(from))
            if (WinError e = renameFile(from, to)) return e;
    }
    // The new names must be durable before the old files go, or a power cut could lose both.
    if (WinError e = syncFolders(folder, steps)) return e;
    for (const auto& s : steps)
        if (WinError e = removeIfThere(asideOf(join(folder, s.to)))) return e;
    return winerr::kSuccess;
}

// Each step back: the old file into its place, the new one gone.
WinError undo(const std::string& folder, const std::vector<Journal::Step>& steps)
{
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const std::string from = join(folder, it->from), to = join(folder, it->to), aside = asideOf(to);
        // An aside file shows that the old one was moved, so it goes back into its place. Without
        // one, a place that existed before still has its old file, or has it back already, and is
        // left alone. A place that was empty is cleared only if the new file has left `from`.
        if (exists(aside)) {
            if (WinError e = renameFile(aside, to)) return e;
        } else if (!it->existed && !exists(from)) {
            if (WinError e = removeIfThere(to)) return e;
        }
        // The new file goes as well, so after an undone swap the caller has to produce it again.
        if (WinError e = removeIfThere(from)) return e;
    }
    return syncFolders(folder, steps);
}

// Removes the journal for good: its name gone from a synced folder.
WinError dropJournal(const std::string& folder)
{
    if (WinError e = removeIfThere(join(folder, kSwapJournal))) return e;
    return syncFolder(folder);
}

std::string readAll(int fd)
{
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::pread(fd, buf, sizeof buf, static_cast<off_t>(text.size()))) > 0)
        text.append(buf, static_cast<std::size_t>(n));
    return text;
}

bool startsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

bool endsWithNoCase(const std::string& s, const std::string& tail)
{
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[s.size() - tail.size() + i])) !=
            std::toupper(static_cast<unsigned char>(tail[i])))
            return false;
    return true;
}

bool uniqueLetters(const std::string& s, std::size_t from, std::size_t n)
{
    if (s.size() < from + n) return false;
    for (std::size_t i = from; i < from + n; ++i)
        if (!std::isalnum(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

}  // namespace

FileSwap::FileSwap(std::string folder)
{
    std::error_code ec;
    // Links are resolved here just as in add(), so that paths inside the folder compare as inside
    // it.
    folder_ = fs::weakly_canonical(fs::path(findExisting(folder)), ec).string();
    if (ec) folder_ = folder;
}

void FileSwap::add(const std::string& from, const std::string& to)
{
    std::error_code ec;
    const fs::path base(folder_);
    auto relative = [&](const std::string& p) {
        const fs::path full = fs::weakly_canonical(fs::path(p), ec);
        const fs::path r = full.lexically_relative(base);
        // With folder "/d", "/d/2024/A.DBF" becomes "2024/A.DBF", while "/e/A.DBF" becomes
        // "../e/A.DBF" and marks the swap as outside. The mark is never cleared, and run() then
        // refuses before touching a file.
        if (ec || r.empty() || *r.begin() == "..") outside_ = true;
        return r.generic_string();
    };
    Step s;
    s.from = relative(from);
    s.to = relative(to);
    // Looked up now and not in run(), so the place must not appear or vanish between the two
    // calls.
    s.existed = exists(join(folder_, s.to));
    steps_.push_back(s);
}

WinError FileSwap::run()
{
    if (outside_) return winerr::kAccessDenied;
    const std::string journal = join(folder_, kSwapJournal);
    // O_EXCL lets just one desktop create the journal. O_CLOEXEC keeps a program started meanwhile
    // from inheriting the descriptor, which would hold the lock after this one is closed.
    int fd = ::open(journal.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        // A swap another desktop left: finished first, or still at work.
        if (RecoverSwap(folder_) == SwapRecovery::Busy) return winerr::kSharingViolation;
        fd = ::open(journal.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    if (fd < 0) return errno == EEXIST ? winerr::kSharingViolation : winerr::kAccessDenied;
    // Another desktop can open the new journal before it is locked here; if that one holds the
    // lock, this swap is refused with nothing moved.
    if (!lockJournal(fd)) {
        ::close(fd);
        return winerr::kSharingViolation;
    }
    std::vector<Journal::Step> steps;
    std::string text = std::string(kHeading) + "\n";
    for (const Step& s : steps_) {
        text += "P\t" + s.from + "\t" + s.to + "\t" + (s.existed ? "1" : "0") + "\n";
        steps.push_back({s.from, s.to, s.existed});
    }
    text += std::string(kEnd) + "\t" + std::to_string(steps_.size()) + "\n";
    WinError e = writeAll(fd, text);
    // The folder is synced too, because a journal whose name is lost in a crash could not be found
    // again.
    if (!e) e = syncFolder(folder_);
    if (e) {
        ::unlink(journal.c_str());
        ::close(fd);
        return e;
    }

    for (const Step& s : steps_) {
        const std::string from = join(folder_, s.from), to = join(folder_, s.to);
        // The old file moves aside before the new one moves in, since undo() needs it. Between the
        // two renames the place is empty.
        if (s.existed && (e = renameFile(to, asideOf(to)))) break;
        if ((e = renameFile(from, to))) break;
    }
    if (!e) e = syncFolders(folder_, steps);
    if (e) {
        // Refused half-way: every place back as it was, the undo journaled first. An undo
        // cut short leaves the journal for the next desktop to finish it.
        writeAll(fd, std::string(kUndo) + "\n");
        if (!undo(folder_, steps)) dropJournal(folder_);
        ::close(fd);
        // The caller gets the code of the step that was refused, not the outcome of the undo.
        return e;
    }
    bool tidy = true;
    // The removal stands first in the expression so that it runs for each step even after one has
    // failed.
    for (const Step& s : steps_) tidy = !removeIfThere(asideOf(join(folder_, s.to))) && tidy;
    if (tidy) dropJournal(folder_);  // else the next desktop removes what is left
    ::close(fd);
    return winerr::kSuccess;
}

SwapRecovery RecoverSwap(const std::string& folderGiven)
{
    const std::string folder = folderGiven;
    const std::string journal = join(folder, kSwapJournal);
    const int fd = ::open(journal.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return SwapRecovery::None;
    if (!lockJournal(fd)) {
        ::close(fd);
        return SwapRecovery::Busy;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_nlink == 0) {  // finished by another desktop meanwhile
        ::close(fd);
        return SwapRecovery::None;
    }
    const Journal j = parse(readAll(fd));
    SwapRecovery r = SwapRecovery::Dropped;
    WinError e = winerr::kSuccess;
    if (!j.ended) {
        // No rename has begun, so only the new files named so far are removed and the old ones
        // stay untouched.
        for (const auto& s : j.steps) removeIfThere(join(folder, s.from));
    } else if (j.undo) {
        e = undo(folder, j.steps);
        r = SwapRecovery::Undone;
    } else {
        e = complete(folder, j.steps);
        r = SwapRecovery::Completed;
    }
    // Removed while the lock is still held, so a desktop that already has the journal open finds
    // it without a link once it gets the lock.
    if (!e) e = dropJournal(folder);
    ::close(fd);
    // Failures are reported as Busy too, which callers turn into the sharing error.
    if (e) return SwapRecovery::Busy;  // left for the next try, never half-read
    // The box comes after the close, so the lock is not held while the user reads it.
    if (r != SwapRecovery::Dropped)
        showSystemMessage(utf8ToAnsi(SwapNoticeText(r)), "VENDARO_LOCAL", mb::kOk | mb::kIconWarning);
    return r;
}

WinError RecoverSwapsAbove(const std::string& file)
{
    fs::path folder = fs::path(file).parent_path();
    if (folder.empty()) folder = ".";
    // For "D/2024/1T/A.DBF" the folders tried are "D/2024/1T", "D/2024" and "D". A shorter
    // relative path becomes empty sooner and ends the loop.
    for (int level = 0; level < 3 && !folder.empty(); ++level) {
        if (exists((folder / kSwapJournal).string()))
            if (RecoverSwap(folder.string()) == SwapRecovery::Busy) return winerr::kSharingViolation;
        // The parent of the root is the root itself, so going on would only look there again.
        if (folder == folder.root_path()) break;
        folder = folder.parent_path();
    }
    return winerr::kSuccess;
}

// Every value but Undone gets the completed text; RecoverSwap asks only for Undone and Completed.
std::string SwapNoticeText(SwapRecovery r)
{
    if (r == SwapRecovery::Undone)
        return "Aviso de Recuperación:\rUna sustitución de ficheros de datos quedó interrumpida.\r"
               "Se ha deshecho: los ficheros quedan como estaban antes.";
    return "Aviso de Recuperación:\rUna restauración u ordenación de ficheros de datos quedó interrumpida.\r"
           "Se ha completado ahora: todos los ficheros quedan sustituidos.";
}

bool IsProgramTemporary(const std::string& name)
{
    if (name == kSwapJournal) return true;
    if (name.size() > 1 && name[0] == '.' && endsWithNoCase(name, kSwapAside)) return true;
    // The archive layer's files in progress: ".<name>.XXXXXX".
    if (name.size() > 8 && name[0] == '.' && name[name.size() - 7] == '.' && uniqueLetters(name, name.size() - 6, 6))
        return true;
    // The engine's private copies: "<prefix>XXXXXX.TMP" and the memo pack's "$$$" file.
    for (const char* prefix : {"PACK", "MDX", "DVP"}) {
        const std::string p(prefix);
        // "PACKa1B2c3.TMP" has 14 characters: the prefix's 4, six letters or digits, and the 4 of
        // the ending. The prefix must match in case, the ending need not.
        if (name.size() == p.size() + 10 && startsWith(name, p) && uniqueLetters(name, p.size(), 6) &&
            endsWithNoCase(name, ".TMP"))
            return true;
    }
    return endsWithNoCase(name, ".$$$");
}

}  // namespace platform
