#pragma once
// The main window's state of a probe desktop of the shell: the program folder and work year
// of its command line with the default options, read by the data module through settings
// whose messages go to the test's log instead of a box.
#include <iostream>
#include <string>

#include "shell/menusettings.h"
#include "shell/menustate.h"

namespace shelltest {

class AjustesSonda : public shell::MenuSettingsView {
public:
    using MenuSettingsView::MenuSettingsView;
    void MD(const std::string& text) override { std::cerr << text << "\n"; }
};

inline void EstadoSonda(shell::TMenuState& state, const char* programa, const char* ano)
{
    state.DirAplicacion = std::string(programa) + "/";
    state.DirDatos = state.DirAplicacion + "Datos";
    state.AnoTrabajo = std::stoi(ano);
    state.OpcionesGenerales.Asignar(shell::kOpcionesPorDefecto);
}

}  // namespace shelltest
