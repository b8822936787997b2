#pragma once
// The print command of the invoicing forms: F11 with the print options and the preview, the
// direct print behind the note invoicing's batch button, and the invoice a sale screen asks to
// print at once. It prints the invoice current in TB_FAC_CDTO (TB_FAC_CTDO) with the notes
// (tickets) of that invoice, each note with its own lines, in the layout of the terminal's
// paper and variant.
#include <QString>
#include <functional>

#include "documents/facturacion.h"

class QWidget;

namespace report {
class Report;
}

namespace documents {

// The print fields an invoicing form keeps from one command to the next (one set for each
// kind of invoice, as each form has its own); the layouts read them while they print.
struct TAjustesImpresion {
    int OpcionImpresion = 0;  // 0 "Detalles Valorados", 1 "Detalles SIN Valorar", 2 "Sin desglosar Ventas"
    bool DesglosarImpuestos = false;
    bool ImprimirNetos = false;
    int PaginasFactura = 0;  // pages of the last prepared invoice
};
TAjustesImpresion& AjustesImpresion(ClaseFactura clase);

// Where a direct print goes: the prepared invoice to its printer. Tests put a PDF file in its
// place; an empty one puts the printer back.
using SalidaDirecta = std::function<bool(report::Report& r, QString* error)>;
void SetSalidaDirecta(SalidaDirecta salida);

// The command (the one RegisterForms registers): the invoice of `peticion.clase` that is
// current in its table; `peticion.directa` prints without asking and without preview.
void ImprimirFacturaActual(const TPeticionFactura& peticion);

// The batch button of the note invoicing: the direct print of the current invoice, then of
// each following one, fifteen at most, ending at the last invoice of the table. Leaves the
// table on the last invoice printed and answers how many were printed.
int ImprimirLoteFacturas(QWidget* padre);

}  // namespace documents
