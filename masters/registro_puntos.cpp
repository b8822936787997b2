#include <memory>

#include "masters/fbarticulo.h"
#include "masters/feclientes1.h"
#include "masters/ffapuntos.h"
#include "masters/ffpuntos.h"
#include "masters/registro.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"

namespace masters {

void RegisterCounterForms()
{
    // The sale screen's points key: the amount and the step settings come from the main
    // window's settings; the form writes the new balance itself.
    shell::RegisterForm(kSeccionClientes, kPuntosVenta, [] {
        auto form = std::make_unique<forms::TF_APuntos>(shell::fMenu);
        form->Importe = shell::fMenu->ImportePuntos;
        form->EurosPorTramo = shell::fMenu->EurosPorTramo;
        form->PuntosPorTramo = shell::fMenu->PuntosPorTramo / 10000;
        form->exec();
    });
    // Spending points and the points list, shown in CLIENTES when the shop works with points.
    shell::RegisterForm(kSeccionClientes, kControlPuntos, [] {
        auto form = std::make_unique<forms::TF_Puntos>(shell::fMenu);
        form->exec();
    });
    shell::RegisterForm(kSeccionClientes, kResumenPuntos, [] {
        auto form = std::make_unique<forms::TFE_Clientes1>(shell::fMenu);
        form->exec();
    });
    shell::RegisterForm(kSeccionArticulos, kConsultaPrecio, [] {
        auto form = std::make_unique<forms::TFB_Articulo>(shell::fMenu);
        form->exec();
    });
}

}  // namespace masters
