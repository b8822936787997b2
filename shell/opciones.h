#pragma once
// The option string's names, kept by the data module (its record rules read the options
// too) and known to the shell's code by their short names.
#include "datamodel/opciones.h"

namespace shell {

using datamodel::CompletarOpciones;
using datamodel::kOpcionesLongitud;
using datamodel::kOpcionesPorDefecto;
using datamodel::Opcion;
using datamodel::TOpciones;

}  // namespace shell
