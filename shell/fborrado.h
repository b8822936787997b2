#pragma once
// Stock reset ("Borrado de Stock"): every article's current stock, and optionally its
// initial stock, to zero; runs once and closes.
#include "shell/fherramienta.h"

namespace shell::forms {

class TF_Borrado : public TFHerramienta {
    Q_OBJECT
public:
    explicit TF_Borrado(TMenuState& state, QWidget* parent = nullptr);
    void Btn_aceptarClick() override;
};

}  // namespace shell::forms
