#pragma once
// The terminal's settings read from "Vendaro.INI" into the main window's state: the start-up
// load and the reload after the parameters form.
#include <array>
#include <string>
#include <vector>

#include "shell/menustate.h"

namespace shell {

class TPreferencias;

// `carpeta` is the program's folder with its trailing "/"; printers are matched against
// state.Impresoras (the list taken at start-up). A key that cannot be written raises
// platform::Exception "Unable to write to <file>".
void CargarAjustesInicio(TMenuState& state, const TPreferencias& prefs, const std::string& carpeta);
void RecargarAjustes(TMenuState& state, const TPreferencias& prefs, const std::string& carpeta);

// The position of the printer of that name (exact, with case) in the list, as decimal
// text; "-1" (the default printer) when it is not there.
std::string IndiceImpresora(const std::vector<std::string>& impresoras, const std::string& nombre);

// The port names a setting may hold besides "Nada" (and "USB" for the ticket port).
inline constexpr std::array<const char*, 14> kPuertos = {"COM1", "COM2", "COM3",  "COM4", "COM5", "COM6", "COM7",
                                                         "COM8", "COM9", "COM10", "LPT1", "LPT2", "LPT3", "LPT4"};

// The configuration file's name beside the program.
inline constexpr const char* kFicheroAjustes = "Vendaro.INI";

}  // namespace shell
