#pragma once
// The restore of the manual backup (COPIA.ZIP, or COPIA_ART.ZIP with the box ticked) from
// the program's COPIA folder or a chosen medium into the data folder. The data module's
// tables are closed first so that their files can be replaced; the form closes after one
// run or after a No to its question.
#include "shell/copias_forma.h"
#include "shell/restauracion.h"

namespace shell::forms {

class Tib_unzip : public TCopiaForma {
    Q_OBJECT
public:
    explicit Tib_unzip(TMenuState& state, QWidget* parent = nullptr);
    void BtnUnZipClick() { ejecutar(); }

    static QString PreguntaText();

protected:
    void ejecutar() override;
    void showEvent(QShowEvent* e) override;

private:
    // The restore with the settings' password, or with one typed for this archive.
    Restauracion restaurar(const std::string& archivo);
};

}  // namespace shell::forms
