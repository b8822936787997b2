#pragma once
// A check box bound to a logical field: checked when the field is true. Toggling it (click
// or space) puts the dataset into edit state when the data source allows (auto-edit) and
// sets the field at once; a field or dataset that cannot be modified keeps it as it is.
#include <QCheckBox>
#include <memory>

#include "platform/core/datalink.h"

class TDBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget* parent = nullptr);
    TDBCheckBox(const QString& caption, QWidget* parent);
    ~TDBCheckBox() override;

    void SetDataSource(platform::DataSource* source) { link_->SetDataSource(source); }
    platform::DataSource* DataSource() const { return link_->GetDataSource(); }
    void SetDataField(const std::string& name) { link_->SetFieldName(name); }
    const std::string& DataField() const { return link_->FieldName(); }
    platform::Field* Field() const { return link_->GetField(); }
    bool ReadOnly() const { return link_->ReadOnly(); }
    void SetReadOnly(bool on) { link_->SetReadOnly(on); }
    platform::FieldDataLink& Link() { return *link_; }

protected:
    void nextCheckState() override;

private:
    void showFieldValue();
    std::unique_ptr<platform::FieldDataLink> link_;
};
