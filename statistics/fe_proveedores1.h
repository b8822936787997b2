#pragma once
// TFE_Proveedores1: every till payment of the work year, month by month, after a note that
// the reading may take long; the panel `pn_proceso` shows while the payments are read.
#include "statistics/estadmensual.h"

class QWidget;

namespace statistics::forms {

class TFE_Proveedores1 : public TEstadMensual {
    Q_OBJECT
public:
    explicit TFE_Proveedores1(QWidget* parent = nullptr);
    ~TFE_Proveedores1() override;

    QLabel* lb_nota;  // the three lines of the note
    QWidget* pn_proceso;

protected:
    SumasMensuales Sumar() override;
    void AntesDeSumar() override;
    void DespuesDeSumar() override;
};

}  // namespace statistics::forms
