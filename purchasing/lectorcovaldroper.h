#pragma once
// Covaldroper's fixed-width layout: a file's lines in, its checked rows out. The file holds
// no description; every line is taken at 21 %.
#include <string>
#include <vector>

#include "purchasing/filamayorista.h"

namespace purchasing {

LecturaMayorista LeerCovaldroper(const std::vector<std::string>& lineas, const AjustesLectura& ajustes);

}  // namespace purchasing
