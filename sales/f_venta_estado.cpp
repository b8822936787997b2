// Captions that follow the settings, and the status texts of the shown sale.
#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>

#include "datamodel/cdbedit.h"
#include "datamodel/recnolbl.h"
#include "engine/udvfds.h"
#include "platform/core/dataset.h"
#include "platform/qt/dbgrid.h"
#include "sales/f_venta.h"
#include "sales/ventaguardada.h"
#include "shell/menustate.h"

namespace sales::forms {

void TfVenta::ColumnasPrecio()
{
    const bool incluidos = menu_.ModoPrecios == "C";
    precio_->SetDataField(incluidos ? "PVP" : "PVPN");
    importe_->SetDataField(incluidos ? "IMPORTE" : "IMPORTEN");
    rejilla_->SetColumns({
        {"CANTIDAD", QStringLiteral("Uds.")},
        {"REFERENCIA", QStringLiteral("Referencia")},
        {"DESCRIPCIO", QStringLiteral("Artículo")},
        {incluidos ? "PVP" : "PVPN", incluidos ? QStringLiteral("PVP") : QStringLiteral("PVP(Neto)")},
        {"DTO", QStringLiteral("Dto.")},
        {incluidos ? "IMPORTE" : "IMPORTEN", incluidos ? QStringLiteral("Total") : QStringLiteral("Total(Neto)")},
        {"OFERTA", QStringLiteral("*")},
    });
}

void TfVenta::CabeceraCambiada()
{
    if (!tablasAbiertas_ || !cab_.Active()) return;
    barra().izquierda->setText(tipo_.prefijoPosicion + barra().posicion->text());
    if (avisoExento_) avisoExento_->setVisible(cab_.FieldByName("exento").AsString() == "S");
    if (modoVenta_ == Modo::Consulta)
        boton("btn_factura")->setVisible(EstadoFactura(cab_.FieldByName("FACTURA").AsString()) == FacturaVenta::Ninguna);
}

}  // namespace sales::forms

namespace sales::forms {

void TfVenta::PonerModo(Modo m)
{
    modoVenta_ = m;
    setMode(m == Modo::Consulta ? Mode::Consulta : Mode::Edicion);
}

void TfVenta::ModoEdicion()
{
    PonerModo(Modo::Edicion);
    // The base shows the line panel, opens the header, lets the lines go into edit by
    // themselves and hides the keys of browsing.
    EditorDocumento::ModoEdicion();
    panelTotales_->setEnabled(true);
    panelLinea_->setEnabled(true);
    panelCobro_->hide();
    descuentoVenta_->setReadOnly(false);
    dtoPendiente_ = false;
    boton("BTN_BORRAFAC")->show();
}

void TfVenta::ModoConsulta()
{
    // The looping alert sound belongs to line entry; nothing plays while browsing.
    PonerModo(Modo::Consulta);
    avisoReferencia_->hide();
    // The base hides the line panel, closes the header, keeps the lines from going into
    // edit and shows the keys of browsing.
    EditorDocumento::ModoConsulta();
    panelTotales_->setEnabled(false);
    boton("BTN_BORRAFAC")->hide();
    // The calendar belongs to a modification: the next sale, new or changed, starts without it.
    boton("btn_calendario")->hide();
    calendario_->hide();
    // F3 and F4 are keys of browsing (the base shows them again) that the fifth level never has.
    if (menu_.Restringido && menu_.NivelSeguridad == 5)
        for (const char* b : {"Btn_borrar", "Btn_modificar"}) boton(b)->hide();
    CabeceraCambiada();
}

}  // namespace sales::forms
