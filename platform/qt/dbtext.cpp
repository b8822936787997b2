/*
 * Keeps a label equal to one field's display text: the link's data and active changes both run
 * showFieldText, which reads the field afresh and empties the label without one.
 */
#include "platform/qt/dbtext.h"

#include "platform/core/fields.h"
#include "platform/qt/dbcontrol.h"

namespace platform::qt {

TDBText::TDBText(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);  // a field's text is never markup
    link_->OnDataChange = [this](platform::FieldDataLink&) { showFieldText(); };
    link_->OnActiveChange = [this](platform::FieldDataLink&) { showFieldText(); };
}

TDBText::~TDBText() = default;

void TDBText::showFieldText()
{
    platform::Field* f = link_->GetField();
    setText(f ? dbcontrol::fromAnsi(f->DisplayText()) : QString());
}

}  // namespace platform::qt
