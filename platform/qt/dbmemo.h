#pragma once
// A plain multi-line text box bound to a memo (or text) field. Typing puts the dataset into
// edit state when the data source allows (auto-edit); the box is read-only otherwise. Its
// text goes to the field when the record is posted or the box loses the focus; Esc while
// it holds typed text gives the field's text back. Lines end in CR LF in the field.
#include <QPlainTextEdit>

#include "platform/qt/dbcontrol.h"

namespace platform::qt {

class TDBMemo : public QPlainTextEdit, public TFieldBinding {
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr);
    ~TDBMemo() override;

    bool ReadOnly() const { return link_->ReadOnly(); }
    void SetReadOnly(bool on) { link_->SetReadOnly(on); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void showFieldText();
    void followEditing();
    bool loading_ = false;
};

}  // namespace platform::qt
