/*
 * Feeds records from a callback: each move of the cursor empties the held row and asks the
 * callback to fill it, and the field readers search that row by name.
 */
#include "platform/qt/reportsource.h"

#include <QDate>

namespace report {

bool RecordSource::isNumeric(const QString& field) const
{
    // "12.5" counts as a number; "12,5" and blank text do not.
    bool numeric = false;
    text(field).trimmed().toDouble(&numeric);
    return numeric;
}

NeedDataSource::NeedDataSource(NeedData callback, QString name) : callback_(std::move(callback)), name_(std::move(name)) {}

// Nothing is rewound: a second walk goes on from wherever the callback stands.
void NeedDataSource::first() { next(); }

void NeedDataSource::next()
{
    // Emptied first, so a field the callback leaves out does not keep the previous row's value.
    row_.clear();
    more_ = callback_ && callback_(row_);
}

QVariant NeedDataSource::value(const QString& field) const
{
    for (auto it = row_.cbegin(); it != row_.cend(); ++it)
        if (it.key().compare(field, Qt::CaseInsensitive) == 0) return it.value();
    return {};
}

bool NeedDataSource::hasField(const QString& field) const { return value(field).isValid(); }

QString NeedDataSource::text(const QString& field) const
{
    QVariant v = value(field);
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

double NeedDataSource::number(const QString& field) const { return value(field).toDouble(); }

QDate NeedDataSource::date(const QString& field) const
{
    QVariant v = value(field);
    return v.typeId() == QMetaType::QDate ? v.toDate() : QDate();
}

}  // namespace report
