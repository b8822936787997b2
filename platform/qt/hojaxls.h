#pragma once
// The first sheet of an .xls (BIFF) workbook through freexl. A workbook protected by a
// password, which freexl cannot decrypt, is told apart from a damaged one.
#include <string>

#include "platform/qt/hojadatos.h"

namespace platform::qt {

ErrorHoja LeerXls(const std::string& archivo, HojaCalculo& hoja);

}  // namespace platform::qt
