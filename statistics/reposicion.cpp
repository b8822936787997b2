/*
 * Sums one family's units and net cost per article in memory, then writes one row per article to
 * the work table. RellenarReposicion chains the two halves. SumarReposicion passes both line
 * tables through Sumar into one shared map and sorts the result by code; EscribirReposicion checks
 * the width of every row before it opens the file. Amounts travel as scaled integers, in a
 * different scale for units, line costs and unit costs.
 */
#include "statistics/reposicion.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/core/redondeo.h"
#include "statistics/costelinea.h"
#include "statistics/datosz.h"
#include "statistics/escrituratrabajo.h"
#include "statistics/recorridofechas.h"

namespace statistics {

namespace {

using datamodel::FieldClass;

using Articulos = std::unordered_map<int, ArticuloReposicion>;

// A line of the family in the range, where the date tag puts it: by date, then by its
// place in the file.
struct LineaFamilia {
    std::int32_t fecha, registro;
    std::int64_t unidades, coste;  // cents, hundred-thousandths
    std::int64_t costeUnidad;      // thousandths
    // Record numbers are unique within a table, so no two of its lines tie and the sort has a
    // single possible result.
    bool operator<(const LineaFamilia& o) const { return fecha != o.fecha ? fecha < o.fecha : registro < o.registro; }
};

// An article's lines of one table, and the texts of the first of them.
struct LineasArticulo {
    // The earliest line met so far; the texts and tax slot below belong to it and are replaced
    // with it.
    LineaFamilia primera{};
    std::string referencia, descripcion;
    int iva = 0;
    std::vector<LineaFamilia> lineas;
};

// One line table's lines of the family, read on the family tag (a year's date walk would
// read every family's lines) and then added per article in date order, as a walk of the
// date tag would add them, to the articles met before (the cash lines come first).
void Sumar(engine::TDvDbf& t, platform::DateTime desde, platform::DateTime hasta, int familia, Articulos& articulos,
           ResultadoReposicion& r)
{
    // Held apart from `articulos` until the walk is over, because a walk may start again and
    // because lines come in the family tag's order, not by date.
    std::unordered_map<int, LineasArticulo> propios;
    long lineas = 0;
    platform::Field *codigo = nullptr, *cantidad = nullptr, *costo = nullptr, *fecha = nullptr;
    RecorrerClave(
        t, "Datos_2", std::to_string(familia), "FAMILIA = " + std::to_string(familia),
        [&] {
            // Runs once when the table is opened and again when the reads begin, also on a reread,
            // so everything gathered is dropped here; otherwise lines would count twice.
            propios.clear();
            lineas = 0;
            codigo = &t.FieldByName("CODIGO");
            cantidad = &t.FieldByName("CANTIDAD");
            costo = &t.FieldByName("COSTO");
            fecha = &t.FieldByName("FECHA");
        },
        [&] {
            // Counted before the date check: r.lineas covers the family's lines of all dates,
            // while an article's own count takes only those in the range.
            ++lineas;
            const platform::DateTime dia = fecha->AsDateTime();
            if (dia.value < desde.value || dia.value > hasta.value) return;
            const double uds = cantidad->AsFloat(), unidad = costo->AsFloat();
            // For 3 units at 1.234 the line holds 300 cents of units, a cost of 370200
            // hundred-thousandths and a unit cost of 1234 thousandths.
            LineaFamilia l{static_cast<std::int32_t>(dia.value), t.RecNo(), Centimos(uds), CosteLinea(uds, unidad),
                           std::llround(unidad * 1000.0)};
            LineasArticulo& a = propios[static_cast<int>(codigo->AsInteger())];
            // The texts are read only when a line becomes the earliest, which settles them by date
            // whatever the reading order.
            if (a.lineas.empty() || l < a.primera) {
                a.primera = l;
                a.referencia = t.FieldByName("REFERENCIA").AsString();
                a.descripcion = t.FieldByName("DESCRIPCIO").AsString();
                a.iva = static_cast<int>(t.FieldByName("T_IVA").AsInteger());
            }
            a.lineas.push_back(l);
        });
    r.lineas += lineas;
    for (auto& [cod, ls] : propios) {
        std::sort(ls.lineas.begin(), ls.lineas.end());
        // An article already brought by the previous table keeps its texts, tax slot and unit
        // cost; only its counts and sums grow.
        auto [it, nuevo] = articulos.try_emplace(cod);
        ArticuloReposicion& a = it->second;
        if (nuevo) {
            a.codigo = cod;
            a.referencia = ls.referencia;
            a.descripcion = ls.descripcion;
            a.familia = familia;
            a.iva = ls.iva;
            a.costeUnidad = ls.primera.costeUnidad;
        }
        for (const LineaFamilia& l : ls.lineas) {
            ++a.lineas;
            // The article's cost is brought to cents at each line while the total adds the line's
            // finer cost, so the rows need not add up to the total: three lines of 0.004 leave
            // 0.00 in the row and 0.012 in the total.
            a.coste = SumarCoste(a.coste, l.coste);
            a.unidades += l.unidades;
            r.total += CosteMoney(l.coste);
        }
    }
}

void Comprobar(const std::vector<ArticuloReposicion>& articulos)
{
    for (const ArticuloReposicion& a : articulos) {
        // The values are in cents and the 9 is the width declared in DeclaracionReposicion; N 9,2
        // holds at most 999999.99, or 99999999 cents. Change both together.
        const std::pair<const char*, std::int64_t> sumas[] = {
            {"COSTO", a.Costo()}, {"TT_UDS", a.unidades}, {"TT_COSTO", a.coste}};
        for (const auto& [campo, valor] : sumas)
            if (!CabeEnCampo(valor, 9))
                throw ErrorResumen(TextoSumaAncha(campo, "del artículo " + std::to_string(a.codigo)));
    }
}

}  // namespace

std::int64_t ArticuloReposicion::Costo() const
{
    // Thousandths times 100 are the hundred-thousandths SumarCoste takes: 1.234 is 1234, then
    // 123400, and comes out as 123 cents.
    if (lineas <= 1) return SumarCoste(0, costeUnidad * 100);
    // Both operands are in cents, so the factor 100 keeps the quotient in cents: 370 × 100 / 300
    // gives 123. Sales and returns that cancel out leave zero units, and the check avoids dividing
    // by them.
    return unidades == 0 ? 0 : platform::CocienteRedondeado(coste * 100, unidades);
}

datamodel::TableDecl DeclaracionReposicion()
{
    return DeclaracionDatosZCon({{"COSTO", 'N', 9, 2, FieldClass::TDvFloatField},
                                 {"TT_UDS", 'N', 9, 2, FieldClass::TDvFloatField},
                                 {"TT_COSTO", 'N', 9, 2, FieldClass::TDvFloatField}});
}

void ConfigurarReposicion(engine::TDvDbf& tabla, const std::string& ruta)
{
    datamodel::ConfigureTable(tabla, DeclaracionReposicion());
    tabla.CreateIfNotFound = true;
    tabla.SetDbfFileName(ruta);
}

ResultadoReposicion SumarReposicion(datamodel::TDM_TABLAS& dm, platform::DateTime desde, platform::DateTime hasta,
                                    int familia)
{
    ResultadoReposicion r;
    Articulos porCodigo;
    // The order of these two calls decides which table names an article sold in both.
    Sumar(dm.TB_CTDO_DET, desde, hasta, familia, porCodigo, r);
    Sumar(dm.TB_CDTO_DET, desde, hasta, familia, porCodigo, r);
    r.articulos.reserve(porCodigo.size());
    for (auto& entrada : porCodigo) r.articulos.push_back(std::move(entrada.second));
    // The map has no order of its own; codes are unique in it, so the sort fixes the row order
    // completely.
    std::sort(r.articulos.begin(), r.articulos.end(),
              [](const ArticuloReposicion& a, const ArticuloReposicion& b) { return a.codigo < b.codigo; });
    return r;
}

void EscribirReposicion(const std::string& ruta, const std::vector<ArticuloReposicion>& articulos)
{
    // Must stay ahead of the writer, so that a sum too wide throws before the file is begun.
    Comprobar(articulos);
    EscrituraTrabajo carga(ruta, DeclaracionReposicion());
    const CabezaDatosZ cabeza(carga);
    const int costo = carga.Ranura("COSTO"), ttUds = carga.Ranura("TT_UDS"), ttCosto = carga.Ranura("TT_COSTO");
    for (const ArticuloReposicion& a : articulos) {
        carga.Fila();
        cabeza.Escribir(carga, a.codigo, a.referencia, a.descripcion, a.familia, a.iva);
        carga.Centimos(costo, a.Costo());
        carga.Centimos(ttUds, a.unidades);
        carga.Centimos(ttCosto, a.coste);
        carga.Anadir();
    }
    carga.Cerrar();
}

ResultadoReposicion RellenarReposicion(datamodel::TDM_TABLAS& dm, platform::DateTime desde, platform::DateTime hasta,
                                       int familia, const std::string& ruta)
{
    ResultadoReposicion r = SumarReposicion(dm, desde, hasta, familia);
    EscribirReposicion(ruta, r.articulos);
    return r;
}

}  // namespace statistics
