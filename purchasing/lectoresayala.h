#pragma once
// The layouts on Ayala's columns: Ayala, Caro Ruiz (the same columns, its own tax codes and
// the net cost) and Ramirez Santos (near them, the tax type named directly). A file's lines
// in, its checked rows out.
#include <string>
#include <vector>

#include "purchasing/filamayorista.h"

namespace purchasing {

LecturaMayorista LeerAyala(const std::vector<std::string>& lineas, const AjustesLectura& ajustes);
LecturaMayorista LeerCaroRuiz(const std::vector<std::string>& lineas, const AjustesLectura& ajustes);
LecturaMayorista LeerRamirezSantos(const std::vector<std::string>& lineas, const AjustesLectura& ajustes);

}  // namespace purchasing
