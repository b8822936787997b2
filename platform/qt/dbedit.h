#pragma once
// A line edit bound to one field of a dataset: shows the field's display text, its edit
// text while focused, puts the dataset into edit state when the user types (auto-edit),
// and hands its text to the field before a post.
#include <QLineEdit>
#include <memory>

#include "platform/core/datalink.h"

class TDBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);
    ~TDBEdit() override;

    void SetDataSource(platform::DataSource* source) { link_->SetDataSource(source); }
    platform::DataSource* DataSource() const { return link_->GetDataSource(); }
    void SetDataField(const std::string& name) { link_->SetFieldName(name); }
    const std::string& DataField() const { return link_->FieldName(); }
    platform::Field* Field() const { return link_->GetField(); }
    platform::FieldDataLink& Link() { return *link_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void showFieldText();
    std::unique_ptr<platform::FieldDataLink> link_;
    bool focused_ = false;
};
