#pragma once
// The purchase import from a .MYR file: another shop's sale lines (a dBase table in the OEM
// code page) booked as one purchase named after the file. The articles are brought up to
// date first (known references repriced, unknown ones created with their reference rows),
// then one header and one line per file line are written; the purchase-line rules raise
// the stock. Prices with and without tax are converted with one fixed factor, 1.16.
//
// States and what a desktop's death (or a failed write) leaves in each:
//   checking   the whole file read and checked, the duplicate test made: nothing written.
//   articles   the articles repriced or created so far, each with its reference row; the
//              purchase not written. Imported again, the file finds them as known ones.
//   purchase   the header and the lines posted so far; imported again, the duplicate
//              test refuses the file, and the report named the purchase.
//   done       the purchase whole.
// The files are committed once the articles are done and once the purchase is whole (its
// header, lines, articles' stock and the stock journal), not per record; a power cut loses
// at most the part under way.
#include <string>

#include "platform/core/values.h"

namespace datamodel {
class TDM_TABLAS;
}

namespace purchasing {

inline constexpr double kFactorMYR = 1.16;

// The purchase number of a file: its name without folder and extension, trimmed, cut to
// the 15 characters of the purchase number (engine text in, engine text out).
std::string NumeroCompraDeFichero(const std::string& ruta);

struct ResultadoMYR {
    enum class Estado {
        Hecho,      // the purchase written
        Duplicado,  // the purchase was there already: nothing written
        Rehusado,   // the file or its name refused: nothing written
        Fallido,    // stopped after the first write: the message says what stays
    };
    Estado estado = Estado::Hecho;
    std::string mensaje;  // UTF-8, "\r" between lines
};

// Imports the file at `ruta` (engine text) as purchase `numero` dated `fechaTrabajo`, from
// supplier 1. `TB_ARTICULOS`, `TB_REFERENCIA` and `TB_COMPRAS_CAB` are open (the goods
// receipt's tables); the rest are opened and closed here.
ResultadoMYR ImportarCompraMYR(const std::string& ruta, const std::string& numero, platform::DateTime fechaTrabajo,
                               int anoTrabajo, datamodel::TDM_TABLAS& dm);

}  // namespace purchasing
