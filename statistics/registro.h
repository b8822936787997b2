#pragma once
namespace statistics {
// The statistics chooser under the main window's ESTADISTICAS section, first sub-button.
void RegisterForms();
}  // namespace statistics
