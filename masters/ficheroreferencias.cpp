#include "masters/ficheroreferencias.h"

#include <cstdlib>
#include <functional>

#include "engine/filtertext.h"
#include "engine/udvfds.h"
#include "masters/recortar.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"

namespace masters {

namespace {
std::string texto(engine::TDvDbf& t, const char* field) { return Recortar(t.FieldByName(field).AsString()); }

// A change of order finds the view's current record in every tag of the file, walking each
// run of equal keys up to it (a family name thousands of rows share): from the file's first
// record, which stands first in its runs, the change reads only a few index nodes.
void Ordenar(engine::TDvDbf& temp, const char* tag)
{
    if (temp.RecCount() > 0) temp.Go(1);
    temp.SetOrderToTag(tag);
}

// Runs `step` with `temp` in reference order; the first order is put back in every case.
void EnOrdenDeReferencia(engine::TDvDbf& temp, const std::function<void()>& step)
{
    Ordenar(temp, "datos_2");
    try {
        step();
    } catch (...) {
        platform::guarded([&] { Ordenar(temp, "datos_1"); });
        throw;
    }
    Ordenar(temp, "datos_1");
}

// Walks the rows of `temp` whose reference is `referencia` until `visit` answers true;
// whether it did.
bool RecorrerIguales(engine::TDvDbf& temp, const std::string& referencia, const std::function<bool()>& visit)
{
    if (referencia.empty() || !temp.FindExact(referencia)) return false;
    while (!temp.Eof() && texto(temp, "REFERENCIA") == referencia) {
        if (visit()) return true;
        temp.Next();
    }
    return false;
}

void BorrarDelArticulo(engine::TDvDbf& temp, const std::string& referencia, const std::string& codigo)
{
    // One row at a time, sought again after each deletion: the walk never stands on a
    // record that went away.
    while (RecorrerIguales(temp, referencia, [&] { return texto(temp, "CODIGO") == codigo; })) temp.Delete();
}

void Anadir(engine::TDvDbf& referencias, engine::TDvDbf& temp, const std::string& referencia)
{
    if (temp.FindExact(referencia)) return;
    referencias.Append();
    referencias.FieldByName("REFERENCIA").SetAsString(referencia);
    referencias.Post();
    referencias.Refresh();
}
}  // namespace

std::optional<long long> ArticuloConReferencia(engine::TDvDbf& temp, const std::string& referencia, long long codigo)
{
    const std::string ref = Recortar(referencia);
    std::optional<long long> otro;
    if (ref.empty()) return otro;
    EnOrdenDeReferencia(temp, [&] {
        RecorrerIguales(temp, ref, [&] {
            const long long c = std::atoll(texto(temp, "CODIGO").c_str());
            if (c != codigo) otro = c;
            return otro.has_value();
        });
    });
    return otro;
}

std::string TextoReferenciaDuplicada(long long codigo)
{
    return "Referencia Duplicada:\rEsta referencia esta asignada al artículo\rcuyo código es : " + std::to_string(codigo);
}

void MantenerReferencias(engine::TDvDbf& referencias, engine::TDvDbf& temp, engine::TDvDbf& articulos,
                         const std::string& principal, const std::string& secundaria)
{
    const std::string codigo = std::to_string(articulos.FieldByName("CODIGO").AsInteger());
    const std::string antesP = Recortar(principal), antesS = Recortar(secundaria);
    const std::string p = texto(articulos, "REFERENCIA"), s = texto(articulos, "REF_SECUN");
    EnOrdenDeReferencia(temp, [&] {
        if (!antesP.empty() && antesP != p) BorrarDelArticulo(temp, antesP, codigo);
        if (!antesS.empty() && antesS != s) BorrarDelArticulo(temp, antesS, codigo);
        if (!p.empty() && p != antesP) Anadir(referencias, temp, p);
        if (!s.empty() && s != antesS) Anadir(referencias, temp, s);
    });
}

void CopiarDescripcion(engine::TDvDbf& referencias, engine::TDvDbf& articulos)
{
    const std::string codigo = std::to_string(articulos.FieldByName("CODIGO").AsInteger());
    const std::string descripcion = articulos.FieldByName("DESCRIPCIO").AsString();
    referencias.First();
    while (!referencias.Eof()) {
        if (texto(referencias, "CODIGO") == codigo) {
            referencias.Edit();
            referencias.FieldByName("DESCRIPCIO").SetAsString(descripcion);
            referencias.Post();
        }
        referencias.Next();
    }
}

std::optional<std::string> RangoDeArticulo(const std::string& codigoTexto)
{
    const std::optional<std::string> literal = engine::FilterTextLiteral(codigoTexto);
    if (!literal) return std::nullopt;
    return "codigo==" + *literal;
}

}  // namespace masters
