#include "documents/registro.h"

#include <memory>

#include "documents/facturacion.h"
#include "documents/fimpagados.h"
#include "documents/impresionfactura.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"

namespace documents {

void AbrirCobrosPendientes(const std::string& cliente)
{
    auto form = std::make_unique<forms::Tf_impagados>(shell::fMenu);
    form->ClientePendiente = cliente;
    form->exec();
}

void RegisterForms()
{
    shell::RegisterForm(7, 3, [] { AbrirCobrosPendientes(""); });
    RegistrarImpresorFacturas(ImprimirFacturaActual);
}

}  // namespace documents
