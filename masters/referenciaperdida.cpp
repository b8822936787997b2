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

// The code of the article whose main reference is `clave`, sought in the articles' own
// reference order; the order they had is put back in every case.
std::optional<long long> ArticuloDeReferencia(engine::TDvDbf& articulos, const std::string& clave)
{
    const std::string orden = articulos.CurrentTag();
    std::optional<long long> codigo;
    Ordenar(articulos, kOrdenReferencia);
    try {
        if (articulos.FindExact(clave)) codigo = articulos.FieldByName("CODIGO").AsInteger();
    } catch (...) {
        platform::guarded([&] { Ordenar(articulos, orden); });
        throw;
    }
    Ordenar(articulos, orden);
    return codigo;
}

}  // namespace

std::optional<long long> CompletarReferenciaPerdida(engine::TDvDbf& articulos, engine::TDvDbf& referencias,
                                                    const std::string& referencia)
{
    const std::string ref = Recortar(referencia);
    if (ref.empty() || ref.size() > kAnchoReferencia) return std::nullopt;
    const std::string clave = ::PadR(ref, static_cast<int>(kAnchoReferencia));
    if (referencias.FindExact(clave)) return std::nullopt;
    const std::optional<long long> codigo = ArticuloDeReferencia(articulos, clave);
    if (!codigo || !articulos.FindExact(std::to_string(*codigo))) return std::nullopt;
    referencias.Append();
    referencias.FieldByName("REFERENCIA").SetAsString(ref);
    referencias.FieldByName("CODIGO").SetAsString(std::to_string(*codigo));
    referencias.FieldByName("DESCRIPCIO").SetAsString(articulos.FieldByName("DESCRIPCIO").AsString());
    referencias.Post();
    return codigo;
}

}  // namespace masters
