#pragma once
// What the data-aware controls share: the binding to one field through a field data link,
// texts crossing from the engine's ANSI to Qt's UTF-8 in one place, and the first look at
// a typed key.
#include <QKeyEvent>
#include <QString>
#include <memory>
#include <string>

#include "platform/core/codepage.h"
#include "platform/core/datalink.h"
#include "platform/core/exceptions.h"

namespace platform::qt {

namespace dbcontrol {

inline QString fromAnsi(const std::string& s) { return QString::fromStdString(platform::ansiToUtf8(s)); }
inline std::string toAnsi(const QString& s) { return platform::utf8ToAnsi(s.toStdString()); }

// A key that types, deletes, cuts or pastes text.
inline bool changesText(const QKeyEvent* e)
{
    return (!e->text().isEmpty() && e->text().at(0).isPrint()) || e->key() == Qt::Key_Backspace ||
           e->key() == Qt::Key_Delete || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Paste);
}

// Before a text box bound to a field takes a key: Esc over typed text gives the field's
// text back, and a key that changes the text first puts the record into editing (a record
// or field that cannot change keeps its text). True when the key was used up here.
inline bool keyTakenByLink(platform::FieldDataLink& link, QKeyEvent* e, bool changes)
{
    if (e->key() == Qt::Key_Escape && link.Modified()) {
        link.Reset();
        e->accept();
        return true;
    }
    if (!changes) return false;
    bool ok = false;
    platform::guarded([&] { ok = link.CanModify() && link.Edit(); });
    if (!ok) e->accept();
    return !ok;
}

}  // namespace dbcontrol

// The binding of a single-field control: its data source, its field and the link between.
class TFieldBinding {
public:
    void SetDataSource(platform::DataSource* source) { link_->SetDataSource(source); }
    platform::DataSource* DataSource() const { return link_->GetDataSource(); }
    void SetDataField(const std::string& name) { link_->SetFieldName(name); }
    const std::string& DataField() const { return link_->FieldName(); }
    platform::Field* Field() const { return link_->GetField(); }
    platform::FieldDataLink& Link() { return *link_; }

protected:
    std::unique_ptr<platform::FieldDataLink> link_ = std::make_unique<platform::FieldDataLink>();
};

}  // namespace platform::qt
