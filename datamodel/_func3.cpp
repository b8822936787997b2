/*
 * String, date and number helpers with positions counted from 1, where 0 means "not found". They
 * work byte by byte on single-byte Windows text, so a byte is a character. Out-of-range positions
 * and widths are mostly clamped or given a default instead of raising an error; the date
 * conversion is the one that throws here on bad text. The last function changes number separators
 * shared by the whole program.
 */
#include "datamodel/_func3.h"

#include <cmath>

#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/core/formats.h"

std::string AllTrim(const std::string& s) { return engine::TrimBoth(s); }
std::string TrimText(const std::string& s) { return AllTrim(s); }

int At(const std::string& search, const std::string& text)
{
    // The library finds an empty string at offset 0, which would come back as position 1; this
    // makes it "not found".
    if (search.empty()) return 0;
    std::size_t p = text.find(search);
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

// The result is still counted from the left: "aa" in "aaa" gives 2.
int RAt(const std::string& search, const std::string& text)
{
    if (search.empty()) return 0;
    std::size_t p = text.rfind(search);  // overlapping occurrences count: the last start wins
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

// Looks at the first character alone, so "1a" passes.
bool IsDigit(const std::string& s) { return !s.empty() && s[0] >= '0' && s[0] <= '9'; }

// Outer blanks are ignored, but a decimal separator or an inner blank gives false: " 12 " passes,
// "12,5" does not.
bool IsNumber(const std::string& s)
{
    std::string t = AllTrim(s);
    if (t.empty()) return false;
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-')) return false;
    return true;
}

namespace {
// An empty fill would never lengthen the string and the padding loops would not end, so it becomes
// a blank, as does a single zero byte.
std::string effectiveFill(const std::string& fill)
{
    return fill.empty() || fill == std::string(1, '\0') ? std::string(" ") : fill;
}
}  // namespace

// A width of 0 or less means 80. Text that is too long loses its right end, and a fill of one
// character gives exactly `width`.
std::string PadR(const std::string& s, int width, const std::string& fill)
{
    if (width <= 0) width = 80;
    if (static_cast<int>(s.size()) >= width) return s.substr(0, width);
    const std::string f = effectiveFill(fill);
    std::string r = s;
    while (static_cast<int>(r.size()) < width) r += f;
    return r;
}

std::string PadRight(const std::string& s, int width, const std::string& fill) { return PadR(s, width, fill); }

// Text that is too long is cut on the right here too: "12345" at width 3 gives "123", not "345".
std::string PadL(const std::string& s, int width, const std::string& fill)
{
    if (width <= 0) width = 80;
    if (static_cast<int>(s.size()) >= width) return s.substr(0, width);
    const std::string f = effectiveFill(fill);
    std::string r = s;
    while (static_cast<int>(r.size()) < width) r = f + r;
    return r;
}

// A count below 1 means "to the end": start 3 of "abcdef" gives "cd" with count 2 and "cdef" with
// count 0.
std::string SubStr(const std::string& s, int start, int count)
{
    if (start < 1) start = 1;
    // Also covers empty text, and keeps the offset within the range that substr accepts without
    // throwing.
    if (start > static_cast<int>(s.size())) return {};
    const std::size_t from = static_cast<std::size_t>(start - 1);
    if (count < 1) return s.substr(from);
    return s.substr(from, static_cast<std::size_t>(count));
}

std::string SubStrP(const std::string& s, unsigned char start, unsigned char count)
{
    // Must come before the call to SubStr, which would take 0 as "to the end".
    if (count == 0) return {};
    // The text stops at its first zero byte, as a C string does; without one the whole string is
    // kept.
    std::string z = s.substr(0, s.find('\0'));
    return SubStr(z, start == 0 ? 1 : start, count);
}

// A negative count would turn into a huge unsigned length and throw, hence the test.
std::string Replicate(char c, int count) { return count <= 0 ? std::string() : std::string(count, c); }

std::string ReplicateP(unsigned char count, char c) { return c == '\0' ? std::string() : std::string(count, c); }

// `start` is the first occurrence to replace and `count` how many from there, 0 or less meaning no
// limit. "a-b-c" with "-" to "+", start 2 and count 1, gives "a-b+c".
std::string StrTran(const std::string& s, const std::string& search, const std::string& replacement, int start, int count)
{
    if (search.empty() || s.find(search) == std::string::npos) return s;
    if (start < 1) start = 1;
    std::string r;
    std::size_t pos = 0;
    int seen = 0, replaced = 0;
    for (;;) {
        std::size_t hit = s.find(search, pos);
        if (hit == std::string::npos) break;
        ++seen;
        r.append(s, pos, hit - pos);
        if (seen >= start && (count <= 0 || replaced < count)) {
            r += replacement;
            ++replaced;
        } else {
            r += search;
        }
        // The search goes on in the source after the hit, so a replacement that contains the
        // search text is not replaced again.
        pos = hit + search.size();
    }
    r.append(s, pos, std::string::npos);
    return r;
}

// Deletes first, then inserts at the same place: "abcdef" with position 3, count 2 and "X" gives
// "abXef". A position outside the text deletes nothing, yet the insertion still goes to the nearer
// end.
std::string Stuff(const std::string& s, int position, int deleteCount, const std::string& insertion)
{
    std::string r = s;
    const int len = static_cast<int>(r.size());
    if (deleteCount > 0 && position >= 1 && position <= len)
        r.erase(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(deleteCount));
    if (!insertion.empty()) {
        int at = position < 1 ? 0 : position - 1;
        // Inserting beyond the end would throw, so such a position means appending.
        if (at > static_cast<int>(r.size())) at = static_cast<int>(r.size());
        r.insert(static_cast<std::size_t>(at), insertion);
    }
    return r;
}

std::string Upper(const std::string& s) { return platform::ansiUpper(s); }

// Blank text, an untouched mask and day 00 give the empty date. The day is checked here, while
// month and year are left to strToDate.
platform::DateTime CToD(const std::string& text)
{
    if (text.empty()) return {};
    std::string s = StrTran(text, " ", "");
    if (s.size() == 2) return {};  // the separators of an untouched "  /  /    " mask
    if (AllTrim(s).empty()) return {};
    const std::string head = s.substr(0, 2);
    std::size_t i = 0;
    int day = 0, digits = 0;
    while (i < head.size() && head[i] == ' ') ++i;
    for (; i < head.size(); ++i) {
        if (head[i] < '0' || head[i] > '9') throw platform::EConvertError("'" + head + "' is not a valid integer value");
        day = day * 10 + (head[i] - '0');
        ++digits;
    }
    if (digits == 0) throw platform::EConvertError("'" + head + "' is not a valid integer value");
    if (day == 0) return {};  // day 00 means no date
    return platform::strToDate(s);
}

int Month(platform::DateTime date)
{
    int y, m, d;
    platform::decodeDate(date, y, m, d);
    return m;
}

int MonthOf(platform::DateTime date) { return Month(date); }

int Year(platform::DateTime date)
{
    int y, m, d;
    platform::decodeDate(date, y, m, d);
    return y;
}

// `width` is a minimum: 42 at width 5 without decimals gives three blanks and "42", and a longer
// number keeps its digits. Only the limit of 255 characters cuts.
std::string Str(long double value, int width, int decimals)
{
    std::string t = engine::FixedText(static_cast<double>(value), decimals < 0 ? 0 : decimals);
    if (static_cast<int>(t.size()) < width) t.insert(0, static_cast<std::size_t>(width) - t.size(), ' ');
    return t.substr(0, 255);
}

// Drops the folder or drive and the last extension: "C:\a\b.tar.gz" gives "b.tar". A name without
// a dot, or whose only dot comes first, gives an empty string.
std::string FileNameNoExt(const std::string& path)
{
    std::size_t sep = path.find_last_of("\\/:");
    std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return {};
    return name.substr(0, dot);
}

bool IsPrinter(const std::string& port)
{
    // The program runs where the operating system owns the ports (as on the NT family):
    // the port is reported ready and a failed write is what shows the error.
    (void)port;
    return true;
}

// Must run before any text that relies on these settings is written or read, since nothing already
// formatted changes.
void SetProgramNumberFormat()
{
    platform::formatSettings().thousandSeparator = '.';
    platform::formatSettings().decimalSeparator = ',';
}
