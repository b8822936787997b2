#pragma once
// The ticket port's bytes as the sale tests write what they expect: a row as the printer
// takes it, the rules between blocks, and whether some bytes hold a piece.
#include <string>

namespace salestest {

inline std::string L(const std::string& t) { return t + "\r\n"; }
inline const std::string kRaya = L(std::string(40, '-'));
inline const std::string kSep = L("              ------------              ");

inline bool contiene(const std::string& bytes, const std::string& trozo) { return bytes.find(trozo) != std::string::npos; }

}  // namespace salestest
