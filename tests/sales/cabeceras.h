#pragma once
// A sale's header as the year's header file keeps it, read through a table of its own.
#include <array>

#include "tests/sales/surtido.h"

namespace salestest {

struct Cabecera {
    std::array<double, 4> iva{}, cuota{}, base{};
    double ttBase = 0, total = 0, impDto = 0;
};

// The header of sale `venta` as the year's credit or cash header file holds it.
inline Cabecera CabeceraGuardada(Tienda& t, const char* fichero, std::int64_t venta)
{
    engine::TDvDbf cab;
    cab.SetDbfFileName(t.anoDir() + "/" + fichero);
    cab.Open();
    Cabecera c;
    for (cab.First(); !cab.Eof(); cab.Next()) {
        if (cab.FieldByName("N_ALBARAN").AsInteger() != venta) continue;
        for (int k = 0; k < 4; ++k) {
            const std::string n = std::to_string(k + 1);
            c.iva[k] = cab.FieldByName("IVA" + n).AsFloat();
            c.cuota[k] = cab.FieldByName("IVA" + n + "_EU").AsFloat();
            c.base[k] = cab.FieldByName("NETO" + n + "_EU").AsFloat();
        }
        c.ttBase = cab.FieldByName("TTBASE_EU").AsFloat();
        c.total = cab.FieldByName("TOTAL_EU").AsFloat();
        c.impDto = cab.FieldByName("IMP_DTO").AsFloat();
    }
    cab.Close();
    return c;
}

}  // namespace salestest
