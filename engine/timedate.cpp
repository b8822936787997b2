/*
 * Turns date texts into calendar facts and back by way of one internal month/day/year text. A text
 * in the current style goes through DateToInternal, which cuts, splits and pads it; the check, the
 * weekday, the names and the YYYYMMDD text start from that result, and InternalToDate leads back
 * to the style. Style, century switch and window base sit in one shared settings object, so the
 * same text can give another result after one of them changes. The blank forms follow the century
 * switch too, so compare a date with a blank form made under the same setting.
 */
#include "engine/timedate.h"

#include <algorithm>
#include <array>

#include "engine/dvutils.h"

namespace engine {

namespace {

// Values that hold until DateStartup or a setter runs. A window from 1900 puts every two-digit
// year in the 1900s.
struct DateSettings {
    int style = 2;
    bool century = true;
    int windowBase = 1900;
};

DateSettings& settings()
{
    static DateSettings s;
    return s;
}

// Day and month names per language, each padded to its width; stored as OEM bytes
// (code page 850 for the Latin languages, 866 for Russian) as the name routines give them.
struct NameTable {
    // Entry n, counted from 1, starts at (n - 1) * width: with a day width of 9, day 3 starts at
    // byte 18. A name shorter than its width must keep its padding, or the names after it shift.
    int dayWidth;
    int monthWidth;
    const char* days;
    const char* months;
};

const NameTable kEnglish{9, 9, "Sunday   Monday   Tuesday  WednesdayThursday Friday   Saturday ",
                         "January  February March    April    May      June     July     August   "
                         "SeptemberOctober  November December "};
const NameTable kItalian{9, 9, "Domenica Lunedi   Martedi  MercolediGiovedi  Venerdi  Sabato   ",
                         "Gennaio  Febbraio Marzo    Aprile   Maggio   Giugno   Luglio   Agosto   "
                         "SettembreOttobre  Novembre Dicembre "};
// The last month's literal is broken after \x82 because a hex escape takes in every hex digit that
// follows; joined, the c and e behind it would become part of the escape.
const NameTable kFrench{8, 9, "DimancheLundi   Mardi   MercrediJeudi   VendrediSamedi  ",
                        "Janvier  F\x82vrier  Mars     Avril    Mai      Juin     Juillet  Ao\x96t     "
                        "SeptembreOctobre  Novembre D\x82"
                        "cembre "};
const NameTable kGerman{10, 9, "Sonntag   Montag    Dienstag  Mittwoch  DonnerstagFreitag   Samstag   ",
                        "Januar   Februar  M\x84rz     April    Mai      Juni     Juli     August   "
                        "SeptemberOktober  November Dezember "};
const NameTable kSpanish{9, 10, "Domingo  Lunes    Martes   MiercolesJueves   Viernes  Sabado   ",
                         "Enero     Febrero   Marzo     Abril     Mayo      Junio     Julio     Agosto    "
                         "SeptiembreOctubre   Noviembre Diciembre "};
const NameTable kRussian{
    11, 8,
    "\x82\xAE\xE1\xAA\xE0\xA5\xE1\xA5\xAD\xEC\xA5\x8F\xAE\xAD\xA5\xA4\xA5\xAB\xEC\xAD\xA8\xAA"
    "\x82\xE2\xAE\xE0\xAD\xA8\xAA    \x91\xE0\xA5\xA4\xA0      \x97\xA5\xE2\xA2\xA5\xE0\xA3    "
    "\x8F\xEF\xE2\xAD\xA8\xE6\xA0    \x91\xE3\xA1\xA1\xAE\xE2\xA0    ",
    "\x9F\xAD\xA2\xA0\xE0\xEC  \x94\xA5\xA2\xE0\xA0\xAB\xEC \x8C\xA0\xE0\xE2    \x80\xAF\xE0\xA5\xAB\xEC  "
    "\x8C\xA0\xA9     \x88\xEE\xAD\xEC    \x88\xEE\xAB\xEC    \x80\xA2\xA3\xE3\xE1\xE2  "
    "\x91\xA5\xAD\xE2\xEF\xA1\xE0\xEC\x8E\xAA\xE2\xEF\xA1\xE0\xEC \x8D\xAE\xEF\xA1\xE0\xEC  "
    "\x84\xA5\xAA\xA0\xA1\xE0\xEC "};

const NameTable& namesOf(int style)
{
    // Indexed by style. A new style needs the array size, the clamp and the range checks in
    // SetDateStyle and BlankDate changed together.
    static const std::array<const NameTable*, 9> byStyle = {&kEnglish, &kEnglish, &kEnglish, &kItalian, &kFrench,
                                                            &kGerman,  &kSpanish, &kFrench,  &kRussian};
    return *byStyle[static_cast<std::size_t>(std::clamp(style, 0, 8))];
}

// BlankDate takes its separator from here while InternalToDate spells out its own, so the two must
// change together for blank and filled dates to match.
char separatorOf(int style)
{
    switch (style) {
    case 0:
    case 2: return '/';
    case 1: return '.';
    case 3: return '-';
    default: return '.';
    }
}

// A date text as the routines see it: at most 10 characters, nothing from a NUL on.
std::string clip(const std::string& text)
{
    std::string s = text.substr(0, text.find('\0'));
    if (s.size() > 10) s.resize(10);
    return s;
}

bool allDigits(const std::string& s)
{
    // An empty text is refused first because all_of answers true for an empty range.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a text of digits, or 0 when it is not one.
int numberOf(const std::string& s)
{
    if (!allDigits(s)) return 0;
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

std::string zeroPad(const std::string& s, std::size_t width)
{
    return s.size() >= width ? s : std::string(width - s.size(), '0') + s;
}

// Splits at the first and second separator into three parts, each trimmed and cut to
// 4 characters. Answers false when all three are empty.
bool splitParts(const std::string& text, char sep, std::string parts[3])
{
    std::size_t first = text.find(sep);
    std::size_t second = first == std::string::npos ? std::string::npos : text.find(sep, first + 1);
    std::string raw[3];
    if (first == std::string::npos) {
        raw[0] = text;
    } else {
        raw[0] = text.substr(0, first);
        if (second == std::string::npos) {
            raw[1] = text.substr(first + 1);
        } else {
            raw[1] = text.substr(first + 1, second - first - 1);
            raw[2] = text.substr(second + 1);
        }
    }
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        parts[i] = TrimBoth(raw[i]).substr(0, 4);
        if (!parts[i].empty()) any = true;
    }
    if (!any) return false;
    // Padding waits until the emptiness test is done, because an empty part becomes 00 here. The
    // text 5/3/24 gives 05, 03 and 24.
    for (int i = 0; i < 3; ++i) parts[i] = zeroPad(parts[i], 2);
    return true;
}

struct InternalParts {
    std::string month, day, year;
};

// Month, day and year of an internal text "MM/DD/YYYY" or "MM/DD/YY"; false when the
// text does not have that shape with digits in every part.
bool readInternal(const std::string& internal, InternalParts& p)
{
    if ((internal.size() != 8 && internal.size() != 10) || internal[2] != '/' || internal[5] != '/') return false;
    p.month = internal.substr(0, 2);
    p.day = internal.substr(3, 2);
    p.year = internal.substr(6);
    return allDigits(p.month) && allDigits(p.day) && allDigits(p.year);
}

int fullYear(const std::string& year)
{
    // The number of digits decides, not the value: 24 gets a century from the window, while 0024
    // stays the year 24.
    int y = numberOf(year);
    return year.size() == 2 ? CenturyOf(year) + y : y;
}

// A part of a date's internal text read as a number; 0 when it is not one.
int internalNumber(const std::string& date, std::size_t pos, std::size_t length)
{
    const std::string internal = DateToInternal(date);
    return internal.size() > pos ? numberOf(internal.substr(pos, length)) : 0;
}

bool isBlankDateText(const std::string& date)
{
    std::string t = TrimBoth(clip(date));
    return t.empty() || DateToInternal(t) == InternalBlankDate();
}

}  // namespace

// --- Settings ------------------------------------------------------------------------------

void SetDateStyle(int style) { settings().style = style < 0 || style > 8 ? 0 : style; }
int DateStyle() { return settings().style; }
void SetCentury(bool on) { settings().century = on; }
bool Century() { return settings().century; }
void SetWindowBase(int year) { settings().windowBase = year; }
int WindowBase() { return settings().windowBase; }

void DateStartup()
{
    SetCentury(true);
    SetDateStyle(2);
    // Two-digit years then reach 70 years back and 29 ahead: in 2025 the base is 1955 and the
    // window ends with 2054.
    SetWindowBase(Today().year - 70);
}

int DateTextLength() { return Century() ? 10 : 8; }

// --- Texts ---------------------------------------------------------------------------------

std::string BlankDate(int style)
{
    if (style < 0 || style > 8) style = 0;
    const std::string year(Century() ? 4 : 2, ' ');
    const char sep = separatorOf(style);
    if (style == 1) return year + sep + "  " + sep + "  ";
    return std::string("  ") + sep + "  " + sep + year;
}

std::string InternalBlankDate() { return std::string("  /  /") + std::string(Century() ? 4 : 2, ' '); }

std::string DateToInternal(const std::string& text)
{
    const std::string s = clip(text);
    char sep = 0;
    if (s.find('/') != std::string::npos) sep = '/';
    else if (s.find('-') != std::string::npos) sep = '-';
    else if (s.find('.') != std::string::npos) sep = '.';
    // A text without a separator comes back unchanged, and readInternal later rejects it for want
    // of slashes.
    if (!sep) return s;
    std::string p[3];
    if (!splitParts(s, sep, p)) return InternalBlankDate();
    std::string month, day, year;
    switch (DateStyle()) {
    case 0: month = p[0], day = p[1], year = p[2]; break;
    case 1: year = p[0], month = p[1], day = p[2]; break;
    default: day = p[0], month = p[1], year = p[2]; break;
    }
    // In style 2, with the century setting on and a base of 1955, 5/3/24 becomes 03/05/2024.
    return month + "/" + day + "/" + ExpandYear(year);
}

std::string InternalToDate(const std::string& internal)
{
    std::string p[3];
    // A blank internal text has three empty parts and so gives the blank form, not zeros.
    if (!splitParts(clip(internal), '/', p)) return BlankDate(DateStyle());
    const std::string& month = p[0];
    const std::string& day = p[1];
    const std::string year = ExpandYear(p[2]);
    std::string out;
    switch (DateStyle()) {
    case 0: out = month + "/" + day + "/" + year; break;
    case 1: out = year + "." + month + "." + day; break;
    case 2: out = day + "/" + month + "/" + year; break;
    case 3: out = day + "-" + month + "-" + year; break;
    default: out = day + "." + month + "." + year; break;
    }
    if (out.size() > 10) out.resize(10);
    return out;
}

bool CheckDate(std::string& text)
{
    // Blanks around a typed date do not count towards its 10 characters.
    const std::string trimmed = TrimBoth(text.substr(0, text.find('\0')));
    // An empty or all-blank text is the empty date, as the blank form is.
    std::string internal = trimmed.empty() ? InternalBlankDate() : DateToInternal(trimmed);
    if (internal == InternalBlankDate()) {
        text = DateStyle() == 0 ? internal : InternalToDate(internal);
        return true;
    }
    InternalParts p;
    if (!readInternal(internal, p)) return false;
    const int month = numberOf(p.month);
    const int day = numberOf(p.day);
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    if (month == 2 && day > 29) return false;
    if (day == 31 && (month == 4 || month == 6 || month == 9 || month == 11)) return false;
    if (month == 2 && day == 29 && !IsLeapYear(fullYear(p.year))) return false;
    // A four-digit year typed with the century setting off loses its first two digits, so
    // 03/05/2024 is kept as 03/05/24. This must follow the leap-year test, which uses the year as
    // typed.
    if (internal.size() == 10 && !Century()) internal.erase(6, 2);
    text = DateStyle() == 0 ? internal : InternalToDate(internal);
    return true;
}

int CenturyOf(const std::string& twoDigitYear)
{
    const int yy = numberOf(TrimBoth(twoDigitYear));
    const int base = WindowBase();
    // With a base of 1955, years below 55 belong to the next century and the rest to the base's
    // own: 54 gives 2000, 55 gives 1900. A text that is not all digits counts as 0.
    return yy < base % 100 ? (base / 100 + 1) * 100 : (base / 100) * 100;
}

std::string CenturyDigits(const std::string& twoDigitYear)
{
    return zeroPad(std::to_string(CenturyOf(twoDigitYear)), 4).substr(0, 2);
}

std::string ExpandYear(const std::string& year)
{
    if (!Century()) return year;
    // Only a two-digit year gets its century from the window; a three-digit 024 is merely padded
    // to 0024.
    std::string y = year.size() == 2 ? CenturyDigits(year) + year : year;
    return zeroPad(y, 4);
}

// --- Calendar ------------------------------------------------------------------------------

int DayOfWeek(const std::string& date)
{
    InternalParts p;
    if (!readInternal(DateToInternal(date), p)) return 0;
    long long m = numberOf(p.month);
    long long d = numberOf(p.day);
    long long y = fullYear(p.year);
    // Zeller's congruence counts January and February as months 13 and 14 of the year before,
    // which puts the leap day at the end of the counted year.
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    const long long k = y % 100;
    const long long j = y / 100;
    // The term - 2 * j can make the sum negative, so the remainder comes from FloorMod and not
    // from %. For 01/01/2000, m is 13, k is 99 and j is 19: 1 + 36 + 99 + 24 + 4 - 38 = 126,
    // remainder 0, which stands for Saturday and is answered as 7.
    const long long h = FloorMod(d + (26 * (m + 1)) / 10 + k + k / 4 + j / 4 - 2 * j, 7);
    return h == 0 ? 7 : static_cast<int>(h);
}

std::string DayName(const std::string& date)
{
    const std::string blank(10, ' ');
    if (isBlankDateText(date)) return blank;
    const int n = DayOfWeek(date);
    // DayOfWeek answers 0 for an unreadable text; without this test the offset would lie outside
    // the table and substr would throw.
    if (n < 1 || n > 7) return blank;
    const NameTable& t = namesOf(DateStyle());
    return std::string(t.days).substr(static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(t.dayWidth), t.dayWidth);
}

std::string MonthName(const std::string& date)
{
    const std::string blank(9, ' ');
    if (isBlankDateText(date)) return blank;
    const int n = MonthOf(date);
    // MonthOf reads the digits without checking the calendar, so a 0 or a 13 can arrive here.
    if (n < 1 || n > 12) return blank;
    const NameTable& t = namesOf(DateStyle());
    return std::string(t.months).substr(static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(t.monthWidth),
                                        t.monthWidth);
}

// The positions in these three are those of the internal text, after the parts have been
// reordered: in style 2, 05/03/2024 gives day 5 and month 3.
int DayOf(const std::string& date) { return internalNumber(date, 3, 2); }
int MonthOf(const std::string& date) { return internalNumber(date, 0, 2); }
int YearOf(const std::string& date) { return internalNumber(date, 6, std::string::npos); }

std::string DateToDTOS(const std::string& date)
{
    if (isBlankDateText(date)) return std::string(8, ' ');
    InternalParts p;
    if (!readInternal(DateToInternal(date), p)) return std::string(8, ' ');
    // With the century setting off, style 2 and a base of 1955, 05/03/24 gives 20240305.
    std::string year = p.year.size() == 2 ? CenturyDigits(p.year) + p.year : p.year;
    return zeroPad(year, 4) + p.month + p.day;
}

bool IsLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

long long FloorMod(long long a, long long c)
{
    // The result takes the sign of c: -1 and 7 give 6, where % alone gives -1. c must not be 0.
    long long r = a % c;
    if (r != 0 && ((r < 0) != (c < 0))) r += c;
    return r;
}

CalendarDay Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    // The C library counts years from 1900, months from 0 and weekdays from Sunday as 0, hence the
    // additions.
    return CalendarDay{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday + 1};
}

FileStampParts FileStampToDate(std::time_t stamp)
{
    std::tm t{};
    localtime_r(&stamp, &t);
    return FileStampParts{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace engine
