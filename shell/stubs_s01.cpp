// Placeholders until the year record and login land: defaults only.
#include "shell/ejercicio.h"
#include "shell/login.h"

namespace shell {

void CargarParametros(TMenuState& state) { state.TiposIva = {210000, 100000, 40000, 0}; }
void RecargarEjercicio(TMenuState&) {}
bool Acceso(TMenuState&) { return true; }

}  // namespace shell
