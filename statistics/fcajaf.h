#pragma once
// Tf_cajaf: " Información de la  Caja entre dos fechas ", four totals of a range of dates
// (cash sales, delivery notes, pending collections, till payments in cash) as four bars, the
// sum of the two sale totals under them with the shop's currency word, and their summary
// ticket on F12.
#include "statistics/resumentotales.h"
#include "statistics/totalesfechas.h"

namespace platform::qt {
class TGraficoBarras;
}

namespace statistics::forms {

class Tf_cajaf : public TResumenTotales {
    Q_OBJECT
public:
    explicit Tf_cajaf(QWidget* parent = nullptr);

    platform::qt::TGraficoBarras* Chart1;
    QLabel* lb_total;
    QPushButton* Btn_Imprimir;  // "F12"

    const TotalesCaja& Totales() const { return totales_; }

protected:
    bool Preparar() override;
    bool Calcular(platform::DateTime desde, platform::DateTime hasta) override;
    cash::MiembroTicket Miembro() const override;
    cash::TicketDatos DatosTicket() const override;

private:
    TotalesCaja totales_;
};

}  // namespace statistics::forms
