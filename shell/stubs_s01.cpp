// Placeholder until the login lands: full access.
#include "shell/login.h"

namespace shell {

bool Acceso(TMenuState&) { return true; }

}  // namespace shell
