#pragma once
// Tprn_rcajafms: the per-family summary on Letter paper in landscape ("Resumen por
// Familias"): the logo, "RESUMEN DE CAJAS POR FAMILIAS" over the section's title, and per
// family its code, name, cost, sales, profit and units, with the sums of cost, sales and
// profit at the end (units are not summed). The printing form binds it to the work table
// of the page shown and titles the section.
#include "platform/qt/report.h"

namespace shell {
struct TMenuState;
}

namespace statistics::forms {

class Tprn_rcajafms : public report::Report {
public:
    explicit Tprn_rcajafms(const shell::TMenuState& estado);

    // The work table to print, in the order it is to print, and the section's title
    // ("OPERACIONES - TICKETS", "OPERACIONES - ALBARANES").
    void Enlazar(report::RecordSource* tabla, const QString& seccion);

    report::ImageElement* QRImage1;
    report::Label *lb_3, *QRLabel6;
    report::DataField *FAMILIA, *D_FAMILIA, *COSTO_CTDO, *VENTAS_CTDO, *BENEFIC_CTDO, *UDS;
    report::ExprField *CTDO_COSTO, *CTDO_VENTAS, *CTDO_BENEFIC;
};

}  // namespace statistics::forms
