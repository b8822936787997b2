#pragma once
// The chooser of the data tools ("Verificación de Datos"): re-synchronisation, the sale
// check, stock reset, purge of articles and descriptions in capitals. The stock reset,
// the purge and the sale check are refused, with no message, to a restricted login above
// security level 0; after the chosen tool closes the chooser closes.
#include "platform/qt/formbase.h"
#include "shell/menustate.h"

class QPushButton;
class QRadioButton;
class QButtonGroup;

namespace shell::forms {

class TF_M_Desastre : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TF_M_Desastre(TMenuState& state, QWidget* parent = nullptr);
    void btn_aceptarClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void crearControles();
    void colocarControles();
    void conectarControles();

    TMenuState& state_;
    QButtonGroup* seleccion = nullptr;
    QPushButton* btn_aceptar = nullptr;
    QPushButton* btn_cancelar = nullptr;
};

}  // namespace shell::forms
