#pragma once
// The preview's export files besides PDF and the common picture formats: a spreadsheet
// (.xlsx), a Lotus 1-2-3 sheet (.wk1) and GIF pictures. Each returns false, with the
// reason in `error`, when the file could not be written whole.
#include <QString>

class QImage;

namespace report {

class PreparedReport;

// The report as a workbook: one row per printed line, one column per band field, numbers as
// numbers in the decimals they were printed with, grid lines shown and printed.
bool writeXlsx(const PreparedReport& report, const QString& fileName, QString* error = nullptr);
// The same table as a Lotus 1-2-3 worksheet (WK1), which holds up to 8,192 rows.
bool writeWk1(const PreparedReport& report, const QString& fileName, QString* error = nullptr);
// One picture as a GIF of up to 256 colours.
bool writeGif(const QImage& image, const QString& fileName, QString* error = nullptr);

}  // namespace report
