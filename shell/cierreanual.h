#pragma once
// The annual closing of stock: every article's initial stock takes its current stock.
//
// Between desktops: the articles table is held exclusively for the whole run.
//   closed     nothing held
//   holding    the articles file is this desktop's alone; another desktop that has it
//              open makes the exclusive open fail before any record is touched
//   marked     the mark of a run in progress made durable (shell/marcacierre.h) before the
//              first post and removed after the last
// A desktop that dies while holding loses the lock with its process; the articles posted
// so far keep their new initial stock (each post is written at once), the rest their old,
// and the mark left behind makes the next start say so; a new run finishes the work.
//
// The stock is copied with its two decimals (weighed stock stays as it is). The family
// table is kept open, shared, while the articles are posted, so the article rule keeps
// each article's family name instead of writing "SIN DEFINIR".
#include <functional>

namespace shell {

struct AvanceCierre {
    std::function<void(int maximo)> maximo;
    std::function<void(int hechos)> paso;
};

// True when every article was posted; false when the articles did not open exclusively
// or a post failed (the engine's raising of errors is then switched on). The articles
// table is left open, exclusive, for the form to close (CerrarArticulosCierre).
bool CerrarEjercicio(const AvanceCierre& avance = {});
// Closes the articles (and the families when the closing opened them) and makes the
// articles table shared again for every other form.
void CerrarArticulosCierre();

}  // namespace shell
