#pragma once
// The xBase-style text, number and date routines every form and record rule calls.
// Texts are ANSI (Windows-1252) bytes; positions are 1-based. No routine changes its
// arguments.
#include <string>

#include "platform/core/values.h"

std::string AllTrim(const std::string& s);
std::string TrimText(const std::string& s);
int At(const std::string& search, const std::string& text);
int RAt(const std::string& search, const std::string& text);
bool IsDigit(const std::string& s);
bool IsNumber(const std::string& s);
std::string PadR(const std::string& s, int width, const std::string& fill = " ");
std::string PadRight(const std::string& s, int width, const std::string& fill = " ");
std::string PadL(const std::string& s, int width, const std::string& fill = " ");
std::string SubStr(const std::string& s, int start, int count);
std::string SubStrP(const std::string& s, unsigned char start, unsigned char count);
std::string Replicate(char c, int count);
std::string ReplicateP(unsigned char count, char c);
std::string StrTran(const std::string& s, const std::string& search, const std::string& replacement, int start = 1,
                    int count = 0);
std::string Stuff(const std::string& s, int position, int deleteCount, const std::string& insertion);
std::string Upper(const std::string& s);
platform::DateTime CToD(const std::string& s);
int Month(platform::DateTime date);
int MonthOf(platform::DateTime date);
int Year(platform::DateTime date);
std::string Str(long double value, int width, int decimals);
std::string FileNameNoExt(const std::string& path);
bool IsPrinter(const std::string& port);

// Sets the program-wide separators ("." thousands, "," decimal), once at start.
void SetProgramNumberFormat();
