/*
 * Shows the daily cash records, lets the user start, edit and recompute them, and displays the
 * sums behind the current day. The calculation is done by caja_; this form binds the shared tables
 * to its grids and labels, passes clicks and keys on and turns failures into messages. Before a
 * recomputation PostCaja writes any pending edit, so that the calculation reads what the user
 * sees. Insertions into the cash table are refused except while IniciarCaja runs, and the cash /
 * other split is visible only between a recomputation of the day and the next change or move.
 */
#include "cash/resultado.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "cash/cuadrecajon.h"
#include "cash/filaroja.h"
#include "datamodel/udatos.h"
#include "platform/core/diskfull.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/core/redondeo.h"
#include "platform/core/values.h"
#include "platform/qt/calculadora.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/dbtext.h"
#include "platform/qt/messagebox.h"
#include "shell/fmenu.h"

namespace cash::forms {

namespace {

// Position in the general options of the voucher setting. 'S' means that returns are given as
// vouchers; anything else, or no main menu, means that they are not.
constexpr int kOpcionVales = 17;

// "%8.2n": two decimals, "." between thousands, "," before the decimals, at least 8 wide.
QString Importe(platform::Money m)
{
    // 3.5 gives "3,50" with four spaces in front and 1234.5 gives "1.234,50", which fills the
    // eight places. Longer amounts are not cut.
    return QString::fromStdString(platform::formatFloat("#,##0.00", m.toDouble())).rightJustified(8);
}

// The data module is used from the constructor to the destructor, so it has to exist before the
// form and outlive it.
datamodel::TDM_TABLAS& DM() { return *datamodel::DM_TABLAS; }

// A shop that gives return vouchers hands one over where the screen shows the change of a
// return; any other pays it from the drawer. Read at each computation, as the option stands.
Reembolso ReembolsoDeLaTienda()
{
    const bool vales = shell::fMenu && shell::fMenu->OpcionesGenerales.En(kOpcionVales) == 'S';
    return vales ? Reembolso::Vale : Reembolso::Efectivo;
}

// A read-only amount of the current record. The field name also becomes the object name of the
// label.
platform::qt::TDBText* Valor(platform::DataSource* source, const char* field, QWidget* parent)
{
    auto* t = new platform::qt::TDBText(parent);
    t->setObjectName(QString::fromLatin1(field));
    t->SetDataSource(source);
    t->SetDataField(field);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setMinimumWidth(90);
    return t;
}

QLabel* Etiqueta(const QString& text, QWidget* parent, const QString& name = QString())
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty()) l->setObjectName(name);
    return l;
}

// The order matters beyond the look of the grid: TFilaRoja receives positions in this list,
// counted from 0, as 3 for TOTAL_EU, 6 for ENTREGA and 8 for ENTREGA1. A column inserted before
// them has to shift those numbers.
std::vector<platform::qt::TDBGridColumn> ColumnasVenta()
{
    return {{"FECHA", QStringLiteral("Fecha")},       {"C_ALBARAN", QStringLiteral("Nº Venta")},
            {"TTBASE_EU", QStringLiteral("Base")},    {"TOTAL_EU", QStringLiteral("Total")},
            {"OPERADOR", QStringLiteral("Operador")}, {"FCOBRO", QStringLiteral("F.Cobro 1")},
            {"ENTREGA", QStringLiteral("Entrega 1")}, {"FCOBRO1", QStringLiteral("F.Cobro 2")},
            {"ENTREGA1", QStringLiteral("Entrega 2")}};
}

}  // namespace

// Shared by the opening of the form, both recomputations and Escribir, so a locked record gives
// the same words everywhere.
const QString& TF_resultado::lockedText()
{
    static const QString text = QStringLiteral("Registro Bloqueado :\rEste Registro esta siendo editado por otro usuario.");
    return text;
}

const QString& TF_resultado::openFailureText()
{
    static const QString text = QStringLiteral("Se ha producido un Error :\rNo se puede abrir el Fichero de Cajas.");
    return text;
}

// The order is fixed: the widgets bind to the data sources, the layout places the widgets, the
// connections install the insertion guard, and only then does FormCreate open the tables and write
// into the labels.
TF_resultado::TF_resultado(QWidget* parent) : TFormBase(parent), caja_(DM())
{
    setObjectName(QStringLiteral("TF_resultado"));
    setWindowTitle(QStringLiteral("Resumenes de las Operaciones de Cajas"));
    DT_CAJA.SetDataSet(&DM().TB_CAJA);
    DT_CTDO.SetDataSet(&DM().TB_CTDO_CAB);
    DT_CDTO.SetDataSet(&DM().TB_CDTO_CAB);
    buildWidgets();
    buildLayout();
    buildConnections();
    FormCreate();
}

TF_resultado::~TF_resultado()
{
    platform::guarded([&] { caja_.Cerrar(); });
    // The table belongs to the shared data module and lives on after this form. Its handler
    // captures this form, so the earlier one has to be put back.
    DM().TB_CAJA.BeforeInsert = previousBeforeInsert_;
    // This handler also captures the form and touches its labels, so it must not fire while they
    // are being destroyed.
    DT_CAJA.OnDataChange = nullptr;
    DT_CAJA.OnStateChange = nullptr;
}

void TF_resultado::buildWidgets()
{
    paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("bsSkinPageControl1"));
    // The pages are created without a parent; addTab in buildLayout hands them to the tab widget,
    // which then owns them.
    TabResumen = new QWidget;
    TabResumen->setObjectName(QStringLiteral("TabResumen"));
    TabDiaActual = new QWidget;
    TabDiaActual->setObjectName(QStringLiteral("TabDiaActual"));
    TabCuadre = new QWidget;
    TabCuadre->setObjectName(QStringLiteral("TabCuadre"));
    Cuadre = new TCuadreCajon(TabCuadre);
    Cuadre->setObjectName(QStringLiteral("Cuadre"));
    (new QVBoxLayout(TabCuadre))->addWidget(Cuadre);
    TabCobrosFact = new QWidget;
    TabCobrosFact->setObjectName(QStringLiteral("TabCobrosFact"));
    TabCobrosAlb = new QWidget;
    TabCobrosAlb->setObjectName(QStringLiteral("TabCobrosAlb"));

    dbg_cajas = new platform::qt::TDBGrid(TabResumen);
    dbg_cajas->setObjectName(QStringLiteral("dbg_cajas"));
    // The key handling recognises cells by column number through cCambio and cCerrada, so
    // reordering CAMBIO_EU or CERRADA here calls for the same change in those constants.
    dbg_cajas->SetColumns({{"FECHA", QStringLiteral("Fecha"), 64},
                           {"CONTADO_EU", QStringLiteral("F.Simp."), 85},
                           {"CREDITO_EU", QStringLiteral("Albaranes"), 78},
                           {"P_COBRO_EU", QStringLiteral("Pte.Cobro"), 71},
                           {"COBRADO_EU", QStringLiteral("Pte.Cobrado"), 71},
                           {"PAGOS_EU", QStringLiteral("Pagos Caja"), 95},
                           {"CAMBIO_EU", QStringLiteral("Cambio Día Ant."), 95},
                           {"CAJA_EU", QStringLiteral("Caja"), 64},
                           {"CERRADA", QStringLiteral("?"), 12}});
    dbg_cajas->SetDataSource(&DT_CAJA);

    dbg_contado = new platform::qt::TDBGrid(TabCobrosFact);
    dbg_contado->setObjectName(QStringLiteral("bsSkinDBGrid1"));
    dbg_contado->SetColumns(ColumnasVenta());
    dbg_contado->SetDataSource(&DT_CTDO);
    dbg_credito = new platform::qt::TDBGrid(TabCobrosAlb);
    dbg_credito->setObjectName(QStringLiteral("bsSkinDBGrid2"));
    dbg_credito->SetColumns(ColumnasVenta());
    dbg_credito->SetDataSource(&DT_CDTO);
    // Columns Total, Entrega 1 and Entrega 2.
    dbg_contado->setItemDelegate(new TFilaRoja(3, 6, 8, dbg_contado));
    dbg_credito->setItemDelegate(new TFilaRoja(3, 6, 8, dbg_credito));
    // Both sales grids receive the same row of four buttons. The address of the member is in the
    // list because the bar is created inside the loop and used later by buildLayout.
    for (auto [grid, nav] : {std::pair{dbg_contado, &Navegador1}, {dbg_credito, &Navegador2}}) {
        *nav = new QWidget(grid->parentWidget());
        auto* h = new QHBoxLayout(*nav);
        h->setContentsMargins(0, 0, 0, 0);
        engine::TDvDbf* t = grid == dbg_contado ? &DM().TB_CTDO_CAB : &DM().TB_CDTO_CAB;
        const std::pair<const char*, void (platform::DataSet::*)()> botones[] = {{"|<", &platform::DataSet::First},
                                                                                 {"<", &platform::DataSet::Prior},
                                                                                 {">", &platform::DataSet::Next},
                                                                                 {">|", &platform::DataSet::Last}};
        for (auto [text, move] : botones) {
            auto* b = new QPushButton(QString::fromLatin1(text), *nav);
            b->setAutoDefault(false);
            h->addWidget(b);
            // The plain name of a structured binding cannot be captured in C++17, hence the copy
            // in the capture list. The table is held by pointer and belongs to the data module.
            connect(b, &QPushButton::clicked, this, [t, move = move] {
                platform::guarded([&] {
                    // The sales tables may still be closed when a button is pressed; the click
                    // then does nothing.
                    if (t->Active()) (t->*move)();
                });
            });
        }
        h->addStretch();
    }
    lb_cont1 = Etiqueta(QString(), TabCobrosFact, QStringLiteral("lb_cont1"));
    lb_cont2 = Etiqueta(QString(), TabCobrosAlb, QStringLiteral("lb_cont2"));

    ed_recuento = new platform::qt::TDBEdit(TabDiaActual);
    ed_recuento->setObjectName(QStringLiteral("bsSkinDBEdit1"));
    ed_recuento->SetDataSource(&DT_CAJA);
    // The counted cash is a field of the current day, so typing here puts the cash record into
    // edit state, and leaving the box posts it.
    ed_recuento->SetDataField("REAL");
    LB_DEVOLUCIONES = Etiqueta(QString(), TabDiaActual, QStringLiteral("LB_DEVOLUCIONES"));
    LB_NOTA = Etiqueta(QString(), TabDiaActual, QStringLiteral("LB_NOTA"));
    // Creates the ten split labels through the addresses of their members, so that each pointer
    // and its object name stand side by side. They start empty and are filled by MostrarRecalculo.
    for (auto [label, name] : {std::pair{&lb_ventas_fs_e, "lb_ventas_fs_e"},
                               {&lb_ventas_fs_o, "lb_ventas_fs_o"},
                               {&lb_ventas_fa_e, "lb_ventas_fa_e"},
                               {&lb_ventas_fa_o, "lb_ventas_fa_o"},
                               {&lb_pendc_e, "lb_pendc_e"},
                               {&lb_pendc_o, "lb_pendc_o"},
                               {&LB_PAGOS_E, "LB_PAGOS_E"},
                               {&LB_PAGOS_O, "LB_PAGOS_O"},
                               {&DEV_EFE, "DEV_EFE"},
                               {&DEV_OTRO, "DEV_OTRO"}}) {
        *label = Etiqueta(QString(), TabDiaActual, QString::fromLatin1(name));
        (*label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    btn_actualizar = new QPushButton(QStringLiteral("  &Actualizar"), TabDiaActual);
    btn_actualizar->setObjectName(QStringLiteral("bsSkinButton1"));

    btn_caja = new QPushButton(QStringLiteral("  &Iniciar caja actual"), this);
    btn_caja->setObjectName(QStringLiteral("btn_caja"));
    BOTON_RESUMEN = new QPushButton(QStringLiteral("  Resumen"), this);
    BOTON_RESUMEN->setObjectName(QStringLiteral("BOTON_RESUMEN"));
    BOTON_TICKET = new QPushButton(QStringLiteral("  Ticket"), this);
    BOTON_TICKET->setObjectName(QStringLiteral("BOTON_TICKET"));
    btn_actualiza_mes = new QPushButton(QStringLiteral("Actualiza Mes"), this);
    btn_actualiza_mes->setObjectName(QStringLiteral("bsSkinButton4"));
    Btn_salir = new QPushButton(QStringLiteral("  Salir"), this);
    Btn_salir->setObjectName(QStringLiteral("Btn_salir"));
    // In a dialog, Enter presses an automatic default button. ed_recuentoKey lets Enter through,
    // so without this it could set off one of these actions.
    for (QPushButton* b : {btn_caja, BOTON_RESUMEN, BOTON_TICKET, btn_actualiza_mes, Btn_salir, btn_actualizar})
        b->setAutoDefault(false);
}

void TF_resultado::buildLayout()
{
    paginas->addTab(TabResumen, QStringLiteral("&Resumen"));
    paginas->addTab(TabDiaActual, QStringLiteral("&Día Actual"));
    paginas->addTab(TabCuadre, QStringLiteral("&Cuadre Cajón"));
    paginas->addTab(TabCobrosFact, QStringLiteral("Cobros Fact."));
    paginas->addTab(TabCobrosAlb, QStringLiteral("Cobros Alb."));
    // The sales pages stay hidden until a recomputation, of the day or of the month, makes them
    // visible. indexOf needs the page to be in the tab widget already, so this follows addTab.
    paginas->setTabVisible(paginas->indexOf(TabCobrosFact), false);
    paginas->setTabVisible(paginas->indexOf(TabCobrosAlb), false);

    (new QVBoxLayout(TabResumen))->addWidget(dbg_cajas);
    for (auto [page, grid, heading, count] : {std::tuple{TabCobrosFact, dbg_contado, "Facturas Simplificadas", lb_cont1},
                                              {TabCobrosAlb, dbg_credito, "Ventas Albaranes", lb_cont2}}) {
        auto* v = new QVBoxLayout(page);
        v->addWidget(new QLabel(QString::fromUtf8(heading), page));
        v->addWidget(grid);
        v->addWidget(grid == dbg_contado ? Navegador1 : Navegador2);
        v->addWidget(count);
    }

    // The day's lines: caption, value, and beside some of them the cash / other split.
    auto* g = new QGridLayout(TabDiaActual);
    // Places one line of the day: caption, bound value and, if efectivo is given, the two split
    // amounts with their captions. efectivo and otros go together, since otros is used without a
    // check once efectivo is present. Those four labels join particion_, which is how
    // MostrarParticion finds them.
    auto fila = [&](int row, const QString& caption, const char* field, QLabel* efectivo = nullptr, QLabel* otros = nullptr,
                    QLabel* captionLabel = nullptr) {
        g->addWidget(captionLabel ? captionLabel : Etiqueta(caption, TabDiaActual), row, 0);
        if (captionLabel) captionLabel->setText(caption);
        g->addWidget(Valor(&DT_CAJA, field, TabDiaActual), row, 1);
        if (!efectivo) return;
        QLabel* e = Etiqueta(QStringLiteral("Efectivo :"), TabDiaActual);
        QLabel* o = Etiqueta(QStringLiteral("Otros :"), TabDiaActual);
        g->addWidget(e, row, 2);
        g->addWidget(efectivo, row, 3);
        g->addWidget(o, row, 4);
        g->addWidget(otros, row, 5);
        particion_ << e << efectivo << o << otros;
    };
    fila(0, QStringLiteral("Fecha Seleccionada"), "FECHA");
    fila(1, QStringLiteral("Ventas - F.Simpl. :"), "CONTADO_EU", lb_ventas_fs_e, lb_ventas_fs_o);
    fila(2, QStringLiteral("Ventas - Albaranes :"), "CREDITO_EU", lb_ventas_fa_e, lb_ventas_fa_o);
    fila(3, QStringLiteral("Ventas del Día :"), "CAJA_EU");
    // These two parts are stored fields of the record, so they are placed by hand and kept out of
    // particion_: they stay visible when the computed splits are hidden.
    g->addWidget(Etiqueta(QStringLiteral("Efectivo :"), TabDiaActual), 3, 2);
    g->addWidget(Valor(&DT_CAJA, "CONTA_EU", TabDiaActual), 3, 3);
    g->addWidget(Etiqueta(QStringLiteral("Otros :"), TabDiaActual), 3, 4);
    g->addWidget(Valor(&DT_CAJA, "OTROS_EU", TabDiaActual), 3, 5);
    fila(4, QStringLiteral("Ventas Pendientes :"), "P_COBRO_EU");
    fila(5, QStringLiteral("Pendientes Cobrados :"), "COBRADO_EU", lb_pendc_e, lb_pendc_o);
    fila(6, QStringLiteral("Pagos por Caja :"), "PAGOS_EU", LB_PAGOS_E, LB_PAGOS_O);
    fila(7, QStringLiteral("Cambio dia Anterior :"), "CAMBIO_EU");
    fila(8, QStringLiteral("Efectivo en Caja :"), "EFECTIVO");
    // The caption is left empty here because FormCreate writes it, according to whether the shop
    // uses vouchers.
    fila(9, QString(), "DEV_SAL", DEV_EFE, DEV_OTRO, LB_DEVOLUCIONES);
    fila(10, QStringLiteral("Vales Dev. Recibidos :"), "DEV_ENT");
    g->addWidget(Etiqueta(QStringLiteral("Recuento Cuadre Caja :"), TabDiaActual), 11, 0);
    g->addWidget(ed_recuento, 11, 1);
    g->addWidget(LB_NOTA, 12, 0, 1, 6);
    g->addWidget(btn_actualizar, 13, 0);
    g->setRowStretch(14, 1);

    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {btn_caja, BOTON_RESUMEN, BOTON_TICKET, btn_actualiza_mes, Btn_salir}) botones->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addWidget(paginas);
    v->addLayout(botones);
    resize(760, 520);
}

void TF_resultado::buildConnections()
{
    connect(btn_caja, &QPushButton::clicked, this, [this] { platform::guarded([&] { btn_cajaClick(); }); });
    connect(btn_actualizar, &QPushButton::clicked, this, [this] { platform::guarded([&] { btn_actualizarClick(); }); });
    connect(btn_actualiza_mes, &QPushButton::clicked, this,
            [this] { platform::guarded([&] { btn_actualiza_mesClick(); }); });
    connect(Btn_salir, &QPushButton::clicked, this, &QDialog::close);
    connect(BOTON_RESUMEN, &QPushButton::clicked, this, [this] { platform::guarded([&] { BOTON_PREVIEWClick(); }); });
    connect(BOTON_TICKET, &QPushButton::clicked, this, [this] { platform::guarded([&] { BOTON_TICKETClick(); }); });
    connect(Cuadre->btn_guardar_recuento, &QPushButton::clicked, this,
            [this] { platform::guarded([&] { btn_guardar_recuentoClick(); }); });
    connect(Cuadre->btn_imprimir_recuento, &QPushButton::clicked, this,
            [this] { platform::guarded([&] { btn_imprimir_recuentoClick(); }); });
    // The form sees the keys of the grid and of the count box before they do, and also learns when
    // either loses the focus.
    dbg_cajas->installEventFilter(this);
    connect(paginas, &QTabWidget::currentChanged, this, [this] {
        platform::guarded([&] {
            // Runs on each change to the drawer count page, not just the first.
            if (paginas->currentWidget() == TabCuadre) CuadreMostrado();
        });
    });
    ed_recuento->installEventFilter(this);
    // Whatever moves or changes the day hides the split of an earlier recomputation.
    DT_CAJA.OnDataChange = [this](platform::DataSource&, platform::Field*) { MostrarParticion(false); };
    // No insertion into the cash records but the form's own.
    engine::TDvDbf& caja = DM().TB_CAJA;
    // The earlier handler is kept for two uses: the new one calls it for permitted insertions, and
    // the destructor restores it.
    previousBeforeInsert_ = caja.BeforeInsert;
    caja.BeforeInsert = [this](platform::DataSet& ds) {
        // Abort raises EAbort, which stops the insertion before a new record exists.
        if (InsercionBloqueada) platform::Abort();
        if (previousBeforeInsert_) previousBeforeInsert_(ds);
    };
}

void TF_resultado::FormCreate()
{
    // The captions are set once on opening, whereas the recomputations read the option again each
    // time.
    const bool vales = shell::fMenu && shell::fMenu->OpcionesGenerales.En(kOpcionVales) == 'S';
    LB_DEVOLUCIONES->setText(vales ? QStringLiteral("Vales Dev. Emitidos :") : QStringLiteral("Devoluciones Emitidas :"));
    LB_NOTA->setText(vales ? QStringLiteral("[Usamos Vales en Devoluciones]")
                           : QStringLiteral("[No usamos Vales en Devoluciones]"));
    MostrarParticion(false);
    // Set before the table opens, so that no insertion can get in ahead of the first IniciarCaja.
    InsercionBloqueada = true;
    try {
        caja_.Abrir();
        // A restricted user gets the day started without pressing the button and does not see the
        // page with the list of days. An exception in IniciarCaja goes to the handlers below, so
        // the page then stays visible and the move to the last record is skipped.
        if (shell::fMenu && shell::fMenu->Restringido && shell::fMenu->NivelSeguridad > 0) {
            IniciarCaja();
            paginas->setTabVisible(paginas->indexOf(TabResumen), false);
        }
        DM().TB_CAJA.Last();
    } catch (const platform::EAbort&) {
        // Both failures end in a message and not in an exception, so the constructor completes and
        // the form still appears.
        platform::qt::MD()->MessageDlg(lockedText(), platform::qt::mtInformation, platform::qt::mbOK);
    } catch (...) {
        platform::qt::MD()->MessageDlg(openFailureText(), platform::qt::mtError, platform::qt::mbOK);
    }
}

// --- Starting and recomputing ---------------------------------------------------------------

void TF_resultado::IniciarCaja()
{
    // Without a main menu there is no working date and a default DateTime is passed on.
    const platform::DateTime fecha = shell::fMenu ? shell::fMenu->FechaTrabajo : platform::DateTime{};
    // The guard is lifted for this one call and put back on both ways out, failure included;
    // otherwise any later insertion into the table would be let through.
    InsercionBloqueada = false;
    try {
        caja_.IniciarCaja(fecha);
    } catch (...) {
        InsercionBloqueada = true;
        throw;
    }
    InsercionBloqueada = true;
}

void TF_resultado::btn_cajaClick()
{
    paginas->setCurrentWidget(TabResumen);
    // Escribir reports a failure itself and its answer is not needed: the focus goes to the grid
    // either way.
    Escribir([&] { IniciarCaja(); });
    dbg_cajas->setFocus();
    // The cursor lands on the previous day's change, one of the two columns that can be typed
    // into, ready for the amount.
    dbg_cajas->SetSelectedColumn(cCambio);
}

void TF_resultado::btn_actualizarClick() { RecalcularCaja(); }

void TF_resultado::btn_actualiza_mesClick()
{
    PostCaja();
    // The way of refunding has to be set before the calculation, which works from this member.
    caja_.reembolso = ReembolsoDeLaTienda();
    const bool completo = caja_.RecalcularMesCaja();
    // An incomplete month is reported as a locked record, and the sales pages are shown all the
    // same.
    if (!completo) platform::qt::MD()->MessageDlg(lockedText(), platform::qt::mtInformation, platform::qt::mbOK);
    paginas->setTabVisible(paginas->indexOf(TabCobrosFact), true);
    paginas->setTabVisible(paginas->indexOf(TabCobrosAlb), true);
}

void TF_resultado::RecalcularCaja()
{
    // A pending edit of the day goes to the file first, so the recomputation reads it.
    PostCaja();
    paginas->setTabVisible(paginas->indexOf(TabCobrosFact), true);
    paginas->setTabVisible(paginas->indexOf(TabCobrosAlb), true);
    caja_.reembolso = ReembolsoDeLaTienda();
    const Recalculo r = caja_.RecalcularCaja();
    // The figures go on screen before the result of the write is looked at, so a locked record or
    // a failed write still leaves the computed sums to read, followed by the message.
    MostrarRecalculo(r);
    if (r.escritura == Recalculo::Escritura::Bloqueada)
        platform::qt::MD()->MessageDlg(lockedText(), platform::qt::mtInformation, platform::qt::mbOK);
    else if (r.escritura == Recalculo::Escritura::Fallo)
        platform::qt::MD()->MessageDlg(QString::fromStdString(r.error), platform::qt::mtError, platform::qt::mbOK);
}

void TF_resultado::MostrarRecalculo(const Recalculo& r)
{
    const SumasCaja& s = r.sumas;
    // A closed day shows the sums just computed too: its stored record is not touched.
    if (r.leida()) {
        lb_ventas_fs_e->setText(Importe(s.recibidoContado));
        lb_ventas_fs_o->setText(Importe(s.otrosContado));
        lb_ventas_fa_e->setText(Importe(s.recibidoCredito));
        lb_ventas_fa_o->setText(Importe(s.otrosCredito));
        LB_PAGOS_E->setText(Importe(s.pagosEfectivo));
        LB_PAGOS_O->setText(Importe(s.pagosOtros));
        DEV_EFE->setText(Importe(s.devolucionesEfectivo));
        DEV_OTRO->setText(Importe(s.devolucionesOtros));
        lb_pendc_e->setText(Importe(s.cobradoEfectivo));
        lb_pendc_o->setText(Importe(s.cobradoOtros));
    }
    lb_cont1->setText(QStringLiteral(" Total Operaciones : ") + QString::number(r.operacionesContado));
    lb_cont2->setText(QStringLiteral(" Total Operaciones : ") + QString::number(r.operacionesCredito));
    // This comes last, once the recomputation is over: any change it made to the day has hidden
    // the split through OnDataChange.
    MostrarParticion(true);
}

void TF_resultado::MostrarParticion(bool visible)
{
    // The list holds 20 labels, four for each of the five lines that fila was given a split for.
    for (QWidget* w : particion_) w->setVisible(visible);
}

// --- Writing the day ---------------------------------------------------------------------

bool TF_resultado::Escribir(const std::function<void()>& write)
{
    engine::TDvDbf& caja = DM().TB_CAJA;
    try {
        write();
        return true;
    } catch (const platform::EAbort&) {
        platform::guarded([&] { caja.Cancel(); });
        platform::qt::MD()->MessageDlg(lockedText(), platform::qt::mtInformation, platform::qt::mbOK);
    } catch (const std::exception& e) {
        // Named before the record is let go, which may fail on the same full disk.
        const QString texto = QString::fromStdString(platform::failureTextFromAnsi(e));
        platform::guarded([&] { caja.Cancel(); });
        platform::qt::MD()->MessageDlg(texto, platform::qt::mtError, platform::qt::mbOK);
    }
    return false;
}

// Writes the day if it is being edited or inserted and does nothing in other states, so it can be
// called at any time. The typed text of the cell is dropped first, even if there is nothing to
// post, so the next key starts a new entry. It returns nothing: callers go on after a failed
// write, with the edit already cancelled.
void TF_resultado::PostCaja()
{
    engine::TDvDbf& caja = DM().TB_CAJA;
    celda_.clear();
    if (!caja.Active()) return;
    const auto state = caja.State();
    if (state != platform::DataSetState::Edit && state != platform::DataSetState::Insert) return;
    Escribir([&] { caja.Post(); });
}

// --- Keys of the grid and of the counted cash ------------------------------------------------

bool TF_resultado::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses are settled here and do not reach the base class. True takes the key away from
    // the widget; keys for other watched objects answer false and go on.
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        bool taken = false;
        if (watched == dbg_cajas) platform::guarded([&] { taken = dbg_cajasKey(e); });
        else if (watched == ed_recuento) platform::guarded([&] { taken = ed_recuentoKey(e); });
        return taken;
    }
    if (watched == ed_recuento && event->type() == QEvent::FocusOut) platform::guarded([&] { ed_recuentoExit(); });
    // Leaving the grid ends the typing in the cell but does not post: the edit stays pending until
    // the next PostCaja.
    if (watched == dbg_cajas && event->type() == QEvent::FocusOut) celda_.clear();
    return TFormBase::eventFilter(watched, event);
}

// Decides what a key does in the list of days; true means that the grid must not see it. Only
// CERRADA and CAMBIO_EU accept typing, and the rest of the printable keys are swallowed so that
// the grid cannot start an edit of its own.
bool TF_resultado::dbg_cajasKey(QKeyEvent* e)
{
    const int column = dbg_cajas->SelectedColumn();
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: PostCaja(); return true;
    case Qt::Key_Escape: PostCaja(); return false;  // and the form closes
    case Qt::Key_F10:
        // F10 is taken in any column but opens the calculator only on the previous day's change.
        if (column == cCambio) CalculadoraCambio();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Leaving the cell or the row ends its typing; a move posts what was typed.
        celda_.clear();
        // A move up or down leaves the record, so the edit is posted before the grid moves. Left,
        // right and Tab stay on the same day and leave its edit pending.
        if (e->key() != Qt::Key_Left && e->key() != Qt::Key_Right && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab)
            PostCaja();
        return false;
    default: break;
    }
    const QString text = e->text();
    const bool backspace = e->key() == Qt::Key_Backspace;
    if (!backspace && (text.isEmpty() || !text.at(0).isPrint())) return false;
    // Backspace has no character to test, so c is null and each branch below looks at backspace
    // first.
    QChar c = backspace ? QChar() : text.at(0);
    // The point is taken as the decimal comma, so either key can be used for the decimals.
    if (c == QLatin1Char('.')) c = QLatin1Char(',');
    if (column == cCerrada) {
        // Backspace empties the mark. A letter replaces it whole and is stored in the case in
        // which it was typed.
        if (backspace) EscribirEnCelda(QString());
        else if (QStringLiteral("SNsn").contains(c)) EscribirEnCelda(QString(c));
        return true;  // any other key is dropped
    }
    // The amount is rebuilt from celda_, not from the field. On arriving at a cell with 150,
    // celda_ is empty, so typing 2 makes the amount 2 and a following 5 makes it 25. Backspace
    // then gives 2 again, and on an empty celda_ it gives 0.
    if (column == cCambio) {
        if (backspace) {
            celda_.chop(1);
            EscribirEnCelda(celda_);
        } else if (c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('-')) {
            EscribirEnCelda(celda_ + c);
        }
        return true;
    }
    return true;  // the other columns are not typed into
}

// Puts the text typed so far into the field of the selected column and remembers it in celda_ for
// the next key. Any column other than cCerrada is treated as the change, so callers have to check
// the column first. With the table closed or empty nothing happens.
void TF_resultado::EscribirEnCelda(const QString& texto)
{
    engine::TDvDbf& caja = DM().TB_CAJA;
    if (!caja.Active() || caja.IsEmpty()) return;
    const int column = dbg_cajas->SelectedColumn();
    // The first key opens the edit and later ones find it open. celda_ is set after this, so an
    // Edit that throws leaves the typed text as it was.
    if (caja.State() == platform::DataSetState::Browse) caja.Edit();
    celda_ = texto;
    platform::Field& f = caja.FieldByName(column == cCerrada ? "CERRADA" : "CAMBIO_EU");
    if (column == cCerrada) {
        f.SetAsString(texto.toStdString());
        return;
    }
    QString number = texto;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    if (number.isEmpty() || number == QLatin1String("-") || number == QLatin1String(".") || number == QLatin1String("-."))
        f.SetAsFloat(0);
    else f.SetAsFloat(number.toDouble());
}

void TF_resultado::CalculadoraCambio()
{
    engine::TDvDbf& caja = DM().TB_CAJA;
    if (!caja.Active() || caja.IsEmpty()) return;
    // The calculator opens with the current amount; if it returns no result, the record is left
    // alone.
    const auto result = platform::qt::TCalculadora::Calcular(this, caja.FieldByName("CAMBIO_EU").AsFloat());
    if (!result) return;
    const double value = platform::AlCentimo(*result);
    // A result of 0 is ignored, so the amount can be set to zero by typing in the cell but not
    // from here.
    if (value == 0) return;
    if (caja.State() == platform::DataSetState::Browse) caja.Edit();
    // The value stays pending in the record until PostCaja writes it.
    caja.FieldByName("CAMBIO_EU").SetAsFloat(value);
}

bool TF_resultado::ed_recuentoKey(QKeyEvent* e)
{
    const QString text = e->text();
    // Backspace, Enter, Tab and the arrows belong to the box itself and pass through.
    if (e->key() == Qt::Key_Backspace || text.isEmpty() || !text.at(0).isPrint()) return false;
    const QChar c = text.at(0);
    if (c == QLatin1Char('.')) {
        QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, e->modifiers(), QStringLiteral(","));
        // The comma comes back through the event filter into this method, which lets it pass to
        // the box. sendEvent works before returning, so the event can live on the stack. The
        // original point is then dropped.
        QCoreApplication::sendEvent(ed_recuento, &comma);
        return true;
    }
    // True drops the key, so digits, the comma and the minus sign are what remains. Their order is
    // not checked here.
    return !(c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('-'));
}

void TF_resultado::ed_recuentoExit()
{
    // The box gives the field its text before the record is written.
    ed_recuento->Link().UpdateRecord();
    // If nothing was typed the record is not in edit state, and leaving the box writes nothing.
    PostCaja();
}

}  // namespace cash::forms
