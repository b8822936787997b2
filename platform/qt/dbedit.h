#pragma once
// A line edit bound to one field of a dataset: shows the field's display text, its edit
// text while focused, puts the dataset into edit state when the user types (auto-edit),
// and hands its text to the field before a post.
#include <QLineEdit>

#include "platform/qt/dbcontrol.h"

namespace platform::qt {

class TDBEdit : public QLineEdit, public TFieldBinding {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);
    ~TDBEdit() override;

    // The most characters the box takes; 0 (the default) takes a text field's size.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);

protected:
    // The box shows a new value of its field while it has the focus (the record changed
    // under it, or the program set the field): by default the cursor goes before it.
    virtual void newValueWhileFocused() { setCursorPosition(0); }

    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void showFieldText();
    bool focused_ = false;
    int maxLength_ = 0;
};

}  // namespace platform::qt
