#pragma once
// The shop's pictures beside the program ("vendaro.jpg", "vendaro_pie.jpg", "ven_cif.jpg",
// "ven_ticket.jpg"): each is printed only when the file is there; a missing or unreadable
// picture leaves its place empty and says nothing.
#include <QString>

#include "platform/qt/report.h"

namespace documents {

// The path of a picture in the program's folder.
QString RutaImagen(const QString& carpetaPrograma, const QString& nombre);
// Loads the picture into the element when the file exists; otherwise empties the element.
// True when a picture was loaded.
bool CargarImagen(report::ImageElement& imagen, const QString& carpetaPrograma, const QString& nombre);

}  // namespace documents
