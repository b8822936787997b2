#include "masters/referenciaperdida.h"

#include <cstdlib>

#include "datamodel/_func3.h"
#include "engine/udvfds.h"
#include "masters/recortar.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"

namespace masters {

namespace {

constexpr std::size_t kAnchoReferencia = 13;  // REFERENCIA of articles and references
constexpr const char* kOrdenReferencia = "DATOS_A4";

// Changed from the file's first record, which stands first in its runs of equal keys: the
// change reads only a few index nodes whatever record the table stood on.
void Ordenar(engine::TDvDbf& t, const std::string& tag)
{
    if (t.RecCount() > 0) t.Go(1);
    t.SetOrderToTag(tag);
}

// The key of `referencia` in the reference orders; none when it can name no article.
std::optional<std::string> Clave(const std::string& referencia)
{
    const std::string ref = Recortar(referencia);
    if (ref.empty() || ref.size() > kAnchoReferencia) return std::nullopt;
    return ::PadR(ref, static_cast<int>(kAnchoReferencia));
}

// `buscar` run with the articles in their own reference order; the order they had is put
// back in every case.
template <class F> void EnOrdenReferencia(engine::TDvDbf& articulos, F&& buscar)
{
    const std::string orden = articulos.CurrentTag();
    Ordenar(articulos, kOrdenReferencia);
    try {
        buscar();
    } catch (...) {
        platform::guarded([&] { Ordenar(articulos, orden); });
        throw;
    }
    Ordenar(articulos, orden);
}

}  // namespace

std::optional<long long> ArticuloConReferencia(engine::TDvDbf& articulos, const std::string& referencia)
{
    const std::optional<std::string> clave = Clave(referencia);
    std::optional<long long> codigo;
    if (!clave) return codigo;
    EnOrdenReferencia(articulos, [&] {
        if (articulos.FindExact(*clave)) codigo = articulos.FieldByName("CODIGO").AsInteger();
    });
    return codigo;
}

std::set<std::string> ReferenciasConArticulo(engine::TDvDbf& articulos, const std::vector<std::string>& referencias)
{
    std::set<std::string> halladas;
    if (referencias.empty()) return halladas;
    EnOrdenReferencia(articulos, [&] {
        for (const std::string& referencia : referencias)
            if (const std::optional<std::string> clave = Clave(referencia); clave && articulos.FindExact(*clave))
                halladas.insert(referencia);
    });
    return halladas;
}

std::optional<long long> CompletarReferenciaPerdida(engine::TDvDbf& articulos, engine::TDvDbf& referencias,
                                                    const std::string& referencia)
{
    const std::optional<std::string> clave = Clave(referencia);
    if (!clave || referencias.FindExact(*clave)) return std::nullopt;
    const std::optional<long long> codigo = ArticuloConReferencia(articulos, referencia);
    if (!codigo || !articulos.FindExact(std::to_string(*codigo))) return std::nullopt;
    referencias.Append();
    referencias.FieldByName("REFERENCIA").SetAsString(Recortar(referencia));
    referencias.FieldByName("CODIGO").SetAsString(std::to_string(*codigo));
    referencias.FieldByName("DESCRIPCIO").SetAsString(articulos.FieldByName("DESCRIPCIO").AsString());
    referencias.Post();
    return codigo;
}

}  // namespace masters
