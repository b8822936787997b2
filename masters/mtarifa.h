#pragma once
// TM_Tarifa: the bulk change of one sale tariff of many articles (UTILIDADES). Three
// choices (the tariff changed, the value it starts from, raise or lower), a percentage and
// a range of families, codes or main references; "&Comenzar" (or Enter) checks them all
// before anything is opened, runs the change with the article file opened for this desktop
// alone (cambiotarifa.h) and closes the form whatever the outcome.
#include <array>

#include "platform/qt/formbase.h"

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace masters::forms {

class TM_Tarifa : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TM_Tarifa(QWidget* parent = nullptr);
    ~TM_Tarifa() override;

    QGroupBox *RadioGroup1, *RadioGroup2, *RadioGroup3, *rango;
    std::array<QRadioButton*, 6> Tarifas;      // "Precio de Venta 0".."5"
    std::array<QRadioButton*, 7> Bases;        // the same and "Precio de Costo"
    std::array<QRadioButton*, 2> Operaciones;  // raise, lower
    std::array<QRadioButton*, 4> Rangos;       // all, families, codes, references
    QLineEdit *Valor, *V_inicial, *v_final;
    QWidget* pn_rango;
    QProgressBar* grealizado;
    QPushButton *btn_aceptar, *btn_salir;

    void Btn_aceptarClick();
    void Btn_salirClick() { close(); }

protected:
    void onLeave() override { Btn_salirClick(); }
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildWidgets();
    void buildLayout();
    void buildConnections();

    void rangoElegido(int kind);
    int rangoActual() const;
    // A refusal: the error box, and the focus where the user mends it.
    void rechazar(const QString& text, QWidget* focus);
    void cerrarTablas();
};

}  // namespace masters::forms
