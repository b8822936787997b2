// Changing a finished sale. A finished sale is registered and is never deleted; only the
// last sale finished on this screen in this run may be modified in full, and any other
// only in its payment.
#include <QCalendarWidget>
#include <QPushButton>
#include <optional>

#include "datamodel/cdbedit.h"
#include "engine/udvfds.h"
#include "masters/menu.h"
#include "platform/core/dataset.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "sales/claveoperador.h"
#include "sales/f_venta.h"
#include "sales/ventaguardada.h"
#include "shell/menustate.h"

namespace sales::forms {

using platform::qt::MD;

void TfVenta::Btn_modificarClick()
{
    if (!tablasAbiertas_) return;
    const std::optional<std::int64_t> mostrada =
        cab_.IsEmpty() ? std::nullopt : std::optional<std::int64_t>(cab_.FieldByName("N_ALBARAN").AsInteger());
    if (AlcanceModificacion(mostrada, menu_.*(tipo_.ultimaVenta)) == AlcanceCambio::SoloCobro) {
        if (MD()->Confirm(tipo_.preguntaCobro)) {
            PonerModo(Modo::Modifica);
            mcobros();
        }
        return;
    }
    if (PerfilSinModificar(menu_.OpcionesGenerales.En(shell::Opcion::Perfil))) {
        MD()->Inform(textos::PermisoDenegado());
        return;
    }
    ventaFacturada_ = false;
    if (cab_.IsEmpty()) {
        MD()->Inform(tipo_.noHayVentas);
        return;
    }
    if (tipo_.visorAntesDeFactura) VisorOperacion(3);
    const QString factura = masters::DeAnsi(cab_.FieldByName("FACTURA").AsString()).trimmed();
    switch (EstadoFactura(factura.toStdString())) {
    case FacturaVenta::Facturada:
        ventaFacturada_ = true;
        MD()->Inform(textos::VentaFacturada(tipo_, factura));
        break;
    case FacturaVenta::NoFacturable: MD()->Inform(textos::NoFacturable()); break;
    case FacturaVenta::Ninguna: break;
    }
    // Only the sale's own operator may change it.
    if (PideClaveOperador(menu_.Restringido, menu_.NivelSeguridad) &&
        OperadorTecleado(tipo_.tituloClave, textos::PromptClave()) != cab_.FieldByName("OPERADOR").AsInteger())
        return;
    ventaCancelada_ = false;
    cab_.Edit();
    boton("btn_calendario")->show();
    estado(textos::Modificando());
    if (tipo_.ceroCambio) cobro_->PonerImporteCambio(0);
    ventaEnCurso_ = cab_.FieldByName("N_ALBARAN").AsInteger();
    ModoEdicion();
    // With a fixed operator the operator step is skipped, as for a new sale: line entry
    // follows.
    if (menu_.OpcionesGenerales.Si(shell::Opcion::OperadorFijo)) {
        cantidad_->setFocus();
        return;
    }
    if (!tipo_.visorAntesDeFactura) VisorOperacion(3);
    operador_->setFocus();
}

int TfVenta::OperadorTecleado(const QString& titulo, const QString& texto)
{
    const QString clave = PedirClave(this, titulo, texto);
    return clave.isEmpty() ? -1 : OperadorDeClave(clave, usuario_);
}

void TfVenta::Btn_borrarClick()
{
    MD()->MessageCaption(textos::AvisoBorrado(), textos::TituloAvisoBorrado(), platform::qt::mtInformation,
                         platform::qt::mbOK);
}

void TfVenta::HacerUltimaVenta()
{
    if (!Navegando() || cab_.IsEmpty()) return;
    menu_.*(tipo_.ultimaVenta) = cab_.FieldByName("N_ALBARAN").AsInteger();
}

void TfVenta::Abandonar()
{
    ventaCancelada_ = true;
    // The base gives the line and the header up (the number taken stays used) and browses.
    abandonar();
    estado(textos::ModoConsulta());
}

void TfVenta::btn_calendarioClick() { MostrarEncima(calendario_, panelCabecera(), false); }

void TfVenta::DiaElegido(const QDate& dia)
{
    fechaElegida(dia);
    calendario_->hide();
}

}  // namespace sales::forms
