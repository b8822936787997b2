/*
 * Provides helpers for file names, files on disk, directory searches and the conversion between
 * text and numbers. The name functions build on SplitFileName, and TextToFloat and TextToInt share
 * NormaliseNumberText. Platform errors are narrowed to 16-bit engine codes; some functions return
 * them, while EraseFiles and UniqueFilename report through the engine's error slot. A search runs
 * EngineFindFirst, then EngineFindNext until it answers nonzero, then EngineFindClose. The search
 * calls and FileDateOf share one last result, so LastFindResult must be read before the next of
 * them runs.
 */
#include "engine/dvutils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/dvcommon.h"
#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/core/decimaltext.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
// Overwritten by FileDateOf, EngineFindFirst and EngineFindNext, on success as well as on failure.
std::uint16_t g_lastFind = 0;

std::uint16_t code16(platform::WinError e) { return EngineCode(e); }
}  // namespace

// Large codes saturate instead of wrapping: 70000 becomes 65535, not 4464. A plain cast would turn
// 65536 into 0, which reads as success.
std::uint16_t EngineCode(platform::WinError error) { return static_cast<std::uint16_t>(error > 0xFFFF ? 0xFFFF : error); }

// --- File names ------------------------------------------------------------------------

SplitName SplitFileName(const std::string& path)
{
    // The folder keeps its slash and the extension its dot, so the three parts joined give the
    // path again: "/data/cust.dbf" splits into "/data/", "cust" and ".dbf". The dot is sought only
    // after the last slash, so a dot in a folder name is not taken for an extension.
    SplitName r;
    std::size_t slash = path.find_last_of('/');
    std::string file = path;
    if (slash != std::string::npos) {
        r.folder = path.substr(0, slash + 1);
        file = path.substr(slash + 1);
    }
    std::size_t dot = file.find_last_of('.');
    if (dot == std::string::npos) {
        r.name = file;
    } else {
        r.name = file.substr(0, dot);
        r.extension = file.substr(dot);
    }
    return r;
}

// The extension is given without its dot. A path that already has one is returned unchanged, and
// even a lone final dot counts, so "cust." stays as it is. Blanks after the name are cut before
// the extension is added.
std::string DefaultExtension(const std::string& path, const std::string& extension)
{
    SplitName p = SplitFileName(path);
    if (!p.extension.empty()) return path;
    return p.folder + TrimTrailing(p.name) + "." + extension;
}

std::string ChangeExtension(const std::string& path, const std::string& extension)
{
    SplitName p = SplitFileName(path);
    return p.folder + p.name + "." + extension;
}

std::string RemoveExtension(const std::string& path)
{
    SplitName p = SplitFileName(path);
    return p.folder + p.name;
}

// The companion follows the letter case of the table's extension, which matters where file names
// are case-sensitive. With "mdx", "cust.dbf" gives "cust.mdx" and "cust.DBF" gives "cust.MDX". A
// mixed-case or absent extension gives upper case.
std::string CompanionFileName(const std::string& tablePath, const std::string& extension)
{
    const std::string tableExt = SplitFileName(tablePath).extension;
    const bool lower = !tableExt.empty() &&
                       std::none_of(tableExt.begin(), tableExt.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    return ChangeExtension(tablePath, lower ? platform::ansiLower(extension) : platform::ansiUpper(extension));
}

// Dots and double slashes are resolved in the text alone, without following links. If no absolute
// path can be formed, the input comes back unchanged.
std::string ExpandName(const std::string& path)
{
    std::error_code ec;
    fs::path abs = fs::absolute(fs::path(path), ec);
    if (ec) return path;
    return abs.lexically_normal().string();
}

std::string FileNameAndExt(const std::string& path)
{
    SplitName p = SplitFileName(path);
    return p.name + p.extension;
}

std::string FileBaseName(const std::string& path) { return SplitFileName(path).name.substr(0, 64); }

std::string ShortPathName(const std::string& path) { return platform::findExisting(path); }

bool FileExistsShort(const std::string& path) { return platform::fileExists(path); }

// Answers 0 when the time cannot be read; the reason is then in LastFindResult.
std::time_t FileDateOf(const platform::File& file)
{
    platform::WinError e = 0;
    std::time_t t = file.lastWriteTime(&e);
    g_lastFind = code16(e);
    return e ? 0 : t;
}

bool IsFileDatedToday(const std::string& path)
{
    if (!platform::fileExists(path)) return false;
    platform::File f;
    platform::WinError e = f.open(path, platform::fmode::kSharedReadWrite);
    // If sharing with writers is refused, a second open with the narrower mode is tried before
    // giving up.
    if (e == platform::winerr::kAccessDenied || e == platform::winerr::kSharingViolation)
        e = f.open(path, platform::fmode::kSharedRead);
    if (e) return false;
    std::time_t stamp = FileDateOf(f);
    f.close();
    // A stamp of 0 stands for an unreadable time and must not be compared as a date.
    if (stamp == 0) return false;
    std::time_t now = std::time(nullptr);
    std::tm a{}, b{};
    localtime_r(&stamp, &a);
    localtime_r(&now, &b);
    // Compares local calendar days, not a span of 24 hours: a file written at 23:59 is no longer
    // of today two minutes later.
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

std::uint16_t EraseFile(const std::string& path)
{
    // The exclusive open refuses a file that another program or user holds open.
    platform::File f;
    platform::WinError e = f.open(path, platform::fmode::kExclusiveRead);
    if (e) return code16(e);
    // The path is taken from the open file before it closes, and the deletion waits until this
    // function's own exclusive handle is gone.
    std::string real = f.path();
    f.close();
    return code16(platform::deleteFile(real));
}

// A name without wildcards is erased directly and reports its own code. With a mask, every match
// is tried even after a failure; the files that remain are counted and reported together as code
// 5, whatever their single codes were.
void EraseFiles(const std::string& pathOrMask)
{
    SetErrorCode(0);
    if (pathOrMask.find_first_of("*?") == std::string::npos) {
        std::uint16_t c = EraseFile(pathOrMask);
        if (c) SetError(c, "Error erasing " + pathOrMask);
        return;
    }
    SplitName p = SplitFileName(ExpandName(pathOrMask));
    std::vector<platform::FoundFile> found;
    platform::WinError start = platform::findFiles(p.folder, p.name + p.extension, found);
    // A failed search leaves its code in the error slot without a message of its own.
    SetErrorCode(code16(start));
    int failed = 0;
    for (const auto& f : found)
        if (EraseFile(p.folder + f.name) != 0) ++failed;
    if (failed) SetError(5, "Could not erase " + std::to_string(failed) + " files like " + pathOrMask);
}

// An empty result means failure, with the code in the error slot.
std::string UniqueFilename()
{
    std::string path;
    platform::WinError e = platform::createUniqueTempFile("DVP", &path);
    if (e) {
        SetError(code16(e), "Error requesting unique file name [UniqueFilename]");
        return {};
    }
    return path;
}

std::int64_t DiskFreeKB(const std::string& path)
{
    // An unknown size answers the largest 32-bit value, not 0, so a caller that compares it with
    // the space it needs is not stopped.
    constexpr std::int64_t kUnknown = 2147483647;
    std::int64_t bytes = platform::freeDiskBytes(path);
    if (bytes < 0) return kUnknown;
    return bytes / 1024;
}

std::int64_t DriveFreeKB(int drive)
{
    // Drives are folders here: 0 is the current folder, any lettered drive the root.
    return DiskFreeKB(drive == 0 ? std::string(".") : std::string("/"));
}

// All matches are collected here at once and EngineFindNext only walks the list, so files created
// or erased during the search do not change it. The first match is already in rec on return.
std::uint16_t EngineFindFirst(const std::string& pathMask, SearchRec& rec)
{
    SplitName p = SplitFileName(pathMask);
    rec = SearchRec{};
    platform::WinError e = platform::findFiles(p.folder, p.name + p.extension, rec.found);
    g_lastFind = code16(e);
    if (e) return g_lastFind;
    return EngineFindNext(rec);
}

std::uint16_t EngineFindNext(SearchRec& rec)
{
    if (rec.next >= rec.found.size()) {
        g_lastFind = 18;  // no more files
        return g_lastFind;
    }
    const auto& f = rec.found[rec.next++];
    rec.name = f.name;
    rec.size = f.size;
    rec.time = f.writeTime;
    g_lastFind = 0;
    return 0;
}

// With the list emptied, a later EngineFindNext answers 18.
void EngineFindClose(SearchRec& rec)
{
    rec.found.clear();
    rec.next = 0;
}

std::uint16_t LastFindResult() { return g_lastFind; }

std::uint64_t TickSeconds() { return platform::tickCountMs() / 1000; }

// --- Text ------------------------------------------------------------------------------

namespace {
// The cast matters where char is signed: accented letters above 127 would be negative and be
// trimmed as blanks. Tabs, line ends and NUL count as blank.
bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string TrimTrailing(const std::string& s)
{
    std::size_t end = s.size();
    while (end > 0 && isBlankOrControl(s[end - 1])) --end;
    return s.substr(0, end);
}

std::string TrimLeading(const std::string& s)
{
    std::size_t b = 0;
    while (b < s.size() && isBlankOrControl(s[b])) ++b;
    return s.substr(b);
}

std::string TrimBoth(const std::string& s) { return TrimLeading(TrimTrailing(s)); }

std::string UpperText(const std::string& s) { return platform::ansiUpper(s); }

char CharUpperOf(char c) { return static_cast<char>(platform::ansiUpper(static_cast<unsigned char>(c))); }
char CharLowerOf(char c) { return static_cast<char>(platform::ansiLower(static_cast<unsigned char>(c))); }

bool StartsWithLetter(const std::string& s) { return !s.empty() && platform::ansiIsAlpha(static_cast<unsigned char>(s[0])); }

// Occurrences do not overlap, unlike in At: "aa" is counted twice in "aaaa", while At finds it at
// three positions.
int Occurs(const std::string& sought, const std::string& text)
{
    if (sought.empty() || text.empty()) return 0;
    int count = 0;
    std::size_t pos = 0;
    while ((pos = text.find(sought, pos)) != std::string::npos) {
        ++count;
        pos += sought.size();
    }
    return count;
}

// Gives the 1-based position of the nth occurrence, or 0 when there is none. A negative n counts
// from the end: in "banana", At(2, "a") is 4 and At(-1, "a") is 6.
int At(int n, const std::string& sought, const std::string& text)
{
    if (n == 0 || sought.empty() || text.empty() || sought.size() > text.size()) return 0;
    if (n > 0) {
        std::size_t pos = 0;
        for (int k = 0;; ++k) {
            pos = text.find(sought, pos);
            if (pos == std::string::npos) return 0;
            if (k == n - 1) return static_cast<int>(pos) + 1;
            ++pos;  // overlapping occurrences count
        }
    }
    std::size_t pos = text.size() - sought.size();
    for (int k = 0;; ++k) {
        pos = text.rfind(sought, pos);
        if (pos == std::string::npos) return 0;
        if (k == -n - 1) return static_cast<int>(pos) + 1;
        // Stepping back from position 0 would wrap the unsigned position round and start the
        // search from the end again.
        if (pos == 0) return 0;
        --pos;
    }
}

// A negative count has to be caught, since it would turn into a huge unsigned length.
std::string RepeatChar(char c, int count) { return count <= 0 ? std::string() : std::string(count, c); }

std::string PadText(const std::string& s, int width)
{
    if (width <= 0 || static_cast<int>(s.size()) >= width) return s;
    return s + std::string(width - s.size(), ' ');
}

// Both texts are built before the call, whatever the condition.
std::string IfText(bool condition, const std::string& a, const std::string& b) { return condition ? a : b; }

// The width is a minimum: 42 in width 5 gets three leading blanks, while a longer number is
// returned whole and never cut.
std::string IntToText(long long value, int width)
{
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
    return s;
}

std::string FixedText(double value, int decimals) { return platform::roundedDecimalText(value, decimals); }

std::string FloatToText(double value, int width, int decimals)
{
    std::string s = FixedText(value, decimals);
    // The fixed text is written with a point, which is exchanged here for the configured
    // separator.
    if (decimals != 0 && DecimalSeparator() != '.') {
        std::size_t dot = s.find('.');
        if (dot != std::string::npos) s[dot] = DecimalSeparator();
    }
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
    return s;
}

namespace {
void removeAll(std::string& s, char c) { s.erase(std::remove(s.begin(), s.end(), c), s.end()); }
}  // namespace

// Reads a whole number limited to -32768..32767, so "40000" gives 32767. Thousands marks are
// dropped and reading stops at the decimal separator: with a point as separator, "1,234.9" gives
// 1234. Text without leading digits gives 0.
int TextToSmallInt(const std::string& text)
{
    if (text.empty()) return 0;
    std::string s = text;
    std::size_t b = s.find_first_not_of(' ');
    s = b == std::string::npos ? std::string() : s.substr(b);
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    b = s.find_first_not_of(' ');
    s = b == std::string::npos ? std::string() : s.substr(b);
    removeAll(s, DecimalSeparator() == '.' ? ',' : '.');
    std::size_t dollar = s.find('$');
    if (dollar != std::string::npos) s.erase(dollar, 1);
    std::size_t blank = s.find(' ');
    if (blank != std::string::npos) s.resize(blank);
    std::size_t run = 0;
    while (run < s.size() && (isDigit(s[run]) || s[run] == '-')) ++run;
    // The run may still hold a minus inside it; the loop below stops there, so "12-5" reads as 12.
    s.resize(run);
    // Read an optional sign and the digits that follow; anything after them is ignored.
    bool negative = false;
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') {
        negative = true;
        ++i;
    }
    long long v = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        v = v * 10 + (s[i] - '0');
        // Holding the value at 100000 keeps long digit strings from overflowing while staying
        // outside the final range, so the limits below still apply.
        if (v > 100000) v = 100000;  // saturate; limited below
    }
    if (negative) v = -v;
    if (v > 32767) v = 32767;
    if (v < -32768) v = -32768;
    return static_cast<int>(v);
}

// Rewrites the text in place into the form from_chars expects: a point for decimals, no thousands
// marks, no plus sign and a digit before the point. With a comma as separator, "1.234,50" becomes
// "1234.50". Text without a usable number may end up empty, which the callers read as 0.
void NormaliseNumberText(std::string& s)
{
    if (s.empty()) return;
    removeAll(s, '$');
    std::size_t b = s.find_first_not_of(" +");
    s = b == std::string::npos ? std::string() : s.substr(b);
    if (!s.empty() && s[0] == '-') {
        // Blanks and further signs after the minus are skipped, so "- 5" becomes "-5", and a lone
        // minus leaves nothing. The zero is put in before the sign returns, which turns "-.5" into
        // "-0.5".
        b = s.find_first_not_of(" +-");
        if (b == std::string::npos) {
            s.clear();
            return;
        }
        s = s.substr(b);
        if (s[0] == DecimalSeparator()) s.insert(0, 1, '0');
        s.insert(0, 1, '-');
    }
    if (DecimalSeparator() == '.') {
        removeAll(s, ',');
    } else {
        // The points must go before the separator becomes a point, or the decimal point would be
        // removed along with the thousands marks.
        removeAll(s, '.');
        std::size_t d = s.find(DecimalSeparator());
        if (d != std::string::npos) s[d] = '.';
    }
    if (!s.empty() && s[0] == '.') s.insert(0, 1, '0');
    std::size_t blank = s.find(' ');
    if (blank != std::string::npos) s.resize(blank);
    std::size_t run = 0;
    while (run < s.size() && (isDigit(s[run]) || s[run] == '.' || (s[run] == '-' && run == 0))) ++run;
    s.resize(run);
    if (!s.empty() && s.back() == '.') s.pop_back();
}

double TextToFloat(const std::string& text)
{
    std::string s = text;
    NormaliseNumberText(s);
    if (s.empty()) return 0.0;
    double v = 0.0;
    std::from_chars(s.data(), s.data() + s.size(), v);  // reads the valid prefix
    return v;
}

// The fraction is cut off, not rounded: "-3.9" gives -3.
long long TextToInt(const std::string& text)
{
    std::string s = text;
    NormaliseNumberText(s);
    if (s.empty()) return 0;
    std::size_t dot = s.find('.');
    if (dot != std::string::npos) s.resize(dot);
    long long v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars leaves v unchanged on overflow, so without this a number that is too large would
    // read as 0.
    if (res.ec == std::errc::result_out_of_range)
        v = s[0] == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    return v;
}

// Removes each free-standing occurrence and says whether there was one. The text comes back in
// upper case and trimmed even if nothing was removed, and the word itself must be given in upper
// case to match.
bool RemoveWord(const std::string& word, std::string& text)
{
    text = UpperText(text);
    if (word.empty()) {
        text = TrimBoth(text);
        return false;
    }
    bool removed = false;
    int n = 1;
    for (;;) {
        int pos = At(n, word, text);
        if (pos == 0) break;
        std::size_t after = static_cast<std::size_t>(pos - 1) + word.size();
        char c = after < text.size() ? text[after] : '\0';
        // A word that runs on into a name or a path is part of it, not a clause.
        bool partOfName = c != '\0' && (isDigit(c) || c == '\\' || c == '/' || c == '_' ||
                                        platform::ansiIsAlpha(static_cast<unsigned char>(c)));
        if (partOfName) {
            // n counts the occurrences to pass over. After a removal it stays the same, because
            // the next occurrence moves up into that place. For "FOR" in "FORMAT FOR", the first
            // match runs on into M and is skipped, the second ends the text and is removed,
            // leaving "FORMAT".
            ++n;
            continue;
        }
        text.erase(static_cast<std::size_t>(pos - 1), word.size());
        removed = true;
    }
    text = TrimBoth(text);
    return removed;
}

}  // namespace engine
