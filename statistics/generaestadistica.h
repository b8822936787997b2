#pragma once
// The generation of the article statistics file "datos_EAR.dbf" (no Qt): the old file
// removed, the articles read (those marked deleted left out), the cash-sale lines, the
// credit-sale lines and the purchase lines of the work year walked over a range of dates,
// and the new file written with one record per article, its tags built as it opens.
//
// The walks keep each article's figures in memory and the file gets each record once, with
// the values a post per line leaves: every running sum rounded to the field's two decimals
// at each addition, the lowest, highest and latest prices replaced by the rules below in the
// order the lines are visited (cash and credit lines in the descending order of their
// document and line number, purchase lines likewise, each dated by its delivery header).
// A sum, average or price that a post would find too wide for its field stops the
// generation: nothing is ever stored as asterisks.
//
// Between desktops: the old file is opened exclusively before it is deleted, so a desktop
// that shows it refuses the generation and nothing changes. The line tables are only read.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/core/values.h"

namespace engine {
class TDvDbf;
}
namespace datamodel {
class TDM_TABLAS;
}

namespace statistics {

// The generation's failure text.
std::string TextoFalloEstadistica();

struct PeticionEstadistica {
    platform::DateTime desde, hasta;
    std::string modoPrecios;  // "C": the amounts with taxes, "S": net, any other: no amounts
    std::string dirDatos;
};

// The three walks, in the order they run.
enum class FaseEstadistica { Tickets, Albaranes, Compras };
// A walk's progress: `visitados` of `total` records of its table (`total` can be more);
// told with 0 as a walk starts, now and then during it and once at its end.
using AvanceEstadistica = std::function<void(FaseEstadistica fase, int visitados, int total)>;

enum class ResultadoEstadistica {
    Hecha,      // the new file is complete; `tabla` open exclusively on it
    Rechazada,  // refused before anything was deleted: the old file stands as it was
    Fallida,    // failed after the old file was deleted: the file holds what was written
};

// Runs the generation on `tabla` (TB_ESTADISTICA, configured on the data folder's file); the line, header and purchase
// tables of `dm` are closed afterwards, however it ends. On Hecha `tabla` is open exclusively with deleted records hidden,
// in the order DATOS_1 on its first record; otherwise it is closed.
ResultadoEstadistica GenerarEstadistica(datamodel::TDM_TABLAS& dm, engine::TDvDbf& tabla,
                                        const PeticionEstadistica& peticion, const AvanceEstadistica& avance = {});

}  // namespace statistics
