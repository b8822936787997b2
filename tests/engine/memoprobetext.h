#pragma once
#include <string>

// The text of memo n added by a memo probe: lengths vary so that memos take one to three
// 512-byte blocks.
inline std::string probeText(const std::string& tag, int n)
{
    return tag + " " + std::to_string(n) + std::string((n * 97) % 1300, '.');
}
