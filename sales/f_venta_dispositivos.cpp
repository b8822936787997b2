// The counter devices of the sale screen: the pole display's texts, the weighing scale and
// the drawer key.
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "datamodel/_func3.h"
#include "datamodel/cdbedit.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/dataset.h"
#include "platform/core/exceptions.h"
#include "platform/core/values.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/messagebox.h"
#include "sales/bascula.h"
#include "sales/cajonventa.h"
#include "sales/f_venta.h"
#include "sales/visorventa.h"
#include "shell/menustate.h"

namespace sales::forms {

using platform::DataSetState;
using platform::qt::MD;

void TfVenta::CrearDispositivos()
{
    visor_ = std::make_shared<TVisorVenta>(menu_);
    bascula_ = new TBascula(menu_, this);
    connect(bascula_, &TBascula::Peso, this, [this](const QString& cantidad, const QString& linea) {
        Manejando m(enManejador_);
        platform::guarded([&] { PesoRecibido(cantidad, linea); });
    });
    auto al = [this](QPushButton* b, void (TfVenta::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { platform::guarded([&] { (this->*handler)(); }); });
    };
    al(btnBascula_, &TfVenta::btn_basculaClick);
    al(btnCajon_, &TfVenta::btn_cajonClick);
    al(btnRegalo_, &TfVenta::Btn_Imprimir_trClick);
    al(btnTicket_, &TfVenta::Btn_Imprimir_tClick);
    al(btnVale_, &TfVenta::btn_devClick);
}

// --- Pole display ---------------------------------------------------------------------

std::string TfVenta::NumeroVisor() const { return platform::utf8ToAnsi(numero_->text().toStdString()); }

std::string TfVenta::TotalVisor() const
{
    double total = 0;
    platform::guarded([&] {
        if (cab_.Active() && !cab_.IsEmpty()) total = cab_.FieldByName("TOTAL_EU").AsFloat();
    });
    return visor::TextoTotal(total);
}

void TfVenta::SaludoVisor()
{
    int y = 0, m = 0, d = 0;
    platform::decodeDate(menu_.FechaTrabajo, y, m, d);
    char fecha[16];
    std::snprintf(fecha, sizeof fecha, "%02d/%02d/%04d", d, m, y);
    visor_->Escribir(visor::Saludo(fecha));
}

void TfVenta::BorrarVisor() { visor_->Escribir(visor::Borrado()); }

void TfVenta::VisorImporte()
{
    if (!visor_->Activo()) return;
    visor_->Escribir(visor::Importe(tipo_.EsContado(), NumeroVisor(), TotalVisor()));
}

void TfVenta::VisorCobro()
{
    if (!visor_->Activo()) return;
    double entregado = 0;
    platform::guarded([&] {
        if (cab_.Active() && !cab_.IsEmpty())
            entregado = cab_.FieldByName("ENTREGA").AsFloat() + cab_.FieldByName("ENTREGA1").AsFloat();
    });
    // The change as its label shows it; before the payment panel has one, as the label
    // would write importeCambio_.
    const auto* etiqueta = findChild<QLabel*>(QStringLiteral("cambio"));
    const std::string cambio = etiqueta && !etiqueta->text().trimmed().isEmpty()
                                   ? platform::utf8ToAnsi(etiqueta->text().trimmed().toStdString())
                                   : ::AllTrim(visor::TextoTotal(static_cast<double>(importeCambio_) / 10000.0));
    visor_->Escribir(visor::Cobro(tipo_.EsContado(), NumeroVisor(), TotalVisor(), Str(entregado, 7, 2), cambio));
}

void TfVenta::VisorOperacion(int tipo)
{
    if (!visor_->Activo()) return;
    visor_->Escribir(visor::Operacion(tipo_.EsContado(), tipo, NumeroVisor(), TotalVisor()));
}

// --- Weighing scale -------------------------------------------------------------------

bool TfVenta::EnLineas() const
{
    QWidget* foco = QApplication::focusWidget();
    return foco == cantidad_ || foco == referencia_ || foco == descripcion_ || foco == precio_ || foco == descuentoLinea_ ||
           foco == importe_;
}

void TfVenta::CantidadPesada(const QString& cantidad)
{
    // Written as if typed: the line goes into edit state and its quantity takes the text
    // when the field is left.
    platform::qt::TDBEdit& edit = *cantidad_;
    platform::guarded([&] {
        const bool editable = edit.Link().CanModify() && edit.Link().Edit();
        // A weight keeps all its decimals, whatever the box takes when typed into.
        if (cantidad.size() > edit.maxLength()) edit.setMaxLength(static_cast<int>(cantidad.size()));
        edit.setText(cantidad);
        if (editable) edit.Link().Modify();
    });
}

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
    bascula_->Pedir();
}

void TfVenta::PesoRecibido(const QString& cantidad, const QString& linea)
{
    // A reading that comes once the new line is gone (posted, given up, the sale ended) has
    // no line to fill.
    if (modoVenta_ == Modo::Consulta || DT_DET.State() != DataSetState::Insert) return;
    if (cantidad.isEmpty()) {
        MD()->MessageDlg(QStringLiteral("La báscula no ha dado un peso válido.\rRespuesta de la báscula : ") +
                             linea.trimmed() +
                             QStringLiteral("\r\rLa cantidad no se ha cambiado: vuelva a pesar con F9 o "
                                            "teclee la cantidad."),
                         platform::qt::mtWarning, platform::qt::mbOK);
        // The notice came by itself, not from a key: the screen takes the keyboard back.
        activateWindow();
        return;
    }
    CantidadPesada(cantidad);
    // The weighed article is scanned or typed next.
    referencia_->setFocus();
}

// --- Drawer ---------------------------------------------------------------------------

void TfVenta::btn_cajonClick() { CajonVenta(menu_, tipo_.EsContado()); }

}  // namespace sales::forms
