#pragma once
// File-name, file and disk helpers and the small text and number helpers the engine's
// units call. Texts are ANSI; positions count from 1.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/core/files.h"

namespace engine {

// The engine's 16-bit error code for a platform file-layer code.
std::uint16_t EngineCode(platform::WinError error);

// --- File names and files --------------------------------------------------------------
struct SplitName {
    std::string folder;     // with a trailing "/" (empty when none)
    std::string name;       // without extension
    std::string extension;  // with its ".", or empty
};
SplitName SplitFileName(const std::string& path);
std::string DefaultExtension(const std::string& path, const std::string& extension);
std::string ChangeExtension(const std::string& path, const std::string& extension);
std::string RemoveExtension(const std::string& path);
// A new companion file of a table (memo, index): the table's path with `extension`
// written in the case of the table's own extension ("datos.dbf" -> "datos.dbt").
std::string CompanionFileName(const std::string& tablePath, const std::string& extension);
std::string ExpandName(const std::string& path);
std::string FileNameAndExt(const std::string& path);
std::string FileBaseName(const std::string& path);
// There are no 8.3 names here: the existing path as found on disk.
std::string ShortPathName(const std::string& path);
bool FileExistsShort(const std::string& path);
std::time_t FileDateOf(const platform::File& file);
bool IsFileDatedToday(const std::string& path);
std::uint16_t EraseFile(const std::string& path);
void EraseFiles(const std::string& pathOrMask);
std::string UniqueFilename();
std::int64_t DiskFreeKB(const std::string& path);
std::int64_t DriveFreeKB(int drive);

struct SearchRec {
    std::string name;
    std::int64_t size = 0;
    std::time_t time = 0;
    // private
    std::vector<platform::FoundFile> found;
    std::size_t next = 0;
};
std::uint16_t EngineFindFirst(const std::string& pathMask, SearchRec& rec);
std::uint16_t EngineFindNext(SearchRec& rec);
void EngineFindClose(SearchRec& rec);
std::uint16_t LastFindResult();

std::uint64_t TickSeconds();

// --- Text and numbers ------------------------------------------------------------------
std::string TrimTrailing(const std::string& s);
std::string TrimLeading(const std::string& s);
std::string TrimBoth(const std::string& s);
std::string UpperText(const std::string& s);
char CharUpperOf(char c);
char CharLowerOf(char c);
bool StartsWithLetter(const std::string& s);
int Occurs(const std::string& sought, const std::string& text);
int At(int n, const std::string& sought, const std::string& text);
std::string RepeatChar(char c, int count);
std::string PadText(const std::string& s, int width);
std::string IfText(bool condition, const std::string& a, const std::string& b);
std::string IntToText(long long value, int width);
std::string FloatToText(double value, int width, int decimals);
int TextToSmallInt(const std::string& s);
void NormaliseNumberText(std::string& s);
double TextToFloat(const std::string& s);
long long TextToInt(const std::string& s);
bool RemoveWord(const std::string& word, std::string& text);

// Fixed-point text of a value rounded half away from zero on its decimal digits
// (0.125 -> "0.13", 2.675 -> "2.68"), with "." as the decimal point and no "-0".
std::string FixedText(double value, int decimals);

}  // namespace engine
