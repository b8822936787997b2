#include "platform/qt/dbmemo.h"

#include <QKeyEvent>

#include "platform/core/fields.h"
#include "platform/qt/dbcontrol.h"

namespace platform::qt {

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    link_->OnDataChange = [this](platform::FieldDataLink&) { showFieldText(); };
    link_->OnActiveChange = [this](platform::FieldDataLink&) {
        showFieldText();
        followEditing();
    };
    link_->OnEditingChange = [this](platform::FieldDataLink&) { followEditing(); };
    link_->OnUpdateData = [this](platform::FieldDataLink& link) {
        QString text = toPlainText();
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        link.GetField()->SetAsString(dbcontrol::toAnsi(text));
    };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_) link_->Modify();
    });
    followEditing();
}

TDBMemo::~TDBMemo() = default;

void TDBMemo::showFieldText()
{
    platform::Field* f = link_->GetField();
    QString text = f ? dbcontrol::fromAnsi(f->AsString()) : QString();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The same text again keeps the cursor where the user is typing (the first key of an
    // edit re-reads the record).
    if (text == toPlainText()) return;
    loading_ = true;
    setPlainText(text);
    loading_ = false;
}

// Only a record being edited takes typed, pasted or dropped text, and only into a field
// that can change.
void TDBMemo::followEditing()
{
    setReadOnly(!link_->Editing() || !link_->CanModify());
    if (isReadOnly()) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TDBMemo::keyPressEvent(QKeyEvent* e)
{
    const bool newLine = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (dbcontrol::keyTakenByLink(*link_, e, dbcontrol::changesText(e) || newLine)) return;
    QPlainTextEdit::keyPressEvent(e);
}

void TDBMemo::focusOutEvent(QFocusEvent* e)
{
    platform::guarded([&] { link_->UpdateRecord(); });  // the field takes the typed text
    QPlainTextEdit::focusOutEvent(e);
}

}  // namespace platform::qt
