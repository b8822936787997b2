#pragma once
// The shell's own forms in the main window's registry: the work date (BTN_12) and the
// parameters (UTILIDADES).
namespace shell {

void RegisterForms();
// The windows the shell's forms and the shared dialogs open from inside themselves
// (RegisterForms registers them too).
void RegisterVentanas();

}  // namespace shell
