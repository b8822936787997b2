#include <memory>

#include "shell/fcierre.h"
#include "shell/fdesastre_menu.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"
#include "shell/fsort.h"
#include "shell/mantenimiento.h"

namespace shell {

namespace {

constexpr int kMantenimiento = 9;
constexpr int kSincronizar = 4;
constexpr int kCierreAnual = 5;

// Created over the main window's state, shown modally and freed.
template <class Form> FormOpener opener()
{
    return [] {
        if (!fMenu) return;
        auto form = std::make_unique<Form>(*fMenu, fMenu);
        form->exec();
    };
}

}  // namespace

void RegisterMantenimiento()
{
    RegisterForm(kSeccionOrdenar, kBotonOrdenar, opener<forms::Tf_sort>());
    RegisterForm(kMantenimiento, kSincronizar, opener<forms::TF_M_Desastre>());
    RegisterForm(kMantenimiento, kCierreAnual, opener<forms::TF_Cierre>());
}

}  // namespace shell
