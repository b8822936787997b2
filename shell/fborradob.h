#pragma once
// Descriptions in capitals ("Actualización de Descripciones"): every article's and every
// reference's description written in capitals; runs once and closes.
#include "shell/fherramienta.h"

namespace shell::forms {

class TF_Borradob : public TFHerramienta {
    Q_OBJECT
public:
    explicit TF_Borradob(TMenuState& state, QWidget* parent = nullptr);
    void Btn_aceptarClick() override;
};

}  // namespace shell::forms
