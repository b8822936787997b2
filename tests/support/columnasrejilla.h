#pragma once
// Whether a data grid's column shows a text whole, worked out from the grid's geometry and
// its fonts as the cells and the header draw them, not from the grid's own rule.
#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "platform/qt/dbgrid.h"

namespace testsupport {

// The pixels column `c` lacks to show `text` whole in its part of the grid's visible area:
// a cell's text is drawn inside the item margins, left of the grid line, and is cut when it
// is a fraction of a pixel wider. 0 when nothing.
inline int FaltaEnColumna(platform::qt::TDBGrid& g, int c, const QString& text)
{
    const int margen = g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1;
    const qreal necesita = QFontMetricsF(g.font()).horizontalAdvance(text) + 2 * margen + 1;
    const int visible = std::min(g.columnWidth(c), g.viewport()->width() - g.columnViewportPosition(c));
    return std::max(0, static_cast<int>(std::ceil(necesita - visible)));
}

// The same for the column's title in the header.
inline int FaltaEnTitulo(platform::qt::TDBGrid& g, int c)
{
    const QString titulo = g.model()->headerData(c, Qt::Horizontal).toString();
    const int margen = g.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, g.horizontalHeader());
    const qreal necesita = QFontMetricsF(g.horizontalHeader()->font()).horizontalAdvance(titulo) + 2 * margen;
    const int visible = std::min(g.columnWidth(c), g.viewport()->width() - g.columnViewportPosition(c));
    return std::max(0, static_cast<int>(std::ceil(necesita - visible)));
}

}  // namespace testsupport
