#pragma once
// The articles, references and clients a sale is typed against: an article sold by its
// main reference and by a secondary bar code, one on offer today and one whose offer is
// over, a weighed article behind the scale's "#" references, the "*" article of lines
// typed by hand, and clients with a tariff of their own and exempt from tax. All written
// through the data module into the shop of tienda.h, whose tables are closed again.
#include <QDate>
#include <memory>
#include <string>

#include "tests/sales/tienda.h"

namespace salestest {

struct Articulo {
    const char* clave;  // the name tests use
    std::vector<const char*> referencias;
    int tipoIva;         // 1-4
    double pvp0, pvp;    // tariff 0 with and without tax
    double pvp3, pvpn3;  // tariff 3
    double existencia;
    int ofertaDesde = 0, ofertaHasta = 0;  // days from today; both 0: no offer dates
    double ofPvpi = 0, ofPvp = 0;
};

inline const std::vector<Articulo>& Articulos()
{
    static const std::vector<Articulo> a = {
        {"CAMISA", {"1001", "8410000000017"}, 1, 12.10, 10.00, 9.68, 8.00, 50},
        {"OFERTA", {"2002"}, 1, 7.26, 6.00, 6.655, 5.50, 40, -1, 1, 6.05, 5.00},
        {"PASADA", {"2003"}, 1, 2.42, 2.00, 2.299, 1.90, 30, -10, -5, 1.21, 1.00},
        {"QUESO", {"#07", "#3"}, 2, 11.00, 10.00, 10.45, 9.50, 20},
        {"VARIOS", {"*"}, 1, 1.21, 1.00, 1.21, 1.00, 0},
    };
    return a;
}

class Surtido {
public:
    // Adds the articles with their references and clients 3 (tariff 3) and 4 (exempt) to
    // a shop whose control record exists (Tienda::Abrir).
    explicit Surtido(Tienda& t) : tienda_(t)
    {
        auto& d = t.dm();
        d.TB_CONTROL.Open();
        d.TB_ARTICULOS.Open();
        d.TB_REFERENCIA.Open();
        const QDate hoy = QDate::currentDate();
        for (const Articulo& a : Articulos()) {
            engine::TDvDbf& art = d.TB_ARTICULOS;
            art.Append();
            art.FieldByName("REFERENCIA").SetAsString(a.referencias.front());
            art.FieldByName("DESCRIPCIO").SetAsString(a.clave);
            art.FieldByName("IVA").SetAsInteger(a.tipoIva);
            art.FieldByName("PVP0_EU").SetAsFloat(a.pvp0);
            art.FieldByName("PVP_EU").SetAsFloat(a.pvp);
            art.FieldByName("PVP3_EU").SetAsFloat(a.pvp3);
            art.FieldByName("PVPN3_EU").SetAsFloat(a.pvpn3);
            art.FieldByName("COSTO_EU").SetAsFloat(a.pvp / 2);
            art.FieldByName("COSTOI_EU").SetAsFloat(a.pvp0 / 2);
            art.FieldByName("EXISTENCIA").SetAsFloat(a.existencia);
            art.FieldByName("STOCK_M").SetAsFloat(5);
            if (a.ofertaDesde != 0 || a.ofertaHasta != 0) {
                const QDate desde = hoy.addDays(a.ofertaDesde), hasta = hoy.addDays(a.ofertaHasta);
                art.FieldByName("OF_INICIO").SetValue(platform::encodeDate(desde.year(), desde.month(), desde.day()));
                art.FieldByName("OF_FINAL").SetValue(platform::encodeDate(hasta.year(), hasta.month(), hasta.day()));
                art.FieldByName("OF_PVPI").SetAsFloat(a.ofPvpi);
                art.FieldByName("OF_PVP").SetAsFloat(a.ofPvp);
            }
            art.Post();
            codigos[a.clave] = art.FieldByName("CODIGO").AsInteger();
            // A reference takes its article from the article record that is current.
            for (const char* r : a.referencias) {
                d.TB_REFERENCIA.Append();
                d.TB_REFERENCIA.FieldByName("REFERENCIA").SetAsString(r);
                d.TB_REFERENCIA.Post();
            }
        }
        d.TB_CLIENTES.Open();
        struct Cliente {
            const char* nombre;
            int tarifa;
            const char* excento;
        };
        for (const Cliente& c : {Cliente{"TARIFA TRES", 3, "N"}, Cliente{"EXENTO", 0, "S"}}) {
            d.TB_CLIENTES.Append();
            d.TB_CLIENTES.FieldByName("NOMBRE").SetAsString(c.nombre);
            d.TB_CLIENTES.FieldByName("TARIFA").SetAsInteger(c.tarifa);
            d.TB_CLIENTES.FieldByName("EXCENTO").SetAsString(c.excento);
            d.TB_CLIENTES.Post();
            clientes[c.nombre] = d.TB_CLIENTES.FieldByName("CODIGO").AsInteger();
        }
        for (engine::TDvDbf* tabla : d.Tables()) tabla->Close();
    }

    // An article's stock as datos_a.dbf holds it now, read through a table of its own.
    double Existencia(const char* clave) const { return Campo(clave, "EXISTENCIA"); }

    double Campo(const char* clave, const char* campo) const
    {
        engine::TDvDbf art;
        art.SetDbfFileName(tienda_.menu->DirDatos + "/datos_a.dbf");
        art.Open();
        double v = -1;
        for (art.First(); !art.Eof(); art.Next())
            if (art.FieldByName("CODIGO").AsInteger() == codigos.at(clave)) v = art.FieldByName(campo).AsFloat();
        art.Close();
        return v;
    }

    std::map<std::string, std::int64_t> codigos;
    std::map<std::string, std::int64_t> clientes;

private:
    Tienda& tienda_;
};

// One stored line of a sale, as its lines table holds it.
struct LineaGuardada {
    std::int64_t linea;
    std::string referencia, descripcion, oferta;
    double cantidad, pvp, pvpn, importe, importen, dto;
    std::int64_t codigo;
};

// The stored lines of sale `venta` in the year's lines file `fichero` (datos_cl.dbf or
// datos_dl.dbf), first line first, read through a table of its own.
inline std::vector<LineaGuardada> LineasGuardadas(Tienda& t, const char* fichero, std::int64_t venta)
{
    engine::TDvDbf det;
    det.SetDbfFileName(t.anoDir() + "/" + fichero);
    det.Open();
    det.SetHideDeletedRecs(true);
    std::vector<LineaGuardada> lineas;
    for (det.First(); !det.Eof(); det.Next()) {
        if (std::stoll("0" + ::AllTrim(det.FieldByName("N_ALBARAN").AsString())) != venta) continue;
        lineas.push_back({det.FieldByName("N_LINEA").AsInteger(), ::AllTrim(det.FieldByName("REFERENCIA").AsString()),
                          ::AllTrim(det.FieldByName("DESCRIPCIO").AsString()),
                          ::AllTrim(det.FieldByName("OFERTA").AsString()), det.FieldByName("CANTIDAD").AsFloat(),
                          det.FieldByName("PVP").AsFloat(), det.FieldByName("PVPN").AsFloat(),
                          det.FieldByName("IMPORTE").AsFloat(), det.FieldByName("IMPORTEN").AsFloat(),
                          det.FieldByName("DTO").AsFloat(), det.FieldByName("CODIGO").AsInteger()});
    }
    det.Close();
    std::sort(lineas.begin(), lineas.end(),
              [](const LineaGuardada& a, const LineaGuardada& b) { return a.linea < b.linea; });
    return lineas;
}

// An empty shop with the assortment, at fixed prices: where the typing tests start.
inline void TiendaConSurtido(std::unique_ptr<Tienda>& tienda, std::unique_ptr<Surtido>& surtido)
{
    tienda = std::make_unique<Tienda>();
    tienda->Abrir({});
    surtido = std::make_unique<Surtido>(*tienda);
    tienda->menu->OpcionesGenerales.Poner(shell::Opcion::PreciosFijos, 'S');
}

// Payment methods and families as a shop has them, so that their look-ups find records.
inline void MaestrosPequenos(Tienda& t)
{
    auto& d = t.dm();
    d.TB_CONTROL.Open();
    d.TB_FPAGOS.Open();
    for (const char* fp : {"EFECTIVO", "TARJETA", "CHEQUE"}) {
        d.TB_FPAGOS.Append();
        d.TB_FPAGOS.FieldByName("FPAGO").SetAsString(fp);
        d.TB_FPAGOS.Post();
    }
    d.TB_FAMILIAS.Open();
    for (const char* f : {"ROPA", "ALIMENTACION", "VARIOS"}) {
        d.TB_FAMILIAS.Append();
        d.TB_FAMILIAS.FieldByName("FAMILIA").SetAsString(f);
        d.TB_FAMILIAS.Post();
    }
    for (engine::TDvDbf* tabla : d.Tables()) tabla->Close();
}

// Types text into the focused control of the screen and presses Enter.
inline void Teclear(const QString& texto, bool enter = true)
{
    QWidget* w = QApplication::focusWidget();
    if (!texto.isEmpty()) QTest::keyClicks(w, texto);
    if (enter) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

}  // namespace salestest
