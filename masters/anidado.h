#pragma once
// Opening a master form nested inside another form. The opener's tables are shared with
// the nested form: while ContextoLlamada is 999 the nested form neither closes them nor
// leaves them, and the record current when it closes is there for the opener to read.
//
// ContextoLlamada: the opener's value -> 999 while the nested form runs -> the opener's
// value again, also when the nested form or the opener's step after it fails.
#include <QString>
#include <functional>

namespace masters::forms {

class TMasterForm;

// Runs `step` with ContextoLlamada at 999 and gives the old value back afterwards,
// whatever way `step` ends.
void ComoAnidado(const std::function<void()>& step);

// Creates the form with `make` (under the current ContextoLlamada), shows it nested,
// hands the text of its code box at closing to `fill` when given, and frees it; answers
// that text.
QString AbrirAnidado(const std::function<TMasterForm*()>& make, const std::function<void(const QString& code)>& fill = {});

}  // namespace masters::forms
