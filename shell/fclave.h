#pragma once
// The login form: one masked key field and an accept button. The key is checked once,
// whichever way the form is left (accept button, Enter on the button, Esc, the window's
// own close): leaving the form never skips the check, and a refusal is shown once.
#include <array>
#include <string>

#include "platform/qt/formbase.h"
#include "shell/menustate.h"

class QLineEdit;
class QPushButton;

namespace shell::forms {

class TF_Clave : public platform::qt::TFormBase {
    Q_OBJECT
public:
    enum class Resultado { Pendiente, Completo, Restringido, Rechazado };

    explicit TF_Clave(TMenuState& state, QWidget* parent = nullptr);
    ~TF_Clave() override;

    Resultado resultado() const { return resultado_; }
    // Runs the check unless it already ran: sets Restringido and the operator, or shows
    // the refusal. Then closes the form.
    void Comprobar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void crearControles();
    void colocarControles();
    void conectarControles();
    void leerClavesOperador();
    void decidir();
    void rechazar();

    TMenuState& state_;
    QLineEdit* Edit2 = nullptr;
    QPushButton* BtnAceptar = nullptr;
    // ACCESO01..ACCESO10 of the work year, trimmed; empty when the control table could not
    // be read (then only the master key enters).
    std::array<std::string, 10> clavesOperador_;
    Resultado resultado_ = Resultado::Pendiente;
};

}  // namespace shell::forms
