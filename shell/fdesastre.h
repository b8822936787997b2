#pragma once
// The re-synchronisation of articles and references (" Recuperación de Datos"): runs once,
// tells what it changed and closes. Its files that do not open leave it open, closed.
#include "platform/core/datalink.h"
#include "shell/fherramienta.h"

namespace shell::forms {

class TF_desastre : public TFHerramienta {
    Q_OBJECT
public:
    explicit TF_desastre(TMenuState& state, QWidget* parent = nullptr);
    void Btn_aceptarClick() override;

protected:
    void alAbrir() override;

private:
    platform::DataSource fuenteReferencias_;
    platform::qt::TDBGrid* gridReferencias = nullptr;
};

}  // namespace shell::forms
