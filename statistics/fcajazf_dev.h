#pragma once
// Tf_cajazf_dev: "Resumen de Devoluciones entre Fechas", the per-article summary of
// the returns: the lines with a negative quantity, and their total, from cash and credit sales between two dates.
#include "statistics/resumenarticulos.h"

namespace statistics::forms {

class Tf_cajazf_dev : public TResumenArticulos {
    Q_OBJECT
public:
    explicit Tf_cajazf_dev(QWidget* parent = nullptr);

protected:
    QString TextoTotal() const override;
};

}  // namespace statistics::forms
