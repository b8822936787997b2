#pragma once
// The operator keys of a work year: ACCESO01 .. ACCESO20 of its control record, row n being
// operator n's key. The login reads the first ten, the sale screens all twenty; each
// compares them by its own rule, so they are handed over as stored.
#include <span>
#include <string>

namespace engine {
class TDvDbf;
}

namespace shell {

// Fills `claves` (ACCESO01 on, as many as it holds) from the record of year `ano` of the
// open control table, the record then current; false, `claves` left as they were, when the
// year has no record.
bool LeerClavesAcceso(engine::TDvDbf& control, int ano, std::span<std::string> claves);

}  // namespace shell
