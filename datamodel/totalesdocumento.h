#pragma once
// A document's header totals worked out from its lines, with nothing of tables or screens in
// it: the data module's totals routines and the sale screens feed it the lines they walk
// and set what it gives into the header.
//
// Line amounts are summed per tax slot in fixed point (value x 10,000 in a 64-bit integer,
// each addition rounded half to even); taxes and bases are then worked out from those
// sums in floating point without rounding on the way. The header rounds them to its
// cents only when it is written, so with prices that include tax the total is the exact
// sum of the lines and the base takes the rounding of the tax.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datamodel {

// What a line gives to the totals.
struct LineaTotal {
    std::int64_t tipoIva = 0;  // T_IVA: 1..4; any other slot counts only in the discount
    double importe = 0;        // IMPORTE, with tax
    double importen = 0;       // IMPORTEN, net
    double dtoEu = 0;          // DTO_EU, discount per unit
    double cantidad = 0;       // CANTIDAD
};

// The nine sums of a walk, in ten-thousandths of a euro.
struct SumasVenta {
    std::array<std::int64_t, 4> bruto{};  // G1..G4, of IMPORTE
    std::array<std::int64_t, 4> neto{};   // N1..N4, of IMPORTEN
    std::int64_t descuento = 0;           // D, of DTO_EU x CANTIDAD
};

// The header values, as computed (not yet rounded to cents).
struct TotalesVenta {
    std::array<double, 4> iva{};  // IVA1..IVA4, rates in percent
    double impDto = 0;            // IMP_DTO
    // Set only for the price modes "C" and "S"; otherwise the header keeps its own.
    bool importes = false;
    std::array<double, 4> cuota{};  // IVA1_EU..IVA4_EU
    std::array<double, 4> base{};   // NETO1_EU..NETO4_EU
    double ttBase = 0;              // TTBASE_EU
    double total = 0;               // TOTAL_EU
};

// Adds one line to the sums.
void Acumular(SumasVenta& sumas, const LineaTotal& linea);

// The header values from the sums. `tipos` are the year's four rates x 10,000; `modo` is
// the price mode ("C": prices include tax, "S": net prices). A client exempt from tax gets
// zero rates and zero taxes; its bases are the sums themselves.
TotalesVenta Totales(const SumasVenta& sumas, const std::array<std::int64_t, 4>& tipos, const std::string& modo,
                     bool exento);

// Both steps over a whole sale.
TotalesVenta TotalizarLineas(const std::vector<LineaTotal>& lineas, const std::array<std::int64_t, 4>& tipos,
                             const std::string& modo, bool exento);

}  // namespace datamodel
