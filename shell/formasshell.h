#pragma once
// The shell's own forms in the main window's registry: the work date (BTN_12) and the
// parameters (UTILIDADES).
namespace shell {

void RegisterForms();

}  // namespace shell
