// The spreadsheet export writes Office Open XML (.xlsx) through libxlsxwriter: every
// spreadsheet program of today opens it, while the old binary .xls has no maintained
// writer on Debian.
#include <xlsxwriter.h>

#include <QFile>
#include <algorithm>
#include <map>
#include <tuple>

#include "platform/qt/reportexport.h"
#include "platform/qt/reporttable.h"

namespace report {

namespace {
// Excel's column width unit is about the width of a digit of its default font, 1.9 mm.
double columnChars(double mm) { return std::clamp(mm / 1.9 + 1, 4.0, 120.0); }

QString numberFormat(int decimals, bool thousands)
{
    QString f = thousands || decimals > 0 ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0) f += u'.' + QString(decimals, u'0');
    return f;
}
}  // namespace

bool writeXlsx(const PreparedReport& report, const QString& fileName, QString* error)
{
    const ReportTable table = tableOf(report);
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        QFile::remove(fileName);
        return false;
    };
    if (table.rows.size() > LXW_ROW_MAX)
        return fail(
            QStringLiteral("El informe tiene %1 líneas, más de las que admite una hoja de cálculo.").arg(table.rows.size()));
    // Rows go out in order, so the workbook keeps only the row being written.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(fileName).constData(), &options);
    if (!book) return fail(QStringLiteral("No se puede crear el fichero %1.").arg(fileName));
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Hoja1");
    worksheet_gridlines(sheet, LXW_SHOW_ALL_GRIDLINES);
    for (std::size_t c = 0; c < table.columnWidths.size(); ++c)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), columnChars(table.columnWidths[c]),
                             nullptr);
    std::map<std::tuple<bool, bool, int, bool>, lxw_format*> formats;
    auto formatFor = [&](const TableCell& cell) {
        auto key = std::make_tuple(cell.isNumber, cell.bold, cell.decimals, cell.thousands);
        auto found = formats.find(key);
        if (found != formats.end()) return found->second;
        lxw_format* f = workbook_add_format(book);
        if (cell.bold) format_set_bold(f);
        if (cell.isNumber) format_set_num_format(f, numberFormat(cell.decimals, cell.thousands).toUtf8().constData());
        formats.emplace(key, f);
        return f;
    };
    lxw_error result = LXW_NO_ERROR;
    for (std::size_t r = 0; r < table.rows.size() && result == LXW_NO_ERROR; ++r)
        for (const TableCell& cell : table.rows[r].cells) {
            const auto row = static_cast<lxw_row_t>(r);
            const auto col = static_cast<lxw_col_t>(cell.column);
            result = cell.isNumber
                         ? worksheet_write_number(sheet, row, col, cell.value, formatFor(cell))
                         : worksheet_write_string(sheet, row, col, cell.text.toUtf8().constData(), formatFor(cell));
            if (result != LXW_NO_ERROR) break;
        }
    const lxw_error closed = workbook_close(book);
    if (result == LXW_NO_ERROR) result = closed;
    if (result != LXW_NO_ERROR)
        return fail(
            QStringLiteral("No se puede escribir el fichero %1: %2").arg(fileName, QString::fromUtf8(lxw_strerror(result))));
    return true;
}

}  // namespace report
