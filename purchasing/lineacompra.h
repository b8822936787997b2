#pragma once
// The rules of a goods-receipt line while it is typed, on the line's record: filled from the
// article a look-up left current, its costs and sale prices kept net and with tax side by
// side, a discount taken off the cost, sale prices from a margin, and the article's three
// supplier slots shown beside it. The data module's purchase-line rules check and store the
// line when it is posted; these show the user the line before that.
#include <array>
#include <optional>
#include <string>

#include "platform/core/money.h"

namespace engine {
class TDvDbf;
}

namespace purchasing {

// `linea` in insert or edit, `articulo` on the article. The code, family, reference (as
// given, ANSI), description and net cost; `conPrecios` adds the tax type, the cost with tax
// and the sale prices (the old one kept as a record).
void LlenarLineaCompra(engine::TDvDbf& linea, engine::TDvDbf& articulo, const std::string& referencia, bool conPrecios);

// The four prices of a line, net and with tax side by side.
enum class PrecioCompra { Costo, CostoConImpuesto, Venta, VentaConImpuesto };
inline constexpr std::array<PrecioCompra, 4> kPreciosCompra = {PrecioCompra::Costo, PrecioCompra::CostoConImpuesto,
                                                               PrecioCompra::Venta, PrecioCompra::VentaConImpuesto};
// The field of each (COSTO_EU, COSTOI_EU, VENTAF_EU, VENTAFI_EU).
const char* CampoPrecio(PrecioCompra p);
inline bool EsVenta(PrecioCompra p) { return p == PrecioCompra::Venta || p == PrecioCompra::VentaConImpuesto; }

// A price left after it was typed: when it differs from `alEntrar` or its twin is still 0,
// it is written back (an empty box becomes 0) and its twin worked from it, the cost at the
// cost's rate (the surcharge added where the shop pays it), the sale price at the tax alone.
// True when the twin was worked out.
bool SeguirPareja(engine::TDvDbf& linea, PrecioCompra p, platform::Money alEntrar);

// A discount percent (not 0) taken off the net cost; the cost with tax follows at the tax
// alone, never the surcharge.
void DescontarCosto(engine::TDvDbf& linea, platform::Money dto);

// Both sale prices from a whole margin percent over the net cost.
void VentaConMargen(engine::TDvDbf& linea, long long margen);

// The margin box left with `tecleado` in it: not a whole number, refused; otherwise the margin
// the sale prices follow (VentaConMargen) when a discount was taken off the cost (`dto`, the
// discount box's percent, other than 0) or when it is not 0 and differs from `mostrado`, the
// line's own margin as it was shown; else the prices stay.
struct MargenTecleado {
    bool valido = false;
    std::optional<long long> aplicar;
};
MargenTecleado MargenAlSalir(const std::string& tecleado, const std::string& mostrado, const std::string& dto);

// The line's margin of its net sale price over its net cost (purchasing/preciocompra.h).
long long MargenDeLinea(engine::TDvDbf& linea);

// One of the article's three supplier slots: its supplier's name (ANSI, trimmed) and the
// last costs net and with tax.
struct RanuraProveedor {
    std::string nombre;
    double costo = 0, costoConImpuesto = 0;
};
std::array<RanuraProveedor, 3> RanurasProveedor(engine::TDvDbf& articulo);

}  // namespace purchasing
