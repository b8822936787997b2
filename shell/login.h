#pragma once
// The login at start-up, shown when a master key is set.
#include "shell/menustate.h"

namespace shell {

// Shows the login form when the trimmed master key is not empty. Returns false when the
// user was refused (the program must end); sets Restringido and the operator.
bool Acceso(TMenuState& state);

}  // namespace shell
