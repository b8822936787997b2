#include "statistics/resumenz.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "engine/quickfield.h"
#include "engine/udvfds.h"
#include "statistics/recorridofechas.h"

namespace statistics {

namespace {

std::int64_t centimos(double v) { return std::llround(v * 100.0); }

// An article's sums apart from its texts: the walk adds into them on every line, so they
// sit close together; [0] is cash sales, [1] credit sales.
struct SumasZ {
    std::int64_t importe[2] = {0, 0}, unidades[2] = {0, 0};  // cents
    bool hay[2] = {false, false};
};

// The articles met so far by code. A year's walk looks its code up on every line, so the
// look-up is a slot in a table indexed by the code itself (the codes are dense from 1); a
// negative code, which the field allows, is kept aside. The texts are kept in blocks, so
// the list grows without moving the articles met before; the rows come out in code order
// without a sort.
class Articulos {
public:
    bool empty() const { return cuantos_ == 0; }
    std::size_t size() const { return cuantos_; }
    void clear()
    {
        sitio_.clear();
        negativos_.clear();
        sumas_.clear();
        bloques_.clear();
        cuantos_ = 0;
    }
    // Room for the shop's articles, their codes dense from 1, taken before the walk: growing
    // the tables line after line copies them and faults in new memory on the way.
    void reservar(std::size_t articulos)
    {
        if (sitio_.size() < articulos + 1) sitio_.resize(articulos + 1, 0);
        sumas_.reserve(articulos);
        bloques_.reserve(articulos / kBloque + 1);
    }
    void swap(Articulos& otra) noexcept
    {
        sitio_.swap(otra.sitio_);
        negativos_.swap(otra.negativos_);
        sumas_.swap(otra.sumas_);
        bloques_.swap(otra.bloques_);
        std::swap(cuantos_, otra.cuantos_);
    }
    // The place of the code's article, and whether it was met just now (a blank one then).
    std::pair<std::size_t, bool> buscar(int codigo)
    {
        std::uint32_t* sitio = nullptr;
        if (codigo >= 0) {
            const auto i = static_cast<std::size_t>(codigo);
            if (i >= sitio_.size()) sitio_.resize(std::max(i + 1, sitio_.size() * 2), 0);
            sitio = &sitio_[i];
        } else {
            sitio = &negativos_[codigo];
        }
        if (*sitio != 0) return {*sitio - 1, false};
        if (cuantos_ % kBloque == 0) bloques_.push_back(std::make_unique<ArticuloZ[]>(kBloque));
        sumas_.emplace_back();
        *sitio = static_cast<std::uint32_t>(++cuantos_);
        return {cuantos_ - 1, true};
    }
    ArticuloZ& articulo(std::size_t i) { return bloques_[i / kBloque][i % kBloque]; }
    SumasZ& sumas(std::size_t i) { return sumas_[i]; }
    // The rows in code order, moved out with their sums.
    std::vector<ArticuloZ> enOrden()
    {
        std::vector<ArticuloZ> v;
        v.reserve(cuantos_);
        auto sacar = [&](std::uint32_t sitio) {
            ArticuloZ& a = articulo(sitio - 1);
            const SumasZ& s = sumas_[sitio - 1];
            a.hayContado = s.hay[0];
            a.hayCredito = s.hay[1];
            a.importeContado = s.importe[0];
            a.importeCredito = s.importe[1];
            a.unidadesContado = s.unidades[0];
            a.unidadesCredito = s.unidades[1];
            v.push_back(std::move(a));
        };
        std::vector<std::pair<int, std::uint32_t>> bajo(negativos_.begin(), negativos_.end());
        std::sort(bajo.begin(), bajo.end());
        for (const auto& [codigo, sitio] : bajo) sacar(sitio);
        for (const std::uint32_t sitio : sitio_)
            if (sitio != 0) sacar(sitio);
        return v;
    }

private:
    static constexpr std::size_t kBloque = 1024;
    std::vector<std::uint32_t> sitio_;  // by code: the article's place + 1, 0 when not met
    std::unordered_map<int, std::uint32_t> negativos_;
    std::vector<SumasZ> sumas_;
    std::vector<std::unique_ptr<ArticuloZ[]>> bloques_;
    std::size_t cuantos_ = 0;
};

// The fields a walk reads on every line, and those it copies once per article.
struct CamposLinea {
    explicit CamposLinea(engine::TDvDbf& t)
        : codigo(t, t.FieldByName("CODIGO")),
          familia(t, t.FieldByName("FAMILIA")),
          importe(t, t.FieldByName("IMPORTE")),
          cantidad(t, t.FieldByName("CANTIDAD")),
          referencia(t.FieldByName("REFERENCIA")),
          descripcion(t.FieldByName("DESCRIPCIO")),
          tIva(t.FieldByName("T_IVA"))
    {
    }
    engine::QuickField codigo, familia, importe, cantidad;
    platform::Field &referencia, &descripcion, &tIva;
};

// One line table walked over the range in date order.
class Recorrido {
public:
    Recorrido(engine::TDvDbf& t, bool credito, const PeticionZ& p, Articulos& articulos, ResultadoZ& r,
              std::size_t previstos)
        : t_(t), credito_(credito), p_(p), articulos_(articulos), r_(r), previstos_(previstos)
    {
    }

    // The walk reads its lines in runs: when another desktop wrote meanwhile the run is
    // made again from its start, so it sums into its own table and merges it afterwards.
    void operator()()
    {
        Articulos propios;
        ResultadoZ suma;
        std::optional<CamposLinea> campos;
        RecorrerFechas(
            t_, "Datos_3", p_.desde, p_.hasta,
            [&] {
                propios.clear();
                propios.reservar(previstos_);
                suma = ResultadoZ();
                campos.emplace(t_);
            },
            [&] {
                ++suma.lineas;
                const double imp = campos->importe.AsFloat();
                bool sumar = true;
                switch (p_.lineas) {
                case LineasZ::Ventas:
                    if (p_.familia && campos->familia.AsInteger() != *p_.familia) return;
                    sumar = !p_.regalo || imp == 0;
                    break;
                case LineasZ::Devoluciones:
                    if (!(campos->cantidad.AsFloat() < 0)) return;
                    break;
                case LineasZ::Regalos:
                    if (imp != 0) return;
                    break;
                }
                suma.total += platform::Money::fromDouble(imp);
                if (sumar)
                    anadir(propios, *campos, static_cast<int>(campos->codigo.AsInteger()), imp, campos->cantidad.AsFloat());
            });
        r_.lineas += suma.lineas;
        r_.total += suma.total;
        // The first table walked: its articles are the whole list so far.
        if (articulos_.empty()) {
            articulos_.swap(propios);
            return;
        }
        for (std::size_t i = 0; i < propios.size(); ++i) {
            ArticuloZ& a = propios.articulo(i);
            const SumasZ& sa = propios.sumas(i);
            auto [j, nuevo] = articulos_.buscar(a.codigo);
            SumasZ& sb = articulos_.sumas(j);
            // Met before in the other table, its first line's texts stay.
            if (nuevo) articulos_.articulo(j) = std::move(a);
            for (int k = 0; k < 2; ++k) {
                sb.hay[k] = sb.hay[k] || sa.hay[k];
                sb.importe[k] += sa.importe[k];
                sb.unidades[k] += sa.unidades[k];
            }
        }
    }

private:
    void anadir(Articulos& articulos, CamposLinea& campos, int codigo, double importe, double cantidad)
    {
        auto [i, nuevo] = articulos.buscar(codigo);
        if (nuevo) {
            ArticuloZ& a = articulos.articulo(i);
            a.codigo = codigo;
            a.referencia = campos.referencia.AsString();
            a.descripcion = campos.descripcion.AsString();
            a.familia = static_cast<int>(campos.familia.AsInteger());
            // The line's tax slot: the rate itself does not fit the one-digit field.
            a.iva = static_cast<int>(campos.tIva.AsInteger());
        }
        SumasZ& s = articulos.sumas(i);
        const int k = credito_ ? 1 : 0;
        s.hay[k] = true;
        s.importe[k] += centimos(importe);
        s.unidades[k] += centimos(cantidad);
    }

    engine::TDvDbf& t_;
    bool credito_;
    const PeticionZ& p_;
    Articulos& articulos_;
    ResultadoZ& r_;
    std::size_t previstos_;  // articles the shop has, when its table is open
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
    const std::size_t previstos = dm.TB_ARTICULOS.Active()
                                      ? static_cast<std::size_t>(std::max(dm.TB_ARTICULOS.RecordCount(), 0))
                                      : 0;
    if (p.tipo != TipoVentaZ::Credito) Recorrido(dm.TB_CTDO_DET, false, p, porCodigo, r, previstos)();
    if (p.tipo != TipoVentaZ::Contado) Recorrido(dm.TB_CDTO_DET, true, p, porCodigo, r, previstos)();
    articulos = porCodigo.enOrden();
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
