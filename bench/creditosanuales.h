#pragma once
// The year's credit sales of the summary benchmarks, added once to the shop of
// tiendagrande.h: 20,000 clients and 50,000 delivery notes of 5 lines (250,000 lines),
// dated day by day over the year.
#include <string>

#include "bench/tiendagrande.h"

namespace creditosanuales {

using tiendagrande::kAno;

inline constexpr int kClientes = 20000;
inline constexpr int kAlbaranes = 50000;
inline constexpr int kLineasPorAlbaran = 5;

// The clients and the year's delivery notes, with a line in twenty a return and one in
// fifty a gift.
inline void escribirCreditos(const std::string& datos)
{
    tiendagrande::Carga cli("TB_CLIENTES", datos + "/datos_c.dbf");
    for (int c = 1; c <= kClientes; ++c) {
        cli.t.Append();
        cli.t.FieldByName("CODIGO").SetAsInteger(c);
        cli.t.FieldByName("NOMBRE").SetAsString("CLIENTE " + std::to_string(c));
        cli.t.Post();
    }
    const std::string ano = datos + "/" + std::to_string(kAno);
    tiendagrande::Carga cab("TB_CDTO_CAB", ano + "/datos_dc.dbf");
    tiendagrande::Carga det("TB_CDTO_DET", ano + "/datos_dl.dbf");
    for (int v = 1; v <= kAlbaranes; ++v) {
        cab.t.Append();
        cab.t.FieldByName("N_ALBARAN").SetAsInteger(v);
        cab.t.FieldByName("C_ALBARAN").SetAsString(std::to_string(v));
        cab.t.FieldByName("CLIENTE").SetAsInteger(1 + v % kClientes);
        cab.t.FieldByName("FECHA").SetValue(tiendagrande::diaDelAno(v, kAlbaranes));
        cab.t.FieldByName("TOTAL_EU").SetAsFloat(1.21 * kLineasPorAlbaran);
        cab.t.Post();
        for (int l = 1; l <= kLineasPorAlbaran; ++l) {
            const int articulo = 1 + (v * 53 + l * 97) % tiendagrande::kArticulos;
            const int n = v * kLineasPorAlbaran + l;
            const double cantidad = n % 20 == 0 ? -1 : 1;
            const double importe = n % 50 == 0 ? 0 : 1.21 * cantidad;
            det.t.Append();
            det.t.FieldByName("N_ALBARAN").SetAsString(std::to_string(v));
            det.t.FieldByName("N_LINEA").SetAsInteger(l);
            det.t.FieldByName("FECHA").SetValue(tiendagrande::diaDelAno(v, kAlbaranes));
            det.t.FieldByName("CODIGO").SetAsInteger(articulo);
            det.t.FieldByName("FAMILIA").SetAsInteger(1 + articulo % tiendagrande::kFamilias);
            det.t.FieldByName("REFERENCIA").SetAsString(tiendagrande::barras(articulo, 0));
            det.t.FieldByName("DESCRIPCIO").SetAsString("ARTICULO " + std::to_string(articulo));
            det.t.FieldByName("CANTIDAD").SetAsFloat(cantidad);
            det.t.FieldByName("T_IVA").SetAsInteger(1 + articulo % 4);
            det.t.FieldByName("PVP").SetAsFloat(1.21);
            det.t.FieldByName("IMPORTE").SetAsFloat(importe);
            det.t.Post();
        }
    }
}

}  // namespace creditosanuales
