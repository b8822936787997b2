#pragma once
// Other programs the main window starts: the label and shop-transfer programs beside it,
// and the computer's power-off. Always through an argument list, never through a shell.
#include <string>

namespace shell {

// Starts `archivo` (its name matched whatever its case) with the one argument, without
// waiting for it, when the file exists and may be run. False when it is missing or does
// not start: the caller then opens its own fallback.
bool LanzarPrograma(const std::string& archivo, const std::string& argumento);

// Asks the system to power the computer off ("systemctl poweroff", found on PATH) and
// waits for its answer. False, with the reason in `motivo`, when it refused or is missing.
bool ApagarEquipo(std::string& motivo);

}  // namespace shell
