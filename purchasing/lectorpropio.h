#pragma once
// The delivery-line table this program writes for another shop (OEM dBase): the file in,
// its checked rows out. The file is one delivery.
#include <functional>
#include <string>

#include "purchasing/filamayorista.h"

namespace purchasing {

LecturaMayorista LeerFicheroPropio(const std::string& ruta, const AjustesLectura& ajustes);

}  // namespace purchasing
