#pragma once
// Tprn_pedido: "Pedido a Proveedor", the order as the supplier receives it, on Letter
// paper: the shop's and the supplier's blocks, the order's number and date line, then one
// line per article with its quantity, reference and description (no prices), and the
// order's notes at the end. Nothing is printed for an order without lines.
#include "platform/qt/report.h"

namespace shell {
struct TMenuState;
}

namespace purchasing::forms {

class Tprn_pedido : public report::Report {
public:
    // `lineas`: TB_PED_DET limited to the order; `cabecera`: TB_PED_CAB on it; `control`:
    // TB_CONTROL on the work year; `proveedor`: TB_PROVEEDORES on the order's supplier.
    Tprn_pedido(report::RecordSource* lineas, report::RecordSource* cabecera, report::RecordSource* control,
                report::RecordSource* proveedor, const shell::TMenuState& estado);

    report::ImageElement *QRImage1, *QRImage2, *QRImageCif;
    report::DataField* QRCantidad;
    report::Label *LineaFechaTitulo, *LineaFechaCabecera;
};

}  // namespace purchasing::forms
