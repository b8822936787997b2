/*
 * Browses and edits the till payments over one shared table: the grid and the boxes of PN_DATOS
 * hang from the same data source, so both follow the current record. The table's own state decides
 * what may run, and the actions that need browsing or editing return at once in the other state.
 * Modifying goes through bloquear, Refresh, Edit and mostrarEdicion; accepting posts and
 * cancelling drops the changes, and both release the lock and bring mostrarConsulta back. While a
 * payment is typed, leaving a net or entering the total runs CalcularImportes, which writes the
 * total and the taxes into the record.
 */
#include "purchasing/fpcaja.h"

#include <fcntl.h>
#include <unistd.h>
#include <cctype>

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "datamodel/_func3.h"
#include "datamodel/cajadato.h"
#include "datamodel/cdbedit.h"
#include "datamodel/fbusca1.h"
#include "datamodel/recnolbl.h"
#include "datamodel/u_error.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "masters/anidado.h"
#include "masters/botones.h"
#include "masters/ffproveedores.h"
#include "masters/filtros.h"
#include "masters/menu.h"
#include "masters/precios.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/qt/areadesplazable.h"
#include "platform/qt/calculadora.h"
#include "platform/qt/calendario.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/filabotones.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/puertos.h"
#include "purchasing/fimp_caja.h"
#include "purchasing/importespago.h"
#include "shell/cajon.h"

namespace purchasing::forms {

using masters::DeAnsi;
using masters::Menu;
using platform::DataSetState;
using platform::qt::MD;

namespace {

// Shown by bloquear whenever the lock is not obtained, whether RLock answered false or the call
// failed inside guarded.
const QString kBloqueado = QStringLiteral(
    "Registro Bloqueado [Red Local] :\rEste Registro esta siendo editado por otro usuario.");

// Index n goes with tax type n + 1: kNetos[0] is taxed at TasaIva(1) and its results go to IVA1
// and IVA1_EU. The same strings name the fields, the boxes and the calculator's target.
constexpr const char* kNetos[4] = {"NETO1", "NETO2", "NETO3", "NETO4"};

void informar(const QString& texto) { MD()->MessageDlg(texto, platform::qt::mtInformation, platform::qt::mbOK); }

// A parallel port is ready when its device takes a write: a missing or refusing device is
// a printer that does not answer.
bool PuertoParaleloListo(const std::string& puerto)
{
    if (!IsPrinter(puerto)) return false;
    const platform::qt::TablaPuertos puertos(Menu().DispositivosPuerto);
    const std::string dispositivo = puertos.Dispositivo(puerto);
    if (dispositivo.empty()) return true;  // the kick reports a name outside the table
    // Opening for writing is the whole probe; no byte is sent to the printer. O_NONBLOCK keeps the
    // open from waiting on a device that does not answer, and O_NOCTTY keeps a terminal device
    // from becoming the program's controlling one.
    const int fd = ::open(dispositivo.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// A null amount counts as zero, so a net that was not typed adds nothing to the total. Going
// through Money keeps the later sums out of floating point.
platform::Money dinero(engine::TDvDbf& t, const std::string& campo)
{
    platform::Field& f = t.FieldByName(campo);
    return f.IsNull() ? platform::Money() : platform::Money::fromDouble(f.AsFloat());
}

}  // namespace

// table_ is a reference to the data module's TB_PAGOS, so DM_TABLAS must exist before this form
// and outlive it. The widgets are built first because the layout places them and the connections
// and the opening of the tables reach them through their pointers.
TF_Pcaja::TF_Pcaja(QWidget* parent) : TFormBase(parent), table_(datamodel::DM_TABLAS->TB_PAGOS)
{
    setObjectName(QStringLiteral("F_Pcaja"));
    setWindowTitle(QStringLiteral(" Control de Gastos (Pagos a Proveedores)"));
    buildWidgets();
    buildLayout();
    buildConnections();
    FBusca1->Path = QString::fromStdString(Menu().DirDatos);
    // The rates are written once, for types 1 to 4; nothing later in the form refreshes them.
    for (std::size_t n = 0; n < 4; ++n) IVA[n]->setText(masters::TextoTasa(masters::TasaIva(static_cast<long long>(n) + 1)));
    // The source is already tied to the table by buildConnections, so the grid and the boxes see
    // it open. It also settles open_, which is read just below and by the actions on the table.
    abrirTablas();
    mostrarConsulta();
    // A failed opening still leaves a working window: open_ stays false, and adding, modifying,
    // deleting, searching, printing and moving then return without touching the table.
    if (open_) {
        estado(QStringLiteral(" Tabla en Modo Consulta."));
    } else {
        informar(QStringLiteral("Se ha producido un Error :\rNo se puede abrir el Fichero de Pagos por Caja."));
        estado(QStringLiteral(" Error: Tabla cerrada"));
    }
    actualizarPosicion();
}

TF_Pcaja::~TF_Pcaja()
{
    // Freed while a payment is still being typed (an error on the way out): it is given up
    // and its lock released, so no desktop stays refused.
    if (table_.Active() && Editando()) {
        platform::guarded([&] { table_.Cancel(); });
        soltarBloqueo();
    }
    // Let go before the close: the source's handlers write to this form's labels and grid, while
    // the table belongs to the data module and outlives the form.
    source_.Release();
    cerrarTablas();
}

// The data boxes are bound to source_ by field name, so what is typed goes to the current record
// and not to variables of the form. The key filters receive `editando` as a function, so each one
// asks for the table's state when it is called, not the state at building time.
void TF_Pcaja::buildWidgets()
{
    auto boton = [](const char* nombre, const QString& texto, QWidget* padre) {
        return masters::forms::BotonTecla(padre, nombre, texto, true);
    };
    btn_insertar = boton("btn_insertar", QStringLiteral("F2 Nuevo"), this);
    Btn_borrar = boton("Btn_borrar", QStringLiteral("F3 Borrar"), this);
    Btn_modificar = boton("Btn_modificar", QStringLiteral("F4 Modificar"), this);
    Btn_aceptar = boton("Btn_aceptar", QStringLiteral("F5 Aceptar"), this);
    Btn_cancelar = boton("Btn_cancelar", QStringLiteral("F6 Cancelar"), this);
    Btn_Busca = boton("Btn_Busca", QStringLiteral("F10 Buscar"), this);
    Btn_Imprimir = boton("Btn_Imprimir", QStringLiteral("F11 Imprimir"), this);
    btn_cajon = boton("btn_cajon", QStringLiteral("F12 Cajón"), this);
    Btn_salir = boton("Btn_salir", QStringLiteral("Esc Salir"), this);
    // onAccept and onCancel put the focus here to take it out of the box being typed in.
    Btn_aceptar->setFocusPolicy(Qt::StrongFocus);

    PN_DATOS = new QWidget(this);
    PN_DATOS->setObjectName(QStringLiteral("PN_DATOS"));
    auto caja = [this](const char* nombre, const char* campo) {
        return datamodel::forms::CajaDato(PN_DATOS, &source_, nombre, campo);
    };
    const auto soloLectura = &datamodel::forms::SoloLectura;
    auto editando = [this] { return Editando(); };
    FECHA = caja("FECHA", "FECHA");
    new masters::forms::TFiltroTeclas(FECHA, masters::forms::TFiltroTeclas::Fecha(), editando);
    new masters::forms::TLimiteCaracteres(FECHA, 10);
    PROVEEDOR = caja("PROVEEDOR", "PROVEEDOR");
    PROVEEDOR->setToolTip(QStringLiteral("[F10] Buscar Proveedor / [Ins] Añadir un Proveedor Nuevo"));
    new masters::forms::TFiltroTeclas(PROVEEDOR, masters::forms::TFiltroTeclas::Digitos(), editando);
    new masters::forms::TLimiteCaracteres(PROVEEDOR, 6);
    N_proveedor = soloLectura(caja("N_proveedor", "N_proveedor"));
    CONCEPTO = caja("CONCEPTO", "CONCEPTO");
    for (std::size_t n = 0; n < 4; ++n) {
        NETO[n] = caja(kNetos[n], kNetos[n]);
        new masters::forms::TFiltroImporte(NETO[n], true, editando);
        // A plain box, not bound to the record: it shows the current rate of the tax type, even
        // when the payment was stored with another. Without focus, it stays out of the way of Tab
        // between the nets.
        IVA[n] = new QLineEdit(PN_DATOS);
        IVA[n]->setObjectName(QStringLiteral("IVA%1").arg(n + 1));
        IVA[n]->setReadOnly(true);
        IVA[n]->setFocusPolicy(Qt::NoFocus);
        // The text behind this pointer is a temporary that dies at the end of the statement, so
        // the name is valid only during the call.
        btn_calculadoraN[n] = boton(QStringLiteral("btn_calculadora%1").arg(n + 1).toLatin1().constData(),
                                    QStringLiteral("..."), PN_DATOS);
    }
    IMPORTE = caja("IMPORTE", "IMPORTE_EU");
    new masters::forms::TFiltroImporte(IMPORTE, true, editando);
    PAGADO = caja("PAGADO", "PAGADO");
    EFECTIVO = caja("EFECTIVO", "EFECTIVO");
    // Both take a single S or N; a blank one is turned into S by onAccept.
    for (datamodel::forms::TCDBEdit* e : {PAGADO, EFECTIVO}) {
        new masters::forms::TFiltroTeclas(e, QStringLiteral("SN"), editando);
        new masters::forms::TLimiteCaracteres(e, 1);
    }
    D_FPAGO = soloLectura(caja("D_FPAGO", "d_fpago"));
    btn_calendario = boton("btn_calendario", QStringLiteral("..."), PN_DATOS);
    btn_proveedor = boton("btn_proveedor", QStringLiteral("..."), PN_DATOS);
    btn_calculadora = boton("btn_calculadora", QStringLiteral("..."), PN_DATOS);

    DBGrid1 = new platform::qt::TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&source_);
    DBGrid1->SetColumns({{"FECHA", QStringLiteral("Fecha"), 80},
                         {"PROVEEDOR", QStringLiteral("Proveedor"), 64},
                         {"CONCEPTO", QStringLiteral("Concepto"), 430},
                         {"IMPORTE_EU", QStringLiteral("Importe"), 64},
                         {"PAGADO", QStringLiteral("Pag."), 40},
                         {"EFECTIVO", QStringLiteral("Efvo."), 44}});

    // The bar's pieces are kept under the form's own names. actualizarPosicion copies the text of
    // RecNoLabel into the left one with its prefix.
    barra_ = CrearBarraEstado(this, &source_);
    StatusIzquierda = barra_.izquierda;
    StatusDerecha = barra_.derecha;
    RecNoLabel = barra_.posicion;
    // One search form serves both payments and suppliers, so onSearch and BuscarProveedor each set
    // its properties again before running it; what one leaves must not reach the other.
    FBusca1 = new datamodel::forms::TFBusca1(this);
    FBusca1->setObjectName(QStringLiteral("FBusca1"));
    Calendario = new platform::qt::TCalendarioEmergente(this);
}

void TF_Pcaja::buildLayout()
{
    auto* grid = new QGridLayout(PN_DATOS);
    auto etiqueta = [this](const QString& t) { return new QLabel(t, PN_DATOS); };
    // Adds one labelled row. The note, when there is one, takes the spare width; otherwise an
    // empty stretch does, and in both cases the boxes stay packed to the left.
    auto fila = [&](int r, const QString& texto, std::initializer_list<QWidget*> ws, const QString& nota = {}) {
        grid->addWidget(etiqueta(texto), r, 0);
        auto* h = new QHBoxLayout;
        for (QWidget* w : ws) h->addWidget(w);
        if (!nota.isEmpty()) h->addWidget(etiqueta(nota), 1);
        else h->addStretch(1);
        grid->addLayout(h, r, 1);
    };
    FECHA->setFixedWidth(90);
    N_proveedor->setMinimumWidth(380);
    CONCEPTO->setMinimumWidth(480);
    D_FPAGO->setMinimumWidth(220);
    PROVEEDOR->setFixedWidth(70);
    fila(0, QStringLiteral("Fecha :"), {FECHA, btn_calendario});
    fila(1, QStringLiteral("Proveedor :"), {PROVEEDOR, btn_proveedor, N_proveedor});
    fila(2, QStringLiteral("Concepto :"), {CONCEPTO});
    // The four net amounts with their rates on one row of an 800x600 screen: packed close.
    auto* netos = new QHBoxLayout;
    netos->setSpacing(2);
    // Each group takes 76 + 24 + 40 = 140 pixels before its % label (the button's 24 is set
    // further down), so the four need 560 of the 800 the window is given. Widening a box here is
    // paid for four times.
    for (std::size_t n = 0; n < 4; ++n) {
        NETO[n]->setFixedWidth(76);
        IVA[n]->setFixedWidth(40);
        netos->addWidget(NETO[n]);
        netos->addWidget(btn_calculadoraN[n]);
        netos->addWidget(IVA[n]);
        netos->addWidget(etiqueta(QStringLiteral("%")));
    }
    netos->addStretch(1);
    grid->addWidget(etiqueta(QStringLiteral("Imp.Netos :")), 3, 0);
    grid->addLayout(netos, 3, 1);
    IMPORTE->setFixedWidth(90);
    fila(4, QStringLiteral("Importe :"), {IMPORTE, btn_calculadora, etiqueta(QStringLiteral("F.Pago :")), D_FPAGO});
    PAGADO->setFixedWidth(30);
    EFECTIVO->setFixedWidth(30);
    fila(5, QStringLiteral("Pagada :"), {PAGADO},
         QStringLiteral("'S' si es pago ha sido abonado. 'N' si esta aun pendiente."));
    fila(6, QStringLiteral("Efectivo :"), {EFECTIVO},
         QStringLiteral("'S' si es pago ha sido abonado con dinero en efectivo."));
    for (QPushButton* b : {btn_calendario, btn_proveedor, btn_calculadora}) b->setFixedWidth(24);
    for (QPushButton* b : btn_calculadoraN) b->setFixedWidth(24);

    QHBoxLayout* botones = platform::qt::FilaBotones(
        {btn_insertar, Btn_borrar, Btn_modificar, Btn_aceptar, Btn_cancelar, Btn_Busca, Btn_Imprimir, btn_cajon, Btn_salir});
    auto* v = new QVBoxLayout(this);
    v->addLayout(botones);
    v->addWidget(PN_DATOS);
    v->addWidget(DBGrid1, 1);
    v->addLayout(barra_.fila);
    resize(800, 560);
    // Designed at the screen's full width: room is left for the window's frame.
    platform::qt::AcotarAPantalla(this);
    // Each pass links a box to the one before it, so this array is the tab order: ten boxes, nine
    // links. The total comes after the four nets, and entering it recalculates it from them.
    QWidget* orden[] = {FECHA, PROVEEDOR, CONCEPTO, NETO[0], NETO[1], NETO[2], NETO[3], IMPORTE, PAGADO, EFECTIVO};
    for (std::size_t i = 1; i < std::size(orden); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);
}

void TF_Pcaja::buildConnections()
{
    // Typing must not start an edit by itself: it begins only in onAdd or onModify, and the second
    // takes the record lock first.
    source_.SetAutoEdit(false);
    source_.SetDataSet(&table_);
    source_.OnDataChange = [this](platform::DataSource&, platform::Field*) { actualizarPosicion(); };
    // Keeps the grid off in every state other than browsing, including a change of state that does
    // not come through mostrarEdicion or mostrarConsulta.
    source_.OnStateChange = [this](platform::DataSource&) { DBGrid1->setEnabled(source_.State() == DataSetState::Browse); };
    connect(btn_insertar, &QPushButton::clicked, this, [this] { onAdd(); });
    connect(Btn_borrar, &QPushButton::clicked, this, [this] { onDelete(); });
    connect(Btn_modificar, &QPushButton::clicked, this, [this] { onModify(); });
    connect(Btn_aceptar, &QPushButton::clicked, this, [this] { onAccept(); });
    connect(Btn_cancelar, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(Btn_Busca, &QPushButton::clicked, this, [this] { onSearch(); });
    connect(Btn_Imprimir, &QPushButton::clicked, this, [this] { onPrint(); });
    connect(btn_cajon, &QPushButton::clicked, this, [this] { onDrawer(); });
    connect(Btn_salir, &QPushButton::clicked, this, [this] { onLeave(); });
    connect(btn_calendario, &QPushButton::clicked, this, [this] { MostrarCalendario(); });
    connect(btn_proveedor, &QPushButton::clicked, this, [this] { BuscarProveedor(); });
    connect(btn_calculadora, &QPushButton::clicked, this, [this] { Calculadora("IMPORTE_EU"); });
    for (std::size_t n = 0; n < 4; ++n) {
        // n is captured by value because the loop variable is gone by the time of the click;
        // kNetos is static, so its pointer is still valid then.
        connect(btn_calculadoraN[n], &QPushButton::clicked, this, [this, n] { Calculadora(kNetos[n]); });
        connect(NETO[n], &datamodel::forms::TCDBEdit::exit, this, [this] { CalcularImportes(); });
    }
    // Catches a net that its calculator wrote after the box was last left. It also means that a
    // total typed by hand is replaced when this box is entered again or a net is left.
    connect(IMPORTE, &datamodel::forms::TCDBEdit::enter, this, [this] { CalcularImportes(); });
    // The calendar answers through this signal, some time after MostrarCalendario has returned, so
    // the editing state is asked again. An invalid day leaves the date as it was, and the focus
    // goes back to the date box either way.
    connect(Calendario, &platform::qt::TCalendarioEmergente::elegido, this, [this](QDate day) {
        if (Editando() && day.isValid())
            platform::guarded([&] {
                table_.FieldByName("FECHA").SetAsDateTime(platform::encodeDate(day.year(), day.month(), day.day()));
            });
        FECHA->setFocus();
    });
    // The grid is watched for its moves and the others for F10, Insert or a double click.
    // CONCEPTO, PAGADO and EFECTIVO are not, so their keys do not pass through eventFilter.
    for (QWidget* w : {static_cast<QWidget*>(DBGrid1), static_cast<QWidget*>(FECHA), static_cast<QWidget*>(PROVEEDOR),
                       static_cast<QWidget*>(IMPORTE), static_cast<QWidget*>(NETO[0]), static_cast<QWidget*>(NETO[1]),
                       static_cast<QWidget*>(NETO[2]), static_cast<QWidget*>(NETO[3])})
        w->installEventFilter(this);
}

void TF_Pcaja::abrirTablas()
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    // The first table that fails ends the loop, and with TB_PAGOS last the payments are not opened
    // without the other two. open_ needs both a loop without errors and an active payments table.
    open_ = platform::guarded([&] {
                for (engine::TDvDbf* t : {&dm.TB_FPAGOS, &dm.TB_PROVEEDORES, &table_}) {
                    // A table that another form opened is used as it stands and keeps its own
                    // setting for deleted records.
                    if (t->Active()) continue;
                    t->SetHideDeletedRecs(true);
                    t->Open();
                }
            }) &&
            table_.Active();
}

void TF_Pcaja::cerrarTablas()
{
    // Both closeEvent and the destructor come here. The second call must do nothing, because by
    // then another form may have opened the same shared tables again.
    if (closed_) return;
    closed_ = true;
    // The payment methods stay open: other forms of the run read them.
    platform::guarded([&] { table_.Close(); });
    // Guarded apart from the payments, so an error closing those does not leave the suppliers
    // open.
    platform::guarded([] { datamodel::DM_TABLAS->TB_PROVEEDORES.Close(); });
}

// True while inserting as well as while modifying. The table itself is asked, so there is no
// separate flag to keep in step when a Post or a Cancel fails.
bool TF_Pcaja::Editando() const
{
    const DataSetState s = table_.State();
    return isEditState(s);
}

// Changes only the screen: neither the table's state nor the lock is touched, so the caller has to
// post or cancel and to release. The drawer and exit buttons are shown in both modes.
void TF_Pcaja::mostrarConsulta()
{
    PN_DATOS->setEnabled(false);
    DBGrid1->setEnabled(true);
    for (QPushButton* b : {Btn_Busca, btn_insertar, Btn_borrar, Btn_modificar, Btn_Imprimir}) b->setVisible(true);
    Btn_aceptar->setVisible(false);
    Btn_cancelar->setVisible(false);
    setMode(Mode::Consulta);
}

// The panel has to be enabled before a caller puts the focus in FECHA, since a disabled box does
// not take it.
void TF_Pcaja::mostrarEdicion()
{
    PN_DATOS->setEnabled(true);
    DBGrid1->setEnabled(false);
    for (QPushButton* b : {Btn_Busca, btn_insertar, Btn_borrar, Btn_modificar, Btn_Imprimir}) b->setVisible(false);
    Btn_aceptar->setVisible(true);
    Btn_cancelar->setVisible(true);
    setMode(Mode::Edicion);
}

void TF_Pcaja::estado(const QString& text) { StatusDerecha->setText(text); }

void TF_Pcaja::actualizarPosicion() { StatusIzquierda->setText(QStringLiteral("Registro : ") + RecNoLabel->text()); }

bool TF_Pcaja::vacia(const QString& message)
{
    // Starts as true so that a failed read counts as empty: the caller then stops with its message
    // instead of acting on a table that cannot be read. A closed table is treated alike.
    bool empty = true;
    platform::guarded([&] { empty = !table_.Active() || table_.IsEmpty(); });
    if (empty) informar(message);
    return empty;
}

// Locks the current record and tells the user when that fails. After a true result the caller owes
// a soltarBloqueo on each way out, except while editing goes on.
bool TF_Pcaja::bloquear()
{
    bool locked = false;
    platform::guarded([&] { locked = table_.RLock(); });
    if (!locked) informar(kBloqueado);
    return locked;
}

// Can be called without a lock of one's own: onAccept and onCancel also end insertions here, which
// never went through bloquear.
void TF_Pcaja::soltarBloqueo()
{
    if (table_.Active()) platform::guarded([&] { table_.UnLock(); });
}

// An insertion takes no lock through bloquear, as there is no record yet that another desktop
// could hold. The screen changes before Insert here, so a failure has to change it back.
void TF_Pcaja::onAdd()
{
    if (!open_ || Editando()) return;
    estado(QStringLiteral(" Añadiendo un registro"));
    mostrarEdicion();
    const bool added = platform::guarded([&] {
        table_.Insert();
        // A new payment starts with the work date set in the program, not with the computer's
        // current one.
        table_.FieldByName("FECHA").SetAsDateTime(Menu().FechaTrabajo);
    });
    if (!added) {
        // Insert may have worked and the date failed, in which case the table is still inserting
        // and has to be taken out of it; if Insert itself failed there is nothing to cancel.
        if (Editando()) platform::guarded([&] { table_.Cancel(); });
        mostrarConsulta();
        estado(QStringLiteral(" Tabla en Modo Consulta."));
        return;
    }
    FECHA->setFocus();
}

// The order is lock, read again, edit, and only then the screen. Up to mostrarEdicion any failure
// leaves the window browsing as it was.
void TF_Pcaja::onModify()
{
    if (!open_ || Editando()) return;
    if (vacia(QStringLiteral("No se puede Modificar :\rNo hay ningun registro en la tabla."))) return;
    if (!bloquear()) return;
    // Read again under the lock: what another desktop posted meanwhile is what is edited.
    if (!platform::guarded([&] {
            table_.Refresh();
            table_.Edit();
        })) {
        // Without this release the record would stay refused to the other desktops although nobody
        // is editing it.
        soltarBloqueo();
        return;
    }
    mostrarEdicion();
    estado(QStringLiteral(" Modificando un registro"));
    FECHA->setFocus();
}

void TF_Pcaja::onDelete()
{
    if (!open_ || Editando()) return;
    if (vacia(QStringLiteral("Tabla de Pagos por Caja Vacia :\rNo hay registros que borrar."))) return;
    const QString concepto = DeAnsi(table_.FieldByName("CONCEPTO").AsString());
    if (!MD()->ConfirmDeletion(QStringLiteral("Esta seguro de Borrar el Pago por Caja : ") + concepto)) return;
    // Locked only after the answer, so the record is not held while the question waits on the
    // screen.
    if (!bloquear()) return;
    platform::guarded([&] {
        table_.Delete();
        table_.Refresh();
    });
    // Runs whether the deletion worked or not, so a failed one does not keep the record locked.
    soltarBloqueo();
}

// Reads the four nets, lets the free function of the same name work out the total and the quotas,
// and writes them back. For n = 1, NETO2 is paired with TasaIva(2), the rate is stored in IVA2 and
// the quota in IVA2_EU. All four types are written on each run, so clearing a net also renews its
// old tax. It needs a record in editing and does nothing otherwise.
void TF_Pcaja::CalcularImportes()
{
    if (!Editando()) return;
    platform::guarded([&] {
        std::array<platform::Money, 4> netos, tasas;
        for (std::size_t n = 0; n < 4; ++n) {
            netos[n] = dinero(table_, kNetos[n]);
            tasas[n] = masters::TasaIva(static_cast<long long>(n) + 1);
        }
        // The namespace is needed: a bare CalcularImportes here would find this method, which
        // hides the free function.
        const ImportesPago r = purchasing::CalcularImportes(netos, tasas);
        table_.FieldByName("IMPORTE_EU").SetAsFloat(r.importe.toDouble());
        for (std::size_t n = 0; n < 4; ++n) {
            const std::string k = std::to_string(n + 1);
            // The rate is stored with the payment. Recalculating an old one therefore replaces its
            // stored rate with the current one.
            table_.FieldByName("IVA" + k).SetAsFloat(tasas[n].toDouble());
            table_.FieldByName("IVA" + k + "_EU").SetAsFloat(r.cuotas[n].toDouble());
        }
    });
}

void TF_Pcaja::onAccept()
{
    if (!open_ || !Editando()) return;
    // Kept because a failed Post has to bring back the text for adding or modifying, and that text
    // is overwritten on the next line.
    const QString antes = StatusDerecha->text();
    estado(QStringLiteral(" Consultando un registro"));
    // When that box is a net, its exit signal also runs CalcularImportes, so the total is up to
    // date before the Post. For both reasons this must stay ahead of the guarded block.
    Btn_aceptar->setFocus();  // the box being typed in is left and hands over its text
    const bool posted = platform::guarded([&] {
        for (const char* campo : {"PAGADO", "EFECTIVO"}) {
            platform::Field& f = table_.FieldByName(campo);
            const std::string v = ::AllTrim(f.AsString());
            // Blank becomes "S"; otherwise the first letter is kept in capitals, so " n " is
            // stored as "N". The cast to unsigned char is required by toupper, which is undefined
            // for negative values.
            f.SetAsString(v.empty() ? "S"
                                    : std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])))));
        }
        table_.Post();
    });
    // The lock is deliberately not released on this way out: the record is still in editing, and
    // it is held until a later accept or cancel.
    if (!posted) {
        estado(antes);  // still editing: the payment keeps what was typed
        return;
    }
    // Released only once the record is written, so no other desktop can take it between the change
    // and the Post.
    soltarBloqueo();
    // Guarded on its own: the payment is already stored, so an error while reading again must not
    // be taken for a failed acceptance.
    platform::guarded([&] { table_.Refresh(); });
    mostrarConsulta();
}

void TF_Pcaja::onCancel()
{
    if (!open_ || !Editando()) return;
    // Done while the table is still editing: what the box hands over lands in the record that
    // Cancel then drops.
    Btn_aceptar->setFocus();
    mostrarConsulta();
    estado(QStringLiteral(" Consultando un registro"));
    // Cancel comes before the release, so the changes are gone by the time another desktop can
    // lock the record.
    platform::guarded([&] { table_.Cancel(); });
    soltarBloqueo();
}

void TF_Pcaja::onSearch()
{
    if (!open_ || Editando()) return;
    if (vacia(QStringLiteral("Tabla de Pagos por Caja vacia  :\rNo hay ningun registro que modificar."))) return;
    datamodel::forms::TFBusca1* b = FBusca1;
    // Payments are searched in the work year's folder under DirDatos, whereas BuscarProveedor uses
    // DirDatos itself; the path has to be set on each search.
    b->Path = QString::fromStdString(Menu().DirDatos + "/" + std::to_string(Menu().AnoTrabajo));
    b->Titulo = QStringLiteral("Busqueda en el Fichero de Pago por Caja");
    b->Tabla = QStringLiteral("DATOS_CJ.DBF");
    b->Indice = QStringLiteral("DATOS_cj.MDX");
    // With no return field, the answer is read below as a record number. BuscarProveedor asks for
    // CODIGO and gets a supplier code.
    b->Retorno.clear();
    // These lists run in parallel: position i of each describes the same column. Only date and
    // supplier name an index; the empty texts hold the places of the other two.
    b->Columnas = {QStringLiteral("Fecha"), QStringLiteral("Proveedor"), QStringLiteral("Concepto"),
                   QStringLiteral("Importe")};
    b->Campos = {QStringLiteral("Fecha"), QStringLiteral("Proveedor"), QStringLiteral("Concepto"),
                 QStringLiteral("Importe_eu")};
    b->Indices = {QStringLiteral("Datos_1"), QStringLiteral("Datos_2"), QString(), QString()};
    b->Tipos = {QStringLiteral("D"), QStringLiteral("N"), QStringLiteral("C"), QStringLiteral("N")};
    b->LongCol = {QString(), QString(), QStringLiteral("483"), QString()};
    b->Registro.clear();
    platform::guarded([&] { b->Execute(); });
    const QString registro = b->Registro.isEmpty() ? QString() : b->Registro.first().trimmed();
    bool ok = false;
    // "12" moves the table to record 12. An empty answer, a text that is not a number, or 0 leaves
    // the current payment where it is.
    const int recNo = registro.toInt(&ok);
    if (ok && recNo > 0) platform::guarded([&] { table_.Go(recNo); });
}

void TF_Pcaja::onPrint()
{
    if (!open_ || Editando()) return;
    if (vacia(QStringLiteral("Tabla de Pagos por Caja Vacia  :\rNo hay ningun registro que imprimir."))) return;
    // The selection works on this same TB_PAGOS, so its filter acts on the grid behind it; its
    // closing takes the filter off and leaves date order.
    TF_IMP_caja seleccion(this);
    seleccion.exec();
}

// Asks neither for an open table nor for browsing: the drawer can be opened in the middle of a
// payment.
void TF_Pcaja::onDrawer()
{
    const std::string puerto = ::AllTrim(Menu().PtoTicket);
    if (puerto.empty() || puerto == "Nada") {
        informar(
            QStringLiteral("Puerto Impresora no definido : \rVaya  a la opción del menú utilidades/parámetros \ry "
                           "seleccione el puerto por el que opera la Impresora de Ticket."));
        return;
    }
    // Only names that begin with LPT are probed first: "LPT1" must have an answering device, while
    // "COM1" goes straight to AbrirCajon.
    if (puerto.rfind("LPT", 0) == 0 && !PuertoParaleloListo(puerto)) {
        datamodel::forms::TFError aviso(this);
        aviso.ErrorImpresora = false;
        aviso.exec();
        return;
    }
    shell::AbrirCajon(puerto);
}

// Common gate of the four moves, so none of them can leave a payment half typed. It takes a plain
// function pointer, which is why the lambdas passed to it capture nothing.
void TF_Pcaja::navegar(void (*paso)(engine::TDvDbf&))
{
    if (open_ && !Editando()) platform::guarded([&] { paso(table_); });
}

void TF_Pcaja::onPrior()
{
    navegar([](engine::TDvDbf& t) { t.Prior(); });
}
void TF_Pcaja::onNext()
{
    navegar([](engine::TDvDbf& t) { t.Next(); });
}
void TF_Pcaja::onFirst()
{
    navegar([](engine::TDvDbf& t) { t.First(); });
}
void TF_Pcaja::onLast()
{
    navegar([](engine::TDvDbf& t) { t.Last(); });
}

// Only opens the calendar on the record's date; the chosen day is stored by the handler of
// `elegido`. With a null or unreadable date, `day` stays invalid and is passed on like that.
void TF_Pcaja::MostrarCalendario()
{
    if (!Editando()) return;
    QDate day;
    platform::guarded([&] {
        platform::Field& f = table_.FieldByName("FECHA");
        if (f.IsNull()) return;
        int y = 0, m = 0, d = 0;
        platform::decodeDate(f.AsDateTime(), y, m, d);
        day = QDate(y, m, d);
    });
    Calendario->Mostrar(FECHA, day);
}

void TF_Pcaja::BuscarProveedor()
{
    if (!Editando()) return;
    engine::TDvDbf& proveedores = datamodel::DM_TABLAS->TB_PROVEEDORES;
    bool empty = true;
    platform::guarded([&] { empty = !proveedores.Active() || proveedores.IsEmpty(); });
    if (empty) {
        informar(QStringLiteral("Tabla de Proveedores Vacia  :\rNo hay ningun registro que buscar."));
        return;
    }
    datamodel::forms::TFBusca1* b = FBusca1;
    b->Path = QString::fromStdString(Menu().DirDatos);
    b->Titulo = QStringLiteral("Busqueda en el Fichero de Proveedores");
    b->Tabla = QStringLiteral("DATOS_P.DBF");
    b->Indice = QStringLiteral("DATOS_P.MDX");
    b->Retorno = QStringLiteral("CODIGO");
    b->Columnas = {QStringLiteral("Proveedor"), QStringLiteral("Código")};
    b->Campos = {QStringLiteral("NOMBRE"), QStringLiteral("CODIGO")};
    b->Indices = {QStringLiteral("Datos_P2"), QStringLiteral("Datos_P1")};
    b->Tipos = {QStringLiteral("C"), QStringLiteral("N")};
    b->LongCol = {QStringLiteral("617"), QStringLiteral("75")};
    b->Registro.clear();
    platform::guarded([&] { b->Execute(); });
    const QString code = b->Registro.isEmpty() ? QString() : b->Registro.first().trimmed();
    // The editing state is asked again after the search, because the field can be written only
    // while the record is still being edited. Leaving the search without a choice keeps the
    // supplier that was there.
    if (!code.isEmpty() && Editando())
        platform::guarded([&] { table_.FieldByName("PROVEEDOR").SetAsString(code.toStdString()); });
    PROVEEDOR->setFocus();
}

void TF_Pcaja::NuevoProveedor()
{
    if (!Editando()) return;
    platform::guarded([&] {
        // The first function makes the supplier form and the second receives the code it hands
        // back; a blank code leaves the payment's supplier alone.
        masters::forms::AbrirAnidado([this] { return new masters::forms::TF_Proveedores(this); },
                                     [this](const QString& code) {
                                         if (!code.trimmed().isEmpty() && Editando())
                                             table_.FieldByName("PROVEEDOR").SetAsString(code.trimmed().toStdString());
                                     });
    });
    PROVEEDOR->setFocus();
}

void TF_Pcaja::Calculadora(const char* campo)
{
    if (!Editando()) return;
    double inicio = 0;
    platform::guarded([&] { inicio = table_.FieldByName(campo).AsFloat(); });
    const std::optional<double> r = platform::qt::TCalculadora::Calcular(this, inicio);
    // No result and a result of 0 both leave the field as it was, so an amount is set to zero by
    // typing it. A net written here reaches the total at the next CalcularImportes.
    if (r && *r != 0 && Editando()) platform::guarded([&] { table_.FieldByName(campo).SetAsFloat(*r); });
}

bool TF_Pcaja::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // The form sees the moves first: one payment at a time, not a page of the grid.
        if (watched == DBGrid1) {
            switch (key) {
            case Qt::Key_PageUp: onPrior(); return true;
            case Qt::Key_PageDown: onNext(); return true;
            case Qt::Key_Home: onFirst(); return true;
            case Qt::Key_End: onLast(); return true;
            default: return TFormBase::eventFilter(watched, e);
            }
        }
        // The form's own F10 is the search of payments, so on the watched boxes the key is always
        // consumed, even when the table is browsing and the functions called return without
        // opening anything.
        if (key == Qt::Key_F10) {
            if (watched == FECHA) MostrarCalendario();
            else if (watched == PROVEEDOR) BuscarProveedor();
            else if (watched == IMPORTE) Calculadora("IMPORTE_EU");
            for (std::size_t n = 0; n < 4; ++n)
                if (watched == NETO[n]) Calculadora(kNetos[n]);
            return true;
        }
        if (key == Qt::Key_Insert && watched == PROVEEDOR) {
            NuevoProveedor();
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonDblClick && watched == PROVEEDOR) {
        BuscarProveedor();
        return true;
    }
    return TFormBase::eventFilter(watched, e);
}

void TF_Pcaja::closeEvent(QCloseEvent* e)
{
    if (Editando()) {
        informar(QStringLiteral("No se puede cerrar la ventana :\rSe está insertando/editando un registro."));
        e->ignore();
        return;
    }
    TFormBase::closeEvent(e);
    // The base class may still refuse the closing, so the tables are closed only once the event is
    // accepted; otherwise the window would stay open over closed tables.
    if (e->isAccepted()) cerrarTablas();
}

}  // namespace purchasing::forms
