#pragma once
// The deletion of daily copies: the "diaria" folder's archives listed by name; on Yes the
// selected one is deleted and the form stays open with the names it read at first. A
// delete that fails is said so.
#include "platform/qt/formbase.h"
#include "shell/menustate.h"

class QListWidget;
class QPushButton;

namespace shell::forms {

class TF_BCOPIA : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TF_BCOPIA(TMenuState& state, QWidget* parent = nullptr);

    void btn_aceptarClick();
    static QString PreguntaText();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void crearControles();
    void colocarControles();
    void conectarControles();

    TMenuState& state_;
    QListWidget* FileListBox1 = nullptr;
    QPushButton* btn_aceptar = nullptr;
    QPushButton* btn_cancelar = nullptr;
};

}  // namespace shell::forms
