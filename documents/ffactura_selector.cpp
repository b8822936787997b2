// How documents are looked for from the invoicing form: the delivery-note picker of the
// invoice's client, the ticket search, and the collection-date calendar.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "datamodel/fbusca1.h"
#include "datamodel/udatos_schema.h"
#include "documents/fbclicdto.h"
#include "documents/ffactura.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "platform/core/formats.h"
#include "platform/qt/calendario.h"
#include "platform/qt/dbcontrol.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/dbtext.h"
#include "platform/qt/messagebox.h"
#include "shell/fmenu.h"

namespace documents::forms {

using platform::qt::MD;

// Two ways of finding a document, chosen by conSelector: the ticket search, which only fills the
// number box, or the client's picker. The picker's result travels in sel_mult (several numbers) or
// N_Albaran (one), and aceptarNota() at the end adds it to the invoice.
void TF_Facturacion::selector()
{
    if (!open_ || mode() != Mode::Edicion) return;
    if (!Clase().conSelector) {
        buscarTicket();
        return;
    }
    // aceptarNota() looks at sel_mult before the number box, so numbers left from an earlier pick
    // would be added again.
    sel_mult->clear();
    engine::TDvDbf& f = facturacion_.Facturas();
    // The text typed in the box may not be in the record yet; the CLIENTE field read below depends
    // on this.
    platform::guarded([&] { CLIENTE->Link().UpdateRecord(); });
    const QString caja = CLIENTE->text().trimmed();
    std::int64_t cliente = 0;
    // If the read throws, cliente stays 0 and the check below treats it as no client chosen.
    platform::guarded([&] { cliente = f.FieldByName("CLIENTE").AsInteger(); });
    if (caja.isEmpty() || caja == QLatin1String("0") || cliente == 0) {
        MD()->MessageDlg(QStringLiteral("Información Incompleta :\rNo ha seleccionado ningún cliente."),
                         platform::qt::mtInformation, platform::qt::mbOK);
        return;
    }
    // Date and client are fixed from here until the invoice is accepted or cancelled.
    pn_op1->setEnabled(false);
    // Off while the picker is open. It is enabled again after the catch, so an exception cannot
    // leave it disabled.
    BitBtn1->setEnabled(false);
    const shell::TfMenu& m = *shell::fMenu;
    // The notes file lives in a folder per working year: DirDatos "D" and year 2024 give D/2024/
    // followed by the class's file name.
    const std::string archivo = m.DirDatos + "/" + std::to_string(m.AnoTrabajo) + "/" + Clase().archivoNotas;
    const QString estado = QStringLiteral("CLiente : [") + QString::number(cliente) + QStringLiteral("]") +
                           platform::qt::dbcontrol::fromAnsi(f.FieldByName("NOMBRE").AsString());
    try {
        auto picker = std::make_unique<TFBCLICDTO>(archivo, estado, this);
        if (picker->Cargar(cliente) > 0) {
            picker->exec();
            // A multiple choice wins over a single number. When both are empty, neither box is
            // touched.
            if (!picker->Multiples.isEmpty()) sel_mult->addItems(picker->Multiples);
            else if (!picker->Numero.isEmpty()) N_Albaran->setText(picker->Numero);
        } else {
            MD()->MessageDlg(QStringLiteral("Sin albaranes :\rEste cliente no tiene albaranes o estan todos facturados."),
                             platform::qt::mtInformation, platform::qt::mbOK);
            // Otherwise aceptarNota() below would take a number typed earlier.
            N_Albaran->clear();
        }
    } catch (...) {
        platform::handleException(std::current_exception());
    }
    BitBtn1->setEnabled(true);
    aceptarNota();
}

// Only puts the chosen number in the box and returns the focus to it; the ticket joins the invoice
// when Enter runs aceptarNota().
void TF_Facturacion::buscarTicket()
{
    BitBtn1->setEnabled(false);
    Fbusca_alb->Tabla = QStringLiteral("DATOS_CC.DBF");
    Fbusca_alb->Indice = QStringLiteral("DATOS_CC.MDX");
    Fbusca_alb->Titulo = QStringLiteral("Busqueda en el Fichero de Ventas de Contado");
    Fbusca_alb->Retorno = QStringLiteral("N_ALBARAN");
    // The lists from here to LongCol run in parallel, one entry per column: the fifth is titled
    // IMPORTE, reads TOTAL_EU and is numeric. Change them together.
    Fbusca_alb->Columnas = {QStringLiteral("N_ALBARAN"), QStringLiteral("FECHA"), QStringLiteral("OPERADOR"),
                            QStringLiteral("FACTURA"), QStringLiteral("IMPORTE")};
    Fbusca_alb->Campos = {QStringLiteral("N_ALBARAN"), QStringLiteral("FECHA"), QStringLiteral("OPERADOR"),
                          QStringLiteral("FACTURA"), QStringLiteral("TOTAL_EU")};
    Fbusca_alb->Indices = {QStringLiteral("DATOS_1"), {}, {}, {}, {}};
    Fbusca_alb->Tipos = {QStringLiteral("N"), QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("C"),
                         QStringLiteral("N")};
    Fbusca_alb->LongCol = {{}, {}, {}, {}, {}};
    // Without this, a search that fails or ends with no choice would return the previous ticket.
    Fbusca_alb->Registro.clear();
    platform::guarded([&] { Fbusca_alb->Execute(); });
    const QString numero = Fbusca_alb->Registro.isEmpty() ? QString() : Fbusca_alb->Registro.first().trimmed();
    if (!numero.isEmpty()) N_Albaran->setText(numero);
    BitBtn1->setEnabled(true);
    N_Albaran->setFocus();
}

void TF_Facturacion::calendario()
{
    if (!open_ || mode() != Mode::Edicion) return;
    // The calendar is built once and found again by its object name, so the signal is connected
    // once and a chosen day is written once.
    auto* v = findChild<platform::qt::TCalendarioEmergente*>(QStringLiteral("v_calendario"));
    if (!v) {
        v = new platform::qt::TCalendarioEmergente(this);
        v->setObjectName(QStringLiteral("v_calendario"));
        connect(v, &platform::qt::TCalendarioEmergente::elegido, this, [this](QDate dia) {
            platform::guarded([&] {
                facturacion_.Facturas().FieldByName("FCOBRO").SetAsDateTime(
                    platform::encodeDate(dia.year(), dia.month(), dia.day()));
            });
            FCOBRO->setFocus();
        });
    }
    // Opens at the computer's current date, not at the date already in FCOBRO.
    v->Mostrar(FCOBRO, QDate::currentDate());
}

}  // namespace documents::forms
