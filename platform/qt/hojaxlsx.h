#pragma once
// The first sheet of an .xlsx workbook: the package's relationships lead to the workbook,
// its first sheet and its shared strings; each part is read by name into memory (nothing
// from the archive becomes a path) and parsed with QXmlStreamReader. Numbers, shared
// strings, inline strings and formula results written as text are read.
#include <string>

#include "platform/qt/hojadatos.h"

namespace platform::qt {

ErrorHoja LeerXlsx(const std::string& archivo, HojaCalculo& hoja);

}  // namespace platform::qt
