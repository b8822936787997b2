#include "platform/qt/reporttable.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>

namespace report {

bool readPrintedNumber(const QString& printed, double& value, int& decimals, bool& thousands)
{
    static const QRegularExpression kNumber(
        QStringLiteral("^(-?)(\\d{1,3}(?:\\.\\d{3})+|\\d+)(?:,(\\d+))?(?:\\s*(?:€|%))?$"));
    const QRegularExpressionMatch m = kNumber.match(printed.trimmed());
    if (!m.hasMatch()) return false;
    QString whole = m.captured(2);
    thousands = whole.contains(u'.');
    whole.remove(u'.');
    // A code keeps its leading zeros ("0050"), so it stays text; so do numbers too long to
    // be held exactly.
    if ((whole.size() > 1 && whole.startsWith(u'0')) || whole.size() > 15) return false;
    const QString fraction = m.captured(3);
    decimals = static_cast<int>(fraction.size());
    bool ok = false;
    value = (whole + (fraction.isEmpty() ? QString() : u'.' + fraction)).toDouble(&ok);
    if (!ok) return false;
    if (!m.captured(1).isEmpty()) value = -value;
    return true;
}

namespace {

// A printed text as the table needs it, taken from its page once.
struct Texto {
    QRectF rect;
    int flags;
    QString text;
    bool bold;
};

// Where a text stands across the page: the edge its alignment keeps, to half a millimetre.
struct ColumnKey {
    int align;  // 0 left, 1 centre, 2 right
    int anchor;
    bool operator<(const ColumnKey& o) const { return align != o.align ? align < o.align : anchor < o.anchor; }
};

ColumnKey keyOf(const Texto& t)
{
    if (t.flags & Qt::AlignRight) return {2, static_cast<int>(std::lround(t.rect.right() * 2))};
    if (t.flags & Qt::AlignHCenter) return {1, static_cast<int>(std::lround(t.rect.center().x() * 2))};
    return {0, static_cast<int>(std::lround(t.rect.left() * 2))};
}

// The page's texts that print something, top to bottom.
std::vector<Texto> textosDe(const Page& page)
{
    std::vector<Texto> textos;
    for (const PageItem& it : page.items)
        if ((it.kind == PageItem::Text || it.kind == PageItem::RichText) && !it.text.trimmed().isEmpty())
            textos.push_back({it.rect, it.flags, it.text, it.font.bold});
    std::stable_sort(textos.begin(), textos.end(),
                     [](const Texto& a, const Texto& b) { return a.rect.top() < b.rect.top(); });
    return textos;
}

}  // namespace

ReportTable tableOf(const PreparedReport& report)
{
    // Each page read once (a packed page is unpacked for it).
    std::vector<std::vector<Texto>> paginas;
    paginas.reserve(static_cast<std::size_t>(report.pageCount()));
    for (int i = 0; i < report.pageCount(); ++i) paginas.push_back(textosDe(report.page(i)));

    // The columns: every place a text stands, left to right by where its texts begin.
    std::map<ColumnKey, double> lefts;
    for (const std::vector<Texto>& textos : paginas)
        for (const Texto& t : textos) {
            auto [pos, added] = lefts.try_emplace(keyOf(t), t.rect.left());
            if (!added) pos->second = std::min(pos->second, t.rect.left());
        }
    std::vector<std::pair<double, ColumnKey>> order;
    for (const auto& [key, left] : lefts) order.emplace_back(left, key);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::map<ColumnKey, int> columnOf;
    for (std::size_t c = 0; c < order.size(); ++c) columnOf[order[c].second] = static_cast<int>(c);

    ReportTable table;
    table.columnWidths.assign(order.size(), 0);
    for (const std::vector<Texto>& texts : paginas) {
        // A line: the texts whose tops lie within half a text's height of the line's first.
        std::size_t k = 0;
        while (k < texts.size()) {
            const QRectF first = texts[k].rect;
            std::map<int, TableCell> cells;
            for (; k < texts.size(); ++k) {
                const Texto& it = texts[k];
                if (it.rect.top() >= first.top() + std::min(first.height(), it.rect.height()) / 2) break;
                const int column = columnOf[keyOf(it)];
                table.columnWidths[column] = std::max(table.columnWidths[column], it.rect.width());
                TableCell& cell = cells[column];
                cell.column = column;
                // Two texts in one place of a line read as one.
                cell.text = cell.text.isEmpty() ? it.text : cell.text + u' ' + it.text;
                cell.bold = cell.bold || it.bold;
            }
            TableRow row;
            for (auto& [column, cell] : cells) {
                cell.isNumber = readPrintedNumber(cell.text, cell.value, cell.decimals, cell.thousands);
                row.cells.push_back(std::move(cell));
            }
            table.rows.push_back(std::move(row));
        }
    }
    return table;
}

}  // namespace report
