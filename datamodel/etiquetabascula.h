#pragma once
// Bar codes printed by a weighing scale: a fixed prefix, a short article code and the
// price of what was weighed. The counter looks the code up as the reference "#" + code
// and charges the label's price. Positions count from 1 on the text as it was typed or
// scanned, with nothing trimmed.
#include <string>

namespace datamodel {

struct EtiquetaBascula {
    bool esEtiqueta = false;    // the text begins with one of the scale's prefixes
    bool precioValido = false;  // every price character is a digit
    std::string referencia;     // "#" followed by the article code of the label
    double precio = 0;          // the price the label carries, in euros
};

// Reads a scanned text as a scale label. A text without a scale prefix is no label; a
// label whose price characters are not all digits has no valid price (the counter then
// treats it as a reference that does not exist).
//   "11111" + code (2) + whole euros (3) + cents (2)
//   "26933" + code (2) + whole euros (3) + thousandths (3)
//   "250000" + code (1) + whole euros (3) + cents (2)
EtiquetaBascula LeerEtiquetaBascula(const std::string& texto);

}  // namespace datamodel
