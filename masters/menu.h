#pragma once
// What the master forms read of the main window, in one place.
#include <QString>
#include <string>

#include "shell/menustate.h"

namespace masters {

// The main window's settings (an empty state when there is no main window).
shell::TMenuState& Menu();

// The program's own folder with its trailing "/" (the data folder's parent when the main
// window was not started from a program file, as in tests).
std::string CarpetaDelPrograma();

// Whether the settings let this login change and delete records.
bool PuedeModificar();

// ContextoLlamada while a form is open nested inside another form.
inline constexpr int kContextoAnidado = 999;

// Field texts cross from the engine's ANSI to the screen's UTF-8 here.
QString DeAnsi(const std::string& text);
std::string AAnsi(const QString& text);

}  // namespace masters
