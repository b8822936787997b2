/*
 * Lets a report walk a dataset and read its fields as text, number or date. first() switches the
 * dataset's controls off once, next() and eof() drive the walk, and walkEnded() switches them on
 * again; the destructor does so too, so the dataset must outlive this object. Field reads go
 * through find() on the current record, and a closed dataset reads as ended and without fields.
 */
#include "platform/qt/reportdataset.h"

#include "platform/core/codepage.h"
#include "platform/core/dataset.h"
#include "platform/core/fields.h"

namespace report {

DataSetSource::DataSetSource(platform::DataSet& dataSet, QString name)
    : ds_(dataSet), name_(name.isEmpty() ? QString::fromStdString(dataSet.Name()) : std::move(name))
{
}

DataSetSource::~DataSetSource() { walkEnded(); }

void DataSetSource::first()
{
    if (!ds_.Active()) return;
    if (!disabled_) {
        ds_.DisableControls();
        disabled_ = true;
    }
    ds_.First();
}

void DataSetSource::next()
{
    if (ds_.Active()) ds_.Next();
}

bool DataSetSource::eof() const { return !ds_.Active() || ds_.Eof(); }

void DataSetSource::walkEnded()
{
    // The flag pairs one EnableControls with one DisableControls, however often first() or this
    // method is called in a run.
    if (!disabled_) return;
    disabled_ = false;
    ds_.EnableControls();
}

platform::Field* DataSetSource::find(const QString& field) const
{
    return ds_.Active() ? ds_.FindField(field.toStdString()) : nullptr;
}

bool DataSetSource::hasField(const QString& field) const { return find(field) != nullptr; }

QString DataSetSource::text(const QString& field) const
{
    platform::Field* f = find(field);
    if (!f || f->IsNull()) return {};
    // A memo's display text is only a marker. The program's datasets hold their texts in the
    // Windows code page.
    return QString::fromStdString(
        platform::ansiToUtf8(f->DataType() == platform::FieldType::Memo ? f->AsString() : f->DisplayText()));
}

bool DataSetSource::isNumeric(const QString& field) const
{
    platform::Field* f = find(field);
    if (!f) return false;
    switch (f->DataType()) {
    case platform::FieldType::Integer:
    case platform::FieldType::Float: return true;
    default: return false;
    }
}

double DataSetSource::number(const QString& field) const
{
    platform::Field* f = find(field);
    if (!f || f->IsNull()) return 0;
    if (isNumeric(field) || f->DataType() == platform::FieldType::Boolean) return f->AsFloat();
    // Text that reads as a number counts as it; any other text as 0, as a missing field does.
    bool ok = false;
    double v = QString::fromStdString(f->AsString()).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

QDate DataSetSource::date(const QString& field) const
{
    platform::Field* f = find(field);
    if (!f || f->IsNull()) return {};
    switch (f->DataType()) {
    case platform::FieldType::Date:
    case platform::FieldType::DateTime: break;
    default: return {};
    }
    // Day 0 is 30 December 1899 and the fraction is the time of day: 45292.75 floors to 45292,
    // which is 1 January 2024.
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(f->AsDateTime().value)));
}

}  // namespace report
