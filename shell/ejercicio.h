#pragma once
// The work year's control record: loading it into the main window's state, creating a
// missing year from the previous one or from defaults.
#include <string>

#include "shell/menustate.h"

namespace platform {
class DataSet;
}

namespace shell {

// Loads (or creates) the record of state.AnoTrabajo at start-up, with the network check;
// the main window then shows TextoOperador in its operator panel. A control table that cannot be opened or read raises
// platform::Exception with its message (the start-up step fails; no rate is guessed).
// `carpetaPrograma` is the program's folder with its trailing "/" (the network check falls
// back to it); without it the executable's folder.
void CargarParametros(TMenuState& state, const std::string& carpetaPrograma);
void CargarParametros(TMenuState& state);
// The same load without the network check and the operator text. After a work-date change
// a found year is read without the defaults of the price and points modes
// (`modosPorDefecto` false).
void RecargarEjercicio(TMenuState& state, bool modosPorDefecto = true);

// Creates the record of state.AnoTrabajo as a copy of the record DM_TABLAS->TB_CONTROL (open)
// stands on, document counters at 0 and code counters kept, then loads it without the
// defaults of the price and points modes. A year another desktop created meanwhile is
// loaded as it is, never made twice.
void NuevoEjercicio(TMenuState& state);

// Creates the record of state.AnoTrabajo from defaults (rates 21, 10, 4 and 0 %, price mode
// "C", points "N", level 0, no keys) on the open DM_TABLAS->TB_CONTROL, unless another
// desktop made it meanwhile, and loads it.
void EjercicioPorDefecto(TMenuState& state);

// The year mapping: the settings from the control record `control` stands on. With
// `modosPorDefecto` an empty price mode reads "C" and an empty points mode "N".
void AplicarEjercicio(TMenuState& state, platform::DataSet& control, bool modosPorDefecto);

// The operator panel's text: "Operador Actual : " + operator + "-" + position 1.
std::string TextoOperador(const TMenuState& state);

// The business name written into a year made from defaults.
inline constexpr const char* kEmpresaPorDefecto = "MI EMPRESA";

}  // namespace shell
