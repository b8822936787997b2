#pragma once
// The bulk changes of the article tools, on the tools' own table components (no record
// rule runs). Each posts or deletes record by record: a run that stops half-way keeps
// the changes made so far. `paso` is called once per record visited (the tools' grids
// and pictures follow the run through it).
#include <functional>

#include "engine/udvfds.h"

namespace shell {

using PasoMasivo = std::function<void()>;

// Every article's current stock to zero, and its initial stock too with `inicial`;
// every record once, in record order.
void BorrarStock(engine::TDvDbf& articulos, bool inicial, const PasoMasivo& paso = {});

// The articles whose stock is zero (and whose initial stock is zero too, with
// `inicialACero`) deleted in code order, then every reference whose code names no article.
// Negative or fractional stock is not zero.
void BorrarArticulos(engine::TDvDbf& articulos, engine::TDvDbf& referencias, bool inicialACero, const PasoMasivo& paso = {});

// Every record's DESCRIPCIO in capitals by the Windows code page's rules (accented letters
// and the ñ too), in record order: the description is a key, so a walk in its order would
// meet a record twice or miss one.
void DescripcionesAMayusculas(engine::TDvDbf& tabla, const PasoMasivo& paso = {});

}  // namespace shell
