#pragma once
#include "platform/qt/reportsource.h"

namespace platform {
class DataSet;
class Field;
}  // namespace platform

namespace report {

// A dataset of the program as a report source. A run walks it with First and Next; its
// controls are disabled from the first record until the run ends, so grids on it do not
// follow the walk. Fields print as the dataset shows them (their display text).
class DataSetSource : public RecordSource {
public:
    // `name`: the table name that qualified field names use; the dataset's own name when empty.
    explicit DataSetSource(platform::DataSet& dataSet, QString name = {});
    ~DataSetSource() override;

    QString name() const override { return name_; }
    void first() override;
    void next() override;
    bool eof() const override;
    bool hasField(const QString& field) const override;
    QString text(const QString& field) const override;
    double number(const QString& field) const override;
    QDate date(const QString& field) const override;
    bool isNumeric(const QString& field) const override;
    void walkEnded() override;

private:
    platform::Field* find(const QString& field) const;
    platform::DataSet& ds_;
    QString name_;
    bool disabled_ = false;
};

}  // namespace report
