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
    // A date box typed as digits into a "  /  /    " mask: "01122026" is 01/12/2026. The
    // field takes the mask as shown, so an untouched mask is the empty date.
    void SetMascaraFecha();

protected:
    // The box shows a new value of its field while it has the focus (the record changed
    // under it, or the program set the field): by default the cursor goes before it.
    virtual void newValueWhileFocused() { setCursorPosition(0); }

    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void showFieldText();
    // The text as the field takes it and as the box shows it.
    QString shownText() const;
    bool focused_ = false;
    bool mascaraFecha_ = false;
    int maxLength_ = 0;
};

}  // namespace platform::qt
