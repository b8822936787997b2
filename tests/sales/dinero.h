#pragma once
// The money of a discounted sale worked out again in whole cents, from nothing but what its
// lines store (price, quantity, discount percent, tax rate), and held against the figures
// the program stored and printed: the discount per unit, both amounts of every line, the
// header's discount total and total, and on the ticket every "quantity x unit ...... amount"
// row and "goods - discounts = total". Integer arithmetic only, so a binary neighbour of a
// half cent cannot hide a disagreement. Quantities are whole (the cases' 1 to 7 units and
// their returns), so every figure here is exact to the cent.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace salestest {

// A stored line's fields, as read back from its table.
struct LineaDinero {
    double cantidad = 0, pvp = 0, pvpn = 0, dto = 0, dtoEu = 0, importe = 0, importen = 0, iva = 0;
    std::int64_t tIva = 1;
};

// The stored header's figures.
struct CabeceraDinero {
    double impDto = 0, total = 0, ttBase = 0;
};

// n / d to the nearest integer, halves away from zero (d > 0).
inline std::int64_t DividirRedondo(std::int64_t n, std::int64_t d)
{
    const std::int64_t m = (2 * std::llabs(n) + d) / (2 * d);
    return n < 0 ? -m : m;
}

// A stored value in units of its last decimal (it holds no more decimals than that).
inline std::int64_t Unidades(double v, int decimales) { return std::llround(v * std::pow(10.0, decimales)); }

// A number as the ticket writes it ("12.34", "-0.905", "1.234,56") in thousandths.
inline std::int64_t Milesimas(std::string t, bool coma)
{
    std::string limpio;
    for (char c : t) {
        if (c == ' ' || (coma && c == '.')) continue;
        limpio += coma && c == ',' ? '.' : c;
    }
    const bool negativo = !limpio.empty() && limpio[0] == '-';
    if (negativo) limpio.erase(0, 1);
    const std::size_t punto = limpio.find('.');
    std::string entera = limpio.substr(0, punto), fraccion = punto == std::string::npos ? "" : limpio.substr(punto + 1);
    fraccion.resize(3, '0');
    const std::int64_t v = std::stoll(entera.empty() ? "0" : entera) * 1000 + std::stoll(fraccion);
    return negativo ? -v : v;
}

inline std::string Euros(std::int64_t centimos)
{
    std::ostringstream s;
    s << (centimos < 0 ? "-" : "") << std::llabs(centimos) / 100 << '.' << (std::llabs(centimos) % 100 < 10 ? "0" : "")
      << std::llabs(centimos) % 100;
    return s.str();
}

// What a line must hold, in cents, by the sound rule: the discount per unit takes its two
// decimals from the price the amounts start from, the amount is that unit price times the
// quantity, the other amount is worked from it at the line's rate.
struct LineaEsperada {
    std::int64_t dtoEu = 0, importe = 0, importen = 0;
    std::int64_t bruto = 0;  // the goods: the price before the discount times the quantity
};

inline LineaEsperada Esperada(const LineaDinero& l, bool conIva, bool exento)
{
    LineaEsperada e;
    const std::int64_t precio = Unidades(conIva ? l.pvp : l.pvpn, 3);  // thousandths
    const std::int64_t q = Unidades(l.cantidad, 2);                    // hundredths
    const std::int64_t tasa = exento ? 0 : Unidades(l.iva, 2);         // hundredths of a percent
    e.dtoEu = DividirRedondo(precio * std::llround(l.dto), 1000);
    const std::int64_t amount = DividirRedondo((precio - 10 * e.dtoEu) * q, 1000);
    e.bruto = DividirRedondo(precio * q, 1000);
    if (conIva) {
        e.importe = amount;
        e.importen = DividirRedondo(amount * 10000, 10000 + tasa);
    } else {
        e.importen = amount;
        e.importe = DividirRedondo(amount * (10000 + tasa), 10000);
    }
    return e;
}

// Every disagreement between the stored lines and header (and, when given, the ticket's
// bytes) and the sum worked in cents; empty when they all agree.
inline std::vector<std::string> Desacuerdos(const std::vector<LineaDinero>& lineas, const CabeceraDinero& cab,
                                            const std::string& modo, bool exento, const std::string* ticket = nullptr)
{
    std::vector<std::string> malos;
    const bool conIva = modo == "C";
    auto mira = [&malos](const std::string& que, std::int64_t visto, std::int64_t debido) {
        if (visto != debido) malos.push_back(que + ": " + Euros(visto) + " instead of " + Euros(debido));
    };
    std::int64_t bruto = 0, descuentos = 0, importes = 0, netos = 0;
    std::vector<std::int64_t> montos;  // the lines' amounts as the ticket shows them
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        const LineaDinero& l = lineas[i];
        const LineaEsperada e = Esperada(l, conIva, exento);
        const std::string n = "line " + std::to_string(i + 1) + " ";
        mira(n + "DTO_EU", Unidades(l.dtoEu, 2), e.dtoEu);
        mira(n + "IMPORTE", Unidades(l.importe, 2), e.importe);
        mira(n + "IMPORTEN", Unidades(l.importen, 2), e.importen);
        bruto += e.bruto;
        descuentos += e.dtoEu * Unidades(l.cantidad, 2);
        if (l.tIva >= 1 && l.tIva <= 4) {
            importes += Unidades(l.importe, 2);
            netos += Unidades(l.importen, 2);
        }
        montos.push_back(conIva ? Unidades(l.importe, 2) : Unidades(l.importen, 2));
    }
    // Whole quantities: each line gives off whole cents.
    if (descuentos % 100 != 0) malos.push_back("a discount of a fraction of a cent");
    descuentos /= 100;
    mira("IMP_DTO", Unidades(cab.impDto, 2), descuentos);
    if (conIva) mira("TOTAL_EU", Unidades(cab.total, 2), importes);
    else mira("TTBASE_EU", Unidades(cab.ttBase, 2), netos);
    mira("goods - IMP_DTO", bruto - descuentos, conIva ? Unidades(cab.total, 2) : Unidades(cab.ttBase, 2));
    if (!ticket) return malos;

    // The ticket: every row of a quantity other than 1 multiplies out, and shows the
    // stored amount; the totals block takes the discounts from the goods. Rows are 40
    // columns at fixed places.
    auto es = [](const std::string& t, std::size_t en, const char* trozo) {
        return t.compare(en, std::strlen(trozo), trozo) == 0;
    };
    std::vector<std::int64_t> enFilas;
    std::int64_t descVisto = 0, totalVisto = 0, netoVisto = 0;
    bool hayTotal = false;
    std::size_t desde = 0;
    while (desde < ticket->size()) {
        std::size_t fin = ticket->find("\r\n", desde);
        if (fin == std::string::npos) fin = ticket->size();
        const std::string t = ticket->substr(desde, fin - desde);
        desde = fin + 2;
        if (t.size() != 40) continue;
        if (es(t, 0, "      ") && es(t, 12, " x ") && es(t, 24, " ......")) {
            const std::int64_t q = Milesimas(t.substr(6, 6), false), u = Milesimas(t.substr(15, 9), false);
            const std::int64_t a = Milesimas(t.substr(31, 9), false) / 10;
            // Thousandths times thousandths: the amount to the cent is a ten-thousandth
            // part of it, halves away from zero.
            if (DividirRedondo(q * u, 10000) != a) malos.push_back("ticket row \"" + t + "\" does not multiply out");
            enFilas.push_back(a);
        } else if (es(t, 0, "      TOTAL DESCUENTOS ......   ")) {
            descVisto = Milesimas(t.substr(32), true) / 10;
        } else if (es(t, 0, "      IMPORTE TOTAL .........   ")) {
            totalVisto = Milesimas(t.substr(32), true) / 10;
            hayTotal = true;
        } else if (es(t, 0, " Neto  ") && es(t, 12, " % ...............  ")) {
            netoVisto += Milesimas(t.substr(32), true) / 10;
        }
    }
    std::vector<std::int64_t> sinUnidad;
    for (std::size_t i = 0; i < lineas.size(); ++i)
        if (lineas[i].cantidad != 1) sinUnidad.push_back(montos[i]);
    std::sort(sinUnidad.begin(), sinUnidad.end());
    std::sort(enFilas.begin(), enFilas.end());
    if (sinUnidad != enFilas) malos.push_back("the ticket's rows do not show the stored amounts");
    if (!hayTotal) malos.push_back("no IMPORTE TOTAL on the ticket");
    mira("ticket TOTAL DESCUENTOS", descVisto, descuentos);
    mira("ticket IMPORTE TOTAL", totalVisto, Unidades(cab.total, 2));
    mira("ticket goods - discounts", bruto - descVisto, conIva ? totalVisto : netoVisto);
    return malos;
}

inline std::string Juntos(const std::vector<std::string>& malos)
{
    std::string r;
    for (const std::string& m : malos) r += m + "\n";
    return r;
}

}  // namespace salestest
