// The sale screen's parts on top of the editor, made once the controls are: each gets what it
// reads from the screen, and the screen's keys and buttons call into it. What a part hands
// back that touches the sale being entered (a weight, a quantity that was a code) is done
// here, on the screen's line.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "datamodel/cdbedit.h"
#include "datamodel/udatos.h"
#include "documents/tablasformulario.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/dataset.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/dbgrid.h"
#include "sales/f_venta.h"

namespace sales::forms {

using platform::DataSetState;

void TfVenta::CrearPartes()
{
    vales_ = std::make_unique<ValesVenta>(menu_, !tipo_.EsContado(), cab_, dm_.TB_CONTROL,
                                          [this] { return tickets_->ControlDelAno(); });
    PantallaTicket pantalla;
    pantalla.filtroDetalles = [this] { FiltroDetalles(); };
    pantalla.recorrerLineas = [this](const std::function<void()>& porLinea) { RecorrerLineas(porLinea); };
    pantalla.ventaEnCurso = [this] { return ventaEnCurso_; };
    pantalla.importeCambio = [this] { return cobro_->ImporteCambio(); };
    pantalla.entregaTecleada = [this](const char* caja) -> std::optional<QString> {
        if (const auto* ed = findChild<QLineEdit*>(QString::fromLatin1(caja))) return ed->text();
        return std::nullopt;
    };
    pantalla.cambioMostrado = [this] { return cobro_->TextoCambio(); };
    pantalla.nombreCliente = [this] { return tipo_.conCliente ? caja("D_NOMBRE")->text() : QString(); };
    tickets_ = std::make_unique<TicketsVenta>(menu_, tipo_.EsContado(), dm_, cab_, det_, *vales_, std::move(pantalla));
    documentos_ = std::make_unique<DocumentosVenta>(
        menu_, tipo_.EsContado(), dm_, cab_, det_, [this] { return tablasAbiertas_; }, [this] { FiltroDetalles(); }, this);
    dispositivos_ = new DispositivosVenta(
        menu_, tipo_.EsContado(), cab_, [this] { return platform::utf8ToAnsi(caja("N_ALBARAN")->text().toStdString()); },
        this);
    connect(dispositivos_, &DispositivosVenta::Leido, this, [this](const QString& cantidad, const QString& linea) {
        Manejando m(enManejador_);
        platform::guarded([&] { PesoRecibido(cantidad, linea); });
    });
}

// --- The payment panel ---------------------------------------------------------------

void TfVenta::CrearCobro()
{
    PanelCobro panel;
    panel.panel = panelCobro_;
    panel.pendienteCliente = pendienteCliente_;
    panel.pendienteImporte = pendienteImporte_;
    panel.btnPendiente = btnPendiente_;
    panel.btnImpagados = btnImpagados_;
    PantallaCobro pantalla;
    pantalla.elegirFormaPago = [this] { return ElegirFormaPago(); };
    pantalla.enManejador = [this](const std::function<void()>& paso) {
        Manejando m(enManejador_);
        paso();
    };
    pantalla.finalizar = [this] { btn_finClick(); };
    pantalla.visorCobro = [this] { VisorCobro(); };
    cobro_ = new CobroVenta(menu_, tipo_.EsContado(), dm_, cab_, DT_CAB, panel, std::move(pantalla), this);
    AlEntrarYSalir(
        cobro_->FormaPago(), [this] { cobro_->FCOBROEnter(); }, [this] { cobro_->FCOBROExit(); });
    AlEntrarYSalir(
        cobro_->Entrega(), [this] { cobro_->entregaEnter(); }, [this] { cobro_->ENTREGAExit(); });
    AlEntrarYSalir(
        cobro_->FormaPago2(), [this] { cobro_->FCOBRO1Enter(); }, [this] { cobro_->FCOBRO1Exit(); });
    AlEntrarYSalir(
        cobro_->Entrega2(), [this] { cobro_->entrega1Enter(); }, [this] { cobro_->ENTREGA1Exit(); });
}

void TfVenta::AbrirPanelCobro()
{
    cobro_->Abrir();
    VisorImporte();
    panelCobro_->show();
    estadoCambio_->clear();
    barraTeclas_->setEnabled(false);
    panelCabecera()->setEnabled(false);
    rejilla_->setEnabled(false);
    cobro_->Enfocar();
}

// --- Counter devices ------------------------------------------------------------------

void TfVenta::VisorImporte() { dispositivos_->Importe(); }

void TfVenta::VisorCobro() { dispositivos_->Cobro(cobro_->TextoCambio(), cobro_->ImporteCambio()); }

void TfVenta::VisorOperacion(int tipo) { dispositivos_->Operacion(tipo); }

// Only the line's boxes take the focus in its panel: its buttons are key buttons.
bool TfVenta::EnLineas() const { return panelLinea_->isAncestorOf(QApplication::focusWidget()); }

void TfVenta::btn_basculaClick()
{
    // A weight is the quantity of the article weighed now: it goes into the new line, never
    // over a line already sold (a sale reopened with F4 goes on from its current line), and
    // the box keeps what it holds until the scale has answered with a number.
    if (modoVenta_ != Modo::Consulta && DT_DET.State() != DataSetState::Insert) {
        if (platform::isEditState(DT_DET.State())) det_.Cancel();
        stock_->hide();
        lineaEtiqueta_ = false;
        det_.Append();
        cantidad_->setFocus();
    }
    dispositivos_->PedirPeso();
}

void TfVenta::PesoRecibido(const QString& cantidad, const QString& linea)
{
    const bool lineaNueva = modoVenta_ != Modo::Consulta && DT_DET.State() == DataSetState::Insert;
    if (!dispositivos_->Lectura(cantidad, linea, lineaNueva)) return;
    DispositivosVenta::EscribirPeso(*cantidad_, cantidad);
    // The weighed article is scanned or typed next.
    referencia_->setFocus();
}

void TfVenta::ComprobarCantidadLeida()
{
    if (!dispositivos_->CantidadRechazada(cantidad_->text().trimmed(), platform::isEditState(DT_DET.State()))) return;
    // Not meant: the line keeps no quantity (the reference makes it 1) and the cashier types
    // it, or reads the code again into the reference.
    det_.FieldByName("CANTIDAD").SetAsFloat(0);
    cantidad_->setFocus();
    cantidad_->selectAll();
}

// --- Invoicing ------------------------------------------------------------------------

void TfVenta::ConectarFactura()
{
    PantallaFactura pantalla;
    pantalla.tablasAbiertas = [this] { return tablasAbiertas_; };
    pantalla.elegirCliente = [this] {
        return ElegirCliente(QStringLiteral("Selección del Cliente para Emisión de la Factura"));
    };
    pantalla.reabrirVentas = [this] { ReabrirVentas(); };
    pantalla.noFacturada = [this] { ventaFacturada_ = false; };
    facturacion_ = std::make_unique<FacturacionVenta>(menu_, tipo_, dm_, cab_, std::move(pantalla));
    // The finish of a sale: a modified sale that belongs to an invoice brings its invoice up
    // to date, and under direct invoicing the credit sale is invoiced and the cash sale's
    // tickets page is shown.
    alFacturarVenta_ = [this] { facturacion_->FacturarVenta(); };
    alImprimirFacturaA4_ = [this] { documentos_->ImprimirTickets(); };
}

void TfVenta::ReabrirVentas()
{
    for (engine::TDvDbf* t : {&det_, &cab_}) documents::forms::AbrirOculta(*t);
    cab_.SetScrollLink([this] { FiltroDetalles(); });
    cab_.Last();
}

}  // namespace sales::forms
