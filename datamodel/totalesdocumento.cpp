// A sale's header totals from its lines.
#include "datamodel/totalesdocumento.h"

#include <cmath>

namespace datamodel {

namespace {

// acc := nearest integer (ties to even) of value x 10,000 + acc, worked in extended
// precision so that a long sale's sum does not drift.
void Sumar(std::int64_t& acc, long double valor)
{
    // The old sum joins the product before the rounding, so each call leaves a whole number: with
    // acc at 100000, a valor of 2.5 gives 125000.
    acc = static_cast<std::int64_t>(std::nearbyintl(valor * 10000.0L + static_cast<long double>(acc)));
}

long double Euros(std::int64_t acc) { return static_cast<long double>(acc) / 10000.0L; }

}  // namespace

void Acumular(SumasVenta& sumas, const LineaTotal& linea)
{
    if (linea.tipoIva >= 1 && linea.tipoIva <= 4) {
        const auto k = static_cast<std::size_t>(linea.tipoIva - 1);
        Sumar(sumas.bruto[k], linea.importe);
        Sumar(sumas.neto[k], linea.importen);
    }
    // The discount is per unit, so 0.50 on 3 units adds 1.50, held as 15000; a negative quantity
    // takes its discount back out.
    Sumar(sumas.descuento, static_cast<long double>(linea.dtoEu) * static_cast<long double>(linea.cantidad));
}

TotalesVenta Totales(const SumasVenta& sumas, const std::array<std::int64_t, 4>& tipos, const std::string& modo, bool exento)
{
    TotalesVenta t;
    for (std::size_t k = 0; k < 4; ++k) t.iva[k] = exento ? 0.0 : static_cast<double>(tipos[k]) / 10000.0;
    t.impDto = static_cast<double>(Euros(sumas.descuento));
    // Rates and discount are already filled in here; any other mode returns with importes false,
    // which tells the caller to leave the header's amounts alone.
    if (modo != "C" && modo != "S") return t;
    t.importes = true;
    long double bases = 0, cuotas = 0, bruto = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const long double r = exento ? 0.0L : static_cast<long double>(tipos[k]) / 10000.0L;
        long double cuota = 0, base = 0;
        if (modo == "C") {
            const long double g = Euros(sumas.bruto[k]);
            // Takes the tax out of a gross sum: 121 at 21 percent is 121 / 1.21 = 100 net, so
            // cuota is 21. The base is then found by subtraction, which keeps the two adding up to
            // g.
            cuota = g - g / (1 + r / 100);
            base = g - cuota;
            bruto += g;
        } else {
            base = Euros(sumas.neto[k]);
            // Here the tax goes on top: 100 net at 21 percent gives a cuota of 21.
            cuota = r * base / 100;
        }
        t.cuota[k] = static_cast<double>(cuota);
        t.base[k] = static_cast<double>(base);
        bases += base;
        cuotas += cuota;
    }
    t.ttBase = static_cast<double>(bases);
    // With tax included, the gross sums are added directly, so the division above cannot disturb
    // the total.
    t.total = static_cast<double>(modo == "C" ? bruto : bases + cuotas);
    return t;
}

TotalesVenta TotalizarLineas(const std::vector<LineaTotal>& lineas, const std::array<std::int64_t, 4>& tipos,
                             const std::string& modo, bool exento)
{
    SumasVenta sumas;
    for (const LineaTotal& l : lineas) Acumular(sumas, l);
    return Totales(sumas, tipos, modo, exento);
}

}  // namespace datamodel
