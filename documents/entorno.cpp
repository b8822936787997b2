/*
 * Bundles the main window's state by reference, so the result must not be used after that window
 * is gone.
 */
#include "documents/entorno.h"

#include "platform/core/exceptions.h"
#include "shell/fmenu.h"

namespace documents {

TEntorno EntornoDelMenu()
{
    if (!shell::fMenu) throw platform::Exception("No hay ventana principal para imprimir.");
    return {*shell::fMenu, QString::fromStdString(shell::fMenu->CarpetaPrograma)};
}

}  // namespace documents
