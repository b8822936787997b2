/*
 * Shows where a data set stands, as record number and record count, in a label that follows its
 * data link. Changes of data or of active state, a new source and a new pattern all end in
 * refresh(), which reads the link and builds the text with FormatTwo. Without an active data set
 * both numbers are 0.
 */
#include "datamodel/recnolbl.h"

#include "platform/core/dataset.h"
#include "platform/core/exceptions.h"

namespace datamodel::forms {

TRecNoLabel::TRecNoLabel(QWidget* parent) : QLabel(parent), link_(std::make_unique<platform::FieldDataLink>())
{
    // The link must exist before SetFormatStr runs, since that call refreshes the label and reads
    // it.
    link_->OnDataChange = [this](platform::FieldDataLink&) { refresh(); };
    link_->OnActiveChange = [this](platform::FieldDataLink&) { refresh(); };
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetFormatStr(QStringLiteral("%d : %d"));
}

TRecNoLabel::~TRecNoLabel() = default;

void TRecNoLabel::SetDataSource(platform::DataSource* source)
{
    link_->SetDataSource(source);
    refresh();
}

int TRecNoLabel::Position() const
{
    if (!link_->Active() || !link_->GetDataSet()) return -1;
    return link_->GetDataSet()->RecNo();
}

void TRecNoLabel::SetPosition(int recNo)
{
    if (link_->Active() && link_->GetDataSet()) link_->GetDataSet()->SetRecNo(recNo);
}

void TRecNoLabel::SetFormatStr(const QString& format)
{
    format_ = format.trimmed().isEmpty() ? QStringLiteral("%d : %d") : format;
    refresh();
}

// Takes the numbers in order: "%d de %d" with 3 and 12 gives "3 de 12". A doubled percent sign
// prints one; a third %d, another specifier or a lone percent sign at the end throws.
QString TRecNoLabel::FormatTwo(const QString& pattern, int a, int b)
{
    QString out;
    int used = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        QChar c = pattern.at(i);
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('d') && used < 2) {
            out += QString::number(used == 0 ? a : b);
            ++used;
            ++i;
            continue;
        }
        throw platform::EConvertError("Format '" + pattern.toStdString() + "' invalid or incompatible with argument");
    }
    return out;
}

void TRecNoLabel::refresh()
{
    platform::DataSet* ds = link_->Active() ? link_->GetDataSet() : nullptr;
    int recNo = ds ? ds->RecNo() : -1;
    // A record number of -1 means no current record, and then the count is shown as 0 too.
    if (ds && recNo != -1) setText(FormatTwo(format_, recNo, ds->RecordCount()));
    else setText(FormatTwo(format_, 0, 0));
}

}  // namespace datamodel::forms
