/*
 * Cuts each line into fields, at fixed columns or at semicolons, converts them through the shared
 * text helpers, derives the tax type and the cost with tax, and passes the row to ComprobarFila
 * before storing it. The fixed-width reader works on the raw lines, while the semicolon reader
 * first needs the grid CargarCsvGDA builds. In both, one date taken from the first row serves the
 * whole reading. The line number, counted from 1, goes into the conversions and the check so that
 * an error can name its line.
 */
#include "purchasing/lectoresgda.h"

#include <algorithm>

#include "datamodel/_func3.h"
#include "purchasing/ayala.h"
#include "purchasing/textomayorista.h"

namespace purchasing {

LecturaMayorista LeerGDA(const std::vector<std::string>& lineas, const AjustesLectura& ajustes)
{
    LecturaMayorista l;
    l.lineasFichero = lineas.size();
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        const std::string& linea = lineas[i];
        const std::size_t n = i + 1;
        // A skipped line still counts in lineasFichero and in n, so later errors keep citing the
        // real line of the file.
        if (Recortado(CampoExacto(linea, 63, 1)) == "}" || EnBlanco(CampoExacto(linea, 1, 83))) continue;
        // Taken while no row is stored yet, so the date comes from the first line that is not
        // skipped; a year of "24" becomes "2024".
        if (l.filas.empty())
            l.fecha = FechaDeTextos(CampoExacto(linea, 9, 2), CampoExacto(linea, 11, 2), "20" + CampoExacto(linea, 13, 2),
                                    n);
        FilaMayorista f;
        f.albaran = Recortado(CampoExacto(linea, 1, 8));
        f.linea = static_cast<std::int64_t>(l.filas.size()) + 1;
        f.referencia = Campo(linea, 15, 13);
        f.descripcio = ::Upper(Campo(linea, 28, 30));
        // Two implied decimals in the quantity, three in the cost.
        f.cantidad = Unidades(Numero(Campo(linea, 58, 4) + "," + CampoExacto(linea, 62, 2), n, "la cantidad"));
        // The comma is put in before converting: "001234" and "567" are read as 1234,567 and then
        // rounded.
        f.costo = RedondeoCentimo(Numero(Campo(linea, 64, 6) + "," + CampoExacto(linea, 70, 3), n, "el costo"));
        const std::int64_t tasa = Entero(CampoExacto(linea, 79, 2), n, "el IVA");
        f.iva = TipoDeTasa(ajustes, tasa);
        f.costoi = CostoConIva(f.costo, static_cast<double>(tasa));
        ComprobarFila(f, ajustes, n);
        l.filas.push_back(std::move(f));
    }
    return l;
}

std::vector<std::vector<std::string>> CargarCsvGDA(const std::vector<std::string>& lineas)
{
    // A second line "a;b;c" has two separators and so gives three fields; a file with fewer than
    // two lines gets a width of one.
    const std::size_t campos = lineas.size() < 2 ? 1 : std::count(lineas[1].begin(), lineas[1].end(), ';') + 1;
    std::vector<std::vector<std::string>> filas;
    filas.reserve(lineas.size());
    for (std::string linea : lineas) {
        // The loop below takes a field only when it finds a separator after it, so "a;b" needs a
        // closing one or "b" would be lost.
        if (linea.empty() || linea.back() != ';') linea.push_back(';');
        linea.erase(std::remove(linea.begin(), linea.end(), '"'), linea.end());
        std::vector<std::string> celdas;
        std::size_t desde = 0;
        while (celdas.size() < campos) {
            const std::size_t hasta = linea.find(';', desde);
            if (hasta == std::string::npos) break;
            celdas.push_back(linea.substr(desde, hasta - desde));
            desde = hasta + 1;
        }
        // Short lines are filled up with empty fields and the loop stopped long ones at the width,
        // so every row has the same number of fields.
        celdas.resize(campos);
        filas.push_back(std::move(celdas));
    }
    return filas;
}

LecturaMayorista LeerCsvGDA(const std::vector<std::string>& lineas, const AjustesLectura& ajustes)
{
    const std::vector<std::vector<std::string>> rejilla = CargarCsvGDA(lineas);
    LecturaMayorista l;
    // The heading line is not counted.
    l.lineasFichero = rejilla.empty() ? 0 : rejilla.size() - 1;
    l.recuento = TextoRecuento::AlbaranesAcento;
    // Field k of a row, counted from 1 as the layout counts them.
    auto campo = [](const std::vector<std::string>& fila, std::size_t k) {
        return k <= fila.size() ? fila[k - 1] : std::string();
    };
    for (std::size_t i = 1; i < rejilla.size(); ++i) {
        const std::vector<std::string>& fila = rejilla[i];
        const std::size_t n = i + 1;
        if (i == 1) {
            // Day/month/year as the booking reads it; any other form is refused here.
            const std::string fecha = Recortado(campo(fila, 6));
            // With no first slash, b becomes npos too, so one test refuses both a missing first
            // and a missing second slash; the other refuses a third. "1/2/2024" gives a = 1 and b
            // = 3.
            const std::size_t a = fecha.find('/'), b = a == std::string::npos ? a : fecha.find('/', a + 1);
            if (b == std::string::npos || fecha.find('/', b + 1) != std::string::npos)
                throw LineaErronea(n, "la fecha " + Citado(fecha) + " no es día/mes/año");
            l.fecha = FechaDeTextos(fecha.substr(0, a), fecha.substr(a + 1, b - a - 1), fecha.substr(b + 1), n);
        }
        FilaMayorista f;
        f.albaran = Recortado(campo(fila, 2));
        f.linea = static_cast<std::int64_t>(n);
        f.referencia = Recortado(campo(fila, 12));
        f.descripcio = campo(fila, 13).substr(0, 50);
        f.cantidad = Unidades(Numero(campo(fila, 14), n, "la cantidad"));
        f.costo = Numero(campo(fila, 15), n, "el costo");
        std::string tasa = campo(fila, 17);
        // The rate is matched as text: "10,00" becomes "10.00" and matches 10, while a text
        // outside the four forms leaves porciento at -1 and the tax type at 0.
        std::replace(tasa.begin(), tasa.end(), ',', '.');
        const std::string t = Recortado(tasa);
        std::int64_t porciento = -1;
        for (std::int64_t r : {0, 4, 10, 21})
            if (t == std::to_string(r) + ".00") porciento = r;
        f.iva = porciento < 0 ? 0 : TipoDeTasa(ajustes, porciento);
        f.costoi = CostoConIva(f.costo, TasaDeTipo(ajustes, f.iva));
        ComprobarFila(f, ajustes, n);
        l.filas.push_back(std::move(f));
    }
    return l;
}

}  // namespace purchasing
