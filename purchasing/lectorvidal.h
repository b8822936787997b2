#pragma once
// Vidal's fixed-width layout: a file's lines in, its checked rows out. Every line is a
// delivery line, dated with the work date.
#include <string>
#include <vector>

#include "purchasing/filamayorista.h"

namespace purchasing {

LecturaMayorista LeerVidal(const std::vector<std::string>& lineas, const AjustesLectura& ajustes);

}  // namespace purchasing
