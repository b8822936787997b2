#include <memory>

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

void RegisterCopias()
{
    RegisterCopiaDiaria([](const std::string& archivo) {
        if (fMenu) CopiaDiaria(*fMenu, archivo);
    });
    RegisterForm(kMantenimiento, 2, opener<forms::Tib_zip>());
    RegisterForm(kMantenimiento, 3, opener<forms::Tib_unzip>());
    RegisterForm(kMantenimiento, 6, opener<forms::TF_RCOPIA>());
    RegisterForm(kMantenimiento, 7, opener<forms::TF_BCOPIA>());
    RegisterForm(kMantenimiento, 8, opener<forms::TF_ACTUALIZA>());
}

}  // namespace shell
