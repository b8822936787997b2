/*
 * Prepares a listing for printing in two independent, optional steps, so a missing picture or
 * unset printer leaves what the listing already had.
 */
#include "cash/antesimprimir.h"

#include <QFileInfo>

#include "datamodel/_func3.h"
#include "platform/core/values.h"
#include "platform/qt/report.h"
#include "shell/menustate.h"

namespace cash {

void AntesDeImprimir(report::Report& listado, report::ImageElement* logo, const shell::TMenuState& estado,
                     const char* imagen)
{
    // Joined without a separator, so DirAplicacion must already end in one.
    const QString fichero = QString::fromStdString(estado.DirAplicacion) + QString::fromLatin1(imagen);
    if (logo && QFileInfo::exists(fichero)) logo->load(fichero);
    const std::string idx = ::AllTrim(estado.IdxImpresoraFactura);
    // Blank or "-1" keeps the current printerIndex; "2" sets it to 2.
    if (!idx.empty() && idx != "-1") listado.printerIndex = static_cast<int>(platform::strToInt(idx));
}

}  // namespace cash
