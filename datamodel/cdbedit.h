#pragma once
// TCDBEdit: the data-aware edit box whose background marks the field being typed in.
#include "datamodel/cedit.h"
#include "platform/qt/dbedit.h"

namespace datamodel::forms {

class TCDBEdit : public platform::qt::TDBEdit, public FocusColours {
    Q_OBJECT
public:
    explicit TCDBEdit(QWidget* parent = nullptr) : TDBEdit(parent), FocusColours(this) {}

signals:
    void enter();
    void exit();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

}  // namespace datamodel::forms
