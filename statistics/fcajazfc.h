#pragma once
// Tf_cajazfc: "Resumen de Ventas ( Z) Entre Fechas por Clientes - Albaranes de Ventas", what
// one client bought on delivery notes between two dates, added up per article.
#include "statistics/clientefechas.h"

namespace statistics::forms {

class Tf_cajazfc : public TResumenCliente {
    Q_OBJECT
public:
    explicit Tf_cajazfc(QWidget* parent = nullptr);

protected:
    QString ImprimirLineaTicket(engine::TDvDbf& tabla) const override;
    void AjustarListado(Tprn_z2& listado) const override;
};

}  // namespace statistics::forms
