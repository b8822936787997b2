#include "datamodel/cdbedit.h"

#include <QFocusEvent>

namespace datamodel::forms {

void TCDBEdit::focusInEvent(QFocusEvent* e)
{
    applyFocusColour(true);
    TDBEdit::focusInEvent(e);
    if (seleccionAlEntrar_ && e->reason() != Qt::MouseFocusReason) selectAll();
    emit enter();
}

void TCDBEdit::focusOutEvent(QFocusEvent* e)
{
    applyFocusColour(false);
    TDBEdit::focusOutEvent(e);
    emit exit();
}

}  // namespace datamodel::forms
