#pragma once
// Tf_cajaif: " Información de la  Caja entre Fechas por Impuestos", the net base and the tax
// of each of the four tax slots and the grand total of the sales of a range of dates (cash
// sales, delivery notes or both), as two charts and the "Caja Total : " line, and their tax
// summary ticket with the company head on F12.
#include "statistics/resumentotales.h"
#include "statistics/totalesfechas.h"

class QGroupBox;
class QRadioButton;

namespace platform::qt {
class TGraficoBarras;
}

namespace statistics::forms {

class Tf_cajaif : public TResumenTotales {
    Q_OBJECT
public:
    explicit Tf_cajaif(QWidget* parent = nullptr);

    QGroupBox* Seleccion;
    QRadioButton* Seleccion_Todas;
    QRadioButton* Seleccion_Contado;
    QRadioButton* Seleccion_Credito;
    platform::qt::TGraficoBarras* Chart1;  // net bases
    platform::qt::TGraficoBarras* Chart2;  // taxes
    QLabel* lb_total;
    QPushButton* Btn_Imprimir;  // "F12"

    const TotalesImpuestos& Totales() const { return totales_; }
    SeleccionVentas Elegida() const;

protected:
    bool Preparar() override;
    bool Calcular(platform::DateTime desde, platform::DateTime hasta) override;
    QString MensajeFechaMal() const override;
    cash::MiembroTicket Miembro() const override;
    cash::TicketDatos DatosTicket() const override;

private:
    TotalesImpuestos totales_;
};

}  // namespace statistics::forms
