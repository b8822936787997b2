#pragma once
// TF_IMP_ACDTO1: the delivery notes pending invoicing, printed from the automatic invoicing
// form. It owns no table: it prints the credit-sale headers as that form leaves them (open,
// filtered to the delivery notes of a client without invoice number), by number or by date,
// on the one-list layout with the tax breakdown and without the logo. It sets no filter and
// clears none; the order it chose stays on the table for the invoicing form.
#include "platform/qt/formbase.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace reports::forms {

class TF_IMP_ACDTO1 : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TF_IMP_ACDTO1(QWidget* parent = nullptr);

    QGroupBox* Seleccion;
    QPushButton* Btn_Imprimir;
    QPushButton* btn_salir;

    // The list previewed; the form closes after it.
    void Imprimir();

protected:
    void onLeave() override;  // Esc
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void elegir(int item);
    QButtonGroup* grupo_;
    bool mostrado_ = false;
};

}  // namespace reports::forms
