#pragma once
// The bulk tariff change: one sale tariff of every article in a range becomes a base value
// of the same article (another tariff or the cost) raised or lowered by a percentage, and
// the tariff's twin (the same price with or without tax) follows.
//
// The article file is opened exclusively for the whole change. States: closed -> open for
// this desktop alone (every other open refused) -> closed again and back to shared. The
// exclusive open fails while any other desktop has the file open, and then nothing is
// changed. A desktop that dies during the change loses its exclusive hold with its process:
// the articles posted before keep their new prices, the rest their old ones, and every
// record is whole (each is written to the file at once). While the file is this desktop's
// alone the records are not committed to the disk one by one; no key changes, so a power
// cut can only leave some articles at their old prices, never the index out of step.
#include <functional>
#include <optional>
#include <string>

namespace engine {
class TDvDbf;
}

namespace masters {

struct CambioTarifa {
    enum class Rango { Todos = 0, Familias = 1, Codigos = 2, Referencias = 3 };
    int tarifa = 0;      // the tariff changed, 0-5
    int base = 0;        // the value it starts from: tariff 0-5, or 6 the cost
    bool bajar = false;  // lower instead of raise
    double porcentaje = 0;
    Rango rango = Rango::Todos;
    std::string desde, hasta;   // the bounds as typed (engine text), both included
    bool conImpuestos = false;  // ModoPrecios "C": the prices typed are the ones with tax
};

// The fields of the change: the tariff changed, its twin and the base.
struct CamposTarifa {
    std::string destino, gemelo, base;
};
CamposTarifa Campos(const CambioTarifa& cambio);

// A number typed with a decimal comma (or point); none when the text is not one.
std::optional<double> LeerNumero(const std::string& text);

// The bound an empty box takes for a range kind: "0" from, and up to "999" (families),
// "999999" (codes) or thirteen "v" (references, above any capital letter or digit).
std::string DesdePorDefecto();
std::string HastaPorDefecto(CambioTarifa::Rango rango);

// Whether the start of the range is above its end: as numbers for families and codes, as
// texts in code order for references. Bounds of families or codes that are not numbers
// answer none.
std::optional<bool> RangoInvertido(const CambioTarifa& cambio);

// Whether the article on which `articulos` stands is in the change's range.
bool EnRango(const CambioTarifa& cambio, engine::TDvDbf& articulos);

// The change on the article being edited: the tariff from its base, then its twin at the
// article's tax rate (`tasa`: the rate of a tax type, 21 for 21 %).
void CambiarPrecio(const CambioTarifa& cambio, engine::TDvDbf& articulos, const std::function<double(long long)>& tasa);

// The whole change over `articulos`, opened exclusively with `familias` and both closed
// again at the end (the article file shared again), whatever the outcome; the engine's
// raising of errors is switched off for the change and given back its setting on every
// exit. `progreso` hears each article walked and the file's record count. False when the
// file could not be opened for this desktop alone or a change failed: the articles posted
// before the failure keep their new prices.
bool AplicarTarifa(const CambioTarifa& cambio, engine::TDvDbf& articulos, engine::TDvDbf& familias,
                   const std::function<double(long long)>& tasa, const std::function<void(int, int)>& progreso);

}  // namespace masters
