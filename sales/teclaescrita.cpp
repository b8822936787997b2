/*
 * Judges a key by the first character of its text, refusing Ctrl.
 */
#include "sales/teclaescrita.h"

#include <QKeyEvent>

namespace sales::forms {

bool Escribe(const QKeyEvent* e)
{
    const QString t = e->text();
    return !t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier);
}

}  // namespace sales::forms
