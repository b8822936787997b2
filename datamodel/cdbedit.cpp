#include "datamodel/cdbedit.h"

namespace datamodel::forms {

void TCDBEdit::focusInEvent(QFocusEvent* e)
{
    applyFocusColour(true);
    TDBEdit::focusInEvent(e);
    emit enter();
}

void TCDBEdit::focusOutEvent(QFocusEvent* e)
{
    applyFocusColour(false);
    TDBEdit::focusOutEvent(e);
    emit exit();
}

}  // namespace datamodel::forms
