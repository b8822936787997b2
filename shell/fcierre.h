#pragma once
// The annual closing form (" Cierre del Ejercicio Actual"): "&Cerrar Año" runs the closing
// with its gauge and closes the form; Esc leaves, Enter does nothing.
#include <QString>

#include "platform/qt/formbase.h"
#include "shell/menustate.h"

class QProgressBar;
class QPushButton;
class QWidget;

namespace shell::forms {

class TF_Cierre : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TF_Cierre(TMenuState& state, QWidget* parent = nullptr);
    void Btn_aceptarClick();
    static QString ErrorBloqueoText();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void crearControles();
    void colocarControles();
    void conectarControles();

    TMenuState& state_;
    bool cerrada_ = false;
    QWidget* panel_a = nullptr;
    QProgressBar* grealizado = nullptr;
    QPushButton* btn_aceptar = nullptr;
    QPushButton* btn_cancelar = nullptr;
};

}  // namespace shell::forms
