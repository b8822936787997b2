#include "statistics/reposicion.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "statistics/costelinea.h"
#include "statistics/datosz.h"
#include "statistics/escrituratrabajo.h"
#include "statistics/recorridofechas.h"

namespace statistics {

namespace {

using datamodel::FieldClass;

using Articulos = std::unordered_map<int, ArticuloReposicion>;

// a / b rounded half away from zero; b is not 0.
std::int64_t dividir(std::int64_t a, std::int64_t b)
{
    const bool negativo = (a < 0) != (b < 0);
    const std::int64_t x = a < 0 ? -a : a, y = b < 0 ? -b : b;
    const std::int64_t q = (2 * x + y) / (2 * y);
    return negativo ? -q : q;
}

// One line table walked over the range in date order, adding its lines to the articles
// met before. A run made again from its start (another desktop wrote meanwhile) starts
// again from those articles, so it sums into a copy of them that replaces them at the end.
void Sumar(engine::TDvDbf& t, platform::DateTime desde, platform::DateTime hasta, int familia, Articulos& articulos,
           ResultadoReposicion& r)
{
    Articulos propios;
    platform::Money total;
    long lineas = 0;
    platform::Field *fam = nullptr, *codigo = nullptr, *cantidad = nullptr, *costo = nullptr;
    RecorrerFechas(
        t, "Datos_3", desde, hasta,
        [&] {
            propios = articulos;
            total = platform::Money();
            lineas = 0;
            fam = &t.FieldByName("FAMILIA");
            codigo = &t.FieldByName("CODIGO");
            cantidad = &t.FieldByName("CANTIDAD");
            costo = &t.FieldByName("COSTO");
        },
        [&] {
            ++lineas;
            if (fam->AsInteger() != familia) return;
            const double uds = cantidad->AsFloat(), unidad = costo->AsFloat();
            const std::int64_t coste = CosteLinea(uds, unidad);
            auto [it, nuevo] = propios.try_emplace(static_cast<int>(codigo->AsInteger()));
            ArticuloReposicion& a = it->second;
            if (nuevo) {
                a.codigo = it->first;
                a.referencia = t.FieldByName("REFERENCIA").AsString();
                a.descripcion = t.FieldByName("DESCRIPCIO").AsString();
                a.familia = familia;
                a.iva = static_cast<int>(t.FieldByName("T_IVA").AsInteger());
                a.costeUnidad = std::llround(unidad * 1000.0);
            }
            ++a.lineas;
            a.coste = SumarCoste(a.coste, coste);
            a.unidades += Centimos(uds);
            total += CosteMoney(coste);
        });
    r.lineas += lineas;
    r.total += total;
    articulos = std::move(propios);
}

void Comprobar(const std::vector<ArticuloReposicion>& articulos)
{
    for (const ArticuloReposicion& a : articulos) {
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
    if (lineas <= 1) return SumarCoste(0, costeUnidad * 100);
    return unidades == 0 ? 0 : dividir(coste * 100, unidades);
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
    Sumar(dm.TB_CTDO_DET, desde, hasta, familia, porCodigo, r);
    Sumar(dm.TB_CDTO_DET, desde, hasta, familia, porCodigo, r);
    r.articulos.reserve(porCodigo.size());
    for (auto& entrada : porCodigo) r.articulos.push_back(std::move(entrada.second));
    std::sort(r.articulos.begin(), r.articulos.end(),
              [](const ArticuloReposicion& a, const ArticuloReposicion& b) { return a.codigo < b.codigo; });
    return r;
}

void EscribirReposicion(const std::string& ruta, const std::vector<ArticuloReposicion>& articulos)
{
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
