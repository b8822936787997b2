#pragma once
// Tf_cajazf_reg: "Resumen de Regalos (PVP = 0)  entre Fechas", the per-article summary of
// the gifts: the lines whose amount is zero, from cash and credit sales between two dates.
#include "statistics/resumenarticulos.h"

namespace statistics::forms {

class Tf_cajazf_reg : public TResumenArticulos {
    Q_OBJECT
public:
    explicit Tf_cajazf_reg(QWidget* parent = nullptr);

protected:
    QString TextoTotal() const override;
};

}  // namespace statistics::forms
