#include "statistics/resumenz.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "statistics/recorridofechas.h"

namespace statistics {

namespace {

std::int64_t centimos(double v) { return std::llround(v * 100.0); }

// The articles met so far by code: a year's walk looks its code up on every line, so the
// look-up must not climb a tree; the rows are put in code order once, at the end.
using Articulos = std::unordered_map<int, ArticuloZ>;

// One line table walked over the range in date order.
class Recorrido {
public:
    Recorrido(engine::TDvDbf& t, bool credito, const PeticionZ& p, Articulos& articulos, ResultadoZ& r)
        : t_(t), credito_(credito), p_(p), articulos_(articulos), r_(r)
    {
    }

    // The walk reads its lines in runs: when another desktop wrote meanwhile the run is
    // made again from its start, so it sums into its own table and merges it afterwards.
    void operator()()
    {
        Articulos propios;
        ResultadoZ suma;
        platform::Field *codigo = nullptr, *familia = nullptr, *importe = nullptr, *cantidad = nullptr;
        RecorrerFechas(
            t_, "Datos_3", p_.desde, p_.hasta,
            [&] {
                propios.clear();
                suma = ResultadoZ();
                codigo = &t_.FieldByName("CODIGO");
                familia = &t_.FieldByName("FAMILIA");
                importe = &t_.FieldByName("IMPORTE");
                cantidad = &t_.FieldByName("CANTIDAD");
            },
            [&] {
                ++suma.lineas;
                const double imp = importe->AsFloat();
                bool sumar = true;
                switch (p_.lineas) {
                case LineasZ::Ventas:
                    if (p_.familia && familia->AsInteger() != *p_.familia) return;
                    sumar = !p_.regalo || imp == 0;
                    break;
                case LineasZ::Devoluciones:
                    if (!(cantidad->AsFloat() < 0)) return;
                    break;
                case LineasZ::Regalos:
                    if (imp != 0) return;
                    break;
                }
                suma.total += platform::Money::fromDouble(imp);
                if (sumar) anadir(propios, static_cast<int>(codigo->AsInteger()), imp, cantidad->AsFloat(), *familia);
            });
        r_.lineas += suma.lineas;
        r_.total += suma.total;
        // The first table walked: its articles are the whole list so far.
        if (articulos_.empty()) {
            articulos_.swap(propios);
            return;
        }
        for (auto& [cod, a] : propios) {
            auto [it, nuevo] = articulos_.try_emplace(cod, std::move(a));
            if (nuevo) continue;
            // Met before in the other table: its first line's texts stay.
            ArticuloZ& b = it->second;
            b.hayContado = b.hayContado || a.hayContado;
            b.hayCredito = b.hayCredito || a.hayCredito;
            b.importeContado += a.importeContado;
            b.importeCredito += a.importeCredito;
            b.unidadesContado += a.unidadesContado;
            b.unidadesCredito += a.unidadesCredito;
        }
    }

private:
    void anadir(Articulos& articulos, int codigo, double importe, double cantidad, platform::Field& familia)
    {
        auto [it, nuevo] = articulos.try_emplace(codigo);
        ArticuloZ& a = it->second;
        if (nuevo) {
            a.codigo = codigo;
            a.referencia = t_.FieldByName("REFERENCIA").AsString();
            a.descripcion = t_.FieldByName("DESCRIPCIO").AsString();
            a.familia = static_cast<int>(familia.AsInteger());
            // The line's tax slot: the rate itself does not fit the one-digit field.
            a.iva = static_cast<int>(t_.FieldByName("T_IVA").AsInteger());
        }
        (credito_ ? a.hayCredito : a.hayContado) = true;
        (credito_ ? a.importeCredito : a.importeContado) += centimos(importe);
        (credito_ ? a.unidadesCredito : a.unidadesContado) += centimos(cantidad);
    }

    engine::TDvDbf& t_;
    bool credito_;
    const PeticionZ& p_;
    Articulos& articulos_;
    ResultadoZ& r_;
};

}  // namespace

bool LeerFamilia(const std::string& texto, std::optional<int>& familia)
{
    const std::string t = ::AllTrim(texto);
    familia.reset();
    if (t.empty()) return true;
    if (t.size() > 3) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    familia = std::stoi(t);
    return true;
}

std::string TextoFamiliaMal()
{
    return "Información Incompleta :\rLa Familia debe ser un código de hasta tres cifras.\rDéjela en blanco para "
           "todas las Familias.";
}

ResultadoZ SumarLineas(datamodel::TDM_TABLAS& dm, const PeticionZ& p, std::vector<ArticuloZ>& articulos)
{
    ResultadoZ r;
    Articulos porCodigo;
    if (p.tipo != TipoVentaZ::Credito) Recorrido(dm.TB_CTDO_DET, false, p, porCodigo, r)();
    if (p.tipo != TipoVentaZ::Contado) Recorrido(dm.TB_CDTO_DET, true, p, porCodigo, r)();
    std::vector<ArticuloZ*> enOrden;
    enOrden.reserve(porCodigo.size());
    for (auto& entrada : porCodigo) enOrden.push_back(&entrada.second);
    std::sort(enOrden.begin(), enOrden.end(), [](const ArticuloZ* a, const ArticuloZ* b) { return a->codigo < b->codigo; });
    articulos.clear();
    articulos.reserve(enOrden.size());
    for (ArticuloZ* a : enOrden) articulos.push_back(std::move(*a));
    if (p.tallas) CopiarTallasYColores(dm, articulos);
    r.articulos = articulos.size();
    return r;
}

void CopiarTallasYColores(datamodel::TDM_TABLAS& dm, std::vector<ArticuloZ>& articulos)
{
    engine::TDvDbf& art = dm.TB_ARTICULOS;
    const bool abierta = art.Active();
    if (!abierta) {
        art.SetHideDeletedRecs(true);
        art.Open();
    }
    try {
        for (ArticuloZ& a : articulos)
            if (art.FindExact(std::to_string(a.codigo))) {
                a.talla = art.FieldByName("TALLA").AsString();
                a.color = art.FieldByName("COLOR").AsString();
            }
    } catch (...) {
        if (!abierta) art.Close();
        throw;
    }
    if (!abierta) art.Close();
}

ResultadoZ RellenarDatosZ(datamodel::TDM_TABLAS& dm, const PeticionZ& p, const std::string& ruta, DisenoZ diseno)
{
    std::vector<ArticuloZ> articulos;
    const ResultadoZ r = SumarLineas(dm, p, articulos);
    EscribirDatosZ(ruta, diseno, articulos);
    return r;
}

}  // namespace statistics
