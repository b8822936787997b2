#pragma once
// Writing an outgoing transfer (F9): the set's two files in the chosen folder, the stock of
// the lines taken out of this shop, the working table emptied and the set's dated copies.
//
// States of a writing and what a desktop's death (or a failed step) leaves in each:
//   pending    the lines typed, none marked. The folder's files are removed and written
//              again from nothing: a death while writing them, or reading them back,
//              leaves the shop's stock and lines as they were (and maybe a partial set in
//              the folder, which the next writing replaces).
//   written    both files written and read back whole: still no stock moved.
//   taking out line by line, the article's stock goes down by the line's quantity and then
//              the line is marked "S" (traspasolineas.h). A death between the two writes
//              of one line leaves that line's stock out and the line unmarked: the one
//              line a later writing takes out again. Lines marked "S" are never taken out
//              again; the next writing sends them all and takes out only unmarked lines.
//   taken out  every line marked: the lines are emptied and the copies made. A death
//              before the emptying leaves marked lines, which the next writing sends
//              again without touching the stock.
//   done       the working table empty.
// It runs as a bulk command: the engine's commit of every record is off; the set's files
// are committed once written, the articles and lines once every line is taken out (and
// when a step fails).
// Whatever step fails, the orders of the articles, the references and the lines are put
// back for line entry (traspasolineas.h) before the result is returned.
#include <functional>
#include <string>

#include "platform/core/values.h"

namespace datamodel {
class TDM_TABLAS;
}

namespace purchasing {

struct DatosSalida {
    std::string carpeta;        // the chosen folder (the "drive")
    std::string dirAplicacion;  // the program's folder, with "traspasos"
    platform::DateTime fechaTrabajo;
    int tiendaDestino = 0;  // the destination shop's position in its list, from 0
};

// The steps of a writing, for the hook the tests fail at.
enum class PasoSalida { Lineas, Referencias, Comprobacion, Existencias, Vaciado, Copias };

struct ResultadoSalida {
    bool hecho = false;
    std::string error;    // UTF-8, "\r" between lines: where it stopped and why
    int descontadas = 0;  // lines whose stock this writing took out
};

// Writes the set of the lines of `TB_TRASPASO` (open, browsing) into `d.carpeta`.
// `TB_ARTICULOS` and `TB_REFERENCIA` are open. `antes`, when given, runs before each step
// (with the line's position from 1 while taking out, 0 otherwise).
ResultadoSalida GenerarDisco(datamodel::TDM_TABLAS& dm, const DatosSalida& d,
                             const std::function<void(PasoSalida, int linea)>& antes = {});

// What the shop is told of a writing that failed (UTF-8, "\r" between lines): the disk may
// be faulty, then where it stopped and why.
std::string TextoFalloSalida(const ResultadoSalida& r);

}  // namespace purchasing
