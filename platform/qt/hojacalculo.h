#pragma once
// The first sheet of a workbook, read whole into memory: each cell empty, a number or a
// text, and the last row that holds anything. A workbook is outside input: a file that
// cannot be read whole (damaged, not a workbook, protected by a password, beyond the size
// limits a sheet keeps) gives no sheet at all, only the reason, so a caller never acts on half
// of it.
#include <QString>
#include <string>

#include "platform/qt/hojadatos.h"

namespace platform::qt {

// The first sheet of `archivo`, an .xls or .xlsx workbook told by its contents, not its name.
LecturaHoja LeerPrimeraHoja(const std::string& archivo);

// What the user is told when a workbook cannot be read.
QString TextoErrorHoja(ErrorHoja error);

}  // namespace platform::qt
