/*
 * Reads three fixed-width layouts that share the tax code in column 110 and the place of the date.
 * LeerAyala and LeerCaroRuiz use one common loop, giving it their own table of rates and a
 * function that fills in both costs from the one read. LeerRamirezSantos has its own loop, because
 * its columns, its tax codes and its treatment of blank lines differ.
 */
#include "purchasing/lectoresayala.h"

#include "datamodel/_func3.h"
#include "purchasing/ayala.h"
#include "purchasing/textomayorista.h"

namespace purchasing {

namespace {

// The tax code of column 110: a digit on every line that is not blank.
int codigoIva(const std::string& linea, std::size_t n)
{
    // The length is checked first because the next step indexes the string directly; column 110 is
    // index 109.
    if (linea.size() < 110) throw LineaErronea(n, "la línea es más corta que sus 110 columnas");
    const char c = linea[109];
    if (c < '0' || c > '9') throw LineaErronea(n, "la columna 110 no tiene el código de IVA");
    return c - '0';
}

// The date of the first line taken: [22,2]/[19,2]/[16,2], day, month and two-digit year.
std::string fechaAyala(const std::string& linea, std::size_t n)
{
    return FechaDeTextos(CampoExacto(linea, 22, 2), CampoExacto(linea, 19, 2), CampoExacto(linea, 16, 2), n);
}

// The net cost from the cost with tax, by the rate of the line's type and the surcharge.
double divisorAyala(double tasa, bool recargo)
{
    // The surcharge adds 5.2, 1.4, 0.5 and 0.62 points to the rates of 21, 10, 4 and 5 %.
    if (tasa == 21) return recargo ? 1.262 : 1.21;
    if (tasa == 10) return recargo ? 1.114 : 1.10;
    if (tasa == 4) return recargo ? 1.045 : 1.04;
    if (tasa == 5) return recargo ? 1.0562 : 1.05;
    // Zero tells LeerAyala that there is no tax to take out, so it must not divide.
    return 0;
}

// The Ayala columns, with the tax code's rate and the cost column's meaning per layout.
template <class Costes> LecturaMayorista leerColumnasAyala(const std::vector<std::string>& lineas,
                                                           const AjustesLectura& ajustes, const int (&tasas)[10],
                                                           Costes costes)
{
    LecturaMayorista l;
    l.lineasFichero = lineas.size();
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        const std::string& linea = lineas[i];
        const std::size_t n = i + 1;
        if (EnBlanco(linea)) continue;
        const int codigo = codigoIva(linea, n);
        // A line with code 0 gives no row, takes no row number and does not supply the date.
        if (codigo == 0) continue;
        if (l.filas.empty()) l.fecha = fechaAyala(linea, n);
        FilaMayorista f;
        f.albaran = std::to_string(Entero(CampoExacto(linea, 1, 8), n, "el albarán"));
        f.linea = static_cast<std::int64_t>(l.filas.size()) + 1;
        f.referencia = Campo(linea, 69, 13);
        f.descripcio = ::Upper(Campo(linea, 32, 34));
        f.cantidad = Unidades(Numero(CampoExacto(linea, 82, 8), n, "la cantidad"));
        // The code is a digit from 0 to 9, so it always falls inside the table; an entry of -1
        // leaves the row with type 0.
        f.iva = tasas[codigo] < 0 ? 0 : TipoDeTasa(ajustes, tasas[codigo]);
        // Must come after the type is set: both cost functions look up the rate from f.iva.
        costes(f, Numero(CampoExacto(linea, 91, 8), n, "el costo"));
        ComprobarFila(f, ajustes, n);
        l.filas.push_back(std::move(f));
    }
    return l;
}

}  // namespace

LecturaMayorista LeerAyala(const std::vector<std::string>& lineas, const AjustesLectura& ajustes)
{
    // Codes 1-5 stand for 4, 10, 21, 0 and 5 %; 6-9 for no type.
    static const int tasas[10] = {-1, 4, 10, 21, 0, 5, -1, -1, -1, -1};
    // The cost read here includes tax: 12,10 at 21 % gives a net 10,00 without the surcharge, and
    // 12,62 gives the same with it.
    return leerColumnasAyala(lineas, ajustes, tasas, [&](FilaMayorista& f, double leido) {
        f.costoi = RedondeoCentimo(leido);
        const double divisor = divisorAyala(TasaDeTipo(ajustes, f.iva), ajustes.recargo);
        f.costo = divisor == 0 ? f.costoi : RedondeoCentimo(f.costoi / divisor);
    });
}

LecturaMayorista LeerCaroRuiz(const std::vector<std::string>& lineas, const AjustesLectura& ajustes)
{
    static const int tasas[10] = {-1, 10, 21, 4, 0, -1, -1, -1, -1, -1};
    // Here the cost read is the net one and is kept unrounded: 10 at 21 % gives 12,1 with tax. A
    // rate other than 4, 10 or 21 adds nothing.
    LecturaMayorista l = leerColumnasAyala(lineas, ajustes, tasas, [&](FilaMayorista& f, double leido) {
        f.costo = leido;
        const double r = TasaDeTipo(ajustes, f.iva);
        f.costoi = leido * (1 + ((r == 4 || r == 10 || r == 21) ? r : 0) / 100);
    });
    l.recuento = TextoRecuento::AlbaranesAcento;
    return l;
}

LecturaMayorista LeerRamirezSantos(const std::vector<std::string>& lineas, const AjustesLectura& ajustes)
{
    // The code names the type itself: 1 type 3, 2 type 2, 3 type 1, 4 type 4.
    static const int tipos[10] = {0, 3, 2, 1, 4, 0, 0, 0, 0, 0};
    LecturaMayorista l;
    l.lineasFichero = lineas.size();
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        const std::string& linea = lineas[i];
        const std::size_t n = i + 1;
        // A blank line ends the reading, whereas the common loop skips it and goes on.
        if (EnBlanco(CampoExacto(linea, 1, 110))) break;
        // Code 0 does not drop the line here: it becomes a row with type 0.
        const int codigo = codigoIva(linea, n);
        if (l.filas.empty()) l.fecha = fechaAyala(linea, n);
        FilaMayorista f;
        f.albaran = std::to_string(Entero(Recortado(CampoExacto(linea, 1, 10)), n, "el albarán"));
        // The file's line number serves as the row number; it leaves no gaps, since every line
        // before the first blank one gives a row.
        f.linea = static_cast<std::int64_t>(n);
        f.referencia = Campo(linea, 69, 13);
        f.descripcio = ::Upper(Campo(linea, 32, 37));
        f.cantidad = Unidades(Numero(CampoExacto(linea, 83, 8), n, "la cantidad"));
        f.iva = tipos[codigo];
        // The cost may be written with a decimal point, which is changed to a comma before it is
        // read as a number.
        f.costo = Numero(PuntoAComa(CampoExacto(linea, 99, 10)), n, "el costo");
        f.costoi = f.costo * (1 + TasaDeTipo(ajustes, f.iva) / 100);
        ComprobarFila(f, ajustes, n);
        l.filas.push_back(std::move(f));
    }
    return l;
}

}  // namespace purchasing
