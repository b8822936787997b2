// The end of line entry: the whole sale's discount box at the foot of the screen and the
// discount carried to every line. (A click on the large total is read as Esc is, in the key map.)
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "datamodel/cdbedit.h"
#include "datamodel/descuentocabecera.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "sales/descuentooperador.h"
#include "sales/f_venta.h"
#include "shell/menustate.h"

namespace sales::forms {

int TfVenta::DescuentoTecleado() const { return descuentoVenta_->text().trimmed().toInt(); }

void TfVenta::Btn_TerminaClick() { descuentoVenta_->setFocus(); }

void TfVenta::TotalesDelModulo() { (dm_.*tipo_.recalcularTotales)(); }

void TfVenta::DTOEnter()
{
    stock_->hide();
    panelLinea_->hide();
    dtoPendiente_ = true;
    if (!tipo_.descuentoDelCliente) {
        dtoEntrada_ = DescuentoTecleado();
        TotalesDelModulo();
    } else {
        TotalesDelModulo();
        dtoEntrada_ = DescuentoTecleado();
        // The client's own discount is proposed; left as it is, it still counts as typed.
        const std::int64_t cliente = cab_.FieldByName("DTO_CLI").AsInteger();
        if (cliente != 0) cab_.FieldByName("DTO").SetAsInteger(cliente);
    }
    VisorImporte();
}

void TfVenta::DTOExit()
{
    if (!dtoPendiente_) return;
    dtoPendiente_ = false;
    const int dto = static_cast<int>(DescuentoPermitido(DescuentoTecleado(), menu_.Restringido, menu_.DtoMaximoOperador));
    cab_.FieldByName("DTO").SetAsInteger(dto);
    if (dto != dtoEntrada_) {
        datamodel::AplicarDescuentoCabecera(det_, static_cast<double>(cab_.FieldByName("DTO").AsInteger()),
                                            DocumentoVenta());
        FiltroDetalles();
        TotalesDelModulo();
    }
    VisorImporte();
    AbrirCobro();
    // The cash ticket's head and lines go out now when tickets print by themselves; the
    // totals follow when the sale is finished.
    const shell::TOpciones& op = menu_.OpcionesGenerales;
    if (tipo_.ticketAlDescuento && op.Si(shell::Opcion::ImpresionAutomatica) && !op.Si(shell::Opcion::FacturacionDirecta))
        tickets_->ImprimirCabeceraTicket();
}

void TfVenta::AbrirCobro()
{
    // The payment panel takes the sale from here: while it shows, line entry and the header
    // stay closed to the cashier.
    panelCobro_->show();
    panelLinea_->setEnabled(false);
    panelCabecera()->setEnabled(false);
    descuentoVenta_->setReadOnly(true);
    AbrirPanelCobro();
}

}  // namespace sales::forms
