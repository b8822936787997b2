#pragma once
// The restore of a daily copy: the "diaria" folder's archives listed by name, the chosen
// one's full path shown, and on Yes the data module's tables closed (as the manual restore
// closes them) and the archive extracted into the data folder. The form closes after its
// question, whatever the answer.
#include "platform/qt/formbase.h"
#include "platform/qt/ziparchive.h"
#include "shell/menustate.h"
#include "shell/restauracion.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace shell::forms {

class TF_RCOPIA : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TF_RCOPIA(TMenuState& state, QWidget* parent = nullptr);

    void Btn_aceptarClick();
    // Restores the archive named in Label2 and says how it went.
    void RestaurarCopiaDiaria();
    static QString PreguntaText();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The restore with the settings' password, or with one typed for this archive.
    Restauracion restaurar(const std::string& archivo);
    void crearControles();
    void colocarControles();
    void conectarControles();
    void seleccionCambiada();

    TMenuState& state_;
    QListWidget* FileListBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* BtnZip = nullptr;
    QPushButton* btnsalir = nullptr;
};

}  // namespace shell::forms
