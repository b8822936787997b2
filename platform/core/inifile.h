#pragma once
// A Windows profile file ("[Section]" lines and "key=value" lines), read and written one key
// at a time with nothing cached: every read looks at the file as it is now, every write
// reaches the file before it returns.
//
// Section and key names match without regard to case. A key present with an empty value
// reads as empty; only a missing key (or a missing file) gives the caller's default.
// Values are at most 2,047 characters, as the Windows profile calls read them. Lines the
// class does not understand (comments, text without "=", unknown sections) are kept as
// they are when a key is written. The file holds Windows-1252 text with CR LF line ends;
// callers pass and get UTF-8.
#include <string>
#include <vector>

namespace platform {

class IniFile {
public:
    // The longest value a read returns, in characters.
    static constexpr std::size_t kMaxValue = 2047;

    explicit IniFile(std::string path) : path_(std::move(path)) {}
    const std::string& FileName() const { return path_; }

    // The key's value without the blanks around it (and without one pair of quotes that
    // encloses it), cut to kMaxValue characters; `def` when the key or the file is missing.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // The key's value as a whole number; `def` when missing or not a number.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    bool KeyExists(const std::string& section, const std::string& key) const;
    // Writes the key (adding its section at the end when missing, the file when missing).
    // Raises platform::Exception "Unable to write to <path>" when the file cannot be written.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);

private:
    std::string path_;
};

// The keys of a profile file as they stood at one reading. A load that reads many keys
// together (the start-up's settings) reads the file once instead of once per key: on a
// network folder every open and read of it is a round trip to the server. The snapshot
// sees no write made after it was taken; writes go through the IniFile as ever.
class IniSnapshot {
public:
    explicit IniSnapshot(const IniFile& file);
    // As IniFile::ReadString, on the file as it was read.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;

private:
    std::vector<std::string> lines_;  // ANSI, without their line ends
};

}  // namespace platform
