#pragma once
// An article whose reference row never landed: a command that makes an article and then
// its reference row (the spreadsheet import, the wholesaler booking) and dies between the
// two posts leaves the article holding its main reference with no row of the references
// file naming it. Sought in the references file alone, that reference looks new, and the
// next run would make a second article for it; sought through the articles' own
// reference order too, the article is found and its row completed instead.
#include <optional>
#include <string>

namespace engine {
class TDvDbf;
}

namespace masters {

// When no row of `referencias` (the data module's TB_REFERENCIA, ordered by reference)
// holds `referencia` and an article of `articulos` (its TB_ARTICULOS, ordered by code)
// holds it as its main reference: the row is added (the data module completes it from the
// article), `articulos` is left on that article, and its code is answered. None when the
// reference has its row or no article holds it.
std::optional<long long> CompletarReferenciaPerdida(engine::TDvDbf& articulos, engine::TDvDbf& referencias,
                                                    const std::string& referencia);

}  // namespace masters
