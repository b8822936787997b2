/*
 * Computes a quote's tax bases, tax amounts and total from its lines and writes them to its
 * header. TotalizarPresupuesto sums the lines, passes the sums to CalcularTotalesPresupuesto and
 * stores the result. Amounts travel as integers in ten-thousandths and become floating euros only
 * on leaving the calculation. Mode "C" starts from sums with tax included and "S" from net sums.
 */
#include "documents/totalespresupuesto.h"

#include <cmath>

#include "datamodel/totalesventa.h"
#include "engine/udvfds.h"
#include "platform/core/dataset.h"
#include "platform/core/money.h"
#include "platform/core/redondeo.h"

namespace documents {

namespace {

// a x b / c to the nearest integer, ties to even.
std::int64_t mulDiv(std::int64_t a, std::int64_t b, std::int64_t c)
{
    // The product is formed in long double so it cannot overflow 64 bits; the tie rule is that of
    // the default rounding mode.
    return static_cast<std::int64_t>(
        std::nearbyintl(static_cast<long double>(a) * static_cast<long double>(b) / static_cast<long double>(c)));
}

// Ten-thousandths, as the floating computation left them, to cents as a field of two
// decimals stores the amount (still in ten-thousandths).
std::int64_t aCentimos(long double diezmilesimas)
{
    return platform::Centimos(static_cast<double>(diezmilesimas / 10000.0L)) * 100;
}

double euros(std::int64_t diezmilesimas) { return static_cast<double>(diezmilesimas) / 10000.0; }

}  // namespace

TotalesPresupuesto CalcularTotalesPresupuesto(const datamodel::SumasVenta& sumas, std::int64_t dto,
                                              const std::array<std::int64_t, 4>& tipos, const std::string& modo)
{
    TotalesPresupuesto t;
    for (std::size_t k = 0; k < 4; ++k) t.iva[k] = static_cast<double>(tipos[k]) / 10000.0;
    const bool conImpuesto = modo == "C";
    // An unknown mode returns the tax rates alone, with importes not set, which the caller uses to
    // leave the header's amounts untouched.
    if (!conImpuesto && modo != "S") return t;
    t.importes = true;
    std::int64_t bases = 0, cuotas = 0, bruto = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::int64_t suma = conImpuesto ? sumas.bruto[k] : sumas.neto[k];
        const std::int64_t conDto = suma - mulDiv(dto, suma, 100);
        const long double r = static_cast<long double>(tipos[k]) / 10000.0L;
        std::int64_t cuota = 0, base = 0;
        if (conImpuesto) {
            // Takes the tax out of a gross amount. With 121.00 gross, 10 % discount and a 21 %
            // rate, conDto is 1089000, the tax 189000 (18.90) and the base 900000 (90.00). The
            // base is what remains after the rounded tax, so the two add up to the discounted
            // amount to the cent.
            cuota = aCentimos(static_cast<long double>(conDto) - static_cast<long double>(conDto) / (1.0L + r / 100.0L));
            base = aCentimos(static_cast<long double>(conDto - cuota));
        } else {
            cuota = aCentimos(r * static_cast<long double>(conDto) / 100.0L);
            base = aCentimos(static_cast<long double>(conDto));
        }
        t.cuota[k] = euros(cuota);
        t.base[k] = euros(base);
        bases += base;
        cuotas += cuota;
        bruto += conDto;
    }
    t.ttBase = euros(bases);
    // With tax included, the total is rounded once from the discounted gross sum; otherwise it
    // adds the bases and taxes already rounded per rate, so it agrees with them.
    t.total = conImpuesto ? euros(aCentimos(static_cast<long double>(bruto))) : euros(bases + cuotas);
    return t;
}

void FijarImportes(platform::DataSet& cabecera, const TotalesPresupuesto& t) { datamodel::PonerImportesVenta(cabecera, t); }

void TotalizarPresupuesto(engine::TDvDbf& det, platform::DataSet& cab, const std::array<std::int64_t, 4>& tipos,
                          const std::string& modo, std::int32_t& siguienteLinea)
{
    datamodel::SumasVenta sumas;
    platform::Money beneficio;
    det.DisableControls();
    try {
        // Without a WHILE range the table is not limited to one document, so its lines are not
        // summed and numbering starts at 1.
        const bool hay = !det.WhileText().empty() && !det.IsEmpty();
        siguienteLinea = 1;
        if (hay) {
            det.First();
            // The lines' tag is descending: the first is the highest.
            siguienteLinea = static_cast<std::int32_t>(det.FieldByName("N_LINEA").AsInteger() + 1);
            for (; !det.Eof(); det.Next()) {
                datamodel::Acumular(sumas, datamodel::LeerLineaTotal(det, false));
                beneficio += platform::Money::fromDouble(
                    det.FieldByName(modo == "C" ? "BENEFICIO" : "BENEFICION").AsFloat());
            }
            // Leaves the lines on the first record again after the loop has run to the end.
            det.First();
        }
    } catch (...) {
        det.EnableControls();
        throw;
    }
    det.EnableControls();
    // The header is written only after the lines were read without an exception, so a failed read
    // leaves it as it was.
    const TotalesPresupuesto t = CalcularTotalesPresupuesto(sumas, cab.FieldByName("DTO").AsInteger(), tipos, modo);
    static const char* const kIva[] = {"IVA1", "IVA2", "IVA3", "IVA4"};
    for (std::size_t k = 0; k < 4; ++k) cab.FieldByName(kIva[k]).SetAsFloat(t.iva[k]);
    if (!t.importes) return;
    FijarImportes(cab, t);
    cab.FieldByName("BENEFICIO").SetAsFloat(beneficio.toDouble());
}

}  // namespace documents
