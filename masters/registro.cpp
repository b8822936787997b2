#include "masters/registro.h"

#include <memory>

#include "masters/ffamilias.h"
#include "masters/ffarticulos.h"
#include "masters/ffclientes.h"
#include "masters/ffpagos.h"
#include "masters/ffproveedores.h"
#include "masters/fxls.h"
#include "masters/mtarifa.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"

namespace masters {

namespace {
// Created, shown modally and freed; the form opens and closes its own tables.
template <class Form> shell::FormOpener opener()
{
    return [] {
        auto form = std::make_unique<Form>(shell::fMenu);
        form->exec();
    };
}
}  // namespace

void RegisterForms()
{
    shell::RegisterForm(1, 1, opener<forms::TF_Articulos>());
    shell::RegisterForm(1, 2, opener<forms::TF_Familias>());
    shell::RegisterForm(2, 1, opener<forms::TF_Proveedores>());
    shell::RegisterForm(3, 1, opener<forms::TF_Clientes>());
    shell::RegisterForm(3, 5, opener<forms::TF_Fpagos>());
    shell::RegisterForm(8, 2, opener<forms::TM_Tarifa>());
    // Modeless and freed on close; the main window brings an open one forward instead.
    shell::RegisterForm(shell::extra::kSeccion, shell::extra::kImportacionXls, [] {
        auto* form = new forms::Tfxls(shell::fMenu);
        form->show();
    });
    RegisterCounterForms();
}

}  // namespace masters
