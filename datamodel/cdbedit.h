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
    // one-digit tariff): entered from the keyboard or by the program, it shows its value
    // selected, so the first key typed replaces it. A click still places the cursor.
    void SetSeleccionAlEntrar(bool on) { seleccionAlEntrar_ = on; }

signals:
    void enter();
    void exit();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool seleccionAlEntrar_ = false;
};

}  // namespace datamodel::forms
