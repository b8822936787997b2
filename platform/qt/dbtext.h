#pragma once
// A label that shows one field's display text and follows the dataset: scrolls, edits and
// changes of the field show at once; nothing shows while the dataset is closed.
#include <QLabel>
#include <memory>

#include "platform/core/datalink.h"

class TDBText : public QLabel {
    Q_OBJECT
public:
    explicit TDBText(QWidget* parent = nullptr);
    ~TDBText() override;

    void SetDataSource(platform::DataSource* source) { link_->SetDataSource(source); }
    platform::DataSource* DataSource() const { return link_->GetDataSource(); }
    void SetDataField(const std::string& name) { link_->SetFieldName(name); }
    const std::string& DataField() const { return link_->FieldName(); }
    platform::Field* Field() const { return link_->GetField(); }

private:
    void showFieldText();
    std::unique_ptr<platform::FieldDataLink> link_;
};
