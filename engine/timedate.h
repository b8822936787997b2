#pragma once
// Date texts of the engine: the nine date styles, the century setting and the 100-year
// window that gives a 2-digit year its century, the engine's internal "MM/DD/YYYY" text,
// the date check, the blank forms and the calendar names. On disk a date is always
// "YYYYMMDD"; these texts are what the record codec, the commands and the dataset fields
// exchange. Process-wide settings; main thread only.
//
// Every date-text routine takes at most 10 characters and ignores anything from the
// first NUL on.
#include <ctime>
#include <string>

namespace engine {

// --- Settings ----------------------------------------------------------------------------
// Style 0 MM/DD/YY, 1 YY.MM.DD, 2 DD/MM/YY, 3 DD-MM-YY, 4 to 8 DD.MM.YY (their day and
// month names differ: English 0-2, Italian 3, French 4 and 7, German 5, Spanish 6,
// Russian 8). YY is a 4-digit year with the century setting on.
void SetDateStyle(int style);  // anything above 8 gives style 0
int DateStyle();
void SetCentury(bool on);
bool Century();
// First year of the 100-year window of 2-digit years (the current year - 70 at start-up).
void SetWindowBase(int year);
int WindowBase();
// The program's date defaults: style 2 (dd/mm/yyyy), century on, window from the
// current year - 70. Called by the engine's start-up; safe to call again.
void DateStartup();

// Length of a date text in the current style: 10 with the century setting, else 8.
int DateTextLength();

// --- Texts ---------------------------------------------------------------------------------
std::string BlankDate(int style);                         // the style's blank form, with the current century setting
std::string InternalBlankDate();                          // "  /  /" + 4 or 2 blanks
std::string DateToInternal(const std::string& text);      // current style -> "MM/DD/YYYY"
std::string InternalToDate(const std::string& internal);  // "MM/DD/YYYY" -> current style
// Checks a date text of the current style; a valid one is stored back normalised (the
// blank form for an empty text) and the answer is true; an invalid one is left as it was.
bool CheckDate(std::string& text);

int CenturyOf(const std::string& twoDigitYear);              // 1900, 2000, ...
std::string CenturyDigits(const std::string& twoDigitYear);  // "19", "20", ...
std::string ExpandYear(const std::string& year);

// --- Calendar ------------------------------------------------------------------------------
int DayOfWeek(const std::string& date);          // 1 = Sunday ... 7 = Saturday; 0 when not a date
std::string DayName(const std::string& date);    // OEM bytes padded to the style's day width
std::string MonthName(const std::string& date);  // OEM bytes padded to the style's month width
int DayOf(const std::string& date);
int MonthOf(const std::string& date);
int YearOf(const std::string& date);              // as written: a 2-digit year stays 2-digit
std::string DateToDTOS(const std::string& date);  // "YYYYMMDD", 8 blanks for a blank date
bool IsLeapYear(int year);
long long FloorMod(long long a, long long c);

struct CalendarDay {
    int year = 0;
    int month = 0;
    int day = 0;
    int dayOfWeek = 0;  // 1 = Sunday ... 7 = Saturday
};
CalendarDay Today();  // local date from the system clock

struct FileStampParts {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
FileStampParts FileStampToDate(std::time_t stamp);  // in local time

}  // namespace engine
