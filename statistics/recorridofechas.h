#pragma once
// The walk of a table between two dates in the order of its date tag: the table is opened
// (deleted records hidden) when it is closed, put on the first record dated on or after the
// first date, and read in the tag's order up to the first record dated after the last date;
// every record is checked against both dates before it is handed on. A WHILE range the
// table had is cleared, however the walk ends.
#include <functional>
#include <string>

#include "platform/core/values.h"

namespace engine {
class TDvDbf;
}

namespace statistics {

// The table open (deleted records hidden) in the tag's order from its top, without a range.
void AbrirEnOrden(engine::TDvDbf& t, const char* tag);

// `empezar` runs before the reads (again when another desktop wrote meanwhile and the run
// is read anew, so the caller starts its sums there); `registro` runs for each record dated
// within the range, both dates included.
void RecorrerFechas(engine::TDvDbf& t, const char* tag, platform::DateTime desde, platform::DateTime hasta,
                    const std::function<void()>& empezar, const std::function<void()>& registro);

// The walk of the records of one key of a tag (the lines of a family on the family tag), in
// the tag's order, bounded by the WHILE range `condicion` (cleared afterwards however the
// walk ends); `empezar` and `registro` as above, `registro` for every record of the key.
void RecorrerClave(engine::TDvDbf& t, const char* tag, const std::string& clave, const std::string& condicion,
                   const std::function<void()>& empezar, const std::function<void()>& registro);

}  // namespace statistics
