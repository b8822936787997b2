/*
 * Recolours the box and selects its value as focus and mouse events arrive, a click's selection
 * being completed at the button's release.
 */
#include "datamodel/cdbedit.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace datamodel::forms {

void TCDBEdit::focusInEvent(QFocusEvent* e)
{
    applyFocusColour(true);
    TDBEdit::focusInEvent(e);
    if (seleccionAlEntrar_) {
        selectAll();
        entradaConClic_ = e->reason() == Qt::MouseFocusReason;
    }
    emit enter();
}

void TCDBEdit::focusOutEvent(QFocusEvent* e)
{
    // Losing the focus before the release cancels the pending selection, so a later release does
    // not select by mistake.
    entradaConClic_ = false;
    applyFocusColour(false);
    TDBEdit::focusOutEvent(e);
    emit exit();
}

void TCDBEdit::mouseReleaseEvent(QMouseEvent* e)
{
    TDBEdit::mouseReleaseEvent(e);
    if (!entradaConClic_) return;
    entradaConClic_ = false;
    if (!hasSelectedText()) selectAll();
}

void TCDBEdit::newValueWhileFocused()
{
    if (seleccionAlEntrar_) selectAll();
    else TDBEdit::newValueWhileFocused();
}

}  // namespace datamodel::forms
