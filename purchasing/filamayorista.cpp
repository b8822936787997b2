/*
 * Turns the raw values of a wholesaler's line into figures and dates the work table can hold, and
 * refuses those it cannot. The helpers convert between tax rates and tax types, work out the cost
 * with tax and build the date text. ComprobarFila then measures a finished row against the table's
 * widths. A refusal is a LineaErronea carrying the file's line number, thrown at the first fault
 * found. Nothing here keeps state or touches a table, so calls depend only on their arguments.
 */
#include "purchasing/filamayorista.h"

#include <cmath>
#include <cstdio>

#include "platform/core/codepage.h"
#include "platform/core/decimaltext.h"
#include "platform/core/values.h"
#include "purchasing/ayala.h"
#include "purchasing/textomayorista.h"

namespace purchasing {

namespace {

// The work table's widths (ayala.h): a value beyond them would be refused by the post of
// its row, after the rows before it were written.
constexpr std::size_t kAnchoAlbaran = 15;
constexpr std::size_t kAnchoReferencia = 15;
constexpr std::int64_t kMaxLinea = 9999;                            // N 4
constexpr std::int64_t kMinCantidad = -9999, kMaxCantidad = 99999;  // N 5
constexpr double kMinImporte = -9999.999, kMaxImporte = 99999.999;  // N 9 3

// Both limits are included; an infinity or a NaN does not fit.
bool cabe(double v) { return std::isfinite(v) && v >= kMinImporte && v <= kMaxImporte; }

// For the messages only: cabe tests the unrounded value.
std::string importe(double v) { return PuntoAComa(platform::roundedDecimalText(v, 2)); }

}  // namespace

std::string SinLineasDeAlbaran(const LecturaMayorista& lectura, const std::string& ruta)
{
    const std::size_t n = lectura.lineasFichero;
    if (n == 0) return "El fichero está vacío, no tiene ningún albarán : " + ruta;
    const std::string cuantas = n == 1 ? "Su única línea no es" : "Ninguna de sus " + std::to_string(n) + " líneas es";
    return "El fichero no tiene ningún albarán. " + cuantas + " una línea de albarán de este mayorista : " + ruta;
}

// With rates of 40000, 100000, 210000 and 0, a 10 becomes 100000 and gives type 2, while a rate of
// 0 gives type 4, the empty slot.
int TipoDeTasa(const AjustesLectura& ajustes, std::int64_t tasaPorCiento)
{
    int tipo = 0;
    for (int t = 1; t <= 4; ++t)
        if (ajustes.tiposIva[t - 1] == tasaPorCiento * 10000) tipo = t;
    return tipo;
}

double TasaDeTipo(const AjustesLectura& ajustes, int tipo)
{
    // Keeps the index inside the four rates; the 0 that TipoDeTasa gives for no match comes back
    // as a rate of 0.
    if (tipo < 1 || tipo > 4) return 0;
    return static_cast<double>(ajustes.tiposIva[tipo - 1]) / 10000.0;
}

double CostoConIva(double neto, double tasa)
{
    // The exact comparison holds for rates from TasaDeTipo, as 210000 / 10000 is exactly 21. A net
    // 10.00 at 21 gives 12.10.
    if (tasa == 21 || tasa == 10 || tasa == 4) return RedondeoCentimo(neto * (1 + tasa / 100));
    return 0;
}

void ComprobarFila(const FilaMayorista& fila, const AjustesLectura& ajustes, std::size_t lineaFichero)
{
    auto mal = [&](const std::string& motivo) { throw LineaErronea(lineaFichero, motivo); };
    const std::string albaran = Recortado(fila.albaran);
    if (albaran.empty()) mal("falta el número de albarán");
    // Widths are compared with the ANSI text, one byte a character, as the field stores it; the
    // UTF-8 conversion is for the message and could be longer.
    if (albaran.size() > kAnchoAlbaran)
        mal("el número de albarán \"" + platform::ansiToUtf8(albaran) + "\" es demasiado largo");
    if (Recortado(fila.referencia).size() > kAnchoReferencia)
        mal("la referencia \"" + platform::ansiToUtf8(Recortado(fila.referencia)) + "\" es demasiado larga");
    // Both quote characters in one text: no filter could hold it as a literal.
    for (const std::string* t : {&fila.albaran, &fila.referencia})
        if (t->find('"') != std::string::npos && t->find('\'') != std::string::npos)
            mal("\"" + platform::ansiToUtf8(Recortado(*t)) + "\" lleva comillas simples y dobles");
    if (fila.linea < 0 || fila.linea > kMaxLinea)
        mal("el número de línea " + std::to_string(fila.linea) + " pasa de " + std::to_string(kMaxLinea));
    if (fila.cantidad < kMinCantidad || fila.cantidad > kMaxCantidad) mal("la cantidad no cabe en la línea del albarán");
    if (!cabe(fila.costo)) mal("el costo " + importe(fila.costo) + " no cabe en la línea del albarán");
    if (!cabe(fila.costoi)) mal("el costo con impuestos " + importe(fila.costoi) + " no cabe en la línea del albarán");
    if (fila.iva < 0 || fila.iva > 9) mal("el tipo de IVA " + std::to_string(fila.iva) + " no existe");
    // Follows the check of costoi, from which the margin price is worked out, and is skipped when
    // no margin was given.
    if (ajustes.beneficio != 0 && !cabe(PrecioConMargen(fila.costoi, ajustes.beneficio)))
        mal("el precio con el margen indicado no cabe en la línea del albarán");
}

// Day "5", month "3" and year "24" give "05/03/2024"; a year of one or three digits is refused.
std::string FechaDeTextos(const std::string& dia, const std::string& mes, const std::string& ano, std::size_t linea)
{
    const std::string texto = platform::ansiToUtf8(dia + "/" + mes + "/" + ano);
    auto cifras = [](const std::string& s) {
        if (s.empty()) return false;
        for (char c : s)
            if (c < '0' || c > '9') return false;
        return true;
    };
    const std::string a = Recortado(ano);
    // Digits and lengths are settled before std::stoi runs, so it cannot throw on letters, an
    // empty text or a number too big. That keeps LineaErronea the error raised for a badly written
    // date.
    if (!cifras(Recortado(dia)) || !cifras(Recortado(mes)) || !cifras(a) || (a.size() != 2 && a.size() != 4) ||
        Recortado(dia).size() > 2 || Recortado(mes).size() > 2)
        throw LineaErronea(linea, "la fecha \"" + texto + "\" no es una fecha");
    const int d = std::stoi(Recortado(dia)), m = std::stoi(Recortado(mes));
    int y = std::stoi(a);
    // Two-digit years are of this century.
    if (a.size() == 2) y += 2000;
    // Catches what the digit test lets through, such as 31/02/2024.
    if (!platform::isValidDate(y, m, d)) throw LineaErronea(linea, "la fecha \"" + texto + "\" no es una fecha");
    char out[16];
    std::snprintf(out, sizeof out, "%02d/%02d/%04d", d, m, y);
    return out;
}

}  // namespace purchasing
