#pragma once
// How a sale screen's layouts for the Windows ticket printer ("USB" ticket port) reach it:
// printed directly, with no preview, on the printer the layout names. A test sends them to
// a PDF file instead. An empty function puts the print system back.
#include <QString>
#include <functional>

namespace report {
class Report;
}

namespace sales {

using ImpresionVentana = std::function<bool(report::Report& diseno, QString* error)>;
void SetImpresionVentana(ImpresionVentana imprimir);

// Prints `diseno` directly; false and `error` when it could not be printed.
bool ImprimirDirecto(report::Report& diseno, QString* error);

}  // namespace sales
