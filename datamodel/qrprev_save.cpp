// The preview window's saving: the save dialog, its list of types and the files it writes
// (the window's own page file, spreadsheets, text, HTML, RTF, PDF and page pictures) or the
// clipboard it fills.
#include "datamodel/qrprev.h"

#include <QClipboard>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QPicture>

#include "platform/qt/messagebox.h"
#include "platform/qt/reportexport.h"

namespace datamodel::forms {

using platform::qt::mbOK;
using platform::qt::mtError;
using platform::qt::TMessageBox;
using report::PreparedReport;

namespace {
// The spreadsheet type is the workbook the spreadsheet engine writes.
const char* const kSaveTypes[] = {".QRP", ".PDF", ".XLSX", ".HTML", ".RTF", ".CSV", ".TXT", ".XML"};

// Replaces whatever the file held with the text in UTF-8. An empty text writes 0 bytes and still
// counts as written, hence the test for >= 0. The flush brings out a failure that write() left in
// the buffer, such as a full disk. error may be null.
bool writeText(const QString& fileName, const QString& text, QString* error)
{
    QFile f(fileName);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0 && f.flush()) return true;
    if (error) *error = QStringLiteral("No se puede escribir el fichero %1: %2").arg(fileName, f.errorString());
    return false;
}

QString htmlOf(const PreparedReport& r)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>\n")
                      .arg(r.title.toHtmlEscaped());
    for (int i = 0; i < r.pageCount(); ++i) {
        out += QStringLiteral("<div class=\"page\">\n");
        // The escaping comes before the line breaks are put in; the other way round, the added
        // break tags would be escaped too and show as text.
        for (const QString& t : r.pages[i].texts())
            out += QStringLiteral("<p>") + t.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")) +
                   QStringLiteral("</p>\n");
        out += QStringLiteral("</div>\n");
    }
    return out + QStringLiteral("</body></html>\n");
}

QString rtfOf(const PreparedReport& r)
{
    auto escape = [](const QString& t) {
        QString o;
        for (QChar c : t) {
            if (c == u'\\' || c == u'{' || c == u'}') o += u'\\', o += c;
            else if (c == u'\n') o += QStringLiteral("\\line ");
            else if (c.unicode() > 127) o += QStringLiteral("\\u%1?").arg(static_cast<short>(c.unicode()));
            else o += c;
        }
        return o;
    };
    QString out = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs16\n");
    for (int i = 0; i < r.pageCount(); ++i) {
        // Breaks go between pages only, so the document does not open on a blank one. The newline
        // after \page and \par ends the control word; without it the letters of the next text
        // would be read as part of its name.
        if (i > 0) out += QStringLiteral("\\page\n");
        for (const QString& t : r.pages[i].texts()) out += escape(t) + QStringLiteral("\\par\n");
    }
    return out + QStringLiteral("}\n");
}

QString plainOf(const PreparedReport& r)
{
    QStringList pages;
    for (const report::Page& p : r.pages) pages << p.texts().join(u'\n');
    // The form feed stands between pages and not after the last: a page with A and B, then one
    // with C, gives "A\nB\n\fC".
    return pages.join(QStringLiteral("\n\f"));
}

// Page images at 96 pixels per inch; the first page under the name chosen, the next ones
// with their number added ("listado_2.png").
bool writeImages(const PreparedReport& r, const QString& fileName,
                 const std::function<bool(const QImage&, const QString&, QString*)>& write, QString* error)
{
    QFileInfo fi(fileName);
    for (int i = 0; i < r.pageCount(); ++i) {
        // The complete base name keeps inner dots: page 2 of "listado.v2.png" goes to
        // "listado.v2_2.png" in the same folder. The number is filled in before the names are
        // joined, so a percent sign in the file name is left alone.
        QString name = i == 0 ? fileName
                              : fi.dir().filePath(fi.completeBaseName() + QStringLiteral("_%1.").arg(i + 1) + fi.suffix());
        if (!write(r.image(i, 96), name, error)) return false;
    }
    return true;
}

bool writeImages(const PreparedReport& r, const QString& fileName, const char* format, QString* error)
{
    // A format name picks this overload, and a writer function such as report::writeGif the one
    // above. The format passed decides the encoding, whatever the extension of the file.
    return writeImages(
        r, fileName,
        [format](const QImage& image, const QString& name, QString* why) {
            QImageWriter w(name, format);
            if (w.write(image)) return true;
            if (why) *why = QStringLiteral("No se puede escribir el fichero %1: %2").arg(name, w.errorString());
            return false;
        },
        error);
}

// The clipboard gets the page on view: its texts, one a line, and its picture.
bool copyPage(const PreparedReport& r, int shown)
{
    // Not deleted here: the clipboard takes ownership in setMimeData.
    auto* data = new QMimeData;
    data->setText(r.page(shown).texts().join(u'\n'));
    data->setImageData(r.image(shown, 96));
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

// The pages as they were run, for the window to show again: pictures with their sizes.
bool writePages(const PreparedReport& r, const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QDataStream out(&f);
    // The stream version is fixed so that the bytes of the title and pictures do not change with
    // the Qt library in use.
    out.setVersion(QDataStream::Qt_6_0);
    // A reader must take the values in this order and with these types: mark, format number,
    // title, page count, then width, height and picture for each page. The qint32 casts fix the
    // size of both numbers.
    out << QByteArray("VENDARO-QRP") << qint32(1) << r.title << qint32(r.pageCount());
    for (int i = 0; i < r.pageCount(); ++i) out << r.pages[i].width << r.pages[i].height << r.picture(i);
    return out.status() == QDataStream::Ok && f.flush();
}
}  // namespace

// The one table behind both the dialog's list and the choice of writer, built on the first call.
// Extensions must be in capitals, because SaveTo compares them with an upper-cased suffix. Each
// writer returns whether it succeeded; the int is the zero-based page on view, which only the
// clipboard entry uses.
const std::vector<TQRStandardPreview::ExportFilter>& TQRStandardPreview::exportFilters()
{
    using R = const PreparedReport&;
    using N = const QString&;
    using E = QString*;
    // The clipboard writes no file; its extension only names it in the list.
    static const std::vector<ExportFilter> filters = {
        {QStringLiteral("Hoja Calculo (XLS)"), QStringLiteral("XLSX"),
         [](R r, N f, int, E e) { return report::writeXlsx(r, f, e); }},
        {QStringLiteral("Clipboard de Windows"), QStringLiteral("CLP"),
         [](R r, N, int shown, E) { return copyPage(r, shown); }},
        {QStringLiteral("Formato HTM (htm)"), QStringLiteral("HTM"),
         [](R r, N f, int, E e) { return writeText(f, htmlOf(r), e); }},
        {QStringLiteral("Adobe PDF(PDF)"), QStringLiteral("PDF"), [](R r, N f, int, E e) { return r.writePdf(f, e); }},
        {QStringLiteral("Text Document"), QStringLiteral("TXT"),
         [](R r, N f, int, E e) { return writeText(f, plainOf(r), e); }},
        {QStringLiteral("Documento Word"), QStringLiteral("RTF"),
         [](R r, N f, int, E e) { return writeText(f, rtfOf(r), e); }},
        {QStringLiteral("Lotus 1-2-3"), QStringLiteral("WK1"), [](R r, N f, int, E e) { return report::writeWk1(r, f, e); }},
        {QStringLiteral("Formato Gráfico (JPG)"), QStringLiteral("JPG"),
         [](R r, N f, int, E e) { return writeImages(r, f, "jpg", e); }},
        {QStringLiteral("Formato Gráfico (GIF)"), QStringLiteral("GIF"),
         [](R r, N f, int, E e) { return writeImages(r, f, report::writeGif, e); }},
        {QStringLiteral("Formato Gráfico (BMP)"), QStringLiteral("BMP"),
         [](R r, N f, int, E e) { return writeImages(r, f, "bmp", e); }},
        {QStringLiteral("Formato Gráfico (TIF)"), QStringLiteral("TIF"),
         [](R r, N f, int, E e) { return writeImages(r, f, "tiff", e); }},
        {QStringLiteral("Formato Gráfico (PNG)"), QStringLiteral("PNG"),
         [](R r, N f, int, E e) { return writeImages(r, f, "png", e); }},
    };
    return filters;
}

QString TQRStandardPreview::defaultSaveExtension() const
{
    int i = master_ ? master_->preview.defaultSaveType : 0;
    // An index outside 0 to 7, or no master_, gives ".QRP". The 8 is the length of kSaveTypes and
    // must change with it.
    return QString::fromLatin1(kSaveTypes[i >= 0 && i < 8 ? i : 0]);
}

// The order is a contract with SaveTo: position 0 is the default type, 1 the page file, and entry
// n of exportFilters() stands at n + 2.
QStringList TQRStandardPreview::saveFilters() const
{
    const QString ext = defaultSaveExtension();
    QStringList out;
    out << QStringLiteral("%1 (*%2)").arg(ext.mid(1), ext);
    out << QStringLiteral("QuickReport file (*.QRP)");
    for (const ExportFilter& f : exportFilters())
        out << QStringLiteral("%1 (*.%2)").arg(f.description, f.extension.toLower());
    return out;
}

void TQRStandardPreview::SaveClick()
{
    if (!callHook(6)) return;
    QFileDialog dialog(this, QStringLiteral("Guardar el informe"));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters = saveFilters();
    dialog.setNameFilters(filters);
    dialog.selectFile(QStringLiteral("*") + defaultSaveExtension());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // The chosen filter is found by its text, so this must be the same list the dialog was given.
    // A text not found gives -1, which SaveTo treats as the default type.
    SaveTo(dialog.selectedFiles().first(), filters.indexOf(dialog.selectedNameFilter()));
}

// Saves the report and reports a failure to the user itself, so callers need only the result. An
// extension in the name wins over the filter: "listado.pdf" is saved as PDF whichever type is
// selected. The filter counts only for a name without one.
bool TQRStandardPreview::SaveTo(QString fileName, int filterIndex)
{
    QString ext = QFileInfo(fileName).suffix().toUpper();
    if (ext.isEmpty()) {
        const auto& exports = exportFilters();
        // With "listado" and filter 5, entry 3 of the exports gives "PDF" and the file becomes
        // "listado.PDF". The default extension comes with its dot, which is removed below before
        // one is added.
        if (filterIndex == 1) ext = QStringLiteral("QRP");
        else if (filterIndex >= 2 && filterIndex - 2 < static_cast<int>(exports.size()))
            ext = exports[filterIndex - 2].extension;
        else ext = defaultSaveExtension();
        if (ext.startsWith(u'.')) ext.remove(0, 1);
        fileName += u'.' + ext;
    }
    if (ext.startsWith(u'.')) ext.remove(0, 1);
    QString error;
    bool written = false;
    if (ext.left(3) == QLatin1String("QRP")) {
        written = writePages(pages_, fileName);
        if (!written) error = QStringLiteral("No se puede escribir el fichero %1.").arg(fileName);
    } else {
        // The engine of the whole extension ("XLSX"), else of its first three letters ("HTML").
        const ExportFilter* engine = nullptr;
        // The first match is kept, so the whole extension goes before its first three letters:
        // "TIFF" matches no entry whole and then finds "TIF".
        for (const QString& e : {ext, ext.left(3)})
            for (const ExportFilter& f : exportFilters())
                if (!engine && f.extension == e) engine = &f;
        if (!engine) {
            // Nothing is written, and that is said.
            TMessageBox(this).MessageDlg(QStringLiteral("Formato no disponible :\rNo se puede guardar el informe como .%1.\r"
                                                        "Elija uno de los tipos de la lista (hoja de cálculo: .xlsx).")
                                             .arg(ext),
                                         mtError, mbOK);
            return false;
        }
        // The export runs over the pages shown.
        written = engine->write(pages_, fileName, QRPreview->pageNumber() - 1, &error);
    }
    if (!written) TMessageBox(this).MessageDlg(QStringLiteral("Error de Grabación :\r") + error, mtError, mbOK);
    return written;
}

}  // namespace datamodel::forms
