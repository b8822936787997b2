#pragma once
#include <QDate>
#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>

namespace report {

// What the report layer walks: a cursor over records whose fields are read by name
// (case-insensitive). Datasets of the program sit behind it through an adapter.
class RecordSource {
public:
    virtual ~RecordSource() = default;
    // The table's name, used for qualified field names ("TB_CTDO_CAB.FPAGO").
    virtual QString name() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual bool hasField(const QString& field) const = 0;
    // Fields are read also at eof (after the walk), where a dataset still shows its last
    // record; a source that has none then returns empty values.
    // Character fields come with their trailing blanks; the layer trims them when printing.
    virtual QString text(const QString& field) const = 0;
    virtual double number(const QString& field) const = 0;
    // A date field's value; an invalid date for other fields and empty dates.
    virtual QDate date(const QString& field) const { return {}; }
    // Whether the field holds numbers (masks print it through number()); by default, when its
    // text reads as a number with "." as the decimal point.
    virtual bool isNumeric(const QString& field) const;
    // Called once a run that walked the source has ended (also when it failed).
    virtual void walkEnded() {}
};

// One row handed out by a need-data callback: field name -> value (QString, number or QDate).
using Row = QMap<QString, QVariant>;
// Fills the row and returns true while there is a row to print, false when there are no more.
using NeedData = std::function<bool(Row&)>;

// A record source fed by a need-data callback, for details that are not a table.
class NeedDataSource : public RecordSource {
public:
    explicit NeedDataSource(NeedData callback, QString name = QStringLiteral("NEEDDATA"));
    QString name() const override { return name_; }
    void first() override;
    void next() override;
    bool eof() const override { return !more_; }
    bool hasField(const QString& field) const override;
    QString text(const QString& field) const override;
    double number(const QString& field) const override;
    QDate date(const QString& field) const override;

private:
    QVariant value(const QString& field) const;
    NeedData callback_;
    QString name_;
    Row row_;
    bool more_ = false;
};

}  // namespace report
