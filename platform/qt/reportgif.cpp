// GIF pictures through giflib: the page reduced to a palette of at most 256 colours (the
// page's own colours when it has no more, else the nearest of a fixed palette).
#include <gif_lib.h>

#include <QFile>
#include <QImage>

#include "platform/qt/reportexport.h"

namespace report {

bool writeGif(const QImage& image, const QString& fileName, QString* error)
{
    auto fail = [&](int code) {
        if (error)
            *error = QStringLiteral("No se puede escribir el fichero %1: %2")
                         .arg(fileName, QString::fromLatin1(GifErrorString(code)));
        QFile::remove(fileName);
        return false;
    };
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    // A GIF palette has a power of two entries; the unused ones stay black.
    std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
    const QList<QRgb> table = indexed.colorTable();
    for (int i = 0; i < table.size() && i < 256; ++i)
        colours[static_cast<std::size_t>(i)] = GifColorType{static_cast<GifByteType>(qRed(table[i])),
                                                            static_cast<GifByteType>(qGreen(table[i])),
                                                            static_cast<GifByteType>(qBlue(table[i]))};
    int code = 0;
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(fileName).constData(), false, &code);
    if (!gif) return fail(code);
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    bool ok = map && EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < indexed.height(); ++y) ok = EGifPutLine(gif, indexed.scanLine(y), indexed.width()) == GIF_OK;
    if (!ok) code = gif->Error;
    GifFreeMapObject(map);
    int closeCode = 0;
    if (EGifCloseFile(gif, &closeCode) != GIF_OK && ok) {
        ok = false;
        code = closeCode;
    }
    return ok ? true : fail(code);
}

}  // namespace report
