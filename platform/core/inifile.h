#pragma once
// A Windows profile file ("[Section]" lines and "key=value" lines), read and written one key
// at a time with nothing cached.
#include <string>

namespace platform {

class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}
    const std::string& FileName() const { return path_; }

private:
    std::string path_;
};

}  // namespace platform
