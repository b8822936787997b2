/*
 * Connects menu positions to functions that create a form and run it modally. RegisterForms only
 * stores these openers, so a form is built when its entry is chosen and shell::fMenu is read at
 * that moment. AbrirCobrosPendientes can also be called directly with a client.
 */
#include "documents/registro.h"

#include <memory>

#include "documents/apcdto.h"
#include "documents/f_ped_cli.h"
#include "documents/f_pto.h"
#include "documents/facturacion.h"
#include "documents/ffactura_registro.h"
#include "documents/fimpagados.h"
#include "documents/impresionfactura.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"

namespace documents {

void AbrirCobrosPendientes(const std::string& cliente)
{
    // The client is set before exec() because that call returns only once the form is closed.
    auto form = std::make_unique<forms::Tf_impagados>(shell::fMenu);
    form->ClientePendiente = cliente;
    form->exec();
}

void RegisterForms()
{
    shell::RegisterForm(7, 3, [] { AbrirCobrosPendientes(""); });
    RegistrarImpresorFacturas(ImprimirFacturaActual);
    shell::RegisterForm(5, 5, [] {
        forms::TA_PCDTO form(shell::fMenu);
        form.exec();
    });
    RegistrarFacturacion();
    shell::RegisterForm(4, 4, [] {
        forms::Tf_ppto form(shell::fMenu);
        form.exec();
    });
    shell::RegisterForm(4, 6, [] {
        forms::Tf_pedcli form(shell::fMenu);
        form.exec();
    });
}

}  // namespace documents
