#pragma once
// Tprn_pedidocli: "Pedido de Cliente", a client order on A4: the shop's and the client's
// blocks, the number and date line, one line per article with its quantity, reference,
// description and unit price, the order's notes after the last line, and at the foot of
// every page the totals, broken down by tax slot or as one total.
#include "documents/hojaventa.h"

namespace documents::forms {

class Tprn_pedidocli : public HojaVenta {
public:
    // `lineas`: TB_PEDC_DET limited to the order; `cabecera`: TB_PEDC_CAB on it; `control`:
    // TB_CONTROL on the work year; `cliente`: TB_CLIENTES on the order's client, or none
    // (client 0: the client block stays blank). `sinValorar`: "Detalles SIN Valorar".
    Tprn_pedidocli(report::RecordSource* lineas, report::RecordSource* cabecera, report::RecordSource* control,
                   report::RecordSource* cliente, bool sinValorar, bool desglose, const shell::TMenuState& estado);

    report::DataField* QRPrecio;
    report::RichText* QRNotas;
};

}  // namespace documents::forms
