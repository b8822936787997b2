#pragma once
// The date pickers of the statistics forms: "dd/mm/yyyy" with the month calendar, starting
// on the work date, and the date a picker holds as the program's date value; and the
// digits typed into a date box wherever its caret stands.
#include "platform/core/values.h"

class QDateEdit;
class QWidget;

namespace statistics::forms {

// A picker named `nombre` with the hint `pista` (none when empty), on the work date.
QDateEdit* SelectorFecha(QWidget* padre, const char* nombre, const char* pista = "");
platform::DateTime FechaDe(const QDateEdit& selector);

// A digit typed into `caja` with no part of the date selected (the caret put there by a
// click) goes into the day, month or year the caret stands in, as it does once that part
// is selected, and the next ones follow on; without this the box drops it.
void DigitosDondeElCursor(QDateEdit& caja);

}  // namespace statistics::forms
