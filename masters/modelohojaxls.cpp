#include "masters/modelohojaxls.h"

#include <QBrush>
#include <QPalette>

namespace masters::forms {

namespace {
// An empty grid still shows its lines for a screenful of rows.
constexpr int kFilasVacias = 20;
}  // namespace

void TModeloHojaXls::Poner(std::shared_ptr<const platform::qt::HojaCalculo> hoja)
{
    beginResetModel();
    hoja_ = std::move(hoja);
    endResetModel();
}

QString TModeloHojaXls::LetraColumna(int n)
{
    // n = 26q + r: the letter r alone while q is 0, else letter q before it (and on past ZZ).
    QString letras;
    for (int k = n + 1; k > 0; k = (k - 1) / 26) letras.prepend(QChar(u'A' + (k - 1) % 26));
    return letras;
}

int TModeloHojaXls::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    return std::max(kFilasVacias, hoja_ ? hoja_->UltimaFila() : 0);
}

int TModeloHojaXls::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnas; }

QVariant TModeloHojaXls::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const bool fija = index.column() == 0;
    if (role == Qt::DisplayRole) {
        if (fija) return QString::number(index.row() + 1);
        return hoja_ ? hoja_->Texto(index.row() + 1, index.column()) : QString();
    }
    if (role == Qt::BackgroundRole && fija) return QPalette().brush(QPalette::Button);
    if (role == Qt::TextAlignmentRole && fija) return int(Qt::AlignCenter);
    return {};
}

QVariant TModeloHojaXls::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return section == 0 ? QString() : LetraColumna(section - 1);
}

}  // namespace masters::forms
