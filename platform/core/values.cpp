/*
 * Converts between dates, numbers, texts and the Variant that can hold them. A DateTime is a
 * double whose floor is the day and whose remainder is the time of day; calendar dates reach it
 * through Julian day numbers. Variant's conversions hand their strings to the number and date
 * parsers further down, which throw EConvertError on text they cannot read whole. Separators and
 * date patterns come from the shared formatSettings(), so a change there affects both what is
 * written and what is accepted.
 */
#include "platform/core/values.h"

#include "platform/core/decimaltext.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "platform/core/exceptions.h"

namespace platform {

// --- Dates -------------------------------------------------------------------------------

long julianFromDate(int year, int month, int day)
{
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // at the end of the counted year, where it needs no special case. For 1 January 2000, a is 1,
    // y is 6799 and m is 10, giving 2451545.
    long a = (14 - month) / 12;
    long y = static_cast<long>(year) + 4800 - a;
    long m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// Reverses julianFromDate by taking off centuries (b), then years (d), then months counted from
// March (m). 2451545 gives b = 67, d = 99, e = 306 and m = 10; m / 10 is then 1, which turns month
// 13 into 1 and year 1999 into 2000.
void dateFromJulian(long jd, int& year, int& month, int& day)
{
    long a = jd + 32044;
    long b = (4 * a + 3) / 146097;
    long c = a - 146097 * b / 4;
    long d = (4 * c + 3) / 1461;
    long e = c - 1461 * d / 4;
    long m = (5 * e + 2) / 153;
    day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
    month = static_cast<int>(m + 3 - 12 * (m / 10));
    year = static_cast<int>(100 * b + d - 4800 + m / 10);
}

// Applies the Gregorian leap rule to years 1 to 9999: 1900 has no 29 February, 2000 has one.
bool isValidDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

DateTime dateTimeFromJulian(long julianDay) { return {static_cast<double>(julianDay - kJulianDayOfDateTimeZero)}; }

// Floor and not truncation, so that values before day zero keep their own day: -0.25 is 18:00 on
// day -1.
long julianFromDateTime(DateTime dt) { return static_cast<long>(std::floor(dt.value)) + kJulianDayOfDateTimeZero; }

// `out` is left as it was when the date is refused.
bool tryEncodeDate(int year, int month, int day, DateTime& out)
{
    if (!isValidDate(year, month, day)) return false;
    out = dateTimeFromJulian(julianFromDate(year, month, day));
    return true;
}

DateTime encodeDate(int year, int month, int day)
{
    DateTime dt;
    if (!tryEncodeDate(year, month, day, dt)) throw EConvertError("Fecha no v\xE1lida");
    return dt;
}

void decodeDate(DateTime dt, int& year, int& month, int& day) { dateFromJulian(julianFromDateTime(dt), year, month, day); }

// A day has 86400000 milliseconds, so 06:00 gives 0.25. Ranges are not checked: hour 24 gives 1.0,
// the next day's midnight.
DateTime encodeTime(int hour, int minute, int second, int ms)
{
    return {(((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + ms) / 86400000.0};
}

void decodeTime(DateTime dt, int& hour, int& minute, int& second, int& ms)
{
    double frac = dt.value - std::floor(dt.value);
    long long total = std::llround(frac * 86400000.0);
    // Rounding to the millisecond can turn a value just under midnight into a full day. It is held
    // at 23:59:59.999, because the date is decoded separately by floor and would not move on with
    // it.
    if (total >= 86400000LL) total = 86400000LL - 1;
    ms = static_cast<int>(total % 1000);
    total /= 1000;
    second = static_cast<int>(total % 60);
    total /= 60;
    minute = static_cast<int>(total % 60);
    hour = static_cast<int>(total / 60);
}

DateTime dateOf(DateTime dt) { return {std::floor(dt.value)}; }
DateTime timeOf(DateTime dt) { return {dt.value - std::floor(dt.value)}; }

// --- Variant -----------------------------------------------------------------------------

std::string Variant::toString() const
{
    switch (type()) {
    case Type::Null: return {};
    case Type::Bool: return *get<bool>() ? "True" : "False";
    case Type::Int: return std::to_string(*get<std::int64_t>());
    case Type::Float: return floatToStr(*get<double>());
    case Type::String: return *get<std::string>();
    case Type::Date: {
        DateTime d = *get<DateTime>();
        // A date at exactly midnight is written without a time.
        return timeOf(d).value == 0 ? dateToStr(d) : dateTimeToStr(d);
    }
    }
    return {};
}

std::int64_t Variant::toInt() const
{
    switch (type()) {
    case Type::Null: return 0;
    case Type::Bool: return *get<bool>() ? -1 : 0;
    case Type::Int: return *get<std::int64_t>();
    case Type::Float: return static_cast<std::int64_t>(std::llround(*get<double>()));
    case Type::String: return strToInt(*get<std::string>());
    case Type::Date: return static_cast<std::int64_t>(std::llround(get<DateTime>()->value));
    }
    return 0;
}

double Variant::toDouble() const
{
    switch (type()) {
    case Type::Null: return 0;
    case Type::Bool: return *get<bool>() ? -1 : 0;
    case Type::Int: return static_cast<double>(*get<std::int64_t>());
    case Type::Float: return *get<double>();
    case Type::String: return strToFloat(*get<std::string>());
    case Type::Date: return get<DateTime>()->value;
    }
    return 0;
}

bool Variant::toBool() const
{
    switch (type()) {
    case Type::Null: return false;
    case Type::Bool: return *get<bool>();
    case Type::String: {
        const std::string& s = *get<std::string>();
        if (s == "True" || s == "true" || s == "TRUE") return true;
        if (s == "False" || s == "false" || s == "FALSE") return false;
        // Other text, including other spellings such as "tRUE", is read as a number: "0" is false,
        // "-1" is true, and an empty string throws.
        return strToFloat(s) != 0;
    }
    default: return toDouble() != 0;
    }
}

DateTime Variant::toDateTime() const
{
    switch (type()) {
    case Type::Null: return {};
    case Type::Date: return *get<DateTime>();
    // The text must be a date alone; one with a time after it throws.
    case Type::String: return strToDate(*get<std::string>());
    default: return {toDouble()};
    }
}

// --- Numbers -----------------------------------------------------------------------------

namespace {

std::string withSeparator(std::string s)
{
    std::size_t dot = s.find('.');
    if (dot != std::string::npos) s[dot] = formatSettings().decimalSeparator;
    return s;
}

// One section of a float format applied to a non-negative value.
std::string formatSection(const std::string& fmt, double value)
{
    // Find the placeholders: digits before and after the point, thousands wanted.
    int intZeros = 0, decZeros = 0, decHashes = 0;
    bool thousands = false, point = false, inQuote = false;
    char quote = 0;
    for (char c : fmt) {
        if (inQuote) {
            if (c == quote) inQuote = false;
            continue;
        }
        if (c == '"' || c == '\'') {
            inQuote = true;
            quote = c;
        } else if (c == '.') {
            point = true;
        } else if (c == ',') {
            // A comma anywhere outside quotes turns grouping on for the section, whatever its
            // position.
            thousands = true;
        } else if (c == '0') {
            (point ? decZeros : intZeros)++;
        } else if (c == '#') {
            if (point) decHashes++;
        }
    }
    // Zeros and hashes together set how far to round. They differ only afterwards, when trailing
    // zeros beyond the 0 places are dropped: under "0.0##", digits of 2.500 shrink to 2.5.
    std::string num = roundedDecimalText(value, decZeros + decHashes);
    std::size_t dot = num.find('.');
    std::string ip = dot == std::string::npos ? num : num.substr(0, dot);
    std::string fp = dot == std::string::npos ? std::string() : num.substr(dot + 1);
    while (static_cast<int>(fp.size()) > decZeros && !fp.empty() && fp.back() == '0') fp.pop_back();
    // Without a 0 before the point a lone zero is left out, so "#.00" writes one half as just the
    // separator and 50.
    if (ip == "0" && intZeros == 0) ip.clear();
    while (static_cast<int>(ip.size()) < intZeros) ip.insert(0, 1, '0');
    if (thousands) {
        std::string grouped;
        int n = static_cast<int>(ip.size());
        for (int i = 0; i < n; ++i) {
            // A separator goes in where a multiple of three digits remains: in 1234567, before the
            // 2 and before the 5. Padding zeros are already there and are grouped as well.
            if (i > 0 && (n - i) % 3 == 0) grouped += formatSettings().thousandSeparator;
            grouped += ip[i];
        }
        ip = grouped;
    }
    // Lay the number out where its placeholders stand; literals keep their places.
    std::string out;
    bool numberDone = false;
    inQuote = false;
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (inQuote) {
            if (c == quote) inQuote = false;
            else out += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            inQuote = true;
            quote = c;
        } else if (c == '0' || c == '#' || c == '.' || c == ',') {
            // The first placeholder puts out the whole number and later ones nothing. A section
            // without placeholders therefore gives only its literals.
            if (!numberDone) {
                out += ip;
                if (!fp.empty()) out += formatSettings().decimalSeparator + fp;
                numberDone = true;
            }
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// Strips spaces and tabs only; text made of nothing else becomes empty.
std::string trimBlanks(const std::string& s)
{
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

std::string formatFloat(const std::string& format, double value)
{
    if (format.empty()) return floatToStr(value);
    std::string sections[3];
    int count = 0;
    bool inQuote = false;
    char quote = 0;
    for (char c : format) {
        if (inQuote) {
            if (c == quote) inQuote = false;
        } else if (c == '"' || c == '\'') {
            inQuote = true;
            quote = c;
        } else if (c == ';' && count < 2) {
            // At most two splits: a later ';' stays in the third section as a literal. Quotes are
            // copied along because formatSection reads them again.
            ++count;
            continue;
        }
        sections[count] += c;
    }
    if (value == 0 && count >= 2 && !sections[2].empty()) return formatSection(sections[2], 0);
    // A negative section receives the magnitude and has to carry its own sign. If it is absent or
    // empty, the first section is used with a minus in front.
    if (value < 0 && count >= 1 && !sections[1].empty()) return formatSection(sections[1], -value);
    std::string s = formatSection(sections[0], std::fabs(value));
    // A value that rounds away loses its minus: -0.001 under "0.00" shows as plain zero.
    bool allZero = s.find_first_of("123456789") == std::string::npos;
    if (value < 0 && !allZero) s.insert(0, 1, '-');
    return s;
}

std::string floatToStr(double value)
{
    if (!std::isfinite(value)) return value != value ? "NAN" : (value < 0 ? "-INF" : "INF");
    char buf[64];
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 comes out as 0.3, not
    // 0.30000000000000004. The exponent form appears from 1e+15 upwards and below 0.0001.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s = buf;
    if (s.find('e') != std::string::npos) {
        // Large or tiny values keep the exponent form, with the platform's separator.
        return withSeparator(s);
    }
    // A negative zero would otherwise show its sign.
    if (s == "-0") s = "0";
    return withSeparator(s);
}

double strToFloat(const std::string& text)
{
    std::string s = trimBlanks(text);
    for (char& c : s) {
        // The point, the comma and the configured separator are each taken as the decimal point,
        // so grouped numbers are not understood: "1.234,5" ends up with two points and throws,
        // while "1.234" is a little over one.
        if (c == formatSettings().decimalSeparator || c == ',') c = '.';
    }
    double v = 0;
    const char* begin = s.data();
    // from_chars does not accept a leading plus, so it is stepped over.
    if (!s.empty() && s[0] == '+') ++begin;
    auto res = std::from_chars(begin, s.data() + s.size(), v);
    // The number must use up the whole text, so "12x" throws, as does a value out of range.
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size())
        throw EConvertError("'" + text + "' no es un valor num\xE9rico v\xE1lido");
    return v;
}

std::int64_t strToInt(const std::string& text)
{
    std::string s = trimBlanks(text);
    std::int64_t v = 0;
    const char* begin = s.data();
    if (!s.empty() && s[0] == '+') ++begin;
    auto res = std::from_chars(begin, s.data() + s.size(), v);
    // "12.0" stops at the point and throws, and so does a value that does not fit 64 bits.
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size())
        throw EConvertError("'" + text + "' no es un n\xFAmero entero v\xE1lido");
    return v;
}

// --- Date texts --------------------------------------------------------------------------

std::string formatDateTime(const std::string& format, DateTime dt)
{
    int y, mo, d, h, mi, s, ms;
    decodeDate(dt, y, mo, d);
    decodeTime(dt, h, mi, s, ms);
    const FormatSettings& fs = formatSettings();
    std::string out;
    char buf[16];
    char lastToken = 0;
    for (std::size_t i = 0; i < format.size();) {
        char c = format[i];
        char lc = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        std::size_t run = 1;
        // Repeated letters form one token whatever their case, so "DD" and "dd" mean the same.
        while (i + run < format.size()) {
            char n = format[i + run];
            char ln = static_cast<char>(n >= 'A' && n <= 'Z' ? n + 32 : n);
            if (ln != lc) break;
            ++run;
        }
        auto put = [&](int v, int width) {
            std::snprintf(buf, sizeof buf, "%0*d", width, v);
            out += buf;
        };
        if (c == '"' || c == '\'') {
            std::size_t end = format.find(c, i + 1);
            // An unclosed quote takes the rest of the pattern; i then lies past the end and the
            // loop stops.
            if (end == std::string::npos) end = format.size();
            out += format.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // As in the platform's patterns, "m" right after an hour means minutes ("HH:mm:ss").
        const bool afterHour = lastToken == 'h';
        // Separators leave lastToken alone, so in "hh:mm" the m still follows the hour. Another
        // token letter replaces it: in "hh:nn dd/mm" the mm is the month.
        if (lc == 'd' || lc == 'm' || lc == 'y' || lc == 'h' || lc == 'n' || lc == 's') lastToken = lc;
        switch (lc) {
        case 'd': put(d, run >= 2 ? 2 : 1); break;
        case 'm': put(afterHour ? mi : mo, run >= 2 ? 2 : 1); break;
        // Three or more letters give four digits; fewer give the last two, so 2005 is written
        // "05".
        case 'y': run >= 3 ? put(y, 4) : put(y % 100, 2); break;
        case 'h': put(h, run >= 2 ? 2 : 1); break;
        case 'n': put(mi, run >= 2 ? 2 : 1); break;
        case 's': put(s, run >= 2 ? 2 : 1); break;
        case '/': out.append(run, fs.dateSeparator); break;
        case ':': out.append(run, fs.timeSeparator); break;
        default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

std::string dateToStr(DateTime dt) { return formatDateTime(formatSettings().shortDateFormat, dt); }

std::string dateTimeToStr(DateTime dt) { return dateToStr(dt) + " " + formatDateTime(formatSettings().longTimeFormat, dt); }

// Accepts exactly three numbers of one to four digits with a single separator between them; "1/2",
// "1//2/3" and a trailing separator are refused. `out` changes only on success.
bool tryStrToDate(const std::string& text, DateTime& out)
{
    // The numbers are taken in the order the short date format names day, month and year.
    std::string order;
    for (char c : formatSettings().shortDateFormat) {
        char lc = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if ((lc == 'd' || lc == 'm' || lc == 'y') && order.find(lc) == std::string::npos) order += lc;
    }
    // "yyyy-mm-dd" gives "ymd"; a format that lacks one of the three parts falls back to day,
    // month, year.
    if (order.size() != 3) order = "dmy";
    std::string s = trimBlanks(text);
    int values[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int n = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        if (n == 3) return false;
        if (s[i] < '0' || s[i] > '9') return false;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            if (digits[n] >= 4) return false;
            values[n] = values[n] * 10 + (s[i] - '0');
            ++digits[n];
            ++i;
        }
        ++n;
        if (i < s.size()) {
            if (s[i] != formatSettings().dateSeparator) return false;
            ++i;
            if (i == s.size()) return false;
        }
    }
    if (n != 3) return false;
    int y = 0, m = 0, d = 0, yDigits = 0;
    for (int k = 0; k < 3; ++k) {
        if (order[k] == 'd') d = values[k];
        if (order[k] == 'm') m = values[k];
        if (order[k] == 'y') {
            y = values[k];
            yDigits = digits[k];
        }
    }
    // The number of digits typed decides, not the value: "80" is completed with a century, "0080"
    // is the year 80.
    if (yDigits <= 2) {
        // Two-digit years fall within 50 years of the current year.
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        int current = tm.tm_year + 1900;
        // In 2024, 80 first becomes 2080, which is more than 50 years ahead, and so ends as 1980;
        // 74 becomes 2074 and stays.
        y += current / 100 * 100;
        if (y < current - 50) y += 100;
        else if (y > current + 50) y -= 100;
    }
    // Day and month ranges are checked only here: 31 February gets through the parsing above and
    // is refused now.
    return tryEncodeDate(y, m, d, out);
}

// The message quotes the text as given, before blanks are trimmed.
DateTime strToDate(const std::string& text)
{
    DateTime dt;
    if (!tryStrToDate(text, dt)) throw EConvertError("'" + text + "' no es una fecha v\xE1lida");
    return dt;
}

}  // namespace platform
