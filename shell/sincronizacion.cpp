/*
 * Two passes over a pair of tables share one set of counters. The first walks the references,
 * deleting those without text or article and refreshing the data copied into the rest; the second
 * walks the articles and adds or reassigns references. Deletion has to come first: a text freed
 * from a dead reference can then be added again under the article that claims it. Each pass sets
 * the index orders its own seeks and walk rely on.
 */
#include "shell/sincronizacion.h"

#include <cstdint>
#include <optional>

#include "datamodel/_func3.h"

namespace shell {

namespace {

std::string texto(engine::TDvDbf& t, const char* campo) { return t.FieldByName(campo).AsString(); }

// A code written as a decimal number, or none for any other text.
std::optional<std::int64_t> codigoDe(const std::string& valor)
{
    const std::string t = AllTrim(valor);
    // Eighteen digits always fit in 64 bits, whose maximum has nineteen, so stoll cannot overflow.
    // A sign or a decimal point gives none; " 0012 " gives 12.
    if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoll(t);
}

// Description, family, size and colour from the article.
void copiarDatos(engine::TDvDbf& articulo, engine::TDvDbf& referencia)
{
    referencia.FieldByName("DESCRIPCIO").SetAsString(texto(articulo, "DESCRIPCIO"));
    referencia.FieldByName("FAMILIA").SetAsString(texto(articulo, "D_FAM"));
    referencia.FieldByName("TALLA").SetAsString(texto(articulo, "TALLA"));
    referencia.FieldByName("COLOR").SetAsString(texto(articulo, "COLOR"));
}

// The caller must have put the reference in Edit or Append first; the record is posted here.
void escribirReferencia(engine::TDvDbf& articulo, engine::TDvDbf& referencia, const std::string& valor)
{
    referencia.FieldByName("CODIGO").SetAsString(std::to_string(articulo.FieldByName("CODIGO").AsInteger()));
    referencia.FieldByName("REFERENCIA").SetAsString(valor);
    copiarDatos(articulo, referencia);
    referencia.Post();
}

void pasarReferencias(engine::TDvDbf& articulos, engine::TDvDbf& referencias, ResultadoSincronizacion& r,
                      const std::function<void()>& paso)
{
    articulos.SetOrderToTag("DATOS_A1");
    referencias.SetOrderToTag("DATOS_4");
    referencias.First();
    while (!referencias.Eof()) {
        if (paso) paso();
        const std::optional<std::int64_t> codigo = codigoDe(texto(referencias, "CODIGO"));
        // The order of the tests matters: the code is read only once it is known to exist. It is
        // sought in its plain form, "0012" as "12", and a successful Find leaves the articles on
        // the record that the comparison below reads.
        if (AllTrim(texto(referencias, "REFERENCIA")).empty() || !codigo || !articulos.Find(std::to_string(*codigo))) {
            referencias.Delete();  // the table is then on the next reference
            ++r.borradas;
            // Calling Next() here as well would skip a reference unchecked.
            continue;
        }
        const bool igual = AllTrim(texto(articulos, "DESCRIPCIO")) == AllTrim(texto(referencias, "DESCRIPCIO")) &&
                           AllTrim(texto(articulos, "D_FAM")) == AllTrim(texto(referencias, "FAMILIA"));
        if (!igual) {
            referencias.Edit();
            copiarDatos(articulos, referencias);
            referencias.Post();
        }
        referencias.Next();
    }
}

void pasarArticulos(engine::TDvDbf& articulos, engine::TDvDbf& referencias, ResultadoSincronizacion& r,
                    const std::function<void()>& paso)
{
    referencias.SetOrderToTag("DATOS_2");
    articulos.SetOrderToTag("DATOS_A1");
    articulos.First();
    while (!articulos.Eof()) {
        if (paso) paso();
        const std::int64_t codigo = articulos.FieldByName("CODIGO").AsInteger();
        const std::string principal = AllTrim(texto(articulos, "REFERENCIA"));
        if (!principal.empty()) {
            if (referencias.FindExact(principal)) {
                // The codes are compared as numbers, so padding makes no difference, and a code
                // that is not a number counts as different. A main reference held by another
                // article is taken over by this one.
                if (codigoDe(texto(referencias, "CODIGO")) != codigo) {
                    referencias.Edit();
                    escribirReferencia(articulos, referencias, texto(articulos, "REFERENCIA"));
                    ++r.modificadas;
                }
            } else {
                referencias.Append();
                escribirReferencia(articulos, referencias, texto(articulos, "REFERENCIA"));
                ++r.anadidas;
            }
        }
        const std::string segunda = AllTrim(texto(articulos, "REF_SECUN"));
        // A second reference is added only when missing and is never taken from another article.
        // The main one is posted by now, so an article with the same text in both fields gets a
        // single reference.
        if (!segunda.empty() && !referencias.FindExact(segunda)) {
            referencias.Append();
            escribirReferencia(articulos, referencias, texto(articulos, "REF_SECUN"));
            ++r.anadidas;
        }
        articulos.Next();
    }
}

}  // namespace

// Both tables must be open, and they are left in the orders of the second pass. `paso` runs once
// per record walked: 100 references and 40 articles make 140 calls.
ResultadoSincronizacion Sincronizar(engine::TDvDbf& articulos, engine::TDvDbf& referencias,
                                    const std::function<void()>& paso)
{
    ResultadoSincronizacion r;
    pasarReferencias(articulos, referencias, r, paso);
    pasarArticulos(articulos, referencias, r, paso);
    return r;
}

std::string TextoSincronizacion(const ResultadoSincronizacion& r)
{
    if (r.borradas == 0 && r.modificadas == 0 && r.anadidas == 0)
        return "Sincronización Finalizada :\rNo se han detectado errores en el proceso.";
    return "Sincronización Finalizada :\rSe han borrado " + std::to_string(r.borradas) + " referencias antiguas\r" +
           "Se han modificado " + std::to_string(r.modificadas) + " referencias antiguas\r" + "Se han añadido " +
           std::to_string(r.anadidas) + " referencias nuevas";
}

}  // namespace shell
