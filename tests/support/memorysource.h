#pragma once
#include <QDate>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "platform/qt/reportsource.h"

namespace testsupport {

// A table held in memory for report tests: named columns, rows of values (QString, number,
// QDate); names match without regard to case, as a dataset's do.
class MemorySource : public report::RecordSource {
public:
    MemorySource(QString name, QStringList columns) : name_(std::move(name)), columns_(std::move(columns)) {}
    void addRow(const QVariantList& values) { rows_.push_back(values); }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    // Keeps only the rows for which `keep` holds, as a filter or master link would.
    template <class F> void setFilter(F keep) { filter_ = keep; }

    QString name() const override { return name_; }
    void first() override
    {
        pos_ = -1;
        next();
    }
    void next() override
    {
        ++pos_;
        while (pos_ < rowCount() && filter_ && !filter_(rows_[pos_])) ++pos_;
    }
    bool eof() const override { return pos_ < 0 || pos_ >= rowCount(); }
    bool hasField(const QString& f) const override { return column(f) >= 0; }
    QString text(const QString& f) const override
    {
        QVariant v = value(f);
        if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        return v.toString();
    }
    double number(const QString& f) const override { return value(f).toDouble(); }
    QDate date(const QString& f) const override
    {
        QVariant v = value(f);
        return v.typeId() == QMetaType::QDate ? v.toDate() : QDate();
    }
    const QVariantList& current() const { return rows_[pos_]; }

private:
    int column(const QString& f) const
    {
        for (int i = 0; i < columns_.size(); ++i)
            if (columns_[i].compare(f, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    QVariant value(const QString& f) const
    {
        int c = column(f);
        if (c < 0 || eof()) return {};
        return rows_[pos_].value(c);
    }
    QString name_;
    QStringList columns_;
    std::vector<QVariantList> rows_;
    std::function<bool(const QVariantList&)> filter_;
    int pos_ = -1;
};

}  // namespace testsupport
