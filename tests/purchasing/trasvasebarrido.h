#pragma once
// The review the booking's kill sweep books, shared by its probe and its test: two
// deliveries of the first wholesaler entry over the import fixture's shop (articles 1 and 2,
// references 8410001 and 8410002, no stock), with known and new references, one new
// reference in both deliveries, every line a quantity of its own so that a line booked
// twice or lost shows in the stock.
#include <map>
#include <string>
#include <vector>

#include "engine/udvfds.h"
#include "purchasing/ayala.h"
#include "purchasing/contabilizacion.h"

namespace purchasingtest {

struct LineaBarrido {
    const char* albaran;
    int linea;
    const char* referencia;
    int cantidad;
};
inline const std::vector<LineaBarrido>& LineasBarrido()
{
    static const std::vector<LineaBarrido> v = {{"A100", 1, "8410001", 4}, {"A100", 2, "NEW0001", 5},
                                                {"A100", 3, "NEW0002", 6}, {"A200", 1, "8410002", 7},
                                                {"A200", 2, "NEW0001", 8}, {"A200", 3, "NEW0003", 9}};
    return v;
}
// The purchases the review becomes, with their lines.
inline std::map<std::string, int> ComprasBarrido() { return {{"A100/1", 3}, {"A200/1", 3}}; }
// Each reference's stock once every line is booked once.
inline std::map<std::string, double> ExistenciasBarridoTrasvase()
{
    return {{"8410001", 4}, {"8410002", 7}, {"NEW0001", 5 + 8}, {"NEW0002", 6}, {"NEW0003", 9}};
}

// The work table written as a reader leaves it (closed).
inline void EscribirRevisionBarrido(const std::string& dirDatos)
{
    engine::TDvDbf t;
    purchasing::PrepararTablaAyala(t, dirDatos);
    t.Open();
    for (const LineaBarrido& l : LineasBarrido()) {
        t.Append();
        t.FieldByName("N_ALBARAN").SetAsString(l.albaran);
        t.FieldByName("LINEA").SetAsInteger(l.linea);
        t.FieldByName("CODIGO").SetAsInteger(0);
        t.FieldByName("REFERENCIA").SetAsString(l.referencia);
        t.FieldByName("DESCRIPCIO").SetAsString(std::string("ARTICULO ") + l.referencia);
        t.FieldByName("CANTIDAD").SetAsInteger(l.cantidad);
        t.FieldByName("COSTO_EU").SetAsFloat(1.0 + l.cantidad);
        t.FieldByName("COSTOI_EU").SetAsFloat(1.21 * (1.0 + l.cantidad));
        t.FieldByName("PVP_N_EU").SetAsFloat(2.42 * (1.0 + l.cantidad));
        t.FieldByName("IVA").SetAsInteger(1);
        t.Post();
    }
    t.Close();
}

// The work table opened as a recovery leaves it (file order), and what the form hands to
// the booking for it; `fecha` the file's date text, empty after a recovery.
inline purchasing::DatosTrasvase AbrirRevisionBarrido(engine::TDvDbf& t, const std::string& dirDatos, int ano,
                                                      const std::string& fecha)
{
    purchasing::PrepararTablaAyala(t, dirDatos);
    t.Open();
    purchasing::DatosTrasvase d;
    d.mayorista = 0;
    d.fechaFichero = fecha;
    d.albaranes = purchasing::AlbaranesDe(t).Textos();
    d.proveedor = 1;
    d.anoTrabajo = ano;
    d.fechaTrabajo = platform::encodeDate(2024, 3, 15);
    d.hoy = platform::encodeDate(2024, 3, 20);
    t.CloseIndexes();
    t.First();
    return d;
}

}  // namespace purchasingtest
