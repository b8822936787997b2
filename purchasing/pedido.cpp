#include "purchasing/pedido.h"

#include <cmath>

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "datamodel/_func3.h"
#include "datamodel/cajadato.h"
#include "datamodel/cdbedit.h"
#include "datamodel/fbusca1.h"
#include "datamodel/qrprev.h"
#include "datamodel/recnolbl.h"
#include "datamodel/udatos.h"
#include "documents/etiquetasimpuesto.h"
#include "documents/tablasformulario.h"
#include "engine/udvfds.h"
#include "masters/anidado.h"
#include "masters/botones.h"
#include "masters/fbarticulo.h"
#include "masters/ffarticulos.h"
#include "masters/ffproveedores.h"
#include "masters/filtros.h"
#include "masters/menu.h"
#include "platform/core/diskfull.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/core/redondeo.h"
#include "platform/qt/calculadora.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/dbmemo.h"
#include "platform/qt/filabotones.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/reportdataset.h"
#include "purchasing/articulocompra.h"
#include "purchasing/prn_ped.h"
#include "shell/cajon.h"

namespace purchasing::forms {

using masters::AAnsi;
using masters::DeAnsi;
using masters::Menu;
using platform::DataSetState;
using platform::qt::MD;

namespace {

const QString kNoExiste = QStringLiteral("No existe esa referencia en \rla tabla de Articulos.     ");

void informar(const QString& texto) { MD()->MessageDlg(texto, platform::qt::mtInformation, platform::qt::mbOK); }
void error(const QString& texto) { MD()->MessageDlg(texto, platform::qt::mtError, platform::qt::mbOK); }

bool editando(const engine::TDvDbf& t)
{
    const DataSetState s = t.State();
    return isEditState(s);
}

bool precioConImpuesto() { return Menu().ModoPrecios == "C"; }

// Deletes as the user asked, showing what the engine refused instead of passing over it.
bool borrar(engine::TDvDbf& t, const QString& que)
{
    std::string motivo;
    try {
        t.Delete();
        return true;
    } catch (const std::exception& e) {
        motivo = platform::failureText(e);
    }
    error(QStringLiteral("No se ha podido borrar ") + que + QStringLiteral(" :\r") + QString::fromStdString(motivo));
    return false;
}

}  // namespace

Tf_pedido::Tf_pedido(QWidget* parent)
    : TFormBase(parent), cab_(datamodel::DM_TABLAS->TB_PED_CAB), det_(datamodel::DM_TABLAS->TB_PED_DET)
{
    setObjectName(QStringLiteral("f_pedido"));
    setWindowTitle(precioConImpuesto() ? QStringLiteral("Gestión de Pedidos a Proveedores (Importes Imp. Incluidos)")
                                       : QStringLiteral("Gestión de Pedidos a Proveedores (Importes Imp. Netos)"));
    buildWidgets();
    buildLayout();
    buildConnections();
    abrirTablas();
    ModoConsulta();
    if (open_) {
        estado(QStringLiteral(" Consultando un registro"));
        cab_.SetScrollLink([this] { FiltroDetalles(); });
        platform::guarded([&] { cab_.Last(); });
        mostrarCabecera();
        if (Menu().FocoInsertar) btn_insertar->setFocus();
    }
}

Tf_pedido::~Tf_pedido()
{
    // Freed in the middle of an order (an error on the way out): what was typed is given up.
    if (det_.Active() && LineaEditando()) platform::guarded([&] { det_.Cancel(); });
    if (cab_.Active() && CabeceraEditando()) platform::guarded([&] { cab_.Post(); });
    sourceCab_.Release();
    sourceDet_.Release();
    cerrarTablas();
}

void Tf_pedido::buildWidgets()
{
    auto boton = [](const char* nombre, const QString& texto, QWidget* padre) {
        return masters::forms::BotonTecla(padre, nombre, texto, true);
    };
    btn_insertar = boton("btn_insertar", QStringLiteral("F2 Nuevo"), this);
    Btn_borrar = boton("Btn_borrar", QStringLiteral("F3 Borrar"), this);
    Btn_modificar = boton("Btn_modificar", QStringLiteral("F4 Modificar"), this);
    btn_notas = boton("btn_notas", QStringLiteral("F7 Notas"), this);
    btn_articulos = boton("btn_articulos", QStringLiteral("F8 Artículos"), this);
    btn_completo = boton("btn_completo", QStringLiteral("F9"), this);
    btn_completo->setToolTip(QStringLiteral("[Recibido / Pendiente]"));
    Btn_Busca = boton("Btn_Busca", QStringLiteral("F10 Buscar"), this);
    Btn_Imprimir_A = boton("Btn_Imprimir_A", QStringLiteral("F11 Imprimir"), this);
    btn_cajon = boton("btn_cajon", QStringLiteral("F12 Cajón"), this);
    Btn_salir = boton("Btn_salir", QStringLiteral("Esc Salir"), this);
    btn_insertar->setFocusPolicy(Qt::StrongFocus);

    const auto caja = &datamodel::forms::CajaDato;
    const auto soloLectura = &datamodel::forms::SoloLectura;
    auto cabEditando = [this] { return CabeceraEditando(); };

    pn_op1 = new QWidget(this);
    pn_op1->setObjectName(QStringLiteral("pn_op1"));
    FECHA = soloLectura(caja(pn_op1, &sourceCab_, "FECHA", "FECHA"));
    N_PEDIDO = soloLectura(caja(pn_op1, &sourceCab_, "N_PEDIDO", "N_PEDIDO"));
    PROVEEDOR = caja(pn_op1, &sourceCab_, "PROVEEDOR", "PROVEEDOR");
    PROVEEDOR->setToolTip(QStringLiteral("[F10] Buscar Proveedor / [Ins] Añadir un Proveedor Nuevo"));
    new masters::forms::TFiltroTeclas(PROVEEDOR, masters::forms::TFiltroTeclas::Digitos(), cabEditando);
    new masters::forms::TLimiteCaracteres(PROVEEDOR, 6);
    D_PROVEEDO = soloLectura(caja(pn_op1, &sourceCab_, "D_PROVEEDO", "d_proveedor"));
    FPAGO = caja(pn_op1, &sourceCab_, "FPAGO", "FPAGO");
    FPAGO->setToolTip(QStringLiteral("[F10] Buscar Forma de Pago"));
    new masters::forms::TFiltroTeclas(FPAGO, masters::forms::TFiltroTeclas::Digitos(), cabEditando);
    new masters::forms::TLimiteCaracteres(FPAGO, 3);
    // A code is replaced, not added to, when typed over.
    PROVEEDOR->SetSeleccionAlEntrar(true);
    FPAGO->SetSeleccionAlEntrar(true);
    D_FAGO = soloLectura(caja(pn_op1, &sourceCab_, "D_FAGO", "D_FAGO"));
    btn_proveedor = boton("btn_proveedor", QStringLiteral("..."), pn_op1);
    btn_fpago = boton("btn_fpago", QStringLiteral("..."), pn_op1);
    lb_cobrada = new QLabel(QStringLiteral(" Cobrada  "), pn_op1);
    lb_cobrada->setObjectName(QStringLiteral("lb_cobrada"));
    lb_pendiente = new QLabel(QStringLiteral(" Pendiente"), pn_op1);
    lb_pendiente->setObjectName(QStringLiteral("lb_pendiente"));
    for (QLabel* l : {lb_cobrada, lb_pendiente}) l->setFrameShape(QFrame::Panel);
    im_notas = new QLabel(QStringLiteral("[Notas]"), pn_op1);
    im_notas->setObjectName(QStringLiteral("im_notas"));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    const bool decimales = Menu().OpcionesGenerales.Si(shell::Opcion::DecimalesCantidad);
    CDBEdit1 = caja(Panel1, &sourceDet_, "CDBEdit1", "CANTIDAD");
    new masters::forms::TFiltroImporte(CDBEdit1, decimales);
    new masters::forms::TLimiteCaracteres(CDBEdit1, decimales ? 7 : 4);
    CDBEdit1->SetSeleccionAlEntrar(true);
    CDBEdit2 = caja(Panel1, &sourceDet_, "CDBEdit2", "REFERENCIA");
    CDBEdit2->setToolTip(QStringLiteral("[F10] Buscar Artículo / [Ins] Añadir un Artículo Nuevo"));
    new masters::forms::TFiltroExcluye(CDBEdit2, [] {
        const char prefijo = Menu().OpcionesGenerales.En(shell::Opcion::SeparadorLectora);
        return prefijo == '1' ? QStringLiteral("Ww") : prefijo == '2' ? QStringLiteral("|") : QString();
    });
    CDBEdit3 = caja(Panel1, &sourceDet_, "CDBEdit3", "DESCRIPCIO");
    CDBEdit4 = caja(Panel1, &sourceDet_, "CDBEdit4", precioConImpuesto() ? "COSTO" : "COSTON");
    new masters::forms::TFiltroImporte(CDBEdit4, true);
    CDBEdit5 = soloLectura(caja(Panel1, &sourceDet_, "CDBEdit5", precioConImpuesto() ? "IMPORTE" : "IMPORTEN"));
    btn_referencia = boton("btn_referencia", QStringLiteral("..."), Panel1);
    btn_calculadora = boton("btn_calculadora", QStringLiteral("..."), Panel1);
    estadoLinea = new EstadoLinea(Panel1);

    DBGrid1 = new platform::qt::TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&sourceDet_);
    DBGrid1->SetColumns({{"CANTIDAD", QStringLiteral("Uds."), 60},
                         {"REFERENCIA", QStringLiteral("Referencia"), 110},
                         {"DESCRIPCIO", QStringLiteral("Artículo"), 380},
                         {precioConImpuesto() ? "COSTO" : "COSTON",
                          precioConImpuesto() ? QStringLiteral("Costo") : QStringLiteral("Costo(Neto)"), 90},
                         {precioConImpuesto() ? "IMPORTE" : "IMPORTEN",
                          precioConImpuesto() ? QStringLiteral("Total") : QStringLiteral("Total(Neto)"), 90}});
    DBGrid1->setFocusPolicy(Qt::NoFocus);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    const char regimen = Menu().OpcionesGenerales.En(shell::Opcion::Impuesto);
    for (std::size_t n = 0; n < 4; ++n) {
        const std::int64_t tasa = Menu().TiposIva[n];
        lb_neto[n] = new QLabel(documents::EtiquetaBase(tasa), Panel2);
        lb_neto[n]->setObjectName(QStringLiteral("lb_neto%1").arg(n + 1));
        const QString impuesto = documents::EtiquetaImpuesto(regimen, tasa);
        lb_iva[n] = new QLabel(
            impuesto.isEmpty() ? QStringLiteral("Iva ") + documents::TextoTasa(tasa) + QStringLiteral("%") : impuesto,
            Panel2);
        lb_iva[n]->setObjectName(QStringLiteral("lb_iva%1").arg(n + 1));
        const QByteArray neto = QStringLiteral("NETO%1_EU").arg(n + 1).toLatin1();
        const QByteArray iva = QStringLiteral("IVA%1_EU").arg(n + 1).toLatin1();
        NETO_EU[n] = soloLectura(caja(Panel2, &sourceCab_, neto.constData(), neto.constData()));
        IVA_EU[n] = soloLectura(caja(Panel2, &sourceCab_, iva.constData(), iva.constData()));
    }
    TTBASE_EU = soloLectura(caja(Panel2, &sourceCab_, "TTBASE_EU", "TTBASE_EU"));
    TOTAL_EU = soloLectura(caja(Panel2, &sourceCab_, "TOTAL_EU", "TOTAL_EU"));
    QFont grande = TOTAL_EU->font();
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    TOTAL_EU->setFont(grande);

    pn_notas = new QWidget(this);
    pn_notas->setObjectName(QStringLiteral("pn_notas"));
    NOTAS = new platform::qt::TDBMemo(pn_notas);
    NOTAS->setObjectName(QStringLiteral("NOTAS"));
    NOTAS->SetDataSource(&sourceCab_);
    NOTAS->SetDataField("NOTAS");
    NOTAS->setTabChangesFocus(false);

    barra_ = CrearBarraEstado(this, &sourceCab_);
    StatusIzquierda = barra_.izquierda;
    StatusDerecha = barra_.derecha;
    RecNoLabel = barra_.posicion;
    FBusca1 = new datamodel::forms::TFBusca1(this);
    FBusca1->setObjectName(QStringLiteral("FBusca1"));

    // A restricted login below the third level never reaches the drawer from here.
    if (Menu().Restringido && Menu().NivelSeguridad > 2) btn_cajon->setVisible(false);
}

void Tf_pedido::buildLayout()
{
    auto etiqueta = [](const QString& t, QWidget* padre) { return new QLabel(t, padre); };
    auto* cab = new QGridLayout(pn_op1);
    FECHA->setFixedWidth(90);
    N_PEDIDO->setFixedWidth(80);
    PROVEEDOR->setFixedWidth(70);
    FPAGO->setFixedWidth(50);
    for (QPushButton* b : {btn_proveedor, btn_fpago, btn_referencia, btn_calculadora}) b->setFixedWidth(24);
    auto fila = [&](int r, std::initializer_list<QWidget*> ws) {
        auto* h = new QHBoxLayout;
        for (QWidget* w : ws) h->addWidget(w);
        h->addStretch(1);
        cab->addLayout(h, r, 1);
    };
    cab->addWidget(etiqueta(QStringLiteral("Fecha :"), pn_op1), 0, 0);
    fila(0, {FECHA, etiqueta(QStringLiteral("Nº Pedido :"), pn_op1), N_PEDIDO, lb_cobrada, lb_pendiente, im_notas});
    cab->addWidget(etiqueta(QStringLiteral("Proveedor :"), pn_op1), 1, 0);
    D_PROVEEDO->setMinimumWidth(380);
    fila(1, {PROVEEDOR, btn_proveedor, D_PROVEEDO});
    cab->addWidget(etiqueta(QStringLiteral("F. Pago :"), pn_op1), 2, 0);
    D_FAGO->setMinimumWidth(300);
    fila(2, {FPAGO, btn_fpago, D_FAGO});

    auto* lineas = new QHBoxLayout(Panel1);
    CDBEdit1->setFixedWidth(60);
    CDBEdit2->setFixedWidth(110);
    CDBEdit4->setFixedWidth(90);
    CDBEdit5->setFixedWidth(90);
    for (QWidget* w :
         {static_cast<QWidget*>(CDBEdit1), static_cast<QWidget*>(CDBEdit2), static_cast<QWidget*>(btn_referencia),
          static_cast<QWidget*>(CDBEdit3), static_cast<QWidget*>(CDBEdit4), static_cast<QWidget*>(btn_calculadora),
          static_cast<QWidget*>(CDBEdit5)})
        lineas->addWidget(w, w == CDBEdit3 ? 1 : 0);
    lineas->addWidget(estadoLinea);

    auto* totales = new QGridLayout(Panel2);
    for (std::size_t n = 0; n < 4; ++n) {
        const int c = static_cast<int>(n);
        totales->addWidget(lb_neto[n], 0, c);
        totales->addWidget(NETO_EU[n], 1, c);
        totales->addWidget(lb_iva[n], 2, c);
        totales->addWidget(IVA_EU[n], 3, c);
    }
    totales->addWidget(etiqueta(QStringLiteral("Imp. Neto Previsto :"), Panel2), 0, 4);
    totales->addWidget(TTBASE_EU, 1, 4);
    totales->addWidget(TOTAL_EU, 2, 4, 2, 1);

    auto* notas = new QVBoxLayout(pn_notas);
    notas->addWidget(etiqueta(QStringLiteral("Apuntes / Observaciones :"), pn_notas));
    notas->addWidget(NOTAS, 1);
    notas->addWidget(
        etiqueta(QStringLiteral("[Ctrl + Tab] - Tabulador Horizontal    /    [Ctrl + Enter] - Salto de Linea"), pn_notas));

    QHBoxLayout* botones = platform::qt::FilaBotones({btn_insertar, Btn_borrar, Btn_modificar, btn_notas, btn_articulos,
                                                      btn_completo, Btn_Busca, Btn_Imprimir_A, btn_cajon, Btn_salir});
    auto* v = new QVBoxLayout(this);
    v->addLayout(botones);
    v->addWidget(pn_op1);
    v->addWidget(Panel1);
    v->addWidget(pn_notas, 1);
    v->addWidget(DBGrid1, 1);
    v->addWidget(Panel2);
    v->addLayout(barra_.fila);
    resize(790, 534);
    QWidget::setTabOrder(PROVEEDOR, FPAGO);
    QWidget::setTabOrder(FPAGO, CDBEdit1);
    QWidget::setTabOrder(CDBEdit1, CDBEdit2);
    QWidget::setTabOrder(CDBEdit2, CDBEdit3);
    QWidget::setTabOrder(CDBEdit3, CDBEdit4);
}

void Tf_pedido::buildConnections()
{
    sourceCab_.SetAutoEdit(false);
    sourceCab_.SetDataSet(&cab_);
    sourceDet_.SetDataSet(&det_);
    sourceCab_.OnDataChange = [this](platform::DataSource&, platform::Field*) { mostrarCabecera(); };
    sourceDet_.OnStateChange = [this](platform::DataSource& s) { estadoLinea->Seguir(s.State()); };
    connect(btn_insertar, &QPushButton::clicked, this, [this] { onAdd(); });
    connect(Btn_borrar, &QPushButton::clicked, this, [this] { onDelete(); });
    connect(Btn_modificar, &QPushButton::clicked, this, [this] { onModify(); });
    connect(btn_notas, &QPushButton::clicked, this, [this] { btn_notasClick(); });
    connect(btn_articulos, &QPushButton::clicked, this, [this] {
        masters::forms::TFB_Articulo consulta(this);
        consulta.exec();
    });
    connect(btn_completo, &QPushButton::clicked, this, [this] { btn_completoClick(); });
    connect(Btn_Busca, &QPushButton::clicked, this, [this] { onSearch(); });
    connect(Btn_Imprimir_A, &QPushButton::clicked, this, [this] { onPrint(); });
    connect(btn_cajon, &QPushButton::clicked, this, [this] { onDrawer(); });
    connect(Btn_salir, &QPushButton::clicked, this, [this] { onLeave(); });
    connect(btn_proveedor, &QPushButton::clicked, this, [this] { Busca_prv(); });
    connect(btn_fpago, &QPushButton::clicked, this, [this] { Busca_fpago(); });
    connect(btn_referencia, &QPushButton::clicked, this, [this] { BuscarArticulo(); });
    connect(btn_calculadora, &QPushButton::clicked, this, [this] {
        if (!LineaEditando()) return;
        const std::optional<double> r = platform::qt::TCalculadora::Calcular(this, 0);
        if (r && *r != 0 && LineaEditando())
            platform::guarded([&] { det_.FieldByName(precioConImpuesto() ? "COSTO" : "COSTON").SetAsFloat(*r); });
    });
    connect(FPAGO, &datamodel::forms::TCDBEdit::exit, this, [this] {
        if (enFormulario()) FPAGOExit();
    });
    connect(CDBEdit2, &datamodel::forms::TCDBEdit::enter, this, [this] { EntrarReferencia(); });
    connect(CDBEdit2, &datamodel::forms::TCDBEdit::exit, this, [this] {
        if (enFormulario() && QApplication::focusWidget() != CDBEdit1) SalirReferencia();
    });
    connect(CDBEdit1, &datamodel::forms::TCDBEdit::enter, this, [this] { bloquearLinea(true); });
    for (datamodel::forms::TCDBEdit* e : {CDBEdit3, CDBEdit4})
        connect(e, &datamodel::forms::TCDBEdit::enter, this, [this] {
            // Nothing to describe or cost before there is a reference.
            if (!ocupado_ && CDBEdit2->text().trimmed().isEmpty()) CDBEdit2->setFocus();
        });
    connect(CDBEdit4, &datamodel::forms::TCDBEdit::exit, this, [this] {
        if (enFormulario()) SalirCosto();
    });
    for (QWidget* w : {static_cast<QWidget*>(PROVEEDOR), static_cast<QWidget*>(FPAGO), static_cast<QWidget*>(CDBEdit1),
                       static_cast<QWidget*>(CDBEdit2), static_cast<QWidget*>(CDBEdit3), static_cast<QWidget*>(CDBEdit4),
                       static_cast<QWidget*>(NOTAS)})
        w->installEventFilter(this);
}

void Tf_pedido::abrirTablas()
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    const int fallo = documents::forms::AbrirTablasFormulario({{&dm.TB_CONTROL, nullptr, "Parametros"},
                                                               {&dm.TB_FPAGOS, nullptr, "Formas de Pago"},
                                                               {&dm.TB_PROVEEDORES, nullptr, "Proveedores"},
                                                               {&dm.TB_FAMILIAS, nullptr, "Familias de Artículos"},
                                                               {&dm.TB_REFERENCIA, "Datos_2", "Referencias"},
                                                               {&dm.TB_ARTICULOS, "Datos_a1", "Artículos"},
                                                               {&det_, nullptr, "Pedidos Detalles"},
                                                               {&cab_, nullptr, "Pedidos Cabeceras"}});
    if (fallo < 0) {
        open_ = true;
        return;
    }
    estado(QStringLiteral(" Error: Tabla cerrada"));
    // Without the parameters nothing else was opened and the form stays; otherwise it closes.
    if (fallo > 0)
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
}

void Tf_pedido::cerrarTablas()
{
    if (closed_) return;
    closed_ = true;
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    platform::guarded([&] {
        if (cab_.Active()) cab_.SetScrollLink({});
    });
    platform::guarded([&] {
        if (det_.Active() && !det_.WhileText().empty()) det_.SetWhileTo("");
    });
    for (engine::TDvDbf* t : {&dm.TB_PROVEEDORES, &dm.TB_FPAGOS, &dm.TB_ARTICULOS, &dm.TB_REFERENCIA, &dm.TB_FAMILIAS, &det_,
                              &cab_, &dm.TB_CONTROL})
        platform::guarded([&] { t->Close(); });
}

bool Tf_pedido::CabeceraEditando() const { return cab_.Active() && editando(cab_); }
bool Tf_pedido::LineaEditando() const { return det_.Active() && editando(det_); }

bool Tf_pedido::enFormulario() const
{
    QWidget* f = QApplication::focusWidget();
    return !ocupado_ && f && isAncestorOf(f);
}

void Tf_pedido::ModoConsulta()
{
    Panel1->setVisible(false);
    pn_op1->setEnabled(false);
    Panel2->setEnabled(false);
    pn_notas->setVisible(false);
    sourceDet_.SetAutoEdit(false);
    for (QPushButton* b : {btn_completo, btn_notas, Btn_Busca, btn_insertar, Btn_borrar, Btn_modificar, Btn_Imprimir_A})
        b->setVisible(true);
    setMode(Mode::Consulta);
}

void Tf_pedido::ModoEdicion()
{
    pn_notas->setVisible(false);
    Panel1->setVisible(true);
    pn_op1->setEnabled(true);
    Panel2->setEnabled(true);
    sourceDet_.SetAutoEdit(true);
    for (QPushButton* b : {btn_completo, btn_notas, Btn_Busca, btn_insertar, Btn_borrar, Btn_modificar, Btn_Imprimir_A})
        b->setVisible(false);
    setMode(Mode::Edicion);
}

void Tf_pedido::estado(const QString& text) { StatusDerecha->setText(text); }

void Tf_pedido::mostrarCabecera()
{
    StatusIzquierda->setText(RecNoLabel->text() + QStringLiteral(" "));
    bool completo = false, notas = false;
    platform::guarded([&] {
        if (!cab_.Active() || cab_.IsEmpty()) return;
        completo = cab_.FieldByName("COMPLETO").AsString() == "S";
        notas = !::AllTrim(cab_.FieldByName("NOTAS").AsString()).empty();
    });
    lb_cobrada->setVisible(completo);
    lb_pendiente->setVisible(!completo);
    im_notas->setVisible(notas);
}

bool Tf_pedido::sinPedidos(const QString& message, bool esError)
{
    bool vacia = true;
    platform::guarded([&] { vacia = !cab_.Active() || cab_.IsEmpty(); });
    if (vacia) esError ? error(message) : informar(message);
    return vacia;
}

void Tf_pedido::FiltroDetalles()
{
    if (!det_.Active() || !cab_.Active()) return;
    platform::guarded([&] { documents::forms::FiltrarLineas(cab_, "C_PEDIDO", det_, "N_PEDIDO"); });
}

void Tf_pedido::CerrarNotas()
{
    if (!pn_notas->isVisible()) return;
    if (CabeceraEditando()) platform::guarded([&] { cab_.Post(); });
    pn_notas->setVisible(false);
    DBGrid1->setVisible(true);
}

void Tf_pedido::btn_notasClick()
{
    if (mode() != Mode::Consulta) return;
    if (sinPedidos(QStringLiteral("No puede Añadir/Modificar/Visualizar anotaciones :\rNo hay ningun Pedido en la tabla."),
                   true))
        return;
    if (pn_notas->isVisible()) {
        CerrarNotas();
        btn_insertar->setFocus();
        return;
    }
    if (!platform::guarded([&] { cab_.Edit(); })) return;
    DBGrid1->setVisible(false);
    pn_notas->setVisible(true);
    NOTAS->setFocus();
}

void Tf_pedido::btn_completoClick()
{
    if (mode() != Mode::Consulta || CabeceraEditando()) return;
    bool vacia = true;
    platform::guarded([&] { vacia = !cab_.Active() || cab_.IsEmpty(); });
    if (vacia) return;
    platform::guarded([&] {
        const bool completo = cab_.FieldByName("COMPLETO").AsString() == "S";
        cab_.Edit();
        cab_.FieldByName("COMPLETO").SetAsString(completo ? "N" : "S");
        cab_.Post();
    });
    mostrarCabecera();
}

void Tf_pedido::onAdd()
{
    if (!open_ || mode() != Mode::Consulta) return;
    CerrarNotas();
    estado(QStringLiteral(" Añadiendo un Pedido."));
    ModoEdicion();
    datamodel::DM_TABLAS->SiguienteLineaPedido = 0;
    const bool hecho = platform::guarded([&] {
        cab_.Insert();
        cab_.FieldByName("FECHA").SetAsDateTime(Menu().FechaTrabajo);
    });
    if (!hecho) {
        if (CabeceraEditando()) platform::guarded([&] { cab_.Cancel(); });
        ModoConsulta();
        estado(QStringLiteral(" Consultando un registro"));
        return;
    }
    FiltroDetalles();
    PROVEEDOR->setFocus();
    PROVEEDOR->selectAll();
}

void Tf_pedido::onModify()
{
    if (!open_ || mode() != Mode::Consulta) return;
    if (sinPedidos(QStringLiteral("No se puede modificar :\rNo hay ningun Pedido en la tabla."), true)) return;
    CerrarNotas();
    if (!platform::guarded([&] { cab_.Edit(); })) return;
    estado(QStringLiteral(" Modificando un Pedido."));
    ModoEdicion();
    PROVEEDOR->setFocus();
    PROVEEDOR->selectAll();
}

void Tf_pedido::onDelete()
{
    if (!open_ || mode() != Mode::Consulta) return;
    if (sinPedidos(QStringLiteral("No se puede borrar :\rNo hay ningun Pedido en la tabla."), true)) return;
    CerrarNotas();
    QString numero;
    platform::guarded([&] { numero = QString::fromStdString(::AllTrim(cab_.FieldByName("N_PEDIDO").AsString())); });
    if (!MD()->ConfirmDeletion(QStringLiteral("Esta seguro de Borrar el Pedido :  ") + numero)) return;
    FiltroDetalles();
    // The data module deletes the order's lines before the header: the header is held first,
    // so an order another desktop is changing loses no line and stays whole.
    bool bloqueado = false;
    platform::guarded([&] { bloqueado = cab_.RLock(); });
    if (!bloqueado) {
        error(QStringLiteral("No se puede borrar el Pedido :\rEste Pedido esta siendo editado por otro usuario."));
        return;
    }
    // A refusal on the way is shown, not passed over.
    if (borrar(cab_, QStringLiteral("el Pedido"))) platform::guarded([&] { cab_.Refresh(); });
    platform::guarded([&] { cab_.UnLock(); });
    FiltroDetalles();
    mostrarCabecera();
}

void Tf_pedido::onSearch()
{
    if (!open_ || mode() != Mode::Consulta) return;
    CerrarNotas();
    const QString elegido = Buscar(
        *FBusca1, Menu().DirDatos + "/" + std::to_string(Menu().AnoTrabajo),
        QStringLiteral("Busqueda en el Fichero de Pedidos a Proveedores"), QStringLiteral("DATOS_PDC.DBF"), {},
        {{QStringLiteral("Nº Pedido"), QStringLiteral("N_PEDIDO"), QStringLiteral("DATOS_1"), QStringLiteral("N"),
          QStringLiteral("70")},
         {QStringLiteral("Fecha"), QStringLiteral("FECHA"), QStringLiteral("DATOS_2"), QStringLiteral("D"),
          QStringLiteral("60")},
         {QStringLiteral("Proveedor"), QStringLiteral("D_PROVEEDO"), QStringLiteral("DATOS_3"), QStringLiteral("C"),
          QStringLiteral("432")},
         {QStringLiteral("Importe"), QStringLiteral("TOTAL_EU"), {}, QStringLiteral("N"), QStringLiteral("70")},
         {QStringLiteral("Recib."), QStringLiteral("COMPLETO"), {}, QStringLiteral("C"), QStringLiteral("60")}});
    bool ok = false;
    const int recNo = elegido.toInt(&ok);
    if (ok && recNo > 0) platform::guarded([&] { cab_.Go(recNo); });
    FiltroDetalles();
    mostrarCabecera();
}

void Tf_pedido::onPrint()
{
    if (!open_ || mode() != Mode::Consulta) return;
    FiltroDetalles();
    platform::guarded([&] {
        if (cab_.IsEmpty() || det_.RecCount() == 0 || det_.WhileText().empty() || det_.IsEmpty()) return;
        datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
        dm.TB_CONTROL.FindExact(std::to_string(Menu().AnoTrabajo));
        det_.First();
        report::DataSetSource lineas(det_, QStringLiteral("TB_PED_DET"));
        report::DataSetSource cabecera(cab_, QStringLiteral("TB_PED_CAB"));
        report::DataSetSource control(dm.TB_CONTROL, QStringLiteral("TB_CONTROL"));
        report::DataSetSource proveedor(dm.TB_PROVEEDORES, QStringLiteral("TB_PROVEEDORES"));
        Tprn_pedido pedido(&lineas, &cabecera, &control, &proveedor, Menu());
        datamodel::forms::TQRStandardPreview::ShowModal(pedido, this);
    });
}

void Tf_pedido::onDrawer()
{
    if (Menu().Restringido && Menu().NivelSeguridad > 2) return;
    shell::AbrirCajon(::AllTrim(Menu().PtoTicket));
}

void Tf_pedido::Busca_prv()
{
    if (!CabeceraEditando()) return;
    engine::TDvDbf& proveedores = datamodel::DM_TABLAS->TB_PROVEEDORES;
    bool vacia = true;
    platform::guarded([&] { vacia = !proveedores.Active() || proveedores.IsEmpty(); });
    if (vacia) {
        informar(QStringLiteral("Tabla de Proveedores Vacia : \rNo hay registros que buscar."));
        PROVEEDOR->setFocus();
        return;
    }
    const int recNo = purchasing::BuscarProveedor(*FBusca1);
    if (recNo > 0 && CabeceraEditando())
        platform::guarded([&] {
            proveedores.Go(recNo);
            cab_.FieldByName("PROVEEDOR").SetAsString(::AllTrim(proveedores.FieldByName("CODIGO").AsString()));
        });
    PROVEEDOR->setFocus();
}

void Tf_pedido::Busca_fpago()
{
    if (!CabeceraEditando()) return;
    engine::TDvDbf& fpagos = datamodel::DM_TABLAS->TB_FPAGOS;
    bool vacia = true;
    platform::guarded([&] { vacia = !fpagos.Active() || fpagos.IsEmpty(); });
    if (vacia) {
        informar(QStringLiteral("Tabla de Formas de Pago Vacia : \rNo hay registros que buscar."));
        FPAGO->setFocus();
        return;
    }
    const QString codigo = Buscar(*FBusca1, Menu().DirDatos, QStringLiteral("Busqueda en el Fichero de Formas de Pago"),
                                  QStringLiteral("DATOS_FP.DBF"), QStringLiteral("CODIGO"),
                                  {{QStringLiteral("Forma de Pago"), QStringLiteral("Fpago"), QStringLiteral("Datos_fp2"),
                                    QStringLiteral("C"), QStringLiteral("617")},
                                   {QStringLiteral("Código"), QStringLiteral("CODIGO"), QStringLiteral("Datos_fp1"),
                                    QStringLiteral("N"), QStringLiteral("75")}});
    if (!codigo.isEmpty() && CabeceraEditando())
        platform::guarded([&] { cab_.FieldByName("FPAGO").SetAsString(codigo.toStdString()); });
    FPAGO->setFocus();
}

void Tf_pedido::Insertar_PRV()
{
    if (!CabeceraEditando()) return;
    platform::guarded([&] {
        masters::forms::AbrirAnidado([this] { return new masters::forms::TF_Proveedores(this); },
                                     [this](const QString& code) {
                                         if (CabeceraEditando())
                                             cab_.FieldByName("PROVEEDOR").SetAsString(code.trimmed().toStdString());
                                     });
    });
    PROVEEDOR->setFocus();
}

void Tf_pedido::FPAGOExit()
{
    if (!CabeceraEditando()) return;
    ocupado_ = true;
    const bool hecho = platform::guarded([&] {
        cab_.Post();
        cab_.Edit();
    });
    if (hecho) {
        FiltroDetalles();
        empezarLinea();
    }
    ocupado_ = false;
    CDBEdit1->setFocus();
}

void Tf_pedido::empezarLinea()
{
    // The order's shown line (its highest) is typed over; an order without lines starts one.
    platform::guarded([&] {
        if (det_.WhileText().empty() || det_.IsEmpty()) det_.Insert();
        else det_.Edit();
    });
}

void Tf_pedido::bloquearLinea(bool bloquear)
{
    for (datamodel::forms::TCDBEdit* e : {CDBEdit3, CDBEdit4}) {
        e->setReadOnly(bloquear);
        e->setFocusPolicy(bloquear ? Qt::NoFocus : Qt::StrongFocus);
    }
}

void Tf_pedido::EntrarReferencia()
{
    bloquearLinea(true);
    if (!det_.Active() || mode() != Mode::Edicion) return;
    platform::guarded([&] {
        if (!editando(det_)) det_.Edit();
        if (det_.FieldByName("CANTIDAD").AsFloat() == 0) det_.FieldByName("CANTIDAD").SetAsFloat(1);
    });
}

void Tf_pedido::llenarLinea(bool referenciaPrincipal)
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    engine::TDvDbf& a = dm.TB_ARTICULOS;
    auto copia = [&](const char* destino, engine::TDvDbf& origen, const char* campo) {
        det_.FieldByName(destino).SetValue(origen.FieldByName(campo).Value());
    };
    copia("CODIGO", a, "CODIGO");
    copia("FECHA", cab_, "FECHA");
    copia("FAMILIA", a, "FAMILIA");
    copia("REFERENCIA", referenciaPrincipal ? a : dm.TB_REFERENCIA, "REFERENCIA");
    copia("DESCRIPCIO", a, "DESCRIPCIO");
    const std::int64_t tipo = a.FieldByName("IVA").AsInteger();
    if (tipo >= 1 && tipo <= 4)
        det_.FieldByName("IVA").SetAsFloat(static_cast<double>(Menu().TiposIva[static_cast<std::size_t>(tipo - 1)]) /
                                           10000.0);
    det_.FieldByName("T_IVA").SetAsInteger(tipo);
    copia("COSTO", a, "COSTOI_EU");
    copia("COSTON", a, "COSTO_EU");
    const double cantidad = det_.FieldByName("CANTIDAD").AsFloat();
    det_.FieldByName("IMPORTE").SetAsFloat(platform::ProductoExacto(cantidad, det_.FieldByName("COSTO").AsFloat()));
    det_.FieldByName("IMPORTEN").SetAsFloat(platform::ProductoExacto(cantidad, det_.FieldByName("COSTON").AsFloat()));
}

void Tf_pedido::siguienteLinea()
{
    // A line the data module refuses stays on screen as typed.
    if (LineaEditando() && !platform::guarded([&] { det_.Post(); })) return;
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    FiltroDetalles();
    platform::guarded([&] { dm.RecalcularTotalesPedido(); });
    FiltroDetalles();
    platform::guarded([&] { det_.Insert(); });
    CDBEdit1->setFocus();
}

void Tf_pedido::SalirReferencia()
{
    if (!LineaEditando() || ocupado_) return;
    ocupado_ = true;
    const QString texto = CDBEdit2->text();
    const bool libre = texto.startsWith(QLatin1Char('*')) || Menu().OpcionesGenerales.En(shell::Opcion::PreciosFijos) == 'N';
    bloquearLinea(!libre);
    if (texto.trimmed().isEmpty()) {
        ocupado_ = false;
        return;
    }
    ArticuloHallado hallado = ArticuloHallado::NoReferencia;
    platform::guarded([&] {
        hallado = ArticuloDeReferencia(AAnsi(texto.trimmed()));
        if (hallado == ArticuloHallado::Hallado) llenarLinea(false);
    });
    if (hallado == ArticuloHallado::Hallado) {
        if (libre) CDBEdit3->setFocus();
        else siguienteLinea();
    } else if (hallado == ArticuloHallado::NoReferencia) {
        informar(kNoExiste);
        platform::guarded([&] { det_.FieldByName("REFERENCIA").SetAsString(""); });
        bloquearLinea(true);
        CDBEdit2->clear();
        CDBEdit2->setFocus();
    }
    ocupado_ = false;
}

void Tf_pedido::SalirCosto()
{
    if (!LineaEditando() || ocupado_) return;
    ocupado_ = true;
    siguienteLinea();
    ocupado_ = false;
}

void Tf_pedido::BuscarArticulo()
{
    if (!LineaEditando()) return;
    const QString elegida = purchasing::BuscarReferencia(*FBusca1);
    if (!elegida.isEmpty() && LineaEditando())
        platform::guarded([&] {
            if (ArticuloDeReferencia(AAnsi(elegida)) == ArticuloHallado::Hallado) llenarLinea(false);
        });
    CDBEdit2->setFocus();
}

void Tf_pedido::Insertar_art()
{
    if (!LineaEditando() || Menu().Restringido) return;
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    platform::guarded([&] {
        masters::forms::ComoAnidado([&] {
            masters::forms::TF_Articulos articulos(this);
            articulos.exec();
            if (LineaEditando() && dm.TB_ARTICULOS.Active() && !dm.TB_ARTICULOS.IsEmpty()) llenarLinea(true);
        });
    });
    // The article form may have moved or reordered the shared table: as this form opened it.
    platform::guarded([] { documents::forms::ReabrirArticulos(); });
    CDBEdit2->setFocus();
}

void Tf_pedido::Calculadora(const char* campo)
{
    if (!LineaEditando()) return;
    double inicio = 0;
    platform::guarded([&] { inicio = det_.FieldByName(campo).AsFloat(); });
    const std::optional<double> r = platform::qt::TCalculadora::Calcular(this, inicio);
    if (!r || !LineaEditando()) return;
    const double v = platform::qt::TCalculadora::AlCentimo(*r);
    if (v != 0) platform::guarded([&] { det_.FieldByName(campo).SetAsFloat(v); });
}

void Tf_pedido::CalcularTotales()
{
    if (!CabeceraEditando()) return;
    platform::guarded([] { datamodel::DM_TABLAS->RecalcularTotalesPedido(); });
}

void Tf_pedido::BorrarLinea(bool totalesDelModulo)
{
    QString descripcion;
    platform::guarded([&] { descripcion = DeAnsi(det_.FieldByName("DESCRIPCIO").AsString()).trimmed(); });
    if (!MD()->ConfirmDeletion(QStringLiteral("Esta seguro de Borrar el Articulo : \r") + descripcion)) return;
    ocupado_ = true;
    platform::guarded([&] {
        if (det_.State() == DataSetState::Edit) det_.Post();
        else if (det_.State() == DataSetState::Insert) det_.Cancel();
    });
    bool hay = false;
    platform::guarded([&] { hay = !det_.IsEmpty(); });
    if (hay) borrar(det_, QStringLiteral("la línea"));
    FiltroDetalles();
    if (totalesDelModulo) platform::guarded([] { datamodel::DM_TABLAS->RecalcularTotalesPedido(); });
    else CalcularTotales();
    FiltroDetalles();
    empezarLinea();
    ocupado_ = false;
    CDBEdit1->setFocus();
}

void Tf_pedido::MoverLinea(int paso)
{
    bool vacia = true;
    platform::guarded([&] { vacia = det_.WhileText().empty() || det_.IsEmpty(); });
    if (vacia) return;
    ocupado_ = true;
    platform::guarded([&] {
        det_.Cancel();
        if (paso < 0) det_.Prior();
        else det_.Next();
    });
    ocupado_ = false;
    if (Panel1->isVisible()) CDBEdit1->setFocus();
}

void Tf_pedido::Terminar()
{
    ocupado_ = true;
    if (LineaEditando()) platform::guarded([&] { det_.Cancel(); });
    CalcularTotales();
    btn_insertar->setFocus();
    pn_op1->setEnabled(false);
    if (CabeceraEditando()) platform::guarded([&] { cab_.Post(); });
    if (LineaEditando()) platform::guarded([&] { det_.Post(); });
    estado(QStringLiteral(" Consultando un registro"));
    ModoConsulta();
    FiltroDetalles();
    mostrarCabecera();
    ocupado_ = false;
    if (Menu().FocoInsertar) btn_insertar->setFocus();
}

void Tf_pedido::onLeave()
{
    if (mode() == Mode::Consulta) {
        close();
        return;
    }
    QWidget* f = QApplication::focusWidget();
    if (f == CDBEdit2 || f == CDBEdit3 || f == CDBEdit4 || f == CDBEdit5) {
        ocupado_ = true;
        CDBEdit1->setFocus();
        ocupado_ = false;
        return;
    }
    Terminar();
}

void Tf_pedido::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F9: e->accept(); return;  // only the button switches the order's state
    case Qt::Key_F7:
        if (btn_notas->isVisible()) btn_notasClick();
        return;
    case Qt::Key_F8: btn_articulos->click(); return;
    case Qt::Key_F10:
        if (mode() == Mode::Consulta) onSearch();
        return;
    case Qt::Key_F12:
        if (btn_cajon->isVisible()) onDrawer();
        return;
    default: TFormBase::keyPressEvent(e);
    }
}

bool Tf_pedido::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return TFormBase::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    if (watched == NOTAS) {
        if (key == Qt::Key_Tab && ctrl) {
            NOTAS->insertPlainText(QStringLiteral("\t"));
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && ctrl) {
            NOTAS->insertPlainText(QStringLiteral("\n"));
            return true;
        }
        return TFormBase::eventFilter(watched, e);
    }
    if (watched == PROVEEDOR || watched == FPAGO) {
        if (key == Qt::Key_F10) {
            watched == PROVEEDOR ? Busca_prv() : Busca_fpago();
            return true;
        }
        if (key == Qt::Key_Insert && watched == PROVEEDOR) {
            Insertar_PRV();
            return true;
        }
        if (watched == FPAGO && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab)) {
            FPAGOExit();
            return true;
        }
        return TFormBase::eventFilter(watched, e);
    }
    // The line boxes.
    if (key == Qt::Key_Delete && ctrl) {
        BorrarLinea(watched == CDBEdit2);
        return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        MoverLinea(key == Qt::Key_Up ? -1 : 1);
        return true;
    }
    if (key == Qt::Key_F10 && (watched == CDBEdit1 || watched == CDBEdit4)) {
        Calculadora(watched == CDBEdit1 ? "CANTIDAD" : (precioConImpuesto() ? "COSTO" : "COSTON"));
        return true;
    }
    if (watched == CDBEdit1) {
        const char prefijo = Menu().OpcionesGenerales.En(shell::Opcion::SeparadorLectora);
        const QString t = k->text();
        if ((prefijo == '1' && (t == QLatin1String("W") || t == QLatin1String("w"))) ||
            (prefijo == '2' && t == QLatin1String("|"))) {
            CDBEdit2->setFocus();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CDBEdit2->setFocus();
            return true;
        }
    }
    if (watched == CDBEdit2) {
        if (key == Qt::Key_F10) {
            BuscarArticulo();
            return true;
        }
        if (key == Qt::Key_Insert) {
            Insertar_art();
            return true;
        }
        if (key == Qt::Key_Left) {
            CDBEdit1->setFocus();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            SalirReferencia();
            return true;
        }
    }
    if (watched == CDBEdit3 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        CDBEdit4->setFocus();
        return true;
    }
    if (watched == CDBEdit4 && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab)) {
        SalirCosto();
        return true;
    }
    return TFormBase::eventFilter(watched, e);
}

void Tf_pedido::closeEvent(QCloseEvent* e)
{
    CerrarNotas();
    if (CabeceraEditando()) {
        MD()->MessageDlg(QStringLiteral("No se puede cerrar la ventana : \rSe está insertando/editando un Pedido.\rPara "
                                        "fnalizar el Pedido pulse la tecla ESCAPE en cantidad."),
                         platform::qt::mtWarning, platform::qt::mbOK);
        e->ignore();
        return;
    }
    TFormBase::closeEvent(e);
    if (e->isAccepted()) cerrarTablas();
}

}  // namespace purchasing::forms
