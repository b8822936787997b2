#pragma once
// Grupo Distribución Andaluza's two layouts: the fixed-width text (".TXT", ".ASC") and the
// semicolon-separated one (".CSV"). A file's lines in, its checked rows out.
#include <string>
#include <vector>

#include "purchasing/filamayorista.h"

namespace purchasing {

LecturaMayorista LeerGDA(const std::vector<std::string>& lineas, const AjustesLectura& ajustes);

// The CSV file's lines cut into fields (CargarCsvGDA): the number of ";" in the second line
// fixes how many fields every line has; each line loses its double quotes and is cut at
// each ";" (fields counted from 0 here).
std::vector<std::vector<std::string>> CargarCsvGDA(const std::vector<std::string>& lineas);
LecturaMayorista LeerCsvGDA(const std::vector<std::string>& lineas, const AjustesLectura& ajustes);

}  // namespace purchasing
