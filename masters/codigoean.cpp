/*
 * Builds bar codes on a common 12-character body. Shorter numbers are filled with zeros on the
 * left up to that length, the check digit is worked out over the whole body, and an EAN-8 is then
 * cut from its last seven characters.
 */
#include "masters/codigoean.h"

#include <algorithm>

#include "masters/recortar.h"

namespace masters {

namespace {
bool soloDigitos(const std::string& t)
{
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Characters 6 to 12 of a body and its check digit: an EAN-8 code.
std::string ean8(const std::string& body) { return body.substr(5, 7) + DigitoControl(body); }
}  // namespace

bool EsNumerica(const std::string& text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-'; });
}

char DigitoControl(const std::string& body)
{
    int odd = 0, even = 0;
    for (std::size_t i = 0; i < body.size() && i < 12; ++i) {
        const int digit = body[i] - '0';
        if (i % 2 == 0) odd += digit;  // position i + 1 is odd
        else even += digit;
    }
    // For the body 000005001541 the odd positions add up to 5 and the even ones to 11: 5 + 33 =
    // 38, the rest is 8 and the digit is 2.
    const int rest = (odd + 3 * even) % 10;
    return static_cast<char>('0' + (rest == 0 ? 0 : 10 - rest));
}

std::string CompletarEAN(const std::string& text, bool activa)
{
    const std::string t = Recortar(text);
    if (!activa || !EsNumerica(t)) return t;
    if (t.size() >= 12) {
        const std::string body = t.substr(0, 12);
        // EsNumerica lets signs through, so the body is tested again before its characters are
        // used as digits.
        return soloDigitos(body) ? body + DigitoControl(body) : t;
    }
    if (t.size() == 7 || t.size() == 8) {
        // Seven characters fill the body exactly; with eight the cut drops the last one, the typed
        // check digit, which is then worked out anew.
        const std::string body = ("00000" + t).substr(0, 12);
        return soloDigitos(body) ? ean8(body) : t;
    }
    return t;
}

std::string CodigoTienda(long long codigo)
{
    std::string c = std::to_string(codigo < 0 ? -codigo : codigo);
    // Indexed by the number of digits, each prefix filling the body to 12: 1541 has four, takes
    // "00000500" and gives 000005001541.
    static const char* const kPrefijos[] = {"",       "00000500000", "0000050000", "000005000", "00000500", "0000050",
                                            "000005", "00000",       "0000",       "000",       "00",       "0"};
    const std::string body = c.size() < 12 ? std::string(kPrefijos[c.size()]) + c : c.substr(0, 12);
    return ean8(body);
}

}  // namespace masters
