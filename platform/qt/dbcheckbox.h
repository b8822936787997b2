#pragma once
// A check box bound to a logical field: checked when the field is true. Toggling it (click
// or space) puts the dataset into edit state when the data source allows (auto-edit) and
// sets the field at once; a field or dataset that cannot be modified keeps it as it is.
#include <QCheckBox>

#include "platform/qt/dbcontrol.h"

namespace platform::qt {

class TDBCheckBox : public QCheckBox, public TFieldBinding {
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget* parent = nullptr);
    TDBCheckBox(const QString& caption, QWidget* parent);
    ~TDBCheckBox() override;

    bool ReadOnly() const { return link_->ReadOnly(); }
    void SetReadOnly(bool on) { link_->SetReadOnly(on); }

protected:
    void nextCheckState() override;

private:
    void showFieldValue();
};

}  // namespace platform::qt
