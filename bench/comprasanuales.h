#pragma once
// The year's goods receipts of the benchmarks, added once to the shop of tiendagrande.h:
// headers dated day by day over the year, from fifty suppliers, each with its lines; each
// benchmark fills a line's article, quantity and costs its own way.
#include <string>

#include "bench/tiendagrande.h"

namespace comprasanuales {

// `linea(det, compra, linea)` sets the fields of line `linea` of receipt `compra` beyond
// its receipt number and line number, on the appended record of `det`.
template <class Linea> void escribirCompras(const std::string& datos, int compras, int lineasPorCompra, Linea&& linea)
{
    const std::string ano = datos + "/" + std::to_string(tiendagrande::kAno);
    tiendagrande::Carga cab("TB_COMPRAS_CAB", ano + "/datos_pc.dbf");
    tiendagrande::Carga det("TB_COMPRAS_DET", ano + "/datos_pd.dbf");
    for (int c = 1; c <= compras; ++c) {
        const std::string numero = "C" + std::to_string(c);
        cab.t.Append();
        cab.t.FieldByName("N_ALBARAN").SetAsString(numero);
        cab.t.FieldByName("FECHA").SetValue(tiendagrande::diaDelAno(c, compras));
        cab.t.FieldByName("PROVEEDOR").SetAsInteger(1 + c % 50);
        cab.t.Post();
        for (int l = 1; l <= lineasPorCompra; ++l) {
            det.t.Append();
            det.t.FieldByName("N_ALBARAN").SetAsString(numero);
            det.t.FieldByName("LINEA").SetAsInteger(l);
            linea(det.t, c, l);
            det.t.Post();
        }
    }
}

}  // namespace comprasanuales
