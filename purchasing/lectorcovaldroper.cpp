/*
 * Turns each non-blank line of a Covaldroper file into a checked purchase row by cutting it at
 * fixed columns. The date is taken once, from the first such line.
 */
#include "purchasing/lectorcovaldroper.h"

#include "purchasing/ayala.h"
#include "purchasing/textomayorista.h"

namespace purchasing {

LecturaMayorista LeerCovaldroper(const std::vector<std::string>& lineas, const AjustesLectura& ajustes)
{
    LecturaMayorista l;
    l.lineasFichero = lineas.size();
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        const std::string& linea = lineas[i];
        const std::size_t n = i + 1;
        if (EnBlanco(CampoExacto(linea, 1, 51))) continue;
        // The file holds year, month and day from column 13: "250314" is 14 March 2025.
        if (l.filas.empty())
            l.fecha = FechaDeTextos(CampoExacto(linea, 17, 2), CampoExacto(linea, 15, 2), "20" + CampoExacto(linea, 13, 2),
                                    n);
        FilaMayorista f;
        f.albaran = std::to_string(Entero(CampoExacto(linea, 7, 6), n, "el albarán"));
        f.linea = static_cast<std::int64_t>(l.filas.size()) + 1;
        // Without a bar code the wholesaler's own 7-character code stands for the reference.
        const std::string barras = Recortado(CampoExacto(linea, 27, 13));
        // Thirteen zeros count as no bar code, just as blanks do.
        f.referencia = barras.empty() || barras == "0000000000000" ? Campo(linea, 19, 7) : Campo(linea, 27, 13);
        // Column 44 carries the quantity's sign.
        f.cantidad = Unidades(Numero(Recortado(CampoExacto(linea, 44, 1)) + Campo(linea, 40, 4), n, "la cantidad"));
        // The cost has no decimal mark in the file: "00010" and "00" are joined as "00010,00",
        // which gives 10,00 and, with tax, 12,10.
        f.costo = RedondeoCentimo(Numero(Campo(linea, 45, 5) + "," + CampoExacto(linea, 50, 2), n, "el costo"));
        f.costoi = RedondeoCentimo(f.costo * 1.21);
        f.iva = TipoDeTasa(ajustes, 21);
        ComprobarFila(f, ajustes, n);
        l.filas.push_back(std::move(f));
    }
    return l;
}

}  // namespace purchasing
