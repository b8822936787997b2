// The daily cash form's count page and its two summary tickets.
#include <QLineEdit>

#include "cash/cuadrecajon.h"
#include "cash/resultado.h"
#include "cash/ticketresumen.h"
#include "cash/ticketscaja.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/qt/messagebox.h"
#include "shell/fmenu.h"

namespace cash::forms {

namespace {
datamodel::TDM_TABLAS& tablas() { return *datamodel::DM_TABLAS; }
constexpr int kOpcionValesTicket = 17;
}  // namespace

void TF_resultado::CuadreMostrado() { Cuadre->Sumar(); }

// The count is stored as the day's counted cash; a refused write shows why and leaves
// the stored value as it was.
void TF_resultado::btn_guardar_recuentoClick()
{
    // Only an open table with a current record can take the count; otherwise the click ends here
    // without a message.
    engine::TDvDbf& caja = tablas().TB_CAJA;
    if (!caja.Active() || caja.IsEmpty()) return;
    Escribir([&] {
        caja.Edit();
        // Escribir runs this as part of one write, so a throw from Edit, the assignment or Post is
        // dealt with in the same place.
        caja.FieldByName("REAL").SetAsFloat(Cuadre->TotalRecuento.toDouble());
        caja.Post();
    });
}

QString TF_resultado::RecalcularParaTicket()
{
    // The date is taken before the recomputation, so the ticket carries that of the record current
    // on entry, whatever RecalcularCaja does with the table.
    engine::TDvDbf& caja = tablas().TB_CAJA;
    const QString fecha = QString::fromStdString(caja.FieldByName("FECHA").AsString());
    RecalcularCaja();
    return fecha;
}

void TF_resultado::BOTON_TICKETClick()
{
    if (!shell::fMenu) return;
    // This has to come before the amounts and payment methods are read below, or the ticket would
    // show the figures from before the recomputation.
    const QString fecha = RecalcularParaTicket();
    datamodel::TDM_TABLAS& dm = tablas();
    const bool vales = shell::fMenu->OpcionesGenerales.En(kOpcionValesTicket) == 'S';
    const TicketDatos datos = TicketResumenCaja(LeerImportes(dm.TB_CAJA), LeerFormasPago(dm.TEMP_FP), vales, fecha);
    TicketResumen(MiembroResumenCaja(), datos, *shell::fMenu);
}

void TF_resultado::btn_imprimir_recuentoClick()
{
    if (!shell::fMenu) return;
    // Called before the loop copies the texts, so whatever it changes in them reaches the ticket.
    Cuadre->RellenarVacias();
    const QString fecha = RecalcularParaTicket();
    std::array<QString, 15> cuentas;
    // Cuadre->Cajas must hold at least the 15 entries of the array, in the order TicketRecuento
    // expects.
    for (std::size_t i = 0; i < cuentas.size(); ++i) cuentas[i] = Cuadre->Cajas[i]->text();
    TicketResumen(MiembroRecuentoCaja(), TicketRecuento(cuentas, Cuadre->TotalRecuento, fecha), *shell::fMenu);
}

}  // namespace cash::forms
