#pragma once
// The terminal's settings read from "Vendaro.INI" into the main window's state: the start-up
// load and the reload after the parameters form.
#include <string>

#include "shell/menustate.h"

namespace shell {

class TPreferencias;

// `carpeta` is the program's folder with its trailing "/"; printers are matched against
// state.Impresoras (the list taken at start-up).
void CargarAjustesInicio(TMenuState& state, const TPreferencias& prefs, const std::string& carpeta);
void RecargarAjustes(TMenuState& state, const TPreferencias& prefs, const std::string& carpeta);

}  // namespace shell
