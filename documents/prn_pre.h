#pragma once
// Tprn_presupuesto: "Presupuestos", a quote (or its pro-forma invoice) on A4: the shop's and
// the client's blocks, the number and date line, one line per article with its quantity,
// reference, description, price, discount and amount, and at the foot of every page the
// totals, either broken down by tax slot or as one total. Nothing prints for a quote
// without lines.
#include "documents/hojaventa.h"

namespace documents::forms {

// What the opener chose for one printing.
struct PartesPresupuesto {
    bool proforma = false;    // "Fact. Proforma" instead of the quote's titles
    bool sinValorar = false;  // "Detalles SIN Valorar": no prices nor amounts
    bool desglose = true;     // "Desglosar Impuestos": the tax breakdown instead of one total
};

class Tprn_presupuesto : public HojaVenta {
public:
    // `lineas`: TB_PRE_DET limited to the quote; `cabecera`: TB_PRE_CAB on it; `control`:
    // TB_CONTROL on the work year; `cliente`: TB_CLIENTES on the quote's client, or none
    // (client 0: the client block stays blank).
    Tprn_presupuesto(report::RecordSource* lineas, report::RecordSource* cabecera, report::RecordSource* control,
                     report::RecordSource* cliente, const PartesPresupuesto& partes, const shell::TMenuState& estado);

    report::ImageElement* QRImagePie;
    report::DataField *QRPrecio, *QRDto, *QRImporte;
    report::Label *lb_dto, *lb_dto1;
};

}  // namespace documents::forms
