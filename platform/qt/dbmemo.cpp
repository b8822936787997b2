#include "platform/qt/dbmemo.h"

#include <QKeyEvent>

#include "platform/core/fields.h"
#include "platform/qt/dbcontrol.h"

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent), link_(std::make_unique<platform::FieldDataLink>())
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

// Only a record being edited takes typed, pasted or dropped text.
void TDBMemo::followEditing()
{
    setReadOnly(!link_->Editing());
    if (isReadOnly()) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TDBMemo::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && link_->Modified()) {
        link_->Reset();  // back to the field's text
        e->accept();
        return;
    }
    const bool changes = (!e->text().isEmpty() && (e->text().at(0).isPrint() || e->key() == Qt::Key_Return ||
                                                   e->key() == Qt::Key_Enter)) ||
                         e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete ||
                         e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Paste);
    if (changes && !link_->Editing()) {
        // Typing starts editing the record; a dataset that cannot be edited keeps the text.
        bool ok = false;
        dbcontrol::guarded([&] { ok = link_->CanModify() && link_->Edit(); });
        if (!ok) {
            e->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TDBMemo::focusOutEvent(QFocusEvent* e)
{
    dbcontrol::guarded([&] { link_->UpdateRecord(); });  // the field takes the typed text
    QPlainTextEdit::focusOutEvent(e);
}
