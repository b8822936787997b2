// The preview window's saving: the save dialog, its list of types and the files it writes
// (the window's own page file, text, HTML, RTF, PDF and page pictures).
#include "datamodel/qrprev.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QPicture>

namespace datamodel::forms {

using report::PreparedReport;

namespace {
const char* const kSaveTypes[] = {".QRP", ".PDF", ".XLS", ".HTML", ".RTF", ".CSV", ".TXT", ".XML"};

bool writeText(const QString& fileName, const QString& text)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(text.toUtf8());
    return f.flush();
}

QString htmlOf(const PreparedReport& r)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>\n")
                      .arg(r.title.toHtmlEscaped());
    for (int i = 0; i < r.pageCount(); ++i) {
        out += QStringLiteral("<div class=\"page\">\n");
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
        if (i > 0) out += QStringLiteral("\\page\n");
        for (const QString& t : r.pages[i].texts()) out += escape(t) + QStringLiteral("\\par\n");
    }
    return out + QStringLiteral("}\n");
}

QString plainOf(const PreparedReport& r)
{
    QStringList pages;
    for (const report::Page& p : r.pages) pages << p.texts().join(u'\n');
    return pages.join(QStringLiteral("\n\f"));
}

// Page images at 96 pixels per inch; the first page under the name chosen, the next ones
// with their number added ("listado_2.png").
bool writeImages(const PreparedReport& r, const QString& fileName, const char* format)
{
    QFileInfo fi(fileName);
    for (int i = 0; i < r.pageCount(); ++i) {
        QString name = i == 0 ? fileName
                              : fi.dir().filePath(fi.completeBaseName() + QStringLiteral("_%1.").arg(i + 1) + fi.suffix());
        QImageWriter w(name, format);
        if (!w.write(r.image(i, 96))) return false;
    }
    return true;
}

// The pages as they were run, for the window to show again: pictures with their sizes.
bool writePages(const PreparedReport& r, const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QDataStream out(&f);
    out.setVersion(QDataStream::Qt_6_0);
    out << QByteArray("VENDARO-QRP") << qint32(1) << r.title << qint32(r.pageCount());
    for (int i = 0; i < r.pageCount(); ++i) out << r.pages[i].width << r.pages[i].height << r.picture(i);
    return out.status() == QDataStream::Ok && f.flush();
}
}  // namespace

const std::vector<TQRStandardPreview::ExportFilter>& TQRStandardPreview::exportFilters()
{
    using R = const PreparedReport&;
    using N = const QString&;
    // The formats that can be written here; spreadsheets, Lotus, GIF pictures and the
    // clipboard engine have no writer on this platform.
    static const std::vector<ExportFilter> filters = {
        {QStringLiteral("Formato HTM (htm)"), QStringLiteral("HTM"), [](R r, N f) { return writeText(f, htmlOf(r)); }},
        {QStringLiteral("Adobe PDF(PDF)"), QStringLiteral("PDF"), [](R r, N f) { return r.writePdf(f); }},
        {QStringLiteral("Text Document"), QStringLiteral("TXT"), [](R r, N f) { return writeText(f, plainOf(r)); }},
        {QStringLiteral("Documento Word"), QStringLiteral("RTF"), [](R r, N f) { return writeText(f, rtfOf(r)); }},
        {QStringLiteral("Formato Gráfico (JPG)"), QStringLiteral("JPG"), [](R r, N f) { return writeImages(r, f, "jpg"); }},
        {QStringLiteral("Formato Gráfico (BMP)"), QStringLiteral("BMP"), [](R r, N f) { return writeImages(r, f, "bmp"); }},
        {QStringLiteral("Formato Gráfico (TIF)"), QStringLiteral("TIF"), [](R r, N f) { return writeImages(r, f, "tiff"); }},
        {QStringLiteral("Formato Gráfico (PNG)"), QStringLiteral("PNG"), [](R r, N f) { return writeImages(r, f, "png"); }},
    };
    return filters;
}

QString TQRStandardPreview::defaultSaveExtension() const
{
    int i = master_ ? master_->preview.defaultSaveType : 0;
    return QString::fromLatin1(kSaveTypes[i >= 0 && i < 8 ? i : 0]);
}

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
    SaveTo(dialog.selectedFiles().first(), filters.indexOf(dialog.selectedNameFilter()));
}

bool TQRStandardPreview::SaveTo(QString fileName, int filterIndex)
{
    QString ext = QFileInfo(fileName).suffix().toUpper();
    if (ext.isEmpty()) {
        const auto& exports = exportFilters();
        if (filterIndex == 1) ext = QStringLiteral("QRP");
        else if (filterIndex >= 2 && filterIndex - 2 < static_cast<int>(exports.size()))
            ext = exports[filterIndex - 2].extension;
        else ext = defaultSaveExtension();
        if (ext.startsWith(u'.')) ext.remove(0, 1);
        fileName += u'.' + ext;
    }
    if (ext.startsWith(u'.')) ext.remove(0, 1);
    ext = ext.left(3);
    if (ext == QLatin1String("QRP")) return writePages(pages_, fileName);
    // The export runs over the pages shown.
    for (const ExportFilter& f : exportFilters())
        if (f.extension == ext) return f.write(pages_, fileName);
    return false;  // no export filter for it: nothing is written
}

}  // namespace datamodel::forms
