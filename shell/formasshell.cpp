#include "shell/formasshell.h"

#include "shell/fconta.h"
#include "shell/fident.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"
#include "shell/menutabla.h"
#include "shell/preferencias.h"

namespace shell {

namespace {

constexpr int kSeccionParametros = 8;
constexpr int kBotonParametros = 1;

}  // namespace

void RegisterForms()
{
    RegisterVentanas();
    RegisterForm(kSeccionFecha, 0, [] {
        AbrirFechaTrabajo(*fMenu, fMenu);
        fMenu->MostrarEmpresa();
    });
    // The main window reloads the configuration file after it (its Recarga step); the
    // company and the network picture follow the accepted record and folder.
    RegisterForm(kSeccionParametros, kBotonParametros, [] {
        if (!Preferencias) return;
        AbrirParametros(*fMenu, *Preferencias, fMenu->CarpetaPrograma, fMenu);
        fMenu->MostrarEmpresa();
        fMenu->MostrarRed();
    });
}

}  // namespace shell
