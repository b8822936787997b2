/*
 * Cuts each line of a Cash Barea file at fixed columns and turns it into a purchase row, working
 * out the unit cost from the line's amount. Lines with no quantity or no amount are passed over.
 */
#include "purchasing/lectorcashbarea.h"

#include "datamodel/_func3.h"
#include "purchasing/ayala.h"
#include "purchasing/textomayorista.h"

namespace purchasing {

LecturaMayorista LeerCashBarea(const std::vector<std::string>& lineas, const AjustesLectura& ajustes)
{
    LecturaMayorista l;
    l.lineasFichero = lineas.size();
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        const std::string& linea = lineas[i];
        const std::size_t n = i + 1;
        if (EnBlanco(CampoExacto(linea, 1, 180))) break;
        // Both are read before the line is chosen: a line that is not blank holds them.
        const double cantidad = Numero(PuntoAComa(CampoExacto(linea, 141, 8)), n, "la cantidad");
        const double importe = Numero(PuntoAComa(CampoExacto(linea, 151, 14)), n, "el importe");
        if (cantidad == 0 || importe == 0) continue;
        // The list is empty until a line is accepted, so the date comes from the first line with
        // both quantity and amount.
        if (l.filas.empty())
            l.fecha = FechaDeTextos(CampoExacto(linea, 29, 2), CampoExacto(linea, 31, 2), CampoExacto(linea, 33, 2), n);
        FilaMayorista f;
        f.albaran = std::to_string(Entero(CampoExacto(linea, 17, 11), n, "el albarán"));
        f.linea = static_cast<std::int64_t>(l.filas.size()) + 1;
        // When all 14 columns from 72 are filled, the first is dropped: "18412345678905" gives
        // "8412345678905". Otherwise the 13 columns from 72 are taken.
        f.referencia = Recortado(CampoExacto(linea, 72, 14)).size() == 14 ? Campo(linea, 73, 13) : Campo(linea, 72, 13);
        f.descripcio = ::Upper(Campo(linea, 88, 50));
        f.cantidad = Unidades(cantidad);
        // The unit cost divides by the units as stored: a quantity that rounds to none has none.
        if (f.cantidad == 0)
            throw LineaErronea(n, "la cantidad " + Citado(CampoExacto(linea, 141, 8)) + " no llega a una unidad");
        const std::int64_t tasa = Entero(CampoExacto(linea, 174, 2), n, "el IVA");
        f.iva = TipoDeTasa(ajustes, tasa);
        // An amount of 25,00 over 6 units gives 4,17; the cost with tax starts from that rounded
        // figure, so at 21 % it is 5,05.
        f.costo = RedondeoCentimo(importe / static_cast<double>(f.cantidad));
        f.costoi = RedondeoCentimo(f.costo * (1 + static_cast<double>(tasa) / 100));
        ComprobarFila(f, ajustes, n);
        l.filas.push_back(std::move(f));
    }
    return l;
}

}  // namespace purchasing
