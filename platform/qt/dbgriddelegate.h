#pragma once
// The drawing of a data grid's cells: the style's own cell background and selection, and
// the text laid out once and kept. A sale's grid is drawn again after every scan with
// mostly the same texts, and laying a text out (shaping it) is the dearest part of
// drawing a cell.
#include <QFont>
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

    // The texts laid out in one font, by text and width; another font starts them afresh
    // (a grid draws its cells in one font, and naming a font costs more than a look-up).
    struct Clave {
        QString texto;
        int ancho;
        friend bool operator==(const Clave& a, const Clave& b) { return a.ancho == b.ancho && a.texto == b.texto; }
        friend size_t qHash(const Clave& c, size_t seed = 0) { return qHashMulti(seed, c.texto, c.ancho); }
    };
    mutable QFont fuente_;
    mutable QHash<Clave, QStaticText> textos_;
};

}  // namespace platform::qt
