/*
 * Finds pictures in the program's folder and loads them into report elements.
 */
#include "documents/imagenes.h"

#include <QDir>
#include <QFileInfo>

namespace documents {

QString RutaImagen(const QString& carpetaPrograma, const QString& nombre)
{
    // An empty folder means the current directory.
    return QDir(carpetaPrograma.isEmpty() ? QStringLiteral(".") : carpetaPrograma).filePath(nombre);
}

bool CargarImagen(report::ImageElement& imagen, const QString& carpetaPrograma, const QString& nombre)
{
    const QString ruta = RutaImagen(carpetaPrograma, nombre);
    // Cleared first, so an earlier picture cannot remain when the file is missing.
    imagen.image = QImage();
    if (!QFileInfo(ruta).isFile()) return false;
    return imagen.load(ruta);
}

}  // namespace documents
