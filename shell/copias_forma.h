#pragma once
// What the manual backup and its restore share: the articles-only box, the list of places,
// the start, cancel and leave buttons, the gauge with the current file and the status
// line. One run at a time: while it runs the start button is disabled, Enter starts
// nothing, the form does not close, and "&Cancelar " raises the flag the archive layer
// reads between blocks (it then removes what it wrote).
#include <string>

#include "platform/qt/formbase.h"
#include "platform/qt/ziparchive.h"
#include "shell/menustate.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace shell::forms {

class TCopiaForma : public platform::qt::TFormBase {
    Q_OBJECT
public:
    bool enCurso() const { return enCurso_; }

protected:
    TCopiaForma(TMenuState& state, QWidget* parent);
    // Builds the shared controls with the form's own texts and names.
    void crearControles(const QString& textoArticulos, const QString& tituloLista, const QString& nombreInicio,
                        const QString& textoInicio, const QString& tituloProgreso, const QString& nombreArchivo,
                        const QString& nombreNota, const QString& textoNota);
    void colocarControles(const QString& tituloLista, const QString& tituloProgreso);
    void conectarControles();

    // The run itself (Enter and the start button come here while no run is going).
    virtual void ejecutar() = 0;

    // Marks the run started or ended and shows the buttons accordingly.
    void empezar(const QString& estado);
    void terminar();
    platform::qt::ZipProgreso progreso();
    void estado(const QString& texto);

    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void onLeave() override;

    TMenuState& state_;
    QCheckBox* S_arti = nullptr;
    QComboBox* lista_ = nullptr;
    QPushButton* btnInicio_ = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* btnsalir = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lbArchivo_ = nullptr;
    QLabel* nota_ = nullptr;
    QString textoNota_;
    QLabel* statusp_0 = nullptr;

private:
    void pulsarInicio();
    bool enCurso_ = false;
    bool cancelar_ = false;
};

}  // namespace shell::forms
