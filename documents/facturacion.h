#pragma once
// What the invoicing forms, their print command and the sale screens ask of one another.
// The invoicing forms (credit delivery notes and cash tickets) register their opener,
// and the invoice printing registers its command, when their units register their forms;
// until then each call tells the user plainly that the function is not available.
#include <functional>
#include <string>

class QWidget;

namespace documents {

enum class ClaseFactura { Albaranes, Tickets };  // TB_FAC_CDTO / TB_FAC_CTDO

struct TPeticionFactura {
    ClaseFactura clase = ClaseFactura::Albaranes;
    std::string numero;    // the invoice number as stored in FACTURA (trimmed by the callee)
    bool directa = false;  // print without preview (the batch button of the note invoicing)
    QWidget* padre = nullptr;
};

// Opens the invoicing form of `clase` modally with FacturaAImprimir set to `numero`; the
// form prints that invoice at once and closes the sale tables when it closes.
using AbridorFacturaAImprimir = std::function<void(ClaseFactura clase, const std::string& numero)>;
void RegistrarFacturaAImprimir(AbridorFacturaAImprimir abridor);
void AbrirFacturaAImprimir(ClaseFactura clase, const std::string& numero);

// The print command of the invoicing forms (F11, the direct print, FacturaAImprimir): the
// invoice `numero` of `clase` is the current record of its invoice table when it is called.
using ImpresorFacturas = std::function<void(const TPeticionFactura& peticion)>;
void RegistrarImpresorFacturas(ImpresorFacturas impresor);
void ImprimirFactura(const TPeticionFactura& peticion);

}  // namespace documents
