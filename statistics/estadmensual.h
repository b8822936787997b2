#pragma once
// What the client and supplier monthly statistics share: twelve monthly bars "Enero".."Dic."
// on the chart `Chart1`, the total label `lb_total` (a prefix, the total in "%8.2n" and the
// currency word of option 26), "F5" computing and "Esc" leaving. Each form says what it sums.
#include <QString>

#include "platform/qt/formbase.h"
#include "statistics/sumasmensuales.h"

class QLabel;
class QPushButton;
class QHBoxLayout;
class QVBoxLayout;

namespace platform::qt {
class TGraficoBarras;
}

namespace statistics::forms {

class TEstadMensual : public platform::qt::TFormBase {
    Q_OBJECT
public:
    TEstadMensual(const QString& caption, const QString& titulo, const QString& prefijo, QWidget* parent = nullptr);

    platform::qt::TGraficoBarras* Chart1;
    QLabel* lb_total;
    QPushButton* Btn_aceptar;  // "F5"
    QPushButton* Btn_salir;    // "Esc"

    // F5: the sums, the bars and the total; a failure is reported and leaves them as they were.
    void Btn_aceptarClick();
    void Btn_salirClick() { close(); }

protected:
    // The sums of this form; may throw.
    virtual SumasMensuales Sumar() = 0;
    // Whether there is anything to sum (a party shown).
    virtual bool PuedeSumar() const { return true; }
    virtual void AntesDeSumar() {}
    virtual void DespuesDeSumar() {}
    // No bars and an empty total.
    void Limpiar();
    // Where each form lays out its own controls, above the chart.
    QVBoxLayout* Cabeza() const { return cabeza_; }
    // The row of buttons under the chart.
    QHBoxLayout* Botones() const { return botones_; }

    void onAccept() override { Btn_aceptarClick(); }

private:
    void Mostrar(const SumasMensuales& s);
    QString prefijo_;
    QVBoxLayout* cabeza_;
    QHBoxLayout* botones_;
};

}  // namespace statistics::forms
