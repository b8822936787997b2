// Changing only the payment of a stored sale (F4 on a sale other than the run's last one):
// the payment panel opens on the sale as it is stored, with no line entry and no discount
// step, and the finish stores the new methods and amounts in its header.
#include <QFrame>

#include "datamodel/cdbedit.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "sales/f_venta.h"

namespace sales::forms {

void TfVenta::mcobros()
{
    const bool editada = tablasAbiertas_ && documento().hayDocumento() && platform::guarded([&] { cab_.Edit(); });
    if (!editada) {
        PonerModo(Modo::Consulta);
        return;
    }
    // The payment panel sits among the totals, which browsing keeps closed; the discount
    // is not changed here.
    panelLinea_->hide();
    panelTotales_->setEnabled(true);
    descuentoVenta_->setReadOnly(true);
    AbrirPanelCobro();
}

}  // namespace sales::forms
