#pragma once
// Purge of articles ("Borrado de Artículos"): the articles whose stock is zero (and whose
// initial stock is zero too, by choice), then every reference left without an article.
// The form stays open; Enter runs it again.
#include "shell/fherramienta.h"

namespace shell::forms {

class TF_Borradoa : public TFHerramienta {
    Q_OBJECT
public:
    explicit TF_Borradoa(TMenuState& state, QWidget* parent = nullptr);
    void Btn_aceptarClick() override;

protected:
    bool enterArranca() const override { return true; }
};

}  // namespace shell::forms
