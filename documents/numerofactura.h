#pragma once
// The number line of an invoice under position 5 of the options: "L" writes the number into
// the label as "Factura nº : A/15/21 " and the separate number is left off; any other letter
// keeps "Factura nº" and the number beside it.
#include <QString>

#include "platform/qt/reportsource.h"
#include "shell/menustate.h"

namespace documents {

struct TNumeroFactura {
    QString etiqueta;
    bool numeroAparte = true;
};

// `factura`: the invoice with C_FACTURA and FECHA.
TNumeroFactura NumeroFactura(const shell::TMenuState& menu, const report::RecordSource* factura);

}  // namespace documents
