#pragma once
// The platform's date-time value: days since 30/12/1899 with the time of day as the
// fraction (0 = no date). The engine counts Julian days; the two differ by a constant.
#include <string>

namespace platform {

using TDateTime = double;

// Julian day number of 30/12/1899, day 0 of TDateTime.
constexpr long kJulianOfDateTimeZero = 2415019;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
TDateTime EncodeDate(int year, int month, int day);  // EConvertError when invalid
void DecodeDate(TDateTime date, int& year, int& month, int& day);
TDateTime Today();  // the machine's local date

// Reads "d/m/yyyy" (day, month, year separated by "/"; a 2-digit year is taken in
// 2000-2099). Raises EConvertError ("'<text>' is not a valid date") when it is not a date.
TDateTime StrToDate(const std::string& text);
// "dd/mm/yyyy"; empty for 0.
std::string DateToStr(TDateTime date);

}  // namespace platform
