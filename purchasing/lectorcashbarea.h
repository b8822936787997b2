#pragma once
// Cash Barea's fixed-width layout: a file's lines in, its checked rows out. The reading ends
// at the first blank line; the unit cost is the line's amount over its whole units.
#include <string>
#include <vector>

#include "purchasing/filamayorista.h"

namespace purchasing {

LecturaMayorista LeerCashBarea(const std::vector<std::string>& lineas, const AjustesLectura& ajustes);

}  // namespace purchasing
