#pragma once
// TCDBEdit: the data-aware edit box whose background marks the field being typed in.
#include "datamodel/cedit.h"
#include "platform/qt/dbedit.h"

namespace datamodel::forms {

class TCDBEdit : public platform::qt::TDBEdit, public FocusColours {
    Q_OBJECT
public:
    explicit TCDBEdit(QWidget* parent = nullptr) : TDBEdit(parent), FocusColours(this) {}

    // A box whose value is replaced, not edited, when typed into (a code, a switch, a
    // one-digit tariff): however the focus comes into it (a key, the program, a click, the
    // window manager bringing the window back) it shows its value selected, and so does a
    // new value the record brings while the box has the focus; the first key typed replaces
    // it. A click in a box that already has the focus places the cursor.
    void SetSeleccionAlEntrar(bool on) { seleccionAlEntrar_ = on; }

signals:
    void enter();
    void exit();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void newValueWhileFocused() override;

private:
    bool seleccionAlEntrar_ = false;
    // The focus came with a press of the pointer: the press placed the cursor, the release
    // selects the value (unless the pointer was dragged over part of it).
    bool entradaConClic_ = false;
};

}  // namespace datamodel::forms
