#pragma once
// What the purchases form's files share: its two tables, the messages it shows and the
// shop's options it follows.
#include <QString>

#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "engine/udvfds.h"
#include "masters/menu.h"
#include "platform/core/dataset.h"
#include "platform/core/money.h"
#include "platform/qt/messagebox.h"
#include "shell/opciones.h"

namespace purchasing::forms::compra {

using datamodel::campos::D;
using datamodel::campos::S;
using masters::DeAnsi;
using masters::Menu;
using platform::DataSetState;
using platform::Money;
using platform::qt::MD;

inline datamodel::TDM_TABLAS& tablas() { return *datamodel::DM_TABLAS; }

inline char perfil() { return Menu().OpcionesGenerales.En(shell::Opcion::Perfil); }
inline bool conDecimales() { return Menu().OpcionesGenerales.Si(shell::Opcion::DecimalesCantidad); }

inline bool editando(const engine::TDvDbf& t) { return platform::isEditState(t.State()); }

}  // namespace purchasing::forms::compra
