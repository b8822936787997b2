/*
 * Adapts the live TMenuState to the TMenuSettings interface, so the data module can read settings
 * and show messages without knowing the main window. It keeps only a reference, so the state must
 * outlive the view.
 */
#pragma once
// The main window's state as the data module reads it.
#include "datamodel/udatos_settings.h"
#include "shell/menustate.h"

namespace shell {

class MenuSettingsView : public TMenuSettings {
public:
    explicit MenuSettingsView(TMenuState& state) : state_(state) {}
    std::string DirDatos() const override;
    std::string DirRed() const override;
    int AnoTrabajo() const override;
    std::array<std::int64_t, 4> TiposIva() const override;
    std::string ModoPrecios() const override;
    std::string OpcionesGenerales() const override;
    std::string IdxImpresoraTicket() const override;
    void MD(const std::string& text) override;

private:
    TMenuState& state_;
};

}  // namespace shell
