/*
 * Paints a grid cell in layers: the style's background panel, then the text, then a focus frame
 * when the cell has the focus. The text comes from a cache of static texts already cut and laid
 * out, looked up by text and box width and good for one font at a time. Painting is const, so the
 * cache is mutable and fills as cells are drawn.
 */
#include "platform/qt/dbgriddelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace platform::qt {
namespace {

// Enough for every cell of a few screens of grids; past it the texts are laid out afresh.
constexpr qsizetype kTextosGuardados = 4096;

}  // namespace

// The reference points into the hash, so it holds only until the next call, which may clear the
// hash or make it grow. The size check comes before the insert for the same reason: clearing
// afterwards would destroy the text being returned.
const QStaticText& TDBGridDelegate::Texto(const QString& text, const QFont& font, int width) const
{
    if (font != fuente_) {
        textos_.clear();
        fuente_ = font;
    }
    const Clave clave{text, width};
    auto it = textos_.constFind(clave);
    if (it != textos_.constEnd()) return *it;
    if (textos_.size() >= kTextosGuardados) textos_.clear();
    const QFontMetrics metrics(font);
    QStaticText texto(metrics.elidedText(text, Qt::ElideRight, width));
    texto.setTextFormat(Qt::PlainText);
    texto.setPerformanceHint(QStaticText::AggressiveCaching);
    texto.prepare(QTransform(), font);
    return *textos_.insert(clave, texto);
}

void TDBGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    painter->save();
    painter->setClipRect(opt.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    if (!opt.text.isEmpty()) {
        // The same margin as in TDBGrid::CellWidthFor; were this one wider, a column sized to fit
        // its text would show it with an ellipsis.
        const int margen = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect caja = opt.rect.adjusted(margen, 0, -margen, 0);
        const QStaticText& texto = Texto(opt.text, opt.font, caja.width());
        const QSizeF tam = texto.size();
        qreal x = caja.left();
        // QRect::right() is the last pixel inside: a box at 10, 50 wide, gives 59, so a text 20
        // wide starts at 60 - 20 = 40.
        if (opt.displayAlignment & Qt::AlignRight) x = caja.right() + 1 - tam.width();
        else if (opt.displayAlignment & Qt::AlignHCenter) x = caja.left() + (caja.width() - tam.width()) / 2;
        const qreal y = caja.top() + (caja.height() - tam.height()) / 2;
        const QPalette::ColorGroup grupo = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                                : QPalette::Inactive;
        const bool elegido = opt.state & QStyle::State_Selected;
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(grupo, elegido ? QPalette::HighlightedText : QPalette::Text));
        painter->drawStaticText(QPointF(x, y), texto);
    }

    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect foco;
        foco.QStyleOption::operator=(opt);
        foco.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
        foco.state |= QStyle::State_KeyboardFocusChange;
        foco.backgroundColor = opt.palette.color(
            QPalette::Normal, (opt.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &foco, painter, widget);
    }
    painter->restore();
}

}  // namespace platform::qt
