#pragma once
// TPRN_TICKET_VARIOS3: "Resumen de Caja (Cuadre)", the 76 mm summary ticket of a Windows
// ticket printer: two centred titles and a band of three right-aligned columns per row.
// The caller fills the three lists in step (one element of each per row) and ends them with
// an empty row: the last row is never printed.
#include <QStringList>

#include "platform/qt/report.h"

namespace cash::forms {

class TPRN_TICKET_VARIOS3 : public report::Report {
public:
    TPRN_TICKET_VARIOS3();

    report::Label* label_titulo;
    report::Label* label_titulo1;
    report::Label* label_det_a;
    report::Label* label_det_a1;
    report::Label* label_det_a2;

    QStringList lista_det_a;
    QStringList lista_det_a1;
    QStringList lista_det_a2;
    int linea_actual = 0;

private:
    bool QuickRepNeedData();
};

}  // namespace cash::forms
