#pragma once
// Typed values that datasets and their fields exchange, the platform's date-time value,
// and the number and date texts of the platform's format settings.
//
// Date-time: days since 30/12/1899 with the time of day as the fraction, the platform's
// usual count. The engine keeps Julian day numbers; day 0 here is Julian day 2415019,
// so a Julian day J is the date-time J - 2415019 (julianFromDateTime and
// dateTimeFromJulian convert). Text is carried as the dataset gives it (the engine's
// datasets give ANSI text).
#include <compare>
#include <cstdint>
#include <string>
#include <variant>

#include "platform/core/formats.h"

namespace platform {

struct DateTime {
    double value = 0;
    auto operator<=>(const DateTime&) const = default;
};

constexpr long kJulianDayOfDateTimeZero = 2415019;  // 30/12/1899
DateTime dateTimeFromJulian(long julianDay);
long julianFromDateTime(DateTime dt);  // the day part
// Julian day numbers of the proleptic Gregorian calendar (1 January of year 1 = 1721426).
long julianFromDate(int year, int month, int day);
void dateFromJulian(long julianDay, int& year, int& month, int& day);
bool isValidDate(int year, int month, int day);

bool tryEncodeDate(int year, int month, int day, DateTime& out);
DateTime encodeDate(int year, int month, int day);  // raises EConvertError when invalid
void decodeDate(DateTime dt, int& year, int& month, int& day);
DateTime encodeTime(int hour, int minute, int second, int ms);
void decodeTime(DateTime dt, int& hour, int& minute, int& second, int& ms);
DateTime dateOf(DateTime dt);
DateTime timeOf(DateTime dt);

// A dataset value: null, Boolean, whole number, floating number, text or date-time.
class Variant {
public:
    enum class Type { Null, Bool, Int, Float, String, Date };

    Variant() = default;
    Variant(bool v) : v_(v) {}
    Variant(int v) : v_(static_cast<std::int64_t>(v)) {}
    Variant(long v) : v_(static_cast<std::int64_t>(v)) {}
    Variant(long long v) : v_(static_cast<std::int64_t>(v)) {}
    Variant(double v) : v_(v) {}
    Variant(const char* v) : v_(std::string(v)) {}
    Variant(std::string v) : v_(std::move(v)) {}
    Variant(DateTime v) : v_(v) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return v_.index() == 0; }
    bool operator==(const Variant& o) const = default;

    // Conversions as the platform makes them; a text that is no number raises EConvertError.
    std::string toString() const;  // null gives ""
    std::int64_t toInt() const;    // floats are rounded half away from zero
    double toDouble() const;
    bool toBool() const;
    DateTime toDateTime() const;

    template <class T> const T* get() const { return std::get_if<T>(&v_); }

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, DateTime> v_;
};

// The text without leading and trailing blanks and tabs.
std::string trimBlanks(const std::string& text);

// Format patterns: "0" digit, "#" optional digit, "." decimal point, "," thousands,
// up to three sections "positive;negative;zero", text in quotes copied.
std::string formatFloat(const std::string& format, double value);
std::string floatToStr(double value);            // up to 15 significant digits
double strToFloat(const std::string& text);      // either separator accepted; EConvertError
std::int64_t strToInt(const std::string& text);  // EConvertError

// Date patterns: d dd m mm yy yyyy h hh n nn s ss, "/" and ":" the separators of the
// settings, text in quotes copied.
std::string formatDateTime(const std::string& format, DateTime dt);
std::string dateToStr(DateTime dt);
std::string dateTimeToStr(DateTime dt);
bool tryStrToDate(const std::string& text, DateTime& out);
DateTime strToDate(const std::string& text);  // EConvertError

}  // namespace platform
