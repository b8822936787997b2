#pragma once
// The manual backup: the whole data folder as COPIA.ZIP, or the references and articles
// files as COPIA_ART.ZIP, into the program's COPIA folder or a chosen medium. The place
// chosen is remembered in "Vendaro.INI" ([Seguridad] "Copia Segunridad", the list entry's
// index) when that file exists. The form closes after one run.
#include "shell/copias_forma.h"

namespace shell::forms {

class Tib_zip : public TCopiaForma {
    Q_OBJECT
public:
    explicit Tib_zip(TMenuState& state, QWidget* parent = nullptr);
    void BtnZipClick() { ejecutar(); }

protected:
    void ejecutar() override;
    void showEvent(QShowEvent* e) override;

private:
    // No password in the settings: the backup does not start and the box says how to set one.
    void rechazarSinClave();
    std::string archivoIni() const;
    int indiceGuardado_ = -1;
};

}  // namespace shell::forms
