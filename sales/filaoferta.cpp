/*
 * Colours a row's text by reading one fixed column of that row, so the cells of an offer line turn
 * red together, whichever column is being painted.
 */
#include "sales/filaoferta.h"

#include <QPalette>

namespace sales::forms {

QColor TFilaOferta::ColorTexto(const QModelIndex& celda) const
{
    if (!celda.isValid()) return {};
    const QString oferta = celda.sibling(celda.row(), columna_).data().toString().trimmed();
    return oferta == QLatin1String("S") ? QColor(Qt::red) : QColor();
}

void TFilaOferta::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    platform::qt::TDBGridDelegate::initStyleOption(option, index);
    const QColor color = ColorTexto(index);
    if (!color.isValid()) return;
    option->palette.setColor(QPalette::Text, color);
    // The selected row takes its text from this role, so without it the red would be lost there.
    option->palette.setColor(QPalette::HighlightedText, color);
}

}  // namespace sales::forms
