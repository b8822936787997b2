#pragma once
// The references file's rules: one reference belongs to one article only, and the file
// follows an article's main and secondary references when the article is accepted.
//
// `temp` is the second view of the references file, used only for seeks and deletions by
// reference: each routine puts it in reference order and leaves it in its first order
// again ("datos_1"), also when it fails. Texts are the engine's (ANSI), without blanks.
#include <optional>
#include <string>

namespace engine {
class TDvDbf;
}

namespace masters {

// The code of another article that already holds `referencia`; none when the reference is
// free or only `codigo`'s own.
std::optional<long long> ArticuloConReferencia(engine::TDvDbf& temp, const std::string& referencia, long long codigo);

// The message that refuses a reference of another article (UTF-8, as the forms show it).
std::string TextoReferenciaDuplicada(long long codigo);

// After the article on which `articulos` stands was posted: the rows of the references it
// had (`principal`, `secundaria`; empty after a new article) and no longer has are
// deleted, and its new main and secondary references that no row holds yet are added to
// `referencias` (the data module fills the rest of the row from the article). A row is
// deleted only when it is this article's: a reference another article holds is never
// taken from it.
void MantenerReferencias(engine::TDvDbf& referencias, engine::TDvDbf& temp, engine::TDvDbf& articulos,
                         const std::string& principal, const std::string& secundaria);

// Every row `referencias` shows that is the current article's takes its description.
void CopiarDescripcion(engine::TDvDbf& referencias, engine::TDvDbf& articulos);

// The while range that bounds the references file to an article's rows; none when the
// code text cannot be written as a literal.
std::optional<std::string> RangoDeArticulo(const std::string& codigoTexto);

}  // namespace masters
