/*
 * The menu entries and the sale screens share one opener, which keeps the form alive until exec
 * returns; the menu entries pass an empty number.
 */
#include "documents/ffactura_registro.h"

#include "documents/facturacion.h"
#include "documents/ffactura.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"

namespace documents {

namespace {

constexpr int kFacturas = 5;

void Abrir(ClaseFactura clase, const std::string& numero)
{
    auto form = forms::CrearFacturacion(clase, shell::fMenu);
    // Set before exec, so the form already has the number when it is shown.
    form->FacturaAImprimir = numero;
    form->exec();
}

}  // namespace

void RegistrarFacturacion()
{
    shell::RegisterForm(kFacturas, 1, [] { Abrir(ClaseFactura::Tickets, ""); });
    shell::RegisterForm(kFacturas, 2, [] { Abrir(ClaseFactura::Albaranes, ""); });
    RegistrarFacturaAImprimir(Abrir);
}

}  // namespace documents
