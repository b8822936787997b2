#pragma once
// Tprn_rcajafms: the per-family summary on Letter paper in landscape ("Resumen por
// Familias"): the logo, "RESUMEN DE CAJAS POR FAMILIAS" over the section's title, and per
// family its code, name, cost, sales, profit and units, with the totals of cost, sales and
// profit at the end (units are not summed). The printing form binds it to the work table
// of the page shown, titles the section and gives it the totals its labels show.
#include "platform/qt/report.h"
#include "statistics/resumenfamilias.h"

namespace shell {
struct TMenuState;
}

namespace statistics::forms {

class Tprn_rcajafms : public report::Report {
public:
    explicit Tprn_rcajafms(const shell::TMenuState& estado);

    // The work table to print, in the order it is to print, the section's title
    // ("OPERACIONES - TICKETS", "OPERACIONES - ALBARANES") and the section's totals. The
    // totals print as the screen shows them, summed from the lines themselves: the rows,
    // each rounded to the cent once, may add up to a cent or two apart from them.
    void Enlazar(report::RecordSource* tabla, const QString& seccion, const TotalesFamilias& totales);

    report::ImageElement* QRImage1;
    report::Label *lb_3, *QRLabel6;
    report::DataField *FAMILIA, *D_FAMILIA, *COSTO_CTDO, *VENTAS_CTDO, *BENEFIC_CTDO, *UDS;
    report::ExprField *CTDO_COSTO, *CTDO_VENTAS, *CTDO_BENEFIC;
};

}  // namespace statistics::forms
