#pragma once
// The printers of the settings: a position in the list of installed printers (the print
// system's queues in the order it lists them), kept as text; "-1" is the system's default.
#include <QString>
#include <string>

#include "platform/qt/report.h"

namespace documents {

// Points the report at the printer of the setting, unless it is "-1" (the default printer
// stays). A setting that is not a whole number raises EConvertError.
void AsignarImpresora(report::Report& r, const std::string& indice);
// The queue a report with this printer index prints on: the default queue for -1, the
// installed printer at that position otherwise; empty when there is none.
QString NombreImpresora(int indice);

}  // namespace documents
