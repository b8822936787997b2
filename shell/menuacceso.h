#pragma once
// Whether a function of the main window may open for this login and desktop: the access
// threshold against the security level of a restricted login, and the network rule, in the
// order the function's row gives.
#include <string>

#include "shell/menustate.h"
#include "shell/menutabla.h"

namespace shell {

enum class Decision {
    Abrir,          // the form (or program) opens
    AvisarYAbrir,   // the network advice first, then the form opens
    RechazoAcceso,  // the refusal picture for a moment, no message, nothing opens
    RechazoRed,     // the network box, nothing opens
};

// True when a login's restriction at its level forbids a function of threshold `umbral`.
bool AccesoDenegado(int umbral, bool restringido, int nivel);
Decision Decidir(const FuncionMenu& f, const TMenuState& state);

// The texts and title of the network boxes.
std::string TextoAvisoRed();
std::string TextoRechazoRed();
std::string TituloRed(const FuncionMenu& f);

}  // namespace shell
