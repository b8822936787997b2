#pragma once
// The chooser of the two printed sales listings (cash sales' simplified invoices, credit
// sales' delivery notes). Aceptar or Enter opens the chosen listing and the chooser stays,
// back on the first choice; Cancelar or Esc closes it.
#include "platform/qt/formbase.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace shell::forms {

class TF_L_VENTAS : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TF_L_VENTAS(QWidget* parent = nullptr);
    void AceptarClick();
    int Eleccion() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void rellenar();
    QGroupBox* grupo_ = nullptr;
    QRadioButton* opciones_[2] = {};
    QPushButton* aceptar_ = nullptr;
    QPushButton* cancelar_ = nullptr;
};

}  // namespace shell::forms
