#pragma once
// The texts of the tax summaries: a rate as the documents write it and the labels of a tax
// slot under the shop's tax regime.
#include <QString>
#include <cstdint>

namespace documents {

// A rate held as percent x 10,000 in its shortest decimal form with a decimal comma:
// 210000 gives "21", 55000 gives "5,5".
QString TextoTasa(std::int64_t tasa);
// The tax label of a slot: "Iva ", "IGIC " or "IPSI " (regime "P", "I" or "C") + the rate + "%".
// Under any other regime there is no label: the result is empty and callers keep their own text.
QString EtiquetaImpuesto(char regimen, std::int64_t tasa);
// The base label of a slot: "Neto " + the rate + "%".
QString EtiquetaBase(std::int64_t tasa);

}  // namespace documents
