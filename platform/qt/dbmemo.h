#pragma once
// A plain multi-line text box bound to a memo (or text) field. Typing puts the dataset into
// edit state when the data source allows (auto-edit); the box is read-only otherwise. Its
// text goes to the field when the record is posted or the box loses the focus; Esc while
// it holds typed text gives the field's text back. Lines end in CR LF in the field.
#include <QPlainTextEdit>
#include <memory>

#include "platform/core/datalink.h"

class TDBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr);
    ~TDBMemo() override;

    void SetDataSource(platform::DataSource* source) { link_->SetDataSource(source); }
    platform::DataSource* DataSource() const { return link_->GetDataSource(); }
    void SetDataField(const std::string& name) { link_->SetFieldName(name); }
    const std::string& DataField() const { return link_->FieldName(); }
    platform::Field* Field() const { return link_->GetField(); }
    bool ReadOnly() const { return link_->ReadOnly(); }
    void SetReadOnly(bool on) { link_->SetReadOnly(on); }
    platform::FieldDataLink& Link() { return *link_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void showFieldText();
    void followEditing();
    std::unique_ptr<platform::FieldDataLink> link_;
    bool loading_ = false;
};
