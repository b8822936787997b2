#include "datamodel/cdbedit.h"

namespace datamodel::forms {

void TCDBEdit::focusInEvent(QFocusEvent* e)
{
    applyFocusColour(this, true);
    TDBEdit::focusInEvent(e);
    emit enter();
}

void TCDBEdit::focusOutEvent(QFocusEvent* e)
{
    applyFocusColour(this, false);
    TDBEdit::focusOutEvent(e);
    emit exit();
}

}  // namespace datamodel::forms
