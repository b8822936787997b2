#include "statistics/resumenz.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "engine/quickfield.h"
#include "engine/udvfds.h"
#include "statistics/bloques.h"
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

// An article as the first line met for its code gave it: its texts are kept together in
// the list's blocks of texts (the reference, then the description), so an article costs
// no allocation of its own and the list stays small enough to stay in the caches.
struct FichaZ {
    int codigo = 0, familia = 0, iva = 0;
    std::uint32_t referencia = 0, descripcion = 0;  // their lengths
    const char* texto = nullptr;                    // where the reference starts
};

// The articles met so far by code. A year's walk looks its code up on every line, so the
// look-up is a slot in a table indexed by the code itself (the codes are dense from 1); a
// negative code, which the field allows, is kept aside. The articles are kept in blocks in
// the order met and never move; the rows come out in code order through their places,
// without a sort.
class Articulos {
public:
    bool empty() const { return fichas_.empty(); }
    std::size_t size() const { return fichas_.size(); }
    void clear()
    {
        sitio_.clear();
        negativos_.clear();
        sumas_.clear();
        fichas_.clear();
        textos_.clear();
    }
    // Room for the shop's articles, their codes dense from 1, taken before the walk: growing
    // the table of codes line after line copies it and faults in new memory on the way.
    void reservar(std::size_t articulos)
    {
        if (sitio_.size() < articulos + 1) sitio_.resize(articulos + 1, 0);
    }
    void swap(Articulos& otra) noexcept
    {
        sitio_.swap(otra.sitio_);
        negativos_.swap(otra.negativos_);
        sumas_.swap(otra.sumas_);
        fichas_.swap(otra.fichas_);
        textos_.swap(otra.textos_);
    }
    // The place of the code's article, and whether it was met just now (a blank one then,
    // which nuevo() fills).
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
        sumas_.emplace_back();
        fichas_.emplace_back();
        *sitio = static_cast<std::uint32_t>(fichas_.size());
        return {fichas_.size() - 1, true};
    }
    // The article just met at `i`, with its texts.
    void poner(std::size_t i, FichaZ ficha, std::string_view referencia, std::string_view descripcion)
    {
        ficha.texto = textos_.guardar(referencia, descripcion);
        ficha.referencia = static_cast<std::uint32_t>(referencia.size());
        ficha.descripcion = static_cast<std::uint32_t>(descripcion.size());
        fichas_[i] = ficha;
    }
    const FichaZ& ficha(std::size_t i) const { return fichas_[i]; }
    static std::string_view referencia(const FichaZ& f) { return {f.texto, f.referencia}; }
    static std::string_view descripcion(const FichaZ& f) { return {f.texto + f.referencia, f.descripcion}; }
    SumasZ& sumas(std::size_t i) { return sumas_[i]; }
    const SumasZ& sumas(std::size_t i) const { return sumas_[i]; }
    // The articles' places in code order.
    std::vector<std::uint32_t> enOrden() const
    {
        std::vector<std::uint32_t> v;
        v.reserve(fichas_.size());
        std::vector<std::pair<int, std::uint32_t>> bajo(negativos_.begin(), negativos_.end());
        std::sort(bajo.begin(), bajo.end());
        for (const auto& [codigo, sitio] : bajo) v.push_back(sitio - 1);
        for (const std::uint32_t sitio : sitio_)
            if (sitio != 0) v.push_back(sitio - 1);
        return v;
    }
    // The article at `i` as a row is written from (its size and colour aside), into `a`.
    void sacar(std::size_t i, ArticuloZ& a) const
    {
        const FichaZ& f = fichas_[i];
        const SumasZ& s = sumas_[i];
        a.codigo = f.codigo;
        a.referencia.assign(referencia(f));
        a.descripcion.assign(descripcion(f));
        a.familia = f.familia;
        a.iva = f.iva;
        a.hayContado = s.hay[0];
        a.hayCredito = s.hay[1];
        a.importeContado = s.importe[0];
        a.importeCredito = s.importe[1];
        a.unidadesContado = s.unidades[0];
        a.unidadesCredito = s.unidades[1];
    }

private:
    std::vector<std::uint32_t> sitio_;  // by code: the article's place + 1, 0 when not met
    std::unordered_map<int, std::uint32_t> negativos_;
    Bloques<SumasZ, 4096> sumas_;
    Bloques<FichaZ, 4096> fichas_;  // in the order met
    TextosEnBloques textos_;
};

// The fields a walk reads on every line, and those it copies once per article.
struct CamposLinea {
    explicit CamposLinea(engine::TDvDbf& t)
        : codigo(t, t.FieldByName("CODIGO")),
          familia(t, t.FieldByName("FAMILIA")),
          importe(t, t.FieldByName("IMPORTE")),
          cantidad(t, t.FieldByName("CANTIDAD")),
          tIva(t, t.FieldByName("T_IVA")),
          referencia(t, t.FieldByName("REFERENCIA")),
          descripcion(t, t.FieldByName("DESCRIPCIO"))
    {
    }
    engine::QuickField codigo, familia, importe, cantidad, tIva, referencia, descripcion;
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
            const FichaZ& a = propios.ficha(i);
            const SumasZ& sa = propios.sumas(i);
            auto [j, nuevo] = articulos_.buscar(a.codigo);
            SumasZ& sb = articulos_.sumas(j);
            // Met before in the other table, its first line's texts stay.
            if (nuevo) articulos_.poner(j, a, propios.referencia(a), propios.descripcion(a));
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
            FichaZ a;
            a.codigo = codigo;
            a.familia = static_cast<int>(campos.familia.AsInteger());
            // The line's tax slot: the rate itself does not fit the one-digit field.
            a.iva = static_cast<int>(campos.tIva.AsInteger());
            articulos.poner(i, a, campos.referencia.AsString(), campos.descripcion.AsString());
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

namespace {

// The lines of the range added per article, and the running total; the articles are kept
// in `porCodigo`, which the rows are written from. Opens the two line tables when they are
// closed and leaves them open without a WHILE range.
ResultadoZ sumarLineas(datamodel::TDM_TABLAS& dm, const PeticionZ& p, Articulos& porCodigo)
{
    ResultadoZ r;
    const std::size_t previstos = dm.TB_ARTICULOS.Active()
                                      ? static_cast<std::size_t>(std::max(dm.TB_ARTICULOS.RecordCount(), 0))
                                      : 0;
    if (p.tipo != TipoVentaZ::Credito) Recorrido(dm.TB_CTDO_DET, false, p, porCodigo, r, previstos)();
    if (p.tipo != TipoVentaZ::Contado) Recorrido(dm.TB_CDTO_DET, true, p, porCodigo, r, previstos)();
    r.articulos = porCodigo.size();
    return r;
}

}  // namespace

void CopiarTallasYColores(datamodel::TDM_TABLAS& dm, std::vector<ArticuloZ>& articulos)
{
    LeerTallasYColores(
        dm, articulos.size(), [&](std::size_t i) { return articulos[i].codigo; },
        [&](std::size_t i, std::string talla, std::string color) {
            articulos[i].talla = std::move(talla);
            articulos[i].color = std::move(color);
        });
}

void LeerTallasYColores(datamodel::TDM_TABLAS& dm, std::size_t cuantos, const std::function<int(std::size_t)>& codigo,
                        const std::function<void(std::size_t, std::string, std::string)>& poner)
{
    engine::TDvDbf& art = dm.TB_ARTICULOS;
    const bool abierta = art.Active();
    if (!abierta) {
        art.SetHideDeletedRecs(true);
        art.Open();
    }
    try {
        for (std::size_t i = 0; i < cuantos; ++i)
            if (art.FindExact(std::to_string(codigo(i))))
                poner(i, art.FieldByName("TALLA").AsString(), art.FieldByName("COLOR").AsString());
    } catch (...) {
        if (!abierta) art.Close();
        throw;
    }
    if (!abierta) art.Close();
}

ResultadoZ RellenarDatosZ(datamodel::TDM_TABLAS& dm, const PeticionZ& p, const std::string& ruta, DisenoZ diseno)
{
    Articulos porCodigo;
    const ResultadoZ r = sumarLineas(dm, p, porCodigo);
    const std::vector<std::uint32_t> orden = porCodigo.enOrden();
    // Option 14: the sizes and colours, looked up before the work file is written.
    std::vector<std::pair<std::string, std::string>> tallas;
    if (p.tallas) {
        tallas.resize(orden.size());
        LeerTallasYColores(
            dm, orden.size(), [&](std::size_t i) { return porCodigo.ficha(orden[i]).codigo; },
            [&](std::size_t i, std::string talla, std::string color) {
                tallas[i] = {std::move(talla), std::move(color)};
            });
    }
    ArticuloZ fila;
    EscribirDatosZ(ruta, diseno, orden.size(), [&](std::size_t i) -> const ArticuloZ& {
        porCodigo.sacar(orden[i], fila);
        if (p.tallas) {
            fila.talla = tallas[i].first;
            fila.color = tallas[i].second;
        }
        return fila;
    });
    return r;
}

}  // namespace statistics
