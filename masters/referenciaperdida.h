#pragma once
// An article whose reference row never landed: a command that makes an article and then
// its reference row (the spreadsheet import, the wholesaler booking) and dies between the
// two posts leaves the article holding its main reference with no row of the references
// file naming it. Sought in the references file alone, that reference looks new, and the
// next run would make a second article for it; sought through the articles' own
// reference order too, the article is found and its row completed instead.
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class TDvDbf;
}

namespace masters {

// When no row of `referencias` (the data module's TB_REFERENCIA, ordered by reference)
// holds `referencia` and an article of `articulos` (its TB_ARTICULOS, ordered by code)
// holds it as its main reference: the row is added (the data module completes it from the
// article), `articulos` is left on that article, and its code is answered. None when the
// reference has its row or no article holds it.
// The code of the article of `articulos` that holds `referencia` as its main reference,
// sought in the articles' own reference order (the order they had is put back in every
// case); none when no article holds it. Writes nothing.
std::optional<long long> ArticuloConReferencia(engine::TDvDbf& articulos, const std::string& referencia);
// Those of `referencias` that an article of `articulos` holds as its main reference, sought
// in one change of order for them all (a change reads across the whole order). Writes
// nothing.
std::set<std::string> ReferenciasConArticulo(engine::TDvDbf& articulos, const std::vector<std::string>& referencias);

std::optional<long long> CompletarReferenciaPerdida(engine::TDvDbf& articulos, engine::TDvDbf& referencias,
                                                    const std::string& referencia);

}  // namespace masters
