#include "shell/formasshell.h"

#include "shell/fident.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"
#include "shell/menutabla.h"

namespace shell {

void RegisterForms()
{
    RegisterForm(kSeccionFecha, 0, [] {
        AbrirFechaTrabajo(*fMenu, fMenu);
        fMenu->MostrarEmpresa();
    });
}

}  // namespace shell
