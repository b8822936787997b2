/*
 * Cuts each line at fixed columns into one row, checks it and stores it. No line is skipped, so a
 * blank or short one goes through the same conversions as the rest, and the row number is the line
 * number.
 */
#include "purchasing/lectorvidal.h"

#include "datamodel/_func3.h"
#include "purchasing/ayala.h"
#include "purchasing/textomayorista.h"

namespace purchasing {

LecturaMayorista LeerVidal(const std::vector<std::string>& lineas, const AjustesLectura& ajustes)
{
    LecturaMayorista l;
    l.lineasFichero = lineas.size();
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        const std::string& linea = lineas[i];
        const std::size_t n = i + 1;
        if (l.filas.empty()) l.fecha = ajustes.fechaTrabajo;
        FilaMayorista f;
        // Columns 8-14 come first and 2-6 after the hyphen, each trimmed: "1234567" and "00012"
        // give "1234567-00012".
        f.albaran = Recortado(CampoExacto(linea, 8, 7)) + "-" + Recortado(CampoExacto(linea, 2, 5));
        f.linea = static_cast<std::int64_t>(n);
        f.referencia = Campo(linea, 75, 13);
        f.descripcio = ::Upper(Campo(linea, 35, 40));
        f.cantidad = Unidades(Numero(CampoExacto(linea, 108, 10), n, "la cantidad"));
        f.costo = RedondeoCentimo(Numero(CampoExacto(linea, 118, 10), n, "el costo"));
        const std::int64_t tasa = Entero(CampoExacto(linea, 141, 2), n, "el IVA");
        f.iva = TipoDeTasa(ajustes, tasa);
        f.costoi = CostoConIva(f.costo, TasaDeTipo(ajustes, f.iva));
        ComprobarFila(f, ajustes, n);
        l.filas.push_back(std::move(f));
    }
    return l;
}

}  // namespace purchasing
