#pragma once
// A prepared report read as a table, for the spreadsheet exports: one row per printed line
// (the texts of a page that stand on one line, pages one after another), one column per
// field of the bands (the texts that share an alignment and its edge on the paper), and the
// shop's printed numbers ("1.234,56", "-12,50", "7") read back as numbers.
#include <QString>
#include <vector>

#include "platform/qt/reportpage.h"

namespace report {

struct TableCell {
    int column = 0;
    QString text;  // as printed
    bool isNumber = false;
    double value = 0;
    int decimals = 0;        // as printed
    bool thousands = false;  // printed with thousands points
    bool bold = false;
};

struct TableRow {
    std::vector<TableCell> cells;  // by column, left to right
};

struct ReportTable {
    std::vector<TableRow> rows;
    std::vector<double> columnWidths;  // mm, the widest text of each column
};

ReportTable tableOf(const PreparedReport& report);

// A printed number read back: false when `text` is not one (codes with leading zeros, dates,
// words). Money signs after the number are allowed ("12,50 €").
bool readPrintedNumber(const QString& text, double& value, int& decimals, bool& thousands);

}  // namespace report
