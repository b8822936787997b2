// The main window's state as the data module reads it (see menusettings.h).
#include "shell/menusettings.h"

#include "platform/qt/messagebox.h"

namespace shell {

// The getters read the state at each call, so a setting reloaded later is seen without building a
// new view.
std::string MenuSettingsView::DirDatos() const { return state_.DirDatos; }
std::string MenuSettingsView::DirRed() const { return state_.DirRed; }
int MenuSettingsView::AnoTrabajo() const { return state_.AnoTrabajo; }
std::array<std::int64_t, 4> MenuSettingsView::TiposIva() const { return state_.TiposIva; }
std::string MenuSettingsView::ModoPrecios() const { return state_.ModoPrecios; }
std::string MenuSettingsView::OpcionesGenerales() const { return state_.OpcionesGenerales.Texto(); }
std::string MenuSettingsView::IdxImpresoraTicket() const { return state_.IdxImpresoraTicket; }
// The qualified name is needed: inside this method a plain MD would mean the member itself. The
// text is taken as UTF-8.
void MenuSettingsView::MD(const std::string& text) { platform::qt::MD()->Inform(QString::fromStdString(text)); }

}  // namespace shell
