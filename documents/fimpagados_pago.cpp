// The payments of the collections form: the panel F8 and F9 show, the amount box, the
// payment applied and the receipt.
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

#include "datamodel/fbusca1.h"
#include "datamodel/prn_tk_varios.h"
#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "documents/fimpagados.h"
#include "documents/recibo.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/qt/dbcontrol.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/puertoraw.h"
#include "platform/qt/puertos.h"
#include "platform/qt/reportdataset.h"
#include "shell/fmenu.h"

namespace documents::forms {

using platform::Money;
using platform::qt::MD;

namespace {
QString Importe(Money m) { return QString::fromStdString(ImporteTexto(m)); }

// The typed amount ("-12,5"), as fixed point; none when it is blank or not a number.
bool LeerImporte(const QString& texto, Money& importe)
{
    // Decimal commas become points before parsing, so "-12,5" is read as -12.5. Text with two
    // separators, such as "1,234,5", turns into "1.234.5", fails to parse and returns false with
    // importe untouched.
    QString t = texto.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    const double v = t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok) return false;
    importe = Money::fromDouble(v);
    return true;
}

QString ErrorImpresora()
{
    return QStringLiteral(
        "Error de Impresora :\rNo se puede imprimir el Ticket. Compruebe que la impresora de\r"
        "Ticket este conectada, encendida y que el puerto seleccionado\rsea el correcto.");
}
}  // namespace

// Prepares the payment panel for the current pending record, or closes it if it is already
// showing. The mode stored here is what aplicarPago later uses to choose between the whole client
// and the single sale.
void Tf_impagados::entradaPago(Modo modo)
{
    BTN_RECIBO->setEnabled(true);
    BTN_RECIBO->hide();
    // The previous payment's receipt is dropped before any of the early returns, so even a call
    // that opens nothing leaves no receipt to print.
    recibo_ = Recibo();
    modo_ = modo;
    PN_RANGO->hide();
    if (!open_ || !enPendientes() || Pendientes().IsEmpty()) return;
    // A second F8 or F9 closes the panel whichever mode opened it; going from client to sale takes
    // one press to close and another to open.
    if (PN_PAGO->isVisible()) {
        PN_PAGO->hide();
        BTN_F9->setFocus();
        return;
    }
    try {
        engine::TDvDbf& t = Pendientes();
        const std::string cliente = platform::trimBlanks(t.FieldByName("CLIENTE").AsString());
        // The client's total is needed in sale mode too, because the receipt is built on it: with
        // 100 owed in all and 30 paid on one sale, it shows 100 pending, 30 paid and 70 remaining.
        totalCliente_ = TotalCliente(t, "PTE_EU", cliente);
        LB_CLIENTE1->setText(QStringLiteral("Total Cliente     : ") + Importe(totalCliente_));
        if (modo == Modo::Cliente) {
            LB_TITULO_PAGO->setText(QStringLiteral("Confirmación de Pagos Pendientes del Cliente Actual"));
            LB_PENDIENTE->setText(QStringLiteral("Pendiente a la fecha : ") + Importe(totalCliente_));
        } else {
            LB_TITULO_PAGO->setText(QStringLiteral("Confirmación de Pagos Pendientes de la Venta Actual"));
            LB_PENDIENTE->setText(QStringLiteral("Pendiente de la Venta ") +
                                  platform::qt::dbcontrol::fromAnsi(t.FieldByName("N_ALBARAN").AsString()) +
                                  QStringLiteral(" : ") + Importe(Money::fromDouble(t.FieldByName("PTE_EU").AsFloat())));
        }
        LB_CLIENTE_PAGO->setText(platform::qt::dbcontrol::fromAnsi(t.FieldByName("CLIENTE").AsString()));
    } catch (...) {
        platform::handleException(std::current_exception());
        return;
    }
    PN_PAGO->show();
    // Taking the focus also empties the box, through the FocusIn branch of eventFilter, so each
    // opening starts without an amount.
    ED_IMPORTE->setFocus();
}

// Drives the amount box: gaining focus clears it, losing focus submits it, and keys are limited to
// what an amount can hold. Events of other objects go to celdaFiltro first and to the base form if
// it does not take them.
bool Tf_impagados::eventFilter(QObject* o, QEvent* e)
{
    if (o != ED_IMPORTE) return celdaFiltro(o, e) || TFormBase::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn) {
        ED_IMPORTE->clear();
    } else if (e->type() == QEvent::FocusOut) {
        // Only leaving for another control of the form applies it, not a box taking the activation.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) importeEntrado();
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter does not apply the payment itself. Moving the focus away raises FocusOut with
            // a reason that passes the test above, and that calls importeEntrado.
            BTN_FPAGO->setFocus(Qt::TabFocusReason);
            return true;
        }
        const QString t = k->text();
        if (t == QStringLiteral(".")) {
            ED_IMPORTE->insert(QStringLiteral(","));
            return true;
        }
        // Control characters such as Backspace are not printable, so they still reach the box.
        // Position is not checked here: "1-2" can be typed, and LeerImporte rejects it.
        if (t.size() == 1 && t.at(0).isPrint() && !t.at(0).isDigit() && t != QStringLiteral(",") && t != QStringLiteral("-"))
            return true;
    }
    return false;
}

void Tf_impagados::importeEntrado()
{
    // The question box and the focus changes below can raise FocusOut again while a payment is in
    // progress; the flag keeps that from asking or applying twice. It is released at the very end,
    // after the panel is hidden and the focus has moved.
    if (aplicando_ || !PN_PAGO->isVisible()) return;
    Money importe;
    if (!LeerImporte(ED_IMPORTE->text(), importe) || importe.raw() == 0) {
        ED_IMPORTE->clear();
        return;
    }
    aplicando_ = true;
    const bool si = MD()->MessageDlg(QStringLiteral("¿Aplicamos el pago Introducido?"), platform::qt::mtConfirmation,
                                     platform::qt::mbYes | platform::qt::mbNo) == platform::qt::mrYes;
    if (si) {
        aplicarPago(importe);
        PN_PAGO->hide();
        DBGrid1->setFocus();
    } else {
        // After a No the panel stays open with its mode, ready for another amount.
        ED_IMPORTE->clear();
    }
    aplicando_ = false;
}

// Applies a confirmed amount in the mode entradaPago stored, using the working date and year from
// the menu and the payment method chosen so far. It also fills recibo_, which imprimirRecibo reads
// afterwards.
void Tf_impagados::aplicarPago(Money importe)
{
    engine::TDvDbf& t = Pendientes();
    const auto& menu = *shell::fMenu;
    Cobro cobro;
    cobro.fecha = menu.FechaTrabajo;
    cobro.ano = menu.AnoTrabajo;
    cobro.metodo = metodo_;
    bool aplicado = false;
    try {
        // The receipt figures are taken before paying. The pending total is the one computed when
        // the panel opened, so it is the debt before this payment and restante() can subtract the
        // amount from it.
        recibo_.cliente = t.FieldByName("CLIENTE").AsString();
        recibo_.pendienteTotal = totalCliente_;
        recibo_.abonado = importe;
        if (modo_ == Modo::Cliente) PagarCliente(t, Cobrados(), platform::trimBlanks(recibo_.cliente), importe, cobro);
        else PagarVenta(t, Cobrados(), importe, cobro);
        aplicado = true;
    } catch (...) {
        platform::handleException(std::current_exception());
    }
    // Runs after a failure as well, so that both grids and their totals show whatever was written
    // before the error.
    platform::guarded([&] {
        t.Refresh();
        Cobrados().Refresh();
        totalesPendientes();
        totalesCobrados();
    });
    // A payment that stopped part-way has no receipt: its amount was not all applied.
    BTN_RECIBO->setVisible(aplicado);
    estadoTab();
}

void Tf_impagados::elegirFormaPago()
{
    // The lists below run in parallel: entry 0 of each describes the name column (FPAGO, text,
    // index Datos_fp2, width 300) and entry 1 the code column. An entry added to one needs its
    // match in the others.
    FBusca1->Titulo = QStringLiteral("Búsqueda en el Fichero de Formas de Pago");
    FBusca1->Tabla = QStringLiteral("DATOS_FP.DBF");
    FBusca1->Indice = QStringLiteral("DATOS_FP.MDX");
    FBusca1->Retorno = QStringLiteral("CODIGO");
    FBusca1->Columnas = {QStringLiteral("Forma de Pago"), QStringLiteral("Código")};
    FBusca1->Campos = {QStringLiteral("FPAGO"), QStringLiteral("CODIGO")};
    FBusca1->Indices = {QStringLiteral("Datos_fp2"), QStringLiteral("Datos_fp1")};
    FBusca1->Tipos = {QStringLiteral("C"), QStringLiteral("N")};
    FBusca1->LongCol = {QStringLiteral("300"), QStringLiteral("80")};
    // Emptied first so that a search closed without a choice cannot return the code of an earlier
    // one; an empty result keeps the current method.
    FBusca1->Registro.clear();
    platform::guarded([&] { FBusca1->Execute(); });
    const QString codigo = FBusca1->Registro.isEmpty() ? QString() : FBusca1->Registro.first().trimmed();
    if (codigo.isEmpty()) return;
    // The choice lasts until the form closes.
    platform::guarded([&] {
        engine::TDvDbf& fp = datamodel::DM_TABLAS->TB_FPAGOS;
        fp.SetOrderToTag("DATOS_FP1");
        // This return leaves just the lambda: a code that is not found keeps the previous method,
        // and the focus still goes back to the amount box, which clears it.
        if (!fp.FindExact(codigo.toStdString())) return;
        metodo_.codigo = codigo.toStdString();
        metodo_.nombre = fp.FieldByName("FPAGO").AsString();
        metodo_.incrementa = fp.FieldByName("INCREMENTA").AsString();
        BTN_FPAGO->setText(platform::qt::dbcontrol::fromAnsi(metodo_.nombre));
    });
    ED_IMPORTE->setFocus();
}

// Prints the receipt of the last payment by the kind of ticket port, judged by how its name
// starts: "COM3" gets raw bytes written to its device, while a USB port goes through the report,
// its PDF copy and the preview.
void Tf_impagados::imprimirRecibo()
{
    BTN_RECIBO->setEnabled(false);
    const auto& menu = *shell::fMenu;
    const std::string puerto = menu.PtoTicket;
    DatosRecibo datos{recibo_.cliente, recibo_.pendienteTotal, recibo_.abonado};
    if (puerto.rfind("LPT", 0) == 0 || puerto.rfind("COM", 0) == 0) {
        const std::string bytes = ReciboRaw(datos, menu.FechaTrabajo, menu.CodigosImpresora[1], menu.CodigosImpresora[2],
                                            menu.CodigosImpresora[5]);
        const std::string dispositivo = platform::qt::TablaPuertos(menu.DispositivosPuerto).Dispositivo(puerto);
        platform::qt::TPuertoRaw port;
        // Each step runs only if the one before succeeded, and a failed close counts as a failed
        // print. The button is enabled again either way, so the receipt can be retried or
        // repeated.
        const bool ok = !dispositivo.empty() && port.Abrir(dispositivo) && port.Escribir(bytes) && port.Cerrar();
        if (!ok) MD()->MessageDlg(ErrorImpresora(), platform::qt::mtError, platform::qt::mbOK);
        BTN_RECIBO->setEnabled(true);
    } else if (puerto.rfind("USB", 0) == 0) {
        // Stays disabled until the next payment.
        reciboTicket(datos);
    }
}

void Tf_impagados::reciboTicket(const DatosRecibo& datos)
{
    const auto& menu = *shell::fMenu;
    engine::TDvDbf& control = datamodel::DM_TABLAS->TB_CONTROL;
    // Remembered so that the table is closed at the end only if it was opened here; other users of
    // the shared table keep it open.
    const bool abierta = control.Active();
    try {
        if (!abierta) control.Open();
        control.SetOrderToTag("CONTROL_1");
        // The company name and tax number come from the record of the working year; without one,
        // both are passed on empty.
        const bool hay = control.FindExact(std::to_string(menu.AnoTrabajo));
        const std::string empresa = hay ? control.FieldByName("EMPRESA").AsString() : std::string();
        const std::string cif = hay ? control.FieldByName("CIF").AsString() : std::string();
        // Declared before the ticket, which holds a pointer to it, so that it is destroyed after
        // the ticket.
        report::DataSetSource fuente(control);
        datamodel::forms::TPRN_TICKET_VARIOS ticket(&fuente);
        const auto lineas = LineasRecibo(datos, menu.FechaTrabajo, empresa, cif);
        for (int i = 0; i < 24; ++i) {
            ticket.linea[i]->caption = platform::qt::dbcontrol::fromAnsi(lineas[i]);
            if (!lineas[i].empty()) ticket.linea[i]->align = report::Align::Center;
        }
        // Tall enough for the last line (24 lines down to about 101 mm).
        ticket.QRBand1.height = 103.0;
        const std::string carpeta = menu.DirAplicacion + "COPIA";
        std::filesystem::create_directories(carpeta);
        const QString copia = QString::fromStdString(
            platform::ansiToUtf8(carpeta + "/" + NombreCopia(datos.cliente) + ".pdf"));
        QString error;
        // The copy is written before the preview, so a failed export jumps to the handler and no
        // preview appears. The message goes back to ANSI for the exception.
        if (!ticket.exportPdf(copia, &error)) throw platform::Exception(platform::utf8ToAnsi(error.toStdString()));
        datamodel::forms::TQRStandardPreview::ShowModal(ticket, this);
    } catch (...) {
        platform::handleException(std::current_exception());
    }
    // Placed after the try block so that it also runs when printing failed.
    if (!abierta) platform::guarded([&] { control.Close(); });
}

}  // namespace documents::forms
