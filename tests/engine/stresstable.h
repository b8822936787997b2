#pragma once
// The shared table of the stress and power-cut tests and what its records must hold: the
// desktops (vendaro_stressprobe) write records whose every value follows from the record's
// code and version, so the tests can tell an intact record from a damaged or stale one.
//
//   CODIGO C(10)  "W<desktop>-<n>", unique
//   NUM    N(10)  desktop x 1,000,000 + n x 100 + version, unique
//   VERSION N(4)  1 when appended, + 1 at every rewrite (at most 99)
//   NOTAS  M      MemoText(code, version)
//
// Tags: CODIGO (CODIGO), NUMD (NUM, descending), VERS (STR(VERSION,4)+CODIGO FOR VERSION>1).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/dvndx.h"

namespace stresstable {

constexpr int kMaxVersion = 99;

inline std::string Code(int desktop, int n) { return "W" + std::to_string(desktop) + "-" + std::to_string(n); }

inline std::int32_t Num(int desktop, int n, int version) { return desktop * 1000000 + n * 100 + version; }

// Lengths from a few bytes to several blocks, so memos end inside, at and across blocks.
inline std::string MemoText(const std::string& code, int version)
{
    std::string text = code + " version " + std::to_string(version) + ":";
    std::size_t length = static_cast<std::size_t>(version) * 977;
    for (unsigned char c : code) length = length * 31 + c;
    length %= 1600;
    while (text.size() < length) text += " linea " + std::to_string(text.size());
    return text;
}

inline std::vector<engine::TagDefinition> Tags()
{
    return {{"CODIGO", "CODIGO", "", false, false},
            {"NUMD", "NUM", "", true, false},
            {"VERS", "STR(VERSION,4)+CODIGO", "VERSION>1", false, false}};
}

}  // namespace stresstable
