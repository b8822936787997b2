#pragma once
// The drawing of a data grid's cells: the style's own cell background and selection, and
// the text laid out once and kept. A sale's grid is drawn again after every scan with
// mostly the same texts, and laying a text out (shaping it) is the dearest part of
// drawing a cell.
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace platform::qt {

class TDBGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TDBGridDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The text as drawn in a box of `width` pixels: cut with an ellipsis when it does not fit.
    const QStaticText& Texto(const QString& text, const QFont& font, int width) const;

    mutable QHash<QString, QStaticText> textos_;
};

}  // namespace platform::qt
