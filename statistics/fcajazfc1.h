#pragma once
// Tf_cajazfc1: "Resumen de Articulos comprados por Cliente", one client's delivery-note lines
// between two dates, one row a line: the note, its date, the article, units and amount.
#include "statistics/clientefechas.h"

namespace statistics::forms {

class Tf_cajazfc1 : public TResumenCliente {
    Q_OBJECT
public:
    explicit Tf_cajazfc1(QWidget* parent = nullptr);

protected:
    QString ImprimirLineaTicket(engine::TDvDbf& tabla) const override;
    void AjustarListado(Tprn_z2& listado) const override;
};

}  // namespace statistics::forms
