// The keys and buttons of the invoicing form.
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "datamodel/_func3.h"
#include "datamodel/fbusca1.h"
#include "datamodel/u_error.h"
#include "datamodel/udatos.h"
#include "documents/ffactura.h"
#include "engine/udvfds.h"
#include "masters/anidado.h"
#include "masters/ffclientes.h"
#include "platform/core/exceptions.h"
#include "platform/core/formats.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/dbtext.h"
#include "platform/qt/messagebox.h"
#include "shell/cajon.h"
#include "shell/fmenu.h"

namespace documents::forms {

using platform::qt::MD;

namespace {

const QString kSinNotas = QStringLiteral("Sin albaranes :\rNo ha seleccionado ningún albaran.");
const QString kYaFacturado = QStringLiteral("Albarán Facturado :\rEste albaran ya ha sido facturado.");
const QString kNoCliente = QStringLiteral("Cliente no encontrado :\rNo existe ese CLiente!");
const QString kRehusada = QStringLiteral(
    "Factura no grabada :\rOtro puesto tiene bloqueado un registro que necesita.\rPulse F5 para intentarlo de "
    "nuevo o F6 para cancelarla.");
const QString kAvisoLey = QStringLiteral(
    "Aviso : \r\rDesde el pasado 11/10/2021, \"La Ley General Tributaria\",\ren sus medidas de prevención y lucha "
    "contra el fraude fiscal,\rno permite el borrado o modificación de transacciones ya registradas.\r\rEsta "
    "operación ya ha sido contabilizada.");

// Runs one step, reports whatever it throws and returns false, so callers can undo a change of
// mode or choose another result instead of letting the exception reach Qt's event loop.
bool Protegido(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (...) {
        platform::handleException(std::current_exception());
        return false;
    }
}

// False when the focus moved because the window was switched or a popup opened. Without this test,
// going to another program and back would empty the number box or check the client. It serves both
// for gaining and for losing the focus.
bool SalidaPropia(const QFocusEvent* e)
{
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

}  // namespace

bool TF_Facturacion::enCaja(QWidget* caja) const { return focusWidget() == caja; }

// The list is rebuilt from the engine's selection instead of being edited item by item, so it
// shows what the invoice really holds even when adding or removing a document failed.
void TF_Facturacion::listaDesdeMotor()
{
    seleccion->clear();
    for (const std::string& n : facturacion_.Seleccion()) seleccion->addItem(QString::fromStdString(n));
}

void TF_Facturacion::onAdd()
{
    if (!open_ || mode() != Mode::Consulta) return;
    nueva();
}

// Starts an invoice dated with the menu's work date. The form goes into edit mode before the
// record is made, so a failure has to put both the flag and the mode back.
void TF_Facturacion::nueva()
{
    // While FinEdicion is true, leaving the client box checks nothing; it has to be false for
    // salidaCliente() to work during editing.
    FinEdicion = false;
    seleccion->clear();
    ModoEdicion();
    if (!Protegido([&] { facturacion_.Nueva(shell::fMenu->FechaTrabajo); })) {
        FinEdicion = true;
        ModoConsulta();
        return;
    }
    estadoCobro();
    FECHA->setFocus();
}

// In consultation, delete and modify only show the legal notice; neither changes a record.
void TF_Facturacion::onDelete()
{
    if (open_ && mode() == Mode::Consulta) avisoLey();
}
void TF_Facturacion::onModify()
{
    if (open_ && mode() == Mode::Consulta) avisoLey();
}

void TF_Facturacion::avisoLey()
{
    MD()->MessageCaption(kAvisoLey, QStringLiteral("VENDARO_LOCAL"), platform::qt::mtCustom, platform::qt::mbOK);
}

void TF_Facturacion::onAccept()
{
    if (open_ && mode() == Mode::Edicion) aceptar();
}

// Writes the invoice and sets the form's mode by the result: without documents it depends on the
// class, refused goes on editing, done returns to consultation.
void TF_Facturacion::aceptar()
{
    // The boxes' typed texts go to the record before it is written.
    for (platform::qt::TDBEdit* e : {FECHA, CLIENTE, FPAGO, FCOBRO}) platform::guarded([&] { e->Link().UpdateRecord(); });
    // Read before Aceptar(), which may change the selection.
    const bool conNotas = !facturacion_.Seleccion().empty();
    // Set before writing, because the focus may leave the client box while the mode changes and
    // would start the client check.
    if (conNotas) FinEdicion = true;
    TFacturacion::Resultado r = TFacturacion::Resultado::Rehusada;
    const bool hecho = Protegido([&] { r = facturacion_.Aceptar(); });
    // After an exception r says nothing, so the engine's state decides: still inserting means the
    // invoice was not saved and editing goes on; no longer inserting means it was.
    if (!hecho && facturacion_.Insertando()) r = TFacturacion::Resultado::Rehusada;
    else if (!hecho) r = TFacturacion::Resultado::Hecha;  // written, a document left unstamped was reported
    switch (r) {
    case TFacturacion::Resultado::SinNotas:
        MD()->MessageDlg(kSinNotas, platform::qt::mtInformation, platform::qt::mbOK);
        // Only classes with anulaSinNotas leave edit mode here; in the others the invoice stays
        // open so that documents can be added.
        if (Clase().anulaSinNotas) {
            FinEdicion = true;
            ModoConsulta();
        }
        btn_insertar->setFocus();
        return;
    case TFacturacion::Resultado::Rehusada:
        // Nothing was written: the invoice is still being made, with its documents.
        FinEdicion = false;
        MD()->MessageDlg(kRehusada, platform::qt::mtError, platform::qt::mbOK);
        return;
    case TFacturacion::Resultado::Hecha:
        ModoConsulta();
        btn_insertar->setFocus();
        return;
    }
}

void TF_Facturacion::onCancel()
{
    if (open_ && mode() == Mode::Edicion) cancelar();
}

// Gives up the invoice being made. The engine has to release its documents first, and the form
// leaves edit mode only if that succeeded.
void TF_Facturacion::cancelar()
{
    // Set first, so that the focus leaving the client box does not bring up the unknown-client
    // message.
    FinEdicion = true;
    Protegido([&] { facturacion_.Cancelar(); });
    // Refreshed before the test below, so that if the cancel stopped halfway the user sees which
    // documents are still attached.
    listaDesdeMotor();
    if (facturacion_.Insertando()) return;  // a document could not be released: still editing
    ModoConsulta();
    btn_insertar->setFocus();
}

// Adds documents to the invoice from one of two sources: every number in sel_mult if it has any,
// otherwise the one in the number box. Reached by Enter in that box and at the end of selector().
void TF_Facturacion::aceptarNota()
{
    if (!open_ || mode() != Mode::Edicion) return;
    if (sel_mult->count() > 0) {
        // The picker's choice: documents it listed as pending; one stamped meanwhile by
        // another desktop is left out.
        for (int i = 0; i < sel_mult->count(); ++i) {
            const std::string n = sel_mult->item(i)->text().toStdString();
            // Each document has its own guard, so one that fails is reported and the rest are
            // still added. The returned mark is not looked at here.
            Protegido([&] { facturacion_.Anadir(n); });
            listaDesdeMotor();
            totales();
        }
        // Emptied so that the next Enter reads the number box again.
        sel_mult->clear();
        BitBtn2->setEnabled(true);
        return;
    }
    const QString texto = N_Albaran->text().trimmed();
    // Depending on the class, an empty number is either ignored or passed on to the engine.
    if (texto.isEmpty() && Clase().numeroVacioNoHaceNada) return;
    // Disabled while the document is added; both branches below enable it again.
    BitBtn2->setEnabled(false);
    // This value stays if Anadir() throws; the error has then been reported and the code follows
    // the second branch, which clears the box.
    TFacturacion::Marca marca = TFacturacion::Marca::NoEncontrada;
    Protegido([&] { marca = facturacion_.Anadir(texto.toStdString()); });
    listaDesdeMotor();
    if (marca == TFacturacion::Marca::YaFacturada) {
        MD()->MessageDlg(kYaFacturado, platform::qt::mtInformation, platform::qt::mbOK);
        totales();
        BitBtn2->setEnabled(true);
        // The refused number stays in the box for the user to see, unless the class always empties
        // it.
        if (!Clase().vaciaSiempreNumero) return;
    } else {
        totales();
        BitBtn2->setEnabled(true);
    }
    N_Albaran->clear();
    N_Albaran->setFocus();
}

// Takes the highlighted document out of the invoice, then rebuilds the list and the sums from the
// engine.
void TF_Facturacion::quitarNota()
{
    if (!open_ || mode() != Mode::Edicion) return;
    QListWidgetItem* item = seleccion->currentItem();
    // A list can have a current item that is not selected; the space bar acts only on a selected
    // one.
    if (!item || !item->isSelected()) return;
    // Copied now because listaDesdeMotor() clears the list, which destroys the item.
    const std::string n = item->text().toStdString();
    Protegido([&] { facturacion_.Quitar(n); });
    listaDesdeMotor();
    totales();
}

// Recomputes the invoice's amounts with the year's surcharge rates held by the menu. Call it after
// each change in the selection.
void TF_Facturacion::totales()
{
    Protegido([&] { facturacion_.Sumar(shell::fMenu->TiposReq); });
}

// Switches PAGADA between true and false on the current invoice, in consultation only.
void TF_Facturacion::cobrada()
{
    if (!open_ || mode() != Mode::Consulta) return;
    engine::TDvDbf& f = facturacion_.Facturas();
    Protegido([&] {
        // Leaves only the lambda; estadoCobro() still runs.
        if (f.IsEmpty()) return;
        f.Edit();
        try {
            f.FieldByName("PAGADA").SetAsBoolean(!f.FieldByName("PAGADA").AsBoolean());
            f.Post();
        } catch (...) {
            // Without the cancel the table would stay in edit state after a failed write. The
            // exception is thrown again for Protegido() to report.
            f.Cancel();
            throw;
        }
    });
    estadoCobro();
}

// One key, several searches: while editing, the box with the focus decides which one opens, and
// other boxes open none; in consultation it looks for an invoice.
void TF_Facturacion::onSearch()
{
    if (!open_) return;
    if (mode() == Mode::Edicion) {
        if (enCaja(CLIENTE)) buscarCliente();
        else if (enCaja(FPAGO)) buscarFpago();
        else if (enCaja(FCOBRO)) calendario();
        return;
    }
    buscarFactura();
}

// Finds an invoice by record number and moves the table to it. The table, index and title come
// from the class, so each kind of invoice searches its own file.
void TF_Facturacion::buscarFactura()
{
    if (!open_ || mode() != Mode::Consulta) return;
    Btn_Busca->setEnabled(false);
    FBusca1->Tabla = QString::fromLatin1(Clase().buscaTabla);
    FBusca1->Indice = QString::fromLatin1(Clase().buscaIndice);
    FBusca1->Titulo = QString::fromUtf8(Clase().buscaTitulo);
    // An empty Retorno makes the search return the record number, which Go() below needs; the
    // other searches of this form name a field instead.
    FBusca1->Retorno.clear();
    FBusca1->Columnas = {QStringLiteral("Nº Fact."), QStringLiteral("Fecha"), QStringLiteral("Cliente"),
                         QStringLiteral("Neto"),     QStringLiteral("Total"), QStringLiteral("Cobr.")};
    FBusca1->Campos = {QStringLiteral("FACTURA"),    QStringLiteral("FECHA"),    QStringLiteral("D_CLIENTE"),
                       QStringLiteral("IMPORTE_EU"), QStringLiteral("TOTAL_EU"), QStringLiteral("pagada")};
    // One entry per column, in the order of Columnas. The three amount and state columns have no
    // index tag.
    FBusca1->Indices = {QStringLiteral("DATOS_1"), QStringLiteral("DATOS_4"), QStringLiteral("DATOS_3"), {}, {}, {}};
    FBusca1->Tipos = {QStringLiteral("N"), QStringLiteral("D"), QStringLiteral("C"),
                      QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("C")};
    FBusca1->LongCol = {{}, {}, QStringLiteral("300"), {}, {}, {}};
    FBusca1->Registro.clear();
    Protegido([&] { FBusca1->Execute(); });
    const QString registro = FBusca1->Registro.isEmpty() ? QString() : FBusca1->Registro.first().trimmed();
    if (!registro.isEmpty())
        Protegido([&] {
            facturacion_.Facturas().Go(registro.toInt());
            // Every move to another invoice in this form is followed by InstalarEnlace(); keep the
            // two together, in this order.
            facturacion_.InstalarEnlace();
        });
    Btn_Busca->setEnabled(true);
    estadoCobro();
}

// Does nothing once pn_op1 is disabled: selector() does that when documents of a client are about
// to be picked, and changing the client afterwards would mix clients in one invoice.
void TF_Facturacion::buscarCliente()
{
    if (!open_ || mode() != Mode::Edicion || !pn_op1->isEnabled()) return;
    FBusca_Cli->Tabla = QStringLiteral("DATOS_C.DBF");
    FBusca_Cli->Indice = QStringLiteral("DATOS_C.MDX");
    FBusca_Cli->Titulo = QStringLiteral("Busqueda en el Fichero de Clientes");
    FBusca_Cli->Retorno = QStringLiteral("CODIGO");
    FBusca_Cli->Columnas = {QStringLiteral("Cliente"), QStringLiteral("Código")};
    FBusca_Cli->Campos = {QStringLiteral("NOMBRE"), QStringLiteral("CODIGO")};
    FBusca_Cli->Indices = {QStringLiteral("Datos_c2"), QStringLiteral("Datos_c1")};
    FBusca_Cli->Tipos = {QStringLiteral("C"), QStringLiteral("N")};
    FBusca_Cli->LongCol = {QStringLiteral("300"), {}};
    FBusca_Cli->Registro.clear();
    Protegido([&] { FBusca_Cli->Execute(); });
    const QString codigo = FBusca_Cli->Registro.isEmpty() ? QString() : FBusca_Cli->Registro.first().trimmed();
    // No choice leaves the client of the record as it was.
    if (!codigo.isEmpty())
        Protegido([&] { facturacion_.Facturas().FieldByName("CLIENTE").SetAsInteger(codigo.toLongLong()); });
    // Back in the box, so that leaving it runs the check in salidaCliente().
    CLIENTE->setFocus();
}

// Opens the client form nested in this one. The first lambda creates it and the second receives a
// client code as text and writes it to the invoice.
void TF_Facturacion::nuevoCliente()
{
    if (!open_ || mode() != Mode::Edicion) return;
    Protegido([&] {
        masters::forms::AbrirAnidado(
            [this] { return new masters::forms::TF_Clientes(this); },
            [this](const QString& codigo) {
                // Has its own guard, so an error in the write is reported here and does not pass
                // through the nested form's code.
                platform::guarded(
                    [&] { facturacion_.Facturas().FieldByName("CLIENTE").SetAsInteger(codigo.trimmed().toLongLong()); });
            });
    });
    CLIENTE->setFocus();
}

// Checks the client when its box is left. A code other than 0 whose NOMBRE is empty is unknown:
// with 57 and no name the user gets the message, the code goes back to 0 and the focus returns to
// the box. Code 0 is let through. The caller must have sent the box's text to the record first.
void TF_Facturacion::salidaCliente()
{
    if (FinEdicion || !open_ || mode() != Mode::Edicion) return;
    engine::TDvDbf& f = facturacion_.Facturas();
    bool desconocido = false;
    Protegido(
        [&] { desconocido = f.FieldByName("CLIENTE").AsInteger() != 0 && f.FieldByName("NOMBRE").AsString().empty(); });
    if (desconocido) {
        MD()->MessageDlg(kNoCliente, platform::qt::mtError, platform::qt::mbOK);
        Protegido([&] { f.FieldByName("CLIENTE").SetAsInteger(0); });
        CLIENTE->setFocus();
        return;
    }
    // With the client accepted, the user goes straight on to typing document numbers.
    PageControl1->setCurrentWidget(TabAlbaranes);
    N_Albaran->clear();
    N_Albaran->setFocus();
}

// Works like buscarCliente() but does not look at pn_op1, so the payment method can still be
// changed after the client is fixed.
void TF_Facturacion::buscarFpago()
{
    if (!open_ || mode() != Mode::Edicion) return;
    FBusca_fpag->Tabla = QStringLiteral("DATOS_FP.DBF");
    FBusca_fpag->Indice = QStringLiteral("DATOS_FP.MDX");
    FBusca_fpag->Titulo = QStringLiteral("Busqueda en el Fichero de Formas de Pago");
    FBusca_fpag->Retorno = QStringLiteral("CODIGO");
    FBusca_fpag->Columnas = {QStringLiteral("Forma de Pago"), QStringLiteral("Código")};
    FBusca_fpag->Campos = {QStringLiteral("Fpago"), QStringLiteral("CODIGO")};
    FBusca_fpag->Indices = {QStringLiteral("Datos_fp2"), QStringLiteral("Datos_fp1")};
    FBusca_fpag->Tipos = {QStringLiteral("C"), QStringLiteral("N")};
    FBusca_fpag->LongCol = {QStringLiteral("300"), {}};
    FBusca_fpag->Registro.clear();
    Protegido([&] { FBusca_fpag->Execute(); });
    const QString codigo = FBusca_fpag->Registro.isEmpty() ? QString() : FBusca_fpag->Registro.first().trimmed();
    if (!codigo.isEmpty())
        Protegido([&] { facturacion_.Facturas().FieldByName("FPAGO").SetAsInteger(codigo.toLongLong()); });
    FPAGO->setFocus();
}

// The key follows the button: where the class or the mode hides it, the key prints nothing.
void TF_Facturacion::onPrint()
{
    if (open_ && mode() == Mode::Consulta && Btn_Imprimir->isVisible()) imprimir();
}

void TF_Facturacion::imprimir()
{
    ImprimirFactura({.clase = Clase().clase, .numero = facturacion_.NumeroFactura(), .directa = false, .padre = this});
}

// Opens the cash drawer through the ticket printer's port, in any mode and with no invoice needed.
void TF_Facturacion::onDrawer()
{
    const shell::TfMenu& m = *shell::fMenu;
    // A restricted terminal opens it only for levels up to 2; level 3 gets no message.
    if (m.Restringido && m.NivelSeguridad > 2) return;
    const std::string puerto = ::AllTrim(m.PtoTicket);
    if (puerto.empty() || puerto == "Nada") {
        MD()->MessageDlg(shell::textos_cajon::SinPuertoTicket(), platform::qt::mtCustom, platform::qt::mbOK);
        return;
    }
    // Parallel ports are tried before use: with LPT1 and no printer answering, the error window
    // appears. Other ports go straight to AbrirCajon().
    if (puerto.substr(0, 3) == "LPT" && !IsPrinter(puerto)) {
        datamodel::forms::TFError aviso(this);
        aviso.ErrorImpresora = false;  // the drawer's picture and text
        aviso.exec();
        return;
    }
    shell::AbrirCajon(m.PtoTicket);
}

// Shared by the four movement keys, which pass the table's method to call.
void TF_Facturacion::mover(void (platform::DataSet::*paso)())
{
    if (!open_ || mode() != Mode::Consulta) return;
    // Both calls share one guard, so the link is not installed again when the move fails.
    Protegido([&] {
        (facturacion_.Facturas().*paso)();
        facturacion_.InstalarEnlace();
    });
    estadoCobro();
}

void TF_Facturacion::onPrior() { mover(&platform::DataSet::Prior); }
void TF_Facturacion::onNext() { mover(&platform::DataSet::Next); }
void TF_Facturacion::onFirst() { mover(&platform::DataSet::First); }
void TF_Facturacion::onLast() { mover(&platform::DataSet::Last); }

void TF_Facturacion::keyPressEvent(QKeyEvent* e)
{
    // Shift and the keypad flag are masked out, so they do not affect the comparison.
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (e->key() == Qt::Key_M && mods == (Qt::ControlModifier | Qt::AltModifier)) {
        // The key is consumed even when the class has no batch button or an invoice is being
        // edited.
        if (Clase().botonLotes && open_ && mode() == Mode::Consulta) btn_lotes->setVisible(!btn_lotes->isVisible());
        return;
    }
    if (e->key() == Qt::Key_F9) return;  // the collected switch is a button only
    TFormBase::keyPressEvent(e);
}

// Besides setting the first focus, prints the invoice named in FacturaAImprimir when the form was
// opened for that. It finds the record first because imprimir() takes the number of the current
// one.
void TF_Facturacion::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    if (mode() == Mode::Consulta) btn_insertar->setFocus();
    if (impresoAlMostrar_ || FacturaAImprimir.empty() || !open_) return;
    // Raised before printing: a form can be shown more than once, and a later show must not print
    // again.
    impresoAlMostrar_ = true;
    const QString numero = QString::fromStdString(FacturaAImprimir).trimmed();
    Protegido([&] {
        facturacion_.Facturas().FindExact(numero.toStdString());
        facturacion_.InstalarEnlace();
    });
    estadoCobro();
    imprimir();
}

// Handles keys and focus of single boxes before they see them. Returning true consumes the event;
// the focus branches let it go on, because the box still needs it.
bool TF_Facturacion::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool editando = open_ && mode() == Mode::Edicion;
        if (o == N_Albaran && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            aceptarNota();
            // Classes without the picker keep the focus here to type one number after another.
            if (!Clase().conSelector) N_Albaran->setFocus();
            return true;
        }
        if (o == N_Albaran && k->key() == Qt::Key_F10) {
            selector();
            return true;
        }
        if (o == CLIENTE && k->key() == Qt::Key_Insert) {
            // Consumed outside editing too, so Insert never reaches the box or the form from here.
            if (editando) nuevoCliente();
            return true;
        }
        if (o == seleccion && k->key() == Qt::Key_Space) {
            quitarNota();
            return true;
        }
    } else if (e->type() == QEvent::FocusIn && o == N_Albaran) {
        // Each visit to the box starts empty, but coming back from another window keeps what was
        // typed.
        if (SalidaPropia(static_cast<QFocusEvent*>(e))) N_Albaran->clear();
    } else if (e->type() == QEvent::FocusOut && o == FECHA) {
        // A date left empty is the work date.
        const QString t = FECHA->text().trimmed();
        // A date box with nothing typed still holds its separators, which trimmed read "/  /".
        if (open_ && mode() == Mode::Edicion && (t.isEmpty() || t == QLatin1String("/  /")))
            platform::guarded([&] {
                // The blank text goes to the record first; left pending, it could later overwrite
                // the work date.
                FECHA->Link().UpdateRecord();
                facturacion_.Facturas().FieldByName("FECHA").SetAsDateTime(shell::fMenu->FechaTrabajo);
            });
    } else if (e->type() == QEvent::FocusOut && o == CLIENTE) {
        // FinEdicion is true while accepting or cancelling, when the box loses the focus without
        // the user having left it.
        if (SalidaPropia(static_cast<QFocusEvent*>(e)) && !FinEdicion) {
            // salidaCliente() reads the CLIENTE field, so the typed code has to be there before
            // the call.
            platform::guarded([&] { CLIENTE->Link().UpdateRecord(); });
            salidaCliente();
        }
    } else if (e->type() == QEvent::MouseButtonDblClick && o == CLIENTE) {
        buscarCliente();
        return true;
    }
    return TFormBase::eventFilter(o, e);
}

}  // namespace documents::forms
