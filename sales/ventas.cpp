#include "sales/ventas.h"

#include "datamodel/udatos.h"
#include "sales/f_venta.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"

namespace sales {

namespace {

constexpr int kMovimientos = 4;

// Created on the main window's settings, shown modally, freed when it closes.
template <class Pantalla> void abrir()
{
    Pantalla pantalla(*shell::fMenu, *datamodel::DM_TABLAS, shell::fMenu);
    pantalla.exec();
}

}  // namespace

void RegisterForms()
{
    shell::RegisterForm(kMovimientos, 1, [] { abrir<forms::Tf_vcdo>(); });
    shell::RegisterForm(kMovimientos, 2, [] { abrir<forms::Tf_vtdo>(); });
}

}  // namespace sales
