#pragma once
// The common end of every wholesaler reader: the checked rows of a file written into the
// work table "ayala.dbf" in one go, each completed with the article its reference names and
// posted through the table's mark rule, then the delivery list and the table in file order.
// Nothing here reads the file: a file that does not check is refused before this runs, so
// the work table is never left with part of it by a bad line. A table error, or a desktop's
// death, while the rows are written leaves those written so far, which the next opening
// offers for recovery (ayala.h); the index is built anew whenever the table is opened.
#include <cstddef>
#include <functional>

#include "engine/udvfds.h"
#include "purchasing/ayala.h"
#include "purchasing/filamayorista.h"

namespace purchasing {

// The row being appended or edited in `linea`, completed from the article its reference
// names (codigo, description, label data, the current costs and price, the new price with
// margin `beneficio`) and marked (VALOR1-VALOR3).
void CompletarLineaArticulo(engine::TDvDbf& linea, engine::TDvDbf& referencias, engine::TDvDbf& articulos, int beneficio);

struct DestinoLectura {
    engine::TDvDbf& detalle;      // the work table
    engine::TDvDbf& referencias;  // open, ordered by reference
    engine::TDvDbf& articulos;    // open, ordered by code
    std::function<void()> abrir;  // opens the work table (created when missing)
    // Called as rows are written: rows so far and the file's line count.
    std::function<void(std::size_t, std::size_t)> progreso;
};

// Writes the rows and leaves the work table open in file order; returns the deliveries.
ListaAlbaranes EscribirLectura(const LecturaMayorista& lectura, int beneficio, DestinoLectura& destino);

}  // namespace purchasing
