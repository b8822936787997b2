#pragma once
// The date pickers of the statistics forms: "dd/mm/yyyy" with the month calendar, starting
// on the work date, and the date a picker holds as the program's date value.
#include "platform/core/values.h"

class QDateEdit;
class QWidget;

namespace statistics::forms {

// A picker named `nombre` with the hint `pista` (none when empty), on the work date.
QDateEdit* SelectorFecha(QWidget* padre, const char* nombre, const char* pista = "");
platform::DateTime FechaDe(const QDateEdit& selector);

}  // namespace statistics::forms
