#pragma once
// TF_IMP_caja: the selection of the till-payments listing ("Pagos por Caja"): by supplier
// or by date, all payments or only the paid or the pending ones, between two bounds. Print
// (or Enter) filters TB_PAGOS, previews the listing and closes; a bound that is reversed
// or is not a code or a date is refused with its message and nothing is listed. Closing
// leaves TB_PAGOS unfiltered, in date order.
#include <QDialog>

#include "purchasing/seleccioncaja.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace purchasing::forms {

class TF_IMP_caja : public QDialog {
    Q_OBJECT
public:
    explicit TF_IMP_caja(QWidget* parent = nullptr);
    ~TF_IMP_caja() override;

    QRadioButton *RB_PROVEEDOR, *RB_FECHA;                   // "Selección"
    QRadioButton *RB_TODOS, *RB_REALIZADOS, *RB_PENDIENTES;  // what to print
    QLineEdit *EDIT1, *EDIT2;                                // "Desde", "Hasta"
    QPushButton *Btn_Imprimir, *Btn_Salir;

    SeleccionPor Seleccion() const;
    PagosListados Listados() const;
    // The filter the last print set (empty when none was set).
    const std::string& UltimoFiltro() const { return ultimoFiltro_; }

    void Imprimir();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int r) override;

private:
    void buildWidgets();
    void buildLayout();
    void buildConnections();
    // Applies the current "Selección": its order, its kind of bounds and their defaults.
    void AplicarSeleccion();
    void restablecer();

    std::string ultimoFiltro_;
    bool restablecida_ = false;
};

}  // namespace purchasing::forms
