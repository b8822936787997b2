// A Windows profile file read and written one key at a time (see inifile.h).
#include "platform/core/inifile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/core/filecalls.h"
#include "platform/core/files.h"

namespace platform {

namespace {

using Lines = std::vector<std::string>;  // ANSI, without their line ends

std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool sameName(const std::string& a, const std::string& b) { return ansiUpper(trim(a)) == ansiUpper(trim(b)); }

// The file's whole text; empty when it does not exist (or cannot be read, as Windows reads
// it). One open, reads and a close, counted with the other file calls of the process.
std::string readBytes(const std::string& path)
{
    const std::string name = findExisting(path);
    countFileCall(FileCall::Open);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string bytes;
    struct stat st {};
    countFileCall(FileCall::Size);
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        // As long as the file said it was: one read, unless it is cut short meanwhile.
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            countFileCall(FileCall::Read);
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    countFileCall(FileCall::Close);
    ::close(fd);
    return bytes;
}

// The file's lines; none when it does not exist.
Lines readLines(const std::string& path)
{
    std::string bytes = readBytes(path);
    // An editor that saved the file as UTF-8 puts a byte-order mark before the first
    // section; unread it would join that section's name and hide every key of it. The mark
    // says the text is UTF-8, so it is taken back to Windows-1252 (the next write stores it so).
    static constexpr std::string_view kMarca = "\xEF\xBB\xBF";
    if (bytes.compare(0, kMarca.size(), kMarca) == 0) bytes = utf8ToAnsi(std::string_view(bytes).substr(kMarca.size()));
    Lines lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

// The section name of a "[name]" line.
std::optional<std::string> sectionOf(const std::string& line)
{
    const std::string t = trim(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    const auto close = t.find(']');
    return t.substr(1, close == std::string::npos ? std::string::npos : close - 1);
}

// The key name of a "key=value" line; comments and text without "=" have none.
std::optional<std::string> keyOf(const std::string& line)
{
    const std::string t = trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    const auto eq = t.find('=');
    if (eq == std::string::npos) return std::nullopt;
    return trim(t.substr(0, eq));
}

// Where a section's lines are: its header line and the line after its last line.
struct Place {
    std::size_t header = 0, end = 0;
};

std::optional<Place> findSection(const Lines& lines, const std::string& section)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = sectionOf(lines[i]);
        if (!name || !sameName(*name, section)) continue;
        Place p{i, i + 1};
        while (p.end < lines.size() && !sectionOf(lines[p.end])) ++p.end;
        return p;
    }
    return std::nullopt;
}

std::optional<std::size_t> findKey(const Lines& lines, const Place& place, const std::string& key)
{
    for (std::size_t i = place.header + 1; i < place.end; ++i) {
        const auto name = keyOf(lines[i]);
        if (name && sameName(*name, key)) return i;
    }
    return std::nullopt;
}

std::string valueOf(const std::string& line)
{
    std::string v = trim(line.substr(line.find('=') + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (v.size() > IniFile::kMaxValue) v.resize(IniFile::kMaxValue);
    return v;
}

// A line break inside a value would make a line of its own in the file.
std::string oneLine(std::string s)
{
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

[[noreturn]] void unableToWrite(const std::string& path) { throw Exception("Unable to write to " + path); }

// The whole file written again beside it and put in its place, so that a write cut short
// never leaves half a file; a file or folder that refuses writing raises.
void writeLines(const std::string& path, const Lines& lines)
{
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) unableToWrite(path);
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) unableToWrite(path);
    struct stat st {};
    const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    bool ok = ::fchmod(fd, mode) == 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        unableToWrite(path);
    }
}

// The key's value in the lines, `def` when it is not there.
std::string valueIn(const Lines& lines, const std::string& section, const std::string& key, const std::string& def)
{
    const auto place = findSection(lines, utf8ToAnsi(section));
    if (!place) return def;
    const auto at = findKey(lines, *place, utf8ToAnsi(key));
    if (!at) return def;
    return ansiToUtf8(valueOf(lines[*at]));
}

}  // namespace

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const
{
    return valueIn(readLines(path_), section, key, def);
}

IniSnapshot::IniSnapshot(const IniFile& file) : lines_(readLines(file.FileName())) {}

std::string IniSnapshot::ReadString(const std::string& section, const std::string& key, const std::string& def) const
{
    return valueIn(lines_, section, key, def);
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const
{
    const std::string text = trim(ReadString(section, key, ""));
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end != text.data() ? value : def;
}

bool IniFile::KeyExists(const std::string& section, const std::string& key) const
{
    const Lines lines = readLines(path_);
    const auto place = findSection(lines, utf8ToAnsi(section));
    return place && findKey(lines, *place, utf8ToAnsi(key));
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    const std::string path = findExisting(path_);
    Lines lines = readLines(path);
    const std::string s = oneLine(utf8ToAnsi(section)), k = oneLine(utf8ToAnsi(key));
    const std::string line = k + "=" + oneLine(utf8ToAnsi(value));
    const auto place = findSection(lines, s);
    if (!place) {
        lines.push_back("[" + s + "]");
        lines.push_back(line);
    } else if (const auto at = findKey(lines, *place, k)) {
        lines[*at] = line;
    } else {
        // After the section's last line that is not blank, so its blank separator stays last.
        std::size_t after = place->end;
        while (after > place->header + 1 && trim(lines[after - 1]).empty()) --after;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after), line);
    }
    writeLines(path, lines);
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

}  // namespace platform
