/*
 * Gives the master forms one way to read the main window's state and to convert field texts, with
 * a blank state standing in when there is no window.
 */
#include "masters/menu.h"

#include "platform/core/codepage.h"
#include "shell/fmenu.h"

namespace masters {

shell::TMenuState& Menu()
{
    static shell::TMenuState none;
    return shell::fMenu ? static_cast<shell::TMenuState&>(*shell::fMenu) : none;
}

bool PuedeModificar()
{
    const shell::TMenuState& m = Menu();
    // Both conditions must hold to refuse: level 2 without Restringido may still modify.
    return !(m.Restringido && m.NivelSeguridad == 2);
}

std::string CarpetaDelPrograma()
{
    if (shell::fMenu && !shell::fMenu->CarpetaPrograma.empty()) return shell::fMenu->CarpetaPrograma;
    return Menu().DirAplicacion;
}

QString DeAnsi(const std::string& text) { return QString::fromStdString(platform::ansiToUtf8(text)); }
std::string AAnsi(const QString& text) { return platform::utf8ToAnsi(text.toStdString()); }

}  // namespace masters
