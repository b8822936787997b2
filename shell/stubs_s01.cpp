// Placeholders until the settings, year record and login land: defaults only.
#include "shell/ajustesini.h"
#include "shell/ejercicio.h"
#include "shell/login.h"
#include "shell/menusettings.h"
#include "shell/preferencias.h"

#include "platform/core/inifile.h"
#include "platform/qt/messagebox.h"

namespace shell {

TPreferencias* Preferencias = nullptr;

TPreferencias::TPreferencias(const std::string&, const std::string&) : General(kOpcionesPorDefecto), CodigoCajon("0") {}
TPreferencias::~TPreferencias() = default;

void CargarAjustesInicio(TMenuState& state, const TPreferencias& prefs, const std::string& carpeta)
{
    state.OpcionesGenerales = prefs.General;
    state.DirAplicacion = carpeta;
    state.DirDatos = carpeta + "Datos";
}
void RecargarAjustes(TMenuState& state, const TPreferencias& prefs, const std::string&) { state.OpcionesGenerales = prefs.General; }

void CargarParametros(TMenuState& state) { state.TiposIva = {210000, 100000, 40000, 0}; }
void RecargarEjercicio(TMenuState&) {}
bool Acceso(TMenuState&) { return true; }

std::string MenuSettingsView::DirDatos() const { return state_.DirDatos; }
std::string MenuSettingsView::DirRed() const { return state_.DirRed; }
int MenuSettingsView::AnoTrabajo() const { return state_.AnoTrabajo; }
std::array<std::int64_t, 4> MenuSettingsView::TiposIva() const { return state_.TiposIva; }
std::string MenuSettingsView::ModoPrecios() const { return state_.ModoPrecios; }
std::string MenuSettingsView::OpcionesGenerales() const { return state_.OpcionesGenerales.Texto(); }
std::string MenuSettingsView::IdxImpresoraTicket() const { return state_.IdxImpresoraTicket; }
void MenuSettingsView::MD(const std::string& text)
{
    platform::qt::TMessageBox box;
    box.Inform(QString::fromStdString(text));
}

}  // namespace shell
