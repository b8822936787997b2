/*
 * Turns numbers and dates into text by layout patterns, with fixed separators and Spanish names
 * instead of the locale's. Both formatMask() overloads reduce the value to decimal text and pass
 * it to formatDecimal(), which picks the mask's section, parses it, rounds to that section's
 * decimals and lets applyMask() place the digits. formatSpec() translates its patterns into such
 * masks and pads the result. Dates take a separate path: formatDate() adds midnight, and
 * formatDateTime() works through the pattern from left to right.
 */
#include "platform/qt/reportformat.h"

#include <QStringList>

#include "platform/core/decimaltext.h"

namespace report {
namespace {

// The mask split at ";" outside quotes.
QStringList maskSections(const QString& mask)
{
    // Quotes stay in the pieces because parseMask() needs them to tell literals from placeholders:
    // "0;'a;b'" gives "0" and "'a;b'". The list has at least one entry, even for an empty mask, so
    // the caller can read sections[0].
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

struct MaskToken {
    enum Kind { Literal, Digit, Point } kind;
    QString text;           // Literal
    bool required = false;  // Digit: "0"
};

// For example, "#,##0.0#" gives thousands, fracMax 2, fracMin 1 and intMin 1.
struct ParsedMask {
    std::vector<MaskToken> tokens;
    bool thousands = false;
    int fracMax = 0;  // placeholders after the point
    int fracMin = 0;  // up to the last "0" after the point
    int intMin = 0;   // from the first "0" before the point
};

ParsedMask parseMask(const QString& section)
{
    ParsedMask m;
    bool afterPoint = false;
    int intSeen = 0;
    int firstZero = -1;
    int intCount = 0;
    for (int i = 0; i < section.size(); ++i) {
        QChar c = section[i];
        if (c == u'"' || c == u'\'') {
            int end = section.indexOf(c, i + 1);
            // An unclosed quote runs to the end of the section.
            if (end < 0) end = section.size();
            m.tokens.push_back({MaskToken::Literal, section.mid(i + 1, end - i - 1)});
            i = end;
        } else if (c == u'0' || c == u'#') {
            m.tokens.push_back({MaskToken::Digit, {}, c == u'0'});
            if (afterPoint) {
                ++m.fracMax;
                // A "0" also makes the "#" before it count: "#.#0" keeps two decimals.
                if (c == u'0') m.fracMin = m.fracMax;
            } else {
                if (c == u'0' && firstZero < 0) firstZero = intSeen;
                ++intSeen;
                ++intCount;
            }
        } else if (c == u'.') {
            if (!afterPoint) {
                afterPoint = true;
                m.tokens.push_back({MaskToken::Point, {}});
            }
        } else if (c == u',') {
            // The comma leaves no token, so its place does not matter: grouping is by threes
            // wherever it stands.
            m.thousands = true;
        } else {
            m.tokens.push_back({MaskToken::Literal, QString(c)});
        }
    }
    // Placeholders from the first "0" on are required, "#" included: "#0#" has intCount 3 and
    // firstZero 1, so at least 2 digits print.
    m.intMin = firstZero < 0 ? 0 : intCount - firstZero;
    return m;
}

QString groupThousands(const QString& digits)
{
    QString out;
    int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // A point goes in where the digits still to come are a multiple of three: in "1234567" at
        // i = 1 and i = 4, giving "1.234.567".
        if (i > 0 && (n - i) % 3 == 0) out += u'.';
        out += digits[i];
    }
    return out;
}

// Formats the absolute rounded value `rounded` ("123.45", no sign) with one parsed section.
QString applyMask(const ParsedMask& m, const std::string& rounded, bool negative)
{
    std::size_t dot = rounded.find('.');
    QString ip = QString::fromStdString(rounded.substr(0, dot));
    QString fp = dot == std::string::npos ? QString() : QString::fromStdString(rounded.substr(dot + 1));
    // A zero integer part prints just the digits intMin demands: 0.5 is ",5" with "#.0" and "0,5"
    // with "0.0".
    if (ip == u"0") ip.clear();
    while (ip.size() < m.intMin) ip.prepend(u'0');
    while (fp.size() > m.fracMin && fp.endsWith(u'0')) fp.chop(1);

    // Where the digit placeholders start and end; literals outside them print as they stand.
    int firstPh = -1, lastPh = -1, point = -1;
    for (int i = 0; i < static_cast<int>(m.tokens.size()); ++i) {
        if (m.tokens[i].kind == MaskToken::Digit) {
            if (firstPh < 0) firstPh = i;
            lastPh = i;
        } else if (m.tokens[i].kind == MaskToken::Point) {
            point = i;
            if (firstPh < 0) firstPh = i;
            lastPh = std::max(lastPh, i);
        }
    }
    QString prefix, suffix;
    // Without placeholders the section is fixed text and the number does not show: "0;;'nil'"
    // prints 0 as "nil".
    if (firstPh < 0) {
        for (const MaskToken& t : m.tokens) prefix += t.text;
        return (negative ? QStringLiteral("-") : QString()) + prefix;
    }
    for (int i = 0; i < firstPh; ++i) prefix += m.tokens[i].text;
    for (int i = lastPh + 1; i < static_cast<int>(m.tokens.size()); ++i) suffix += m.tokens[i].text;

    // Integer part: digits fill the placeholders from the right; a literal between them
    // prints while digits remain to its left.
    QString intText = m.thousands ? groupThousands(ip) : ip;
    int intEnd = point >= 0 ? point : lastPh + 1;
    QString built;
    int pos = intText.size();
    // 1234567 with "#,##0" has intText "1.234.567" and four placeholders. They take 7, 6, 5 and
    // then 4 together with the point after it, giving "4.567"; the rest, "1.23", is put in front
    // after the loop.
    for (int i = intEnd - 1; i >= firstPh; --i) {
        const MaskToken& t = m.tokens[i];
        if (t.kind == MaskToken::Digit) {
            if (pos > 0) {
                --pos;
                if (pos > 0 && intText[pos] == u'.' && m.thousands) {
                    built.prepend(intText.mid(pos, 1));
                    --pos;
                }
                built.prepend(intText[pos]);
            }
        } else if (t.kind == MaskToken::Literal && pos > 0) {
            // With "##-##", 1234 prints "12-34", but 34 prints "34" without the dash.
            built.prepend(t.text);
        }
    }
    // Digits beyond the placeholders are not lost: 12345 with "00-00" prints "123-45".
    built.prepend(intText.left(pos));

    // The decimal comma needs a digit left after the trimming above, so 3 with "0.##" prints "3".
    if (!fp.isEmpty()) {
        built += u',';
        int used = 0;
        for (int i = point + 1; i <= lastPh; ++i) {
            const MaskToken& t = m.tokens[i];
            if (t.kind == MaskToken::Digit) {
                if (used < fp.size()) built += fp[used++];
            } else if (t.kind == MaskToken::Literal && used < fp.size()) {
                built += t.text;
            }
        }
    }
    // The sign goes before the leading literals: -5 with "'T '0" prints "-T 5".
    return (negative ? QStringLiteral("-") : QString()) + prefix + built + suffix;
}

QString formatDecimal(const std::string& exact, bool isZero, bool isNegative, const QString& mask)
{
    QStringList sections = maskSections(mask);
    QString section = sections[0];
    bool sign = isNegative;
    // A negative section marks the sign by its own literals, so no minus is added: -5 with "0;(0)"
    // prints "(5)". When that section is empty, the first one serves, with a minus.
    if (isNegative && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        sign = false;
    } else if (isZero && sections.size() > 2 && !sections[2].isEmpty()) {
        // Chosen on the exact value, before rounding: 0.001 with "0.00;;'nil'" stays in the first
        // section and prints "0,00".
        section = sections[2];
    }
    ParsedMask m = parseMask(section);
    std::string rounded = platform::roundedDecimalText(exact, m.fracMax);
    // applyMask() expects unsigned digits; the sign travels apart in `sign`.
    if (!rounded.empty() && rounded[0] == '-') rounded.erase(0, 1);
    else sign = false;  // rounds to zero: no sign
    return applyMask(m, rounded, sign);
}

}  // namespace

QString formatMask(double value, const QString& mask)
{
    // The shortest decimal text of the value, so that 1.005 is rounded as written.
    std::string exact = platform::roundedDecimalText(value, 20);
    return formatDecimal(exact, value == 0, value < 0, mask);
}

QString formatMask(platform::Money value, const QString& mask)
{
    // The amount goes to text directly, without passing through a double.
    return formatDecimal(value.toText(), value.raw() == 0, value.raw() < 0, mask);
}

QString formatSpec(const QString& pattern, double value)
{
    // %[-][width][.prec](n|d)
    QString s = pattern;
    if (!s.startsWith(u'%') || s.size() < 2) return s;
    QChar kind = s.back().toLower();
    QString body = s.mid(1, s.size() - 2);
    bool left = body.startsWith(u'-');
    if (left) body.remove(0, 1);
    // A precision of -1 means none was given: "%n" then prints 2 decimals, while "%.0n" prints
    // none.
    int width = 0, prec = -1;
    int dot = body.indexOf(u'.');
    width = (dot < 0 ? body : body.left(dot)).toInt();
    if (dot >= 0) prec = body.mid(dot + 1).toInt();
    QString text;
    if (kind == u'n') {
        QString mask = QStringLiteral("#,##0");
        int decimals = prec < 0 ? 2 : prec;
        if (decimals > 0) mask += u'.' + QString(decimals, u'0');
        text = formatMask(value, mask);
    } else if (kind == u'd') {
        text = formatMask(value, QStringLiteral("0"));
        if (prec > 0) {
            // The precision is the least number of digits, not counting the sign: "%.5d" prints
            // -42 as "-00042".
            bool neg = text.startsWith(u'-');
            QString digits = neg ? text.mid(1) : text;
            while (digits.size() < prec) digits.prepend(u'0');
            text = (neg ? QStringLiteral("-") : QString()) + digits;
        }
    } else {
        return pattern;
    }
    // The width is a minimum, so longer text is not cut. 1234.5 with "%10.2n" is "1.234,50" after
    // two spaces.
    if (text.size() < width) {
        if (left) text = text.leftJustified(width);
        else text = text.rightJustified(width);
    }
    return text;
}

namespace {
// Monday comes first because QDate::dayOfWeek() numbers it 1; the uses subtract 1 from the day.
const char* const kDays[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
const char* const kShortDays[] = {"lun", "mar", "mié", "jue", "vie", "sáb", "dom"};
const char* const kMonths[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                               "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
const char* const kShortMonths[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};

int runLength(const QString& p, int i)
{
    QChar c = p[i].toLower();
    int n = 0;
    while (i + n < p.size() && p[i + n].toLower() == c) ++n;
    return n;
}

QString two(int v) { return QString::number(v).rightJustified(2, u'0'); }
}  // namespace

QString formatDateTime(const QDateTime& value, const QString& pattern)
{
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    // Decides whether "m" means minutes. Separators and quoted text leave it set, so in "hh:mm
    // dd/mm" the first "mm" is minutes, which clears it, and the second is the month.
    bool lastWasHour = false;
    for (int i = 0; i < pattern.size();) {
        QChar c = pattern[i];
        QChar lc = c.toLower();
        if (c == u'"' || c == u'\'') {
            int end = pattern.indexOf(c, i + 1);
            if (end < 0) end = pattern.size();
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        int n = runLength(pattern, i);
        if (lc == u'd') {
            // This recursion goes one level deep, as the long pattern has no run of more than four
            // "d".
            if (n >= 6) out += formatDateTime(value, QStringLiteral("dddd, d 'de' mmmm 'de' yyyy"));
            else if (n == 5) out += formatDateTime(value, QStringLiteral("dd/mm/yyyy"));
            else if ((n == 4 || n == 3) && !d.isValid()) {
                // A blank date has no day of the week: nothing is printed for it.
            } else if (n == 4) out += QString::fromUtf8(kDays[d.dayOfWeek() - 1]);
            else if (n == 3) out += QString::fromUtf8(kShortDays[d.dayOfWeek() - 1]);
            else out += n == 2 ? two(d.day()) : QString::number(d.day());
            // Longer runs are taken in pieces: seven "d" are the six-letter form followed by a
            // single "d".
            i += std::min(n, 6);
            lastWasHour = false;
        } else if (lc == u'm') {
            // Three or more "m" give a month name even right after the hour.
            if (lastWasHour && n <= 2) out += n == 2 ? two(t.minute()) : QString::number(t.minute());
            else if (n >= 3 && !d.isValid()) {
                // A blank date has no month name: nothing is printed for it.
            } else if (n >= 4) out += QString::fromUtf8(kMonths[d.month() - 1]);
            else if (n == 3) out += QString::fromUtf8(kShortMonths[d.month() - 1]);
            else out += n == 2 ? two(d.month()) : QString::number(d.month());
            i += std::min(n, 4);
            lastWasHour = false;
        } else if (lc == u'y') {
            out += n <= 2 ? two(d.year() % 100) : QString::number(d.year()).rightJustified(4, u'0');
            i += std::min(n, 4);
            lastWasHour = false;
        } else if (lc == u'h' || lc == u'n' || lc == u's') {
            int v = lc == u'h' ? t.hour() : lc == u'n' ? t.minute() : t.second();
            out += n >= 2 ? two(v) : QString::number(v);
            i += std::min(n, 2);
            lastWasHour = lc == u'h';
        } else if (lc == u'z') {
            out += n >= 3 ? QString::number(t.msec()).rightJustified(3, u'0') : QString::number(t.msec());
            i += n >= 3 ? 3 : 1;
            lastWasHour = false;
        } else {
            // "/" and ":" are the program's own separators, which are these very characters.
            out += c;
            ++i;
        }
    }
    return out;
}

QString formatDate(const QDate& value, const QString& pattern)
{
    return formatDateTime(QDateTime(value, QTime(0, 0)), pattern);
}

}  // namespace report
