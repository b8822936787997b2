#pragma once
// The request for a new version: after its question, the last full manual backup
// (COPIA\copia.zip) goes to the technical support in a mail the user sees and sends in the
// desktop's mail program (xdg-email); without one, a message gives the archive's path so
// that it can be sent by hand.
#include <map>
#include <string>

#include "platform/qt/formbase.h"
#include "shell/menustate.h"

class QPushButton;

namespace shell::forms {

inline constexpr const char* kCorreoSoporte = "soporte@vendaro.es";

// Sends the mail the pairs describe ("to", "subject", "body", "attachment0", ...); false
// when no mail program could be started (the user has been told).
bool EnviarCopiaSoporte(QWidget* owner, const std::map<std::string, std::string>& lista);

class TF_ACTUALIZA : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TF_ACTUALIZA(TMenuState& state, QWidget* parent = nullptr);

    void btn_aceptarClick();
    static QString PreguntaText();
    // The mail's pairs for this shop (company and version from the main window).
    std::map<std::string, std::string> Mensaje() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void crearControles();
    void colocarControles();
    void conectarControles();

    TMenuState& state_;
    QPushButton* btn_aceptar = nullptr;
    QPushButton* btn_cancelar = nullptr;
};

}  // namespace shell::forms
