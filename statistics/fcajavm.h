#pragma once
// Tf_cajavm: " Información de la  Caja entre Fechas por Vendedores", the cash and credit
// sales of a range of dates per seller (operators 1 to 20) with the two grand totals, on a
// summary page and as two charts, and their seller ticket on F12 (also before a
// computation, with zeros).
#include <array>

#include "statistics/resumentotales.h"
#include "statistics/totalesfechas.h"

class QTabWidget;

namespace platform::qt {
class TGraficoBarras;
}

namespace statistics::forms {

class Tf_cajavm : public TResumenTotales {
    Q_OBJECT
public:
    explicit Tf_cajavm(QWidget* parent = nullptr);

    QTabWidget* paginas;
    QWidget* pag_resumen;                           // "Resumen"
    QWidget* pag_graficos;                          // "Gráficos"
    std::array<QLabel*, kVendedores> CTO{}, CDO{};  // CTO_01 .. CTO_20, CDO_01 .. CDO_20
    QLabel* CTO_TT;
    QLabel* CDO_TT;
    platform::qt::TGraficoBarras* Chart1;  // "Fact.Simp."
    platform::qt::TGraficoBarras* Chart2;  // "Albaranes"
    QPushButton* Btn_Imprimirt;            // "F12"

    const TotalesVendedores& Totales() const { return totales_; }
    // The ten colours of the sellers' bars, repeated for sellers 11 to 20.
    static QColor ColorVendedor(int vendedor);

protected:
    bool Preparar() override;
    bool Calcular(platform::DateTime desde, platform::DateTime hasta) override;
    QString MensajeFechaMal() const override;
    bool F12SinCalculo() const override { return true; }
    cash::MiembroTicket Miembro() const override;
    cash::TicketDatos DatosTicket() const override;

private:
    TotalesVendedores totales_;
};

}  // namespace statistics::forms
