#include "platform/qt/dbcheckbox.h"

#include "platform/core/fields.h"
#include "platform/qt/dbcontrol.h"

namespace platform::qt {

TDBCheckBox::TDBCheckBox(QWidget* parent) : TDBCheckBox(QString(), parent) {}

TDBCheckBox::TDBCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    link_->OnDataChange = [this](platform::FieldDataLink&) { showFieldValue(); };
    link_->OnActiveChange = [this](platform::FieldDataLink&) { showFieldValue(); };
    link_->OnUpdateData = [this](platform::FieldDataLink& link) { link.GetField()->SetAsBoolean(isChecked()); };
}

TDBCheckBox::~TDBCheckBox() = default;

void TDBCheckBox::showFieldValue()
{
    platform::Field* f = link_->GetField();
    setChecked(f && f->AsBoolean());
}

void TDBCheckBox::nextCheckState()
{
    // The box changes only when the record can take the change; the field gets it at once,
    // so the record rules and the other controls see it while the user is still here.
    bool editing = false;
    platform::guarded([&] { editing = link_->CanModify() && link_->Edit(); });
    if (!editing) return;
    QCheckBox::nextCheckState();
    link_->Modify();
    bool taken = false;
    platform::guarded([&] {
        link_->UpdateRecord();
        taken = true;
    });
    if (!taken) link_->Reset();  // refused (a validation, say): show what the field holds
}

}  // namespace platform::qt
