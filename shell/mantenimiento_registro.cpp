/*
 * Ties three maintenance forms to their section and button numbers, each through a modal opener,
 * so that the form registry can open them by those numbers.
 */
#include "shell/abrirmodal.h"
#include "shell/fcierre.h"
#include "shell/fdesastre_menu.h"
#include "shell/formregistry.h"
#include "shell/fsort.h"
#include "shell/mantenimiento.h"

namespace shell {

namespace {

// These numbers must match the rows of section 9 in the menu table, where button 4 is
// TF_M_Desastre and button 5 is TF_Cierre.
constexpr int kMantenimiento = 9;
constexpr int kSincronizar = 4;
constexpr int kCierreAnual = 5;

}  // namespace

void RegisterMantenimiento()
{
    RegisterForm(kSeccionOrdenar, kBotonOrdenar, OpenerModal<forms::Tf_sort>());
    RegisterForm(kMantenimiento, kSincronizar, OpenerModal<forms::TF_M_Desastre>());
    RegisterForm(kMantenimiento, kCierreAnual, OpenerModal<forms::TF_Cierre>());
}

}  // namespace shell
