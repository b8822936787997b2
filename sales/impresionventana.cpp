/*
 * Hands the layout to the replacement function while one is set, otherwise to the report's own
 * print, and returns the result and error text unchanged.
 */
#include "sales/impresionventana.h"

#include "platform/qt/report.h"

namespace sales {

namespace {
ImpresionVentana& impresion()
{
    static ImpresionVentana f;
    return f;
}
}  // namespace

void SetImpresionVentana(ImpresionVentana imprimir) { impresion() = std::move(imprimir); }

bool ImprimirDirecto(report::Report& diseno, QString* error)
{
    return impresion() ? impresion()(diseno, error) : diseno.print(error);
}

}  // namespace sales
