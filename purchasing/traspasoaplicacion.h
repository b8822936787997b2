#pragma once
// Applying an incoming transfer (`btn_ok`): each incoming line updates the article it
// names (sought by main reference, then by secondary reference) or creates it, its stock
// going up by the line's quantity, and the references received for it are pointed at that
// article. Applying the same set twice raises the stock twice, as a set read twice is two
// deliveries.
//
// States of an application and what a desktop's death (or a failed line) leaves in each:
//   checking   the lines that need a new article counted and the year's numbering
//              checked: nothing written; a refusal changes nothing.
//   applying   line by line, from the first: the article found takes the line's data
//              (a new one is created with it, with no stock of the line's yet); then the
//              line's move is recorded in the stock journal, the line marked "A" and the
//              article posted with its stock in; its references brought, the line
//              removed. A failure stops at its line and names it; the lines not yet
//              removed stay for a second `btn_ok`, which brings only the references of
//              a line marked "A" and never moves its stock again. A death before the
//              mark leaves the line unmarked (its data written again the next time, an
//              article created for it found by its reference); a death after it leaves
//              the move owed in the journal, made once by the next desktop that
//              completes it (a second `btn_ok` first of all).
//   applied    every line removed: the working table emptied and the received
//              references removed.
// It runs as a bulk command: the engine's commit of every record is off and the files
// written are committed once at the end, however it ends.
// However it ends, the articles, references and lines are put back on the orders line
// entry uses (traspasolineas.h) and the references' rule works as ever again.
#include <functional>
#include <string>

namespace datamodel {
class TDM_TABLAS;
}

namespace purchasing {

struct ResultadoAplicacion {
    bool hecho = false;
    std::string error;  // UTF-8, "\r" between lines: the line at fault and why
    int actualizados = 0;
    int nuevos = 0;
};

// Applies the incoming lines of `TB_TRASPASO` (open). `TB_ARTICULOS` and `TB_REFERENCIA`
// are open; the control record of `ano` numbers new articles. `antes`, when given, runs
// before each line (its position from 1).
ResultadoAplicacion AplicarTraspaso(datamodel::TDM_TABLAS& dm, int ano, const std::function<void(int linea)>& antes = {});

// What the shop is told of an application that stopped (UTF-8, "\r" between lines): the line
// at fault and why, and that the lines not applied are still there.
std::string TextoFalloAplicacion(const ResultadoAplicacion& r);

}  // namespace purchasing
