#pragma once
// Text encodings. Inside the engine text is ANSI (Windows-1252 bytes in a std::string);
// tables of OEM language hold code page 858 on disk; everything above the engine is UTF-8.
// All conversions go through fixed tables, never through the machine's locale.
#include <string>
#include <string_view>

namespace platform {

unsigned char oemToAnsi(unsigned char c);
unsigned char ansiToOem(unsigned char c);
std::string oemToAnsi(std::string_view oem);
std::string ansiToOem(std::string_view ansi);
void oemToAnsiInPlace(char* buf, std::size_t n);
void ansiToOemInPlace(char* buf, std::size_t n);

// Windows-1252 case mapping and letter test, one byte at a time.
unsigned char ansiUpper(unsigned char c);
unsigned char ansiLower(unsigned char c);
bool ansiIsAlpha(unsigned char c);
std::string ansiUpper(std::string_view s);
std::string ansiLower(std::string_view s);

// The one conversion point between the engine's ANSI text and UTF-8. Every ANSI byte
// has a UTF-8 form, so ANSI -> UTF-8 -> ANSI is lossless; characters that Windows-1252
// cannot hold become '?' on the way in.
std::string ansiToUtf8(std::string_view ansi);
std::string utf8ToAnsi(std::string_view utf8);

}  // namespace platform
