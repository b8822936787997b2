/*
 * Keeps one opener and one print command in function-local statics and forwards each request to
 * them, or tells the user that the function is not available while none is registered. Registering
 * again replaces the earlier one.
 */
#include "documents/facturacion.h"

#include <utility>

#include "platform/qt/messagebox.h"
#include "shell/formregistry.h"

namespace documents {
namespace {

// Built on first use, so a registration made during the start-up of another unit finds it ready.
AbridorFacturaAImprimir& Abridor()
{
    static AbridorFacturaAImprimir abridor;
    return abridor;
}

ImpresorFacturas& Impresor()
{
    static ImpresorFacturas impresor;
    return impresor;
}

void Avisar(const std::string& funcion)
{
    platform::qt::MD()->Inform(QString::fromStdString(shell::NoDisponibleText(funcion)));
}

}  // namespace

void RegistrarFacturaAImprimir(AbridorFacturaAImprimir abridor) { Abridor() = std::move(abridor); }

void AbrirFacturaAImprimir(ClaseFactura clase, const std::string& numero)
{
    if (Abridor()) {
        Abridor()(clase, numero);
        return;
    }
    Avisar(clase == ClaseFactura::Albaranes ? "Facturas de albaranes" : "Facturas de tickets");
}

void RegistrarImpresorFacturas(ImpresorFacturas impresor) { Impresor() = std::move(impresor); }

void ImprimirFactura(const TPeticionFactura& peticion)
{
    if (Impresor()) {
        Impresor()(peticion);
        return;
    }
    Avisar("Impresión de facturas");
}

}  // namespace documents
