#pragma once
// The quick inventory count: its work table "inventario.dbf" in the data folder, one row
// per counted article, and the two ways a count ends: applied (each counted article's
// stock becomes the counted quantity) or thrown away. Either way the rows are then removed
// and the table's index rebuilt.
//
// States of the work table and what a desktop's death leaves in each:
//   empty     no count: nothing to resume.
//   counting  rows posted one by one while the count is typed; the table is held
//             exclusively, so no other desktop reads or changes it. A death leaves the
//             rows posted so far (the row being typed is lost); the next F2 resumes them.
//   applying  the articles' stock set from the rows, from the last row to the first, each
//             article under its record lock; the rows stay until every one is applied.
//             A death leaves some articles set and the rows all there: setting a stock is
//             not adding to it, so applying them again ends as one whole application.
//   emptying  after the articles were committed, the rows are removed (Zap) and the index
//             rebuilt. A death before the Zap leaves the rows (applying again changes
//             nothing); a death inside it leaves an empty or a whole table.
#include <functional>
#include <string>

namespace engine {
class TDvDbf;
}

namespace purchasing {

// The work table's file name, as it is created in the data folder.
inline constexpr const char* kFicheroInventario = "inventario.dbf";

// Readies the work table component for opening: file under `dirDatos`, its fields and its
// tag TEMP1, OEM text, exclusive, deleted rows hidden, created when missing; a new row
// takes the next line number.
void PrepararTablaInventario(engine::TDvDbf& temp, const std::string& dirDatos);

// The row being typed takes the current article (its code, description, size and colour,
// and its stock as the count's start) under the reference `referencia`.
void LlenarFilaInventario(engine::TDvDbf& temp, engine::TDvDbf& articulos, const std::string& referencia);

struct ResultadoRecuento {
    bool hecho = true;
    int fila = 0;            // the row that failed, counted from the first row entered
    std::string referencia;  // its reference
    std::string error;       // what failed
};

// Sets the stock of every counted article to its counted quantity, from the last row to
// the first, so an article counted on several rows keeps the first row's count. Rows whose
// article is not found change nothing. Runs as a bulk command: the engine's commit of
// every write is off for its duration and the articles are committed once at the end.
// Stops at the first row that fails (an article another desktop holds, a write refused)
// and answers it; the rows are left as they are. A row in insert or edit is posted first.
// `antesDeFila`, when given, runs before each row is applied (with the row's number).
ResultadoRecuento AplicarRecuento(engine::TDvDbf& temp, engine::TDvDbf& articulos,
                                  const std::function<void(int fila)>& antesDeFila = {});

// Removes every row and rebuilds the index. False, with the engine's error in `error`,
// when that fails; the rows are then still there.
bool VaciarRecuento(engine::TDvDbf& temp, std::string* error = nullptr);

// The message naming the row that could not be applied ("\r" a line break).
std::string TextoFalloRecuento(const ResultadoRecuento& r);

// F5's end of a count: applied, then its rows removed. Empty when both were done; otherwise
// what to tell ("\r" a line break): the count is still in progress with its rows, and F5
// ends it later.
std::string TerminarRecuento(engine::TDvDbf& temp, engine::TDvDbf& articulos);

// F6's end of a count: its rows removed, no stock changed. Empty when done; otherwise what
// to tell, the count still in progress.
std::string CancelarRecuento(engine::TDvDbf& temp);

}  // namespace purchasing
