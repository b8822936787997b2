/*
 * Connects the backup code to the rest of the shell: it registers the routine that makes a daily
 * copy and the openers of five forms, each under kMantenimiento and a second number that must stay
 * unique within it.
 */
#include "shell/abrirmodal.h"
#include "shell/copias.h"
#include "shell/copias_actualiza.h"
#include "shell/copias_bdiaria.h"
#include "shell/copias_rdiaria.h"
#include "shell/copias_unzip.h"
#include "shell/copias_zip.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"

namespace shell {

namespace {

constexpr int kMantenimiento = 9;

}  // namespace

void RegisterCopias()
{
    RegisterCopiaDiaria([](const std::string& archivo) {
        // fMenu is looked up at each call, so registering may come before the menu exists. Without
        // a menu no copy is made.
        if (fMenu) CopiaDiaria(*fMenu, archivo);
    });
    RegisterForm(kMantenimiento, 2, OpenerModal<forms::Tib_zip>());
    RegisterForm(kMantenimiento, 3, OpenerModal<forms::Tib_unzip>());
    RegisterForm(kMantenimiento, 6, OpenerModal<forms::TF_RCOPIA>());
    RegisterForm(kMantenimiento, 7, OpenerModal<forms::TF_BCOPIA>());
    RegisterForm(kMantenimiento, 8, OpenerModal<forms::TF_ACTUALIZA>());
}

}  // namespace shell
