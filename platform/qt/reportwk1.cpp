// The Lotus 1-2-3 export: a WK1 worksheet written record by record (beginning of file,
// dimensions, column widths, labels, numbers, end of file), each record a little-endian
// type, length and body. Labels are in code page 437, the one spreadsheet programs read
// WK1 labels in.
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>

#include "platform/qt/reportexport.h"
#include "platform/qt/reporttable.h"

namespace report {

namespace {

constexpr quint16 kBof = 0x00, kEof = 0x01, kRange = 0x06, kColumnWidth = 0x08, kNumber = 0x0e, kLabel = 0x0f;
// A report with too many rows or columns is refused; a label that is too long is cut.
constexpr int kMaxRows = 8192, kMaxColumns = 256, kMaxLabel = 240;

// Code page 437 from 0x80 to 0xAF: the letters and signs a Spanish text uses.
constexpr char16_t kCp437High[48] = {
    0xc7, 0xfc, 0xe9, 0xe2, 0xe4, 0xe0, 0xe5, 0xe7, 0xea, 0xeb,   0xe8, 0xef, 0xee, 0xec, 0xc4,   0xc5,
    0xc9, 0xe6, 0xc6, 0xf4, 0xf6, 0xf2, 0xfb, 0xf9, 0xff, 0xd6,   0xdc, 0xa2, 0xa3, 0xa5, 0x20a7, 0x192,
    0xe1, 0xed, 0xf3, 0xfa, 0xf1, 0xd1, 0xaa, 0xba, 0xbf, 0x2310, 0xac, 0xbd, 0xbc, 0xa1, 0xab,   0xbb,
};

// Gives one byte for each UTF-16 unit, except the euro sign, which becomes three; the result can
// therefore be longer than the text.
QByteArray toCp437(const QString& text)
{
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7f) {
            out += static_cast<char>(u);
            continue;
        }
        const char16_t* found = std::find(std::begin(kCp437High), std::end(kCp437High), u);
        if (found != std::end(kCp437High)) {
            // The position in the table is the distance from 0x80: "é" (0xe9) stands at index 2
            // and becomes 0x82.
            out += static_cast<char>(0x80 + (found - std::begin(kCp437High)));
        } else if (u == 0x20ac) {
            out += "EUR";
        } else {
            // Letters the code page lacks ("Á") lose their accent; anything else is a blank.
            const QString base = c.decomposition();
            // "Á" decomposes into "A" and a combining accent, and the first of them is kept. A tab
            // has no decomposition and gives a blank.
            out += !base.isEmpty() && base[0].unicode() < 0x7f ? static_cast<char>(base[0].unicode()) : ' ';
        }
    }
    return out;
}

// Gathers the whole sheet in memory. The length field has 16 bits, so a body must stay below 65536
// bytes; the longest label body here is 1 + 4 + 1 + 240 + 1 = 247.
class Records {
public:
    void add(quint16 type, const QByteArray& body)
    {
        u16(type);
        u16(static_cast<quint16>(body.size()));
        out_ += body;
    }
    static QByteArray u16s(std::initializer_list<int> values)
    {
        QByteArray b;
        for (int v : values) {
            // Keeps the low 16 bits and puts the low byte first on any machine: 0x0406 is stored
            // as 06 04.
            const quint16 le = qToLittleEndian(static_cast<quint16>(v));
            b.append(reinterpret_cast<const char*>(&le), 2);
        }
        return b;
    }
    const QByteArray& bytes() const { return out_; }

private:
    void u16(quint16 v) { out_ += u16s({v}); }
    QByteArray out_;
};

// The cell format byte: unprotected, fixed (0) or with thousands (4), and the decimals.
char numberFormat(const TableCell& cell)
{
    // "1.234,56" gives 0x40 | 2 = 0x42. The decimals have the low four bits, so more than 15 would
    // spill into the format bits.
    return static_cast<char>((cell.thousands ? 0x40 : 0x00) | std::min(cell.decimals, 15));
}

}  // namespace

// The table is built and its size checked before the file is opened, so a report too large for a
// sheet leaves an existing file untouched.
bool writeWk1(const PreparedReport& report, const QString& fileName, QString* error)
{
    const ReportTable table = tableOf(report);
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (table.rows.size() > kMaxRows)
        return fail(QStringLiteral("El informe tiene %1 líneas; una hoja de Lotus 1-2-3 admite %2.")
                        .arg(table.rows.size())
                        .arg(kMaxRows));
    if (table.columnWidths.size() > kMaxColumns)
        return fail(QStringLiteral("El informe tiene %1 columnas; una hoja de Lotus 1-2-3 admite %2.")
                        .arg(table.columnWidths.size())
                        .arg(kMaxColumns));
    Records w;
    w.add(kBof, Records::u16s({0x0406}));
    // An empty table gives 0 here; a last column of -1 would be stored as 65535.
    const int lastColumn = std::max(0, static_cast<int>(table.columnWidths.size()) - 1);
    const int lastRow = std::max(0, static_cast<int>(table.rows.size()) - 1);
    w.add(kRange, Records::u16s({0, 0, lastColumn, lastRow}));
    for (std::size_t c = 0; c < table.columnWidths.size(); ++c) {
        // Characters of the sheet's font, about 2 mm each.
        const int chars = std::clamp(static_cast<int>(std::lround(table.columnWidths[c] / 2.0)) + 1, 3, 72);
        // A column of 30 mm gets 15 + 1 = 16 characters. The limits of 3 and 72 keep narrow
        // columns readable and the width within its single byte.
        w.add(kColumnWidth, Records::u16s({static_cast<int>(c)}) + QByteArray(1, static_cast<char>(chars)));
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        for (const TableCell& cell : table.rows[r].cells) {
            if (cell.isNumber) {
                // The body is the format byte, the column and row counted from 0, and the value as
                // an eight-byte little-endian double.
                QByteArray body(1, numberFormat(cell));
                body += Records::u16s({cell.column, static_cast<int>(r)});
                const double le = qToLittleEndian(cell.value);
                body.append(reinterpret_cast<const char*>(&le), 8);
                w.add(kNumber, body);
            } else {
                QByteArray body(1, static_cast<char>(0xff));
                body += Records::u16s({cell.column, static_cast<int>(r)});
                // The apostrophe is the Lotus prefix for a left-aligned label and the zero byte
                // ends it. simplified() turns line breaks and runs of blanks into single blanks.
                // The cut comes after the conversion, so it counts bytes as written.
                body += '\'' + toCp437(cell.text.simplified()).left(kMaxLabel) + '\0';
                w.add(kLabel, body);
            }
        }
    w.add(kEof, {});
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("No se puede crear el fichero %1: %2").arg(fileName, f.errorString()));
    // Writes are buffered, so a full disk may show only at the flush; checking it here keeps such
    // a failure from passing as success.
    if (f.write(w.bytes()) != w.bytes().size() || !f.flush()) {
        // The reason is read before close and remove, which can reset the file's error. Removing
        // the file leaves no half-written sheet behind.
        const QString why = QStringLiteral("No se puede escribir el fichero %1: %2").arg(fileName, f.errorString());
        f.close();
        f.remove();
        return fail(why);
    }
    return true;
}

}  // namespace report
