#pragma once
// TRecNoLabel: the current record number and the record count of a data source, through
// a two-integer pattern ("%d de %d").
#include <QLabel>
#include <memory>

#include "platform/core/datalink.h"

namespace datamodel::forms {

class TRecNoLabel : public QLabel {
    Q_OBJECT
public:
    explicit TRecNoLabel(QWidget* parent = nullptr);
    ~TRecNoLabel() override;

    void SetDataSource(platform::DataSource* source);
    platform::DataSource* DataSource() const { return link_->GetDataSource(); }

    int Position() const;  // -1 while the link is not active
    void SetPosition(int recNo);

    const QString& FormatStr() const { return format_; }
    void SetFormatStr(const QString& format);  // blank: "%d : %d"

    // The pattern applied to two integers; EConvertError when its specifiers do not take
    // exactly two integers.
    static QString FormatTwo(const QString& pattern, int a, int b);

private:
    void refresh();
    std::unique_ptr<platform::FieldDataLink> link_;
    QString format_;
};

}  // namespace datamodel::forms
