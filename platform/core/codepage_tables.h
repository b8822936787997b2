/*
 * Declares the conversion tables, indexed by one byte; the 16-bit entries of kAnsiToUnicode hold
 * code points up to 0xFFFF.
 */
#pragma once
#include <cstdint>

namespace platform::tables {
extern const std::uint8_t kOemToAnsi[256];
extern const std::uint8_t kAnsiToOem[256];
extern const std::uint8_t kAnsiUpper[256];
extern const std::uint8_t kAnsiLower[256];
extern const std::uint8_t kAnsiAlpha[256];
extern const std::uint16_t kAnsiToUnicode[256];
}  // namespace platform::tables
