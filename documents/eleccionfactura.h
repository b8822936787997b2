#pragma once
// Which invoice layout the invoicing forms print, by the terminal's variant
// (VarianteTerminal) and paper (TipoPapel): the full layout on A4 or Letter for variant 0,
// the shop's pre-printed stationery on A4 for variant 1, and the A5 layout for "A5" or "A5s"
// whatever the variant. Any other pair has no layout.
#include <string>

namespace documents {

enum class DisenoFactura { A4, Carta, Preimpresa, A5, Ninguno };

DisenoFactura ElegirDisenoFactura(int variante, const std::string& tipoPapel);

// The message of a pair without a layout, naming the paper and the variant.
std::string TextoSinDisenoFactura(int variante, const std::string& tipoPapel);

}  // namespace documents
