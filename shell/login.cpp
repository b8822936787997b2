// The login at start-up (see login.h).
#include "shell/login.h"

#include "datamodel/_func3.h"
#include "shell/fclave.h"

namespace shell {

bool Acceso(TMenuState& state)
{
    if (::AllTrim(state.ClaveAcceso).empty()) {
        state.Restringido = false;  // no master key: full access, no login
        return true;
    }
    forms::TF_Clave form(state);
    form.exec();
    if (form.resultado() == forms::TF_Clave::Resultado::Pendiente) form.Comprobar();
    return form.resultado() != forms::TF_Clave::Resultado::Rechazado;
}

}  // namespace shell
