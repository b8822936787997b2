/*
 * Colours a grid row red when the amounts paid add up to less than its total. The view asks for
 * the style of each cell, initStyleOption passes the cell to EnRojo, and EnRojo reads three
 * columns of the same row back from their displayed text. The column numbers given to the
 * constructor therefore have to match the order of the grid's columns.
 */
#include "cash/filaroja.h"

#include <QColor>
#include <QPalette>

#include "platform/core/money.h"

namespace cash::forms {

namespace {
// An amount as a grid shows it: "." between thousands, "," before the decimals.
platform::Money Importe(const QModelIndex& index)
{
    // "1.234,50" loses its thousands point and then swaps the comma, giving "1234.50". The points
    // must go first, or the new decimal point would be removed too. Empty text gives 0.
    QString t = index.data(Qt::DisplayRole).toString().trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return platform::Money::fromDouble(t.toDouble());
}
}  // namespace

TFilaRoja::TFilaRoja(int total, int entrega, int entrega1, QObject* parent)
    : QStyledItemDelegate(parent), total_(total), entrega_(entrega), entrega1_(entrega1)
{
}

bool TFilaRoja::EnRojo(const QModelIndex& index) const
{
    if (!index.isValid()) return false;
    // With a total of 100, payments of 60 and 40 leave the row plain, and 60 and 39,99 turn it
    // red.
    const platform::Money pagado = Importe(index.siblingAtColumn(entrega_)) + Importe(index.siblingAtColumn(entrega1_));
    return Importe(index.siblingAtColumn(total_)).raw() > pagado.raw();
}

void TFilaRoja::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base class goes first because it fills the option from the model, text colour included,
    // and would overwrite the red.
    QStyledItemDelegate::initStyleOption(option, index);
    if (!EnRojo(index)) return;
    option->palette.setColor(QPalette::Text, Qt::red);
    // A selected row is drawn with this colour, so it stays red as well.
    option->palette.setColor(QPalette::HighlightedText, Qt::red);
}

}  // namespace cash::forms
