/*
 * Turns an amount into lower-case Spanish words, the whole part and the cents each followed by a
 * caller-supplied noun. EnLetras splits Numero, and trillions, billions and millions each peel off
 * their scale through bigUnit and pass the remainder down to belowMillion. Pieces may carry stray
 * spaces or be empty, because EnLetras trims and collapses them at the end. Masculino sets the
 * gender throughout, except in the counts before the big scale words.
 */
#include "datamodel/atexto.h"

#include <cmath>

#include "engine/dvcommon.h"
#include "engine/dvutils.h"

namespace {

const char* const kUnits[] = {"", "un", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"};
// Indexed by n - 10, so 10 is "diez" and 19 is "diecinueve".
const char* const kTeens[] = {"diez",   "once",      "doce",       "trece",     "catorce",
                              "quince", "dieciseis", "diecisiete", "dieciocho", "diecinueve"};
const char* const kTens[] = {"",          "",        "veinte",  "treinta", "cuarenta",
                             "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};

// The search resumes after the inserted text, so a replacement is not scanned again. from must not
// be empty, or the loop would keep finding matches.
void replaceAll(std::string& s, const std::string& from, const std::string& to)
{
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}

// The count standing before "millones", "billones" or "trillones" is always masculine.
std::string masculine(std::string s)
{
    replaceAll(s, "as", "os");
    replaceAll(s, "na", "n");
    return s;
}

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Long scale, as Spanish counts: a billon is a million millones (1e12) and a trillon a million
// billones (1e18).
constexpr unsigned long long kMillion = 1000000ULL;
constexpr unsigned long long kBillion = 1000000000000ULL;
constexpr unsigned long long kTrillion = 1000000000000000000ULL;
const char* const kOverflow = "# # # # # # # # #";

}  // namespace

TLetras::TLetras() : Separador(engine::DecimalSeparator()) {}

std::string TLetras::unit(int n) const
{
    // n must be 0 to 9. Zero gives an empty text, which lets round numbers end without a word.
    if (n == 1) return Masculino ? "un" : "una";
    return kUnits[n];
}

std::string TLetras::tens(int n) const
{
    if (n <= 0) return {};
    if (n < 10) return unit(n);
    if (n < 20) return kTeens[n - 10];
    if (n == 20) return "veinte";
    if (n < 30) {
        if (n == 22) return "veintidos";
        if (n == 23) return "veintitres";
        if (n == 26) return "veintiseis";
        return "veinti" + unit(n - 20);
    }
    if (n % 10 == 0) return kTens[n / 10];
    return std::string(kTens[n / 10]) + " y " + unit(n % 10);
}

std::string TLetras::hundreds(int n) const
{
    const int c = n % 100;
    // 100 alone is "cien", 101 to 199 start with "ciento". 5, 7 and 9 have irregular stems; the
    // others join the unit to the ending, as in 342: "tres" + "cientos" + " cuarenta y dos".
    if (n < 100) return tens(n);
    if (n == 100) return "cien";
    if (n < 200) return "ciento " + tens(c);
    const int h = n / 100;
    if (h == 5) return (Masculino ? "quinientos " : "quinientas ") + tens(c);
    if (h == 7) return (Masculino ? "setecientos " : "setecientas ") + tens(c);
    if (h == 9) return (Masculino ? "novecientos " : "novecientas ") + tens(c);
    return unit(h) + (Masculino ? "cientos" : "cientas") + " " + tens(c);
}

std::string TLetras::thousands(long long t) const
{
    if (t < 1000) return hundreds(static_cast<int>(t));
    if (t < 2000) return "mil " + hundreds(static_cast<int>(t % 1000));
    return hundreds(static_cast<int>(t / 1000)) + " mil " + hundreds(static_cast<int>(t % 1000));
}

std::string TLetras::bigUnit(unsigned long long v, unsigned long long scale, const char* one, const char* many,
                             std::string (TLetras::*rest)(unsigned long long) const) const
{
    // With Masculino false, 21000005 gives count 21, "veintiuna", turned into "veintiun", then "
    // millones " and "cinco" from the remainder. A count of 0 adds nothing and goes straight to
    // the smaller scale.
    const unsigned long long count = v / scale;
    const unsigned long long r = v % scale;
    if (count == 1) return std::string(one) + (this->*rest)(r);
    std::string c = thousands(static_cast<long long>(count));
    if (blank(c)) return (this->*rest)(r);
    return masculine(c) + many + (this->*rest)(r);
}

std::string TLetras::millions(unsigned long long v) const
{
    return bigUnit(v, kMillion, "un millon ", " millones ", &TLetras::belowMillion);
}

std::string TLetras::belowMillion(unsigned long long v) const { return thousands(static_cast<long long>(v)); }

std::string TLetras::billions(unsigned long long v) const
{
    return bigUnit(v, kBillion, "un billon ", " billones ", &TLetras::millions);
}

std::string TLetras::trillions(unsigned long long v) const
{
    if (v / kTrillion >= 10) return kOverflow;
    return bigUnit(v, kTrillion, "un trillon ", " trillones ", &TLetras::billions);
}

std::string TLetras::EnLetras()
{
    Numero = std::fabs(Numero);
    const long double whole = std::trunc(Numero);

    int cents = 0;
    // From 1e15 the cents count as zero: a double's steps there are 0.125, too coarse for them.
    if (whole < 1e15L) {
        std::string text = engine::FixedText(static_cast<double>(Numero), 2);
        cents = std::stoi(text.substr(text.size() - 2));
    }

    // Integer arithmetic for the parts: amounts of ten trillions and more are not written.
    std::string words = whole >= 1e19L ? std::string(kOverflow) : trillions(static_cast<unsigned long long>(whole));

    std::string centsText = cents > 0 ? tens(cents) + " " + Centavos : std::string();
    std::string result;
    // A zero whole part leaves no words, so 0.50 gives only the cents and 0 gives an empty text.
    // 1234.50 with "Euro" and "Centimos" gives "mil doscientos treinta y cuatro euro con cincuenta
    // centimos".
    std::string trimmed = engine::TrimBoth(words);
    if (!trimmed.empty()) {
        result = trimmed + " " + Moneda;
        if (!centsText.empty()) result += " con " + centsText;
    } else {
        result = centsText;
    }
    for (char& ch : result)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    while (result.find("  ") != std::string::npos) replaceAll(result, "  ", " ");
    return result;
}
