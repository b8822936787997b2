#include "platform/qt/dbedit.h"

#include <QKeyEvent>
#include <algorithm>

#include "platform/core/fields.h"
#include "platform/qt/dbcontrol.h"

namespace platform::qt {

using dbcontrol::fromAnsi;
using dbcontrol::toAnsi;

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent)
{
    link_->OnDataChange = [this](platform::FieldDataLink&) { showFieldText(); };
    link_->OnActiveChange = [this](platform::FieldDataLink&) { showFieldText(); };
    link_->OnUpdateData = [this](platform::FieldDataLink& link) { link.GetField()->SetText(toAnsi(shownText())); };
    connect(this, &QLineEdit::textEdited, this, [this] { link_->Modify(); });
}

TDBEdit::~TDBEdit() = default;

void TDBEdit::SetMaxLength(int length)
{
    maxLength_ = length > 0 ? length : 0;
    if (maxLength_ > 0) setMaxLength(maxLength_);
    else showFieldText();
}

void TDBEdit::SetMascaraFecha()
{
    mascaraFecha_ = true;
    setInputMask(QStringLiteral("00/00/0000; "));
    showFieldText();
}

// A mask's text() drops its blanks ("//" for no date); the field wants them.
QString TDBEdit::shownText() const { return mascaraFecha_ ? displayText() : text(); }

void TDBEdit::showFieldText()
{
    platform::Field* f = link_->GetField();
    if (!f) {
        setText(QString());
        return;
    }
    const int length = maxLength_ > 0                                                  ? maxLength_
                       : f->DataType() == platform::FieldType::String && f->Size() > 0 ? f->Size()
                                                                                       : 32767;
    QString t = fromAnsi(focused_ && link_->CanModify() ? f->Text() : f->DisplayText());
    // No date, however the field writes it, is the untouched mask.
    if (mascaraFecha_ && std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        t = QStringLiteral("  /  /    ");
    // The limit is for typing: a value the field holds is never cut to it.
    const int limite = std::max(length, static_cast<int>(t.size()));
    // A mask sets its own length; setting it again would drop the selection.
    if (!mascaraFecha_ && limite != maxLength()) setMaxLength(limite);
    // The same text again leaves the selection alone, so typing over a selected text works
    // when the first key puts the record into edit state.
    if (t != shownText()) {
        setText(t);
        if (hasFocus()) newValueWhileFocused();
        else setCursorPosition(0);
    }
}

void TDBEdit::keyPressEvent(QKeyEvent* e)
{
    if (dbcontrol::keyTakenByLink(*link_, e, dbcontrol::changesText(e) && !isReadOnly())) {
        if (e->key() == Qt::Key_Escape) selectAll();  // back to the field's text
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TDBEdit::focusInEvent(QFocusEvent* e)
{
    focused_ = true;
    if (!link_->Modified()) showFieldText();
    QLineEdit::focusInEvent(e);
}

void TDBEdit::focusOutEvent(QFocusEvent* e)
{
    focused_ = false;
    platform::guarded([&] {
        link_->UpdateRecord();  // the field takes the typed text before anything else runs
        if (!link_->Modified()) showFieldText();
    });
    QLineEdit::focusOutEvent(e);
}

}  // namespace platform::qt
