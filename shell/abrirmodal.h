#pragma once
// The maintenance forms are opened one way: created over the main window's settings, shown
// modally and freed when they close.
#include <QWidget>
#include <memory>

#include "shell/fmenu.h"
#include "shell/formregistry.h"
#include "shell/menustate.h"

namespace shell {

// Creates Form over `state` with `padre` as its parent, shows it modally and frees it.
template <class Form> void AbrirModal(TMenuState& state, QWidget* padre)
{
    auto form = std::make_unique<Form>(state, padre);
    form->exec();
}

// The opener of Form over the main window; it does nothing while there is no main window.
template <class Form> FormOpener OpenerModal()
{
    return [] {
        if (fMenu) AbrirModal<Form>(*fMenu, fMenu);
    };
}

}  // namespace shell
