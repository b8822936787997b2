#pragma once
// Tprn_traspazo: "Movimientos de Artículos entre tiendas", the lines of a transfer on
// Letter paper: the shops it goes between, then one line per article with its code,
// references, description and units. Nothing is printed when there are no lines.
#include "platform/qt/report.h"

namespace shell {
struct TMenuState;
}

namespace purchasing::forms {

class Tprn_traspazo : public report::Report {
public:
    // `lineas`: TB_TRASPASO on its first line.
    Tprn_traspazo(report::RecordSource* lineas, const shell::TMenuState& estado);

    report::ImageElement* QRImage1;
    report::DataField* QRCantidad;
};

}  // namespace purchasing::forms
