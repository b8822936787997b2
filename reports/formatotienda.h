#pragma once
// How the shop reads a figure wherever the listings and their forms print or show one: "."
// between thousands, "," before the decimals, and always the same number of decimals, so
// that the figures of a column line up and a sum of nine digits reads at a glance.
#include <QString>
#include <string>

namespace engine {
class TDvDataSet;
}

namespace reports {

// The mask of a figure with `decimales` fixed decimals: "#,##0.00" for two, "#,##0" for none.
std::string MascaraCifra(int decimales);
inline QString MascaraCifraQ(int decimales) { return QString::fromStdString(MascaraCifra(decimales)); }
// The amounts: two decimals.
inline QString MascaraImporte() { return MascaraCifraQ(2); }

// On the open table, every numeric field of the file with decimals and no display format
// of its own shows its figures with the decimals of its column; a logical field shows "Sí"
// or "No". Whole-number fields (codes, entry and invoice numbers) stay as they are.
void FormatoTienda(engine::TDvDataSet& tabla);

}  // namespace reports
