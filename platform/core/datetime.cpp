/*
 * Turns calendar dates into a count of days and back by integer arithmetic, and reads and writes
 * them as day/month/year text. Both directions meet in a day number that is 1 for 1/1/0001, and
 * kDayNumberOfZero moves between it and TDateTime. EncodeDate, StrToDate and Today all pass
 * through the range test in TryEncodeDate, so a value they return is a real date of the years 1 to
 * 9999.
 */
#include "platform/core/datetime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/core/exceptions.h"

namespace platform {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

namespace {
// Days from 1 January of year 1 (day 1) in the proleptic Gregorian calendar.
long dayNumber(int y, int m, int d)
{
    long n = d;
    for (int k = 1; k < m; ++k) n += DaysInMonth(y, k);
    long py = y - 1;
    // The three quotients count the leap days of the years before y: for 2000, py is 1999 and they
    // give 499 - 19 + 4 = 484.
    return n + py * 365 + py / 4 - py / 100 + py / 400;
}
constexpr long kDayNumberOfZero = 693594;  // dayNumber(1899, 12, 30)
}  // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& out)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    out = static_cast<double>(dayNumber(year, month, day) - kDayNumberOfZero);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime d;
    if (!TryEncodeDate(year, month, day, d)) throw EConvertError("Invalid argument to date encode");
    return d;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day)
{
    // floor drops the time of day downwards, so -0.25 belongs to day -1, not to day 0.
    long n = static_cast<long>(std::floor(date)) + kDayNumberOfZero;  // day number from 1/1/0001
    if (n < 1) {
        year = month = day = 0;
        return;
    }
    // 400-year cycles of 146097 days, then centuries, 4-year cycles and years.
    long t = n - 1;
    long y400 = t / 146097;
    t %= 146097;
    long y100 = t / 36524;
    // The last day of a 400-year cycle would open a fifth century. For 31/12/2000 t is 146096
    // here, the quotient is 4, and the clamp to 3 keeps the date in 2000; y1 needs the same on the
    // last day of a leap year.
    if (y100 == 4) y100 = 3;
    t -= y100 * 36524;
    long y4 = t / 1461;
    t %= 1461;
    long y1 = t / 365;
    if (y1 == 4) y1 = 3;
    t -= y1 * 365;
    year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    month = 1;
    while (t >= DaysInMonth(year, month)) {
        t -= DaysInMonth(year, month);
        ++month;
    }
    day = static_cast<int>(t) + 1;
}

TDateTime Today()
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

TDateTime StrToDate(const std::string& text)
{
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int k = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    for (; i < text.size(); ++i) {
        char c = text[i];
        // A fifth digit fits no branch and ends the loop, and the leftover text then fails the i
        // == text.size() test.
        if (c >= '0' && c <= '9' && digits[k] < 4) {
            parts[k] = parts[k] * 10 + (c - '0');
            ++digits[k];
        } else if (c == '/' && k < 2 && digits[k] > 0) {
            ++k;
        } else {
            break;
        }
    }
    while (i < text.size() && text[i] == ' ') ++i;
    TDateTime d = 0;
    bool ok = i == text.size() && k == 2 && digits[0] <= 2 && digits[1] <= 2 &&
              (digits[2] == 4 || digits[2] == 2 || digits[2] == 1);
    if (ok) {
        int year = digits[2] == 4 ? parts[2] : 2000 + parts[2];
        ok = TryEncodeDate(year, parts[1], parts[0], d);
    }
    if (!ok) throw EConvertError("'" + text + "' is not a valid date");
    return d;
}

std::string DateToStr(TDateTime date)
{
    if (date == 0) return {};
    int y, m, d;
    DecodeDate(date, y, m, d);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
    return buf;
}

}  // namespace platform
