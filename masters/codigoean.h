#pragma once
// Bar-code numbers of the article references: a numeric reference completed into an
// EAN-13 or EAN-8 code with its check digit, and the in-store EAN-8 code made from an
// article code (a "5" and the code in six digits). Plain text in, plain text out.
#include <string>

namespace masters {

// Not empty and made only of digits and the signs "+" and "-".
bool EsNumerica(const std::string& text);

// The check digit of a 12-digit body: the digits at odd positions (from the left) plus
// three times those at even positions, and what that sum lacks to the next ten.
char DigitoControl(const std::string& body);

// The trimmed text of a reference box as it is kept. With the box's option on, a numeric
// text of 12 or 13 characters becomes its first 12 digits and their check digit, one of 7
// or 8 characters its first 7 digits and their EAN-8 check digit. Every other text is
// kept as typed: other lengths (11 included, which has no twelfth digit to take), and a
// text holding a sign, which has no check digit.
std::string CompletarEAN(const std::string& text, bool activa);

// The in-store code of an article: "5", the code padded with zeros to 6 digits, and the
// EAN-8 check digit (article 1541 gives 50015412). A longer code keeps its first digits.
std::string CodigoTienda(long long codigo);

}  // namespace masters
