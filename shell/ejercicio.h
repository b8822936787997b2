#pragma once
// The work year's control record: loading it into the main window's state, creating a
// missing year from the previous one or from defaults.
#include "shell/menustate.h"

namespace shell {

// Loads (or creates) the record of state.AnoTrabajo at start-up, with the network check.
// A control table that cannot be opened or read raises platform::Exception with its message.
void CargarParametros(TMenuState& state);
// The same load without the network check and the operator text (after a work-date change).
void RecargarEjercicio(TMenuState& state);

}  // namespace shell
