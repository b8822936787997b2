#pragma once
// The work date: reading the typed date, setting the date, year and month together, and the
// folders a work date needs (data, year and, with the quarters option, quarter).
#include <optional>
#include <string>

#include "platform/core/values.h"
#include "shell/menustate.h"

namespace shell {

// A date typed as dd/mm/yyyy (two, two and four digits); nothing for any other text or a
// day the calendar does not have (31/02/2024).
std::optional<platform::DateTime> LeerFechaTrabajo(const std::string& texto);
// The date as the dialog shows it: dd/mm/yyyy.
std::string TextoFechaTrabajo(platform::DateTime fecha);

// FechaTrabajo, AnoTrabajo and MesTrabajo from the date.
void PonerFechaTrabajo(TMenuState& state, platform::DateTime fecha);

// Creates the data folder, the year folder and (option 11 "S") the quarter folder of
// MesTrabajo when missing; true when the year folder was made. A folder that cannot be
// created raises platform::EInOutError.
bool CrearCarpetasFecha(const TMenuState& state);

// The refusal of a text that is not a date.
std::string FechaIncorrectaText();

}  // namespace shell
