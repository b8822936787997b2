/*
 * Runs each layer's registration in one fixed sequence, shell forms first and maintenance last,
 * and keeps no state of its own; main() calls it after startProgram() and before it constructs the
 * TfMenu window.
 */
#include "app/registro.h"

#include "cash/registro.h"
#include "documents/registro.h"
#include "masters/registro.h"
#include "purchasing/registro.h"
#include "reports/registro.h"
#include "sales/ventas.h"
#include "shell/copias.h"
#include "shell/dispositivos.h"
#include "shell/formasshell.h"
#include "shell/mantenimiento.h"
#include "shell/notas.h"
#include "statistics/registro.h"

namespace app {

void RegistrarTodo()
{
    shell::RegisterForms();
    sales::RegisterForms();
    masters::RegisterForms();
    documents::RegisterForms();
    shell::RegisterDispositivos();
    cash::RegisterForms();
    purchasing::RegisterForms();
    reports::RegisterForms();
    statistics::RegisterForms();
    shell::RegisterCopias();
    shell::RegisterNotas();
    shell::RegisterMantenimiento();
}

}  // namespace app
