#pragma once
#include <QDateTime>
#include <QString>

#include "platform/core/money.h"

namespace report {

// Number masks in the float-format sense of the layouts: "0" required digit, "#" optional
// digit, the first "." is the decimal point (printed ","), further "." are ignored, a "," turns
// on thousands grouping (printed "."), quoted text and any other character print as they
// stand, ";" separates the positive, negative and zero sections. Rounding is half away from
// zero on the decimal digits. Never depends on the machine's locale.
QString formatMask(double value, const QString& mask);
QString formatMask(platform::Money value, const QString& mask);

// The "%w.pn" and "%w.pd" number patterns: "n" is the value with p decimals, "."
// thousands and "," decimals; "d" a whole number; both right-aligned in w ("%-w" left).
QString formatSpec(const QString& pattern, double value);

// Date and time patterns: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes after h), yy
// yyyy, h hh, n nn, s ss, z zzz, "/" and ":" as separators, literals in single or double
// quotes; day and month names in Spanish whatever the locale.
QString formatDateTime(const QDateTime& value, const QString& pattern);
QString formatDate(const QDate& value, const QString& pattern);

}  // namespace report
