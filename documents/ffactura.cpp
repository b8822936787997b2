/*
 * Builds the invoicing form and moves it between browsing and editing; one class serves both
 * delivery notes and cash tickets, and the TClaseFactura it receives supplies the texts, tables
 * and options that differ. Widgets reach the invoice and note tables held by facturacion_ through
 * two data sources, and changes in the invoice come back through OnDataChange to refresh the
 * names, the collected mark and the status bar. The constructor builds the widgets before it opens
 * the tables, since opening ends in ModoConsulta, which uses them. The flags open_ and closed_
 * mark the span in which the tables may be read.
 */
#include "documents/ffactura.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "datamodel/fbusca1.h"
#include "datamodel/recnolbl.h"
#include "datamodel/udatos.h"
#include "documents/etiquetasimpuesto.h"
#include "documents/impresionfactura.h"
#include "engine/udvfds.h"
#include "masters/botones.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/dbmemo.h"
#include "platform/qt/dbtext.h"
#include "platform/qt/messagebox.h"
#include "shell/carpetasinicio.h"
#include "shell/fmenu.h"

namespace documents::forms {

using platform::qt::MD;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Hands back the same pointer with its own type, so a widget can be created, named and stored in
// one expression.
template <class W> W* nombrado(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The field name serves twice, as the object name and as the bound field, so renaming the object
// here would also change the field it edits.
platform::qt::TDBEdit* caja(QWidget* parent, platform::DataSource* fuente, const char* campo)
{
    auto* e = nombrado(new platform::qt::TDBEdit(parent), campo);
    e->SetDataSource(fuente);
    e->SetDataField(campo);
    return e;
}

// Aligned to the right for amounts; the callers that show a name set the alignment back to the
// left. The object name is given apart from the field.
platform::qt::TDBText* texto(QWidget* parent, platform::DataSource* fuente, const char* campo, const char* nombre)
{
    auto* t = nombrado(new platform::qt::TDBText(parent), nombre);
    t->SetDataSource(fuente);
    t->SetDataField(campo);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return t;
}

QLabel* etiqueta(QWidget* parent, const char* name, const QString& text = {})
{
    return nombrado(new QLabel(text, parent), name);
}

}  // namespace

// The order of the calls counts. The layout and the connections need the widgets, and captions
// registers the browse and edit widgets with the base form before abrirTablas makes the first
// change of mode. The data module and the menu must exist before the form, as both are
// dereferenced while it is built.
TF_Facturacion::TF_Facturacion(const TClaseFactura& clase, QWidget* parent)
    : TFormBase(parent), facturacion_(clase, *datamodel::DM_TABLAS)
{
    setObjectName(QString::fromLatin1(clase.nombreForma));
    fuenteFactura_.SetDataSet(&facturacion_.Facturas());
    fuenteNotas_.SetDataSet(&facturacion_.Notas());
    buildWidgets();
    buildBottom();
    buildLayout();
    buildConnections();
    captions();
    abrirTablas();
}

// Covers a form destroyed without a close event; after an accepted close, closed_ makes this
// second call do nothing.
TF_Facturacion::~TF_Facturacion() { cerrarTablas(); }

TF_FCDTO::TF_FCDTO(QWidget* parent) : TF_Facturacion(ClaseAlbaranes(), parent) {}
TF_FCTO::TF_FCTO(QWidget* parent) : TF_Facturacion(ClaseTickets(), parent) {}

// The caller owns the form through the returned pointer even when it has a parent. It must let go
// of it before the parent is destroyed, because a Qt parent deletes the children it still has.
std::unique_ptr<TF_Facturacion> CrearFacturacion(ClaseFactura clase, QWidget* parent)
{
    if (clase == ClaseFactura::Albaranes) return std::make_unique<TF_FCDTO>(parent);
    return std::make_unique<TF_FCTO>(parent);
}

// The widgets get a Qt parent here, which deletes them, so the members are plain pointers. The
// panels are made before their contents because ModoEdicion and ModoConsulta switch pn_op1,
// pn_albaranes and pn_observaciones as a whole, and disabling a panel disables what lies inside
// it.
void TF_Facturacion::buildWidgets()
{
    pn_op1 = nombrado(new QWidget(this), "pn_op1");
    Label3 = etiqueta(pn_op1, "Label3", QStringLiteral("Nº Factura :"));
    FACTURA = caja(pn_op1, &fuenteFactura_, "FACTURA");
    // The invoice number is shown and never typed: the box is read-only and is also skipped by the
    // Tab key.
    FACTURA->setReadOnly(true);
    FACTURA->setFocusPolicy(Qt::NoFocus);
    FECHA = caja(pn_op1, &fuenteFactura_, "FECHA");
    FECHA->installEventFilter(this);
    CLIENTE = caja(pn_op1, &fuenteFactura_, "CLIENTE");
    CLIENTE->installEventFilter(this);
    NOMBRE = texto(pn_op1, &fuenteFactura_, "NOMBRE", "NOMBRE");
    // Undoes the right alignment that texto gives to amounts; DFPAGO below does the same.
    NOMBRE->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SpeedCliente = masters::forms::BotonTecla(pn_op1, "SpeedCliente", QStringLiteral("..."), true);

    PageControl1 = nombrado(new QTabWidget(this), "PageControl1");
    PageControl1->setFocusPolicy(Qt::NoFocus);
    TabAlbaranes = nombrado(new QWidget(PageControl1), "TabAlbaranes");
    TabObservaciones = nombrado(new QWidget(PageControl1), "TabObservaciones");
    PageControl1->addTab(TabAlbaranes, QStringLiteral("Albaranes"));
    PageControl1->addTab(TabObservaciones, QStringLiteral("Observaciones"));

    p_datos = nombrado(new platform::qt::TDBGrid(TabAlbaranes), "p_datos");
    p_datos->SetColumns({{"N_ALBARAN", U(Clase().tituloColumnaNumero), 70},
                         {"FECHA", QStringLiteral("Fecha"), 70},
                         {"FACTURA", QStringLiteral("Factura"), 70},
                         {"FACTURADO", QStringLiteral("Facturado"), 68},
                         {"TTBASE_EU", QStringLiteral("Importe Base"), 80},
                         {"TOTAL_EU", QStringLiteral("Total Venta"), 80}});
    p_datos->SetDataSource(&fuenteNotas_);
    p_datos->setFocusPolicy(Qt::NoFocus);

    pn_albaranes = nombrado(new QWidget(TabAlbaranes), "pn_albaranes");
    Label5 = etiqueta(pn_albaranes, "Label5", U(Clase().etiquetaNota));
    N_Albaran = nombrado(new QLineEdit(pn_albaranes), "N_Albaran");
    // Digits only; the pattern also matches an empty text, so the box can be cleared.
    N_Albaran->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), N_Albaran));
    N_Albaran->installEventFilter(this);
    // The two buttons carry a caption only for the class with the selector. The same flag decides
    // in buildConnections whether this button opens the selector or calls onSearch.
    BitBtn1 = masters::forms::BotonTecla(pn_albaranes, "BitBtn1",
                                         Clase().conSelector ? QStringLiteral("Buscar :  ") : QString(), true);
    BitBtn2 = masters::forms::BotonTecla(pn_albaranes, "BitBtn2",
                                         Clase().conSelector ? QStringLiteral("Aceptar :  ") : QString(), true);
    lb_sel = etiqueta(pn_albaranes, "lb_sel", QStringLiteral("Ventas Seleccionadas"));
    seleccion = nombrado(new QListWidget(pn_albaranes), "seleccion");
    seleccion->installEventFilter(this);
    sel_mult = nombrado(new QListWidget(this), "sel_mult");
    sel_mult->hide();

    pn_observaciones = nombrado(new QWidget(TabObservaciones), "pn_observaciones");
    LbPago = etiqueta(pn_observaciones, "LbPago", U(Clase().etiquetaPago));
    FPAGO = caja(pn_observaciones, &fuenteFactura_, "FPAGO");
    FPAGO->installEventFilter(this);
    DFPAGO = texto(pn_observaciones, &fuenteFactura_, "DFPAGO", "DFPAGO");
    DFPAGO->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SpeedFpago = masters::forms::BotonTecla(pn_observaciones, "SpeedFpago", QStringLiteral("..."), true);
    FCOBRO = caja(pn_observaciones, &fuenteFactura_, "FCOBRO");
    FCOBRO->installEventFilter(this);
    OBSERV = nombrado(new platform::qt::TDBMemo(pn_observaciones), "OBSERV");
    OBSERV->SetDataSource(&fuenteFactura_);
    OBSERV->SetDataField("OBSERV");

    Btn_salir = masters::forms::BotonTecla(this, "Btn_salir", QStringLiteral("Esc"), true);
    btn_insertar = masters::forms::BotonTecla(this, "btn_insertar", QStringLiteral("F2"), true);
    Btn_borrar = masters::forms::BotonTecla(this, "Btn_borrar", QStringLiteral("F3"), true);
    Btn_modificar = masters::forms::BotonTecla(this, "Btn_modificar", QStringLiteral("F4"), true);
    Btn_aceptar = masters::forms::BotonTecla(this, "Btn_aceptar", QStringLiteral("F5"), true);
    Btn_cancelar = masters::forms::BotonTecla(this, "Btn_cancelar", QStringLiteral("F6"), true);
    Btn_Busca = masters::forms::BotonTecla(this, "Btn_Busca", QStringLiteral("F10"), true);
    Btn_Imprimir = masters::forms::BotonTecla(this, "Btn_Imprimir", QStringLiteral("F11"), true);
    btn_cajon = masters::forms::BotonTecla(this, "btn_cajon", QStringLiteral("F12"), true);
    btn_completo = masters::forms::BotonTecla(this, "btn_completo", QStringLiteral("F9"), true);
    // The object name differs from the member's, so a lookup by name must ask for bsSkinButton2.
    // The button starts hidden but is laid out and connected like the rest, and showing it is
    // enough to bring it into use.
    btn_lotes = masters::forms::BotonTecla(this, "bsSkinButton2", QStringLiteral("P"), true);
    btn_lotes->hide();

    StatusIzquierda = etiqueta(this, "StatusIzquierda");
    StatusDerecha = etiqueta(this, "StatusDerecha");
    // Never shown by this code: the label follows the invoice table's position, and estado copies
    // its text into the left status panel.
    RecNoLabel1 = new datamodel::forms::TRecNoLabel(this);
    RecNoLabel1->SetDataSource(&fuenteFactura_);
    RecNoLabel1->hide();

    // The invoice search looks in the work year's folder, so a DirDatos of "datos" and the year
    // 2024 give "datos/2024". Clients and payment methods are sought in DirDatos itself, outside
    // the year folders.
    const QString datos = QString::fromStdString(shell::fMenu->DirDatos);
    FBusca1 = nombrado(new datamodel::forms::TFBusca1(this), "FBusca1");
    FBusca1->Path = datos + QLatin1Char('/') + QString::number(shell::fMenu->AnoTrabajo);
    FBusca_Cli = nombrado(new datamodel::forms::TFBusca1(this), "FBusca_Cli");
    FBusca_Cli->Path = datos;
    FBusca_fpag = nombrado(new datamodel::forms::TFBusca1(this), "FBusca_fpag");
    FBusca_fpag->Path = datos;
    // The tickets are sought in the year folder, or in the work month's quarter folder below
    // it when the shop keeps its sales by quarter.
    Fbusca_alb = nombrado(new datamodel::forms::TFBusca1(this), "Fbusca_alb");
    Fbusca_alb->Path = QString::fromStdString(shell::CarpetaVentas(*shell::fMenu));
}

// Index k stands for the slot numbered k + 1 in the object names and the fields: k = 0 gives
// lb_neto1, NETO1_EU, IVA1_EU and REQ1_EU. The same index picks the rates in captions, so the
// arrays must keep their order.
void TF_Facturacion::buildBottom()
{
    for (int k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k + 1);
        // The joined name is a temporary that lasts until the end of the statement; that is
        // enough, because nombrado copies it into the widget.
        lb_neto[k] = etiqueta(this, ("lb_neto" + n).c_str(), QStringLiteral("Neto"));
        lb_iva[k] = etiqueta(this, ("lb_iva" + n).c_str(), QStringLiteral("Iva"));
        lb_req[k] = etiqueta(this, ("LB_REQ" + n).c_str(), QStringLiteral("Req."));
        static const char* const netos[] = {"NETO1_EU", "NETO2_EU", "NETO3_EU", "NETO4_EU"};
        static const char* const ivas[] = {"IVA1_EU", "IVA2_EU", "IVA3_EU", "IVA4_EU"};
        static const char* const reqs[] = {"REQ1_EU", "REQ2_EU", "REQ3_EU", "REQ4_EU"};
        NETO_EU[k] = texto(this, &fuenteFactura_, netos[k], netos[k]);
        IVA_EU[k] = texto(this, &fuenteFactura_, ivas[k], ivas[k]);
        REQ_EU[k] = texto(this, &fuenteFactura_, reqs[k], reqs[k]);
    }
    IMPORTE_EU = texto(this, &fuenteFactura_, "IMPORTE_EU", "IMPORTE_EU");
    TOTAL_EU = texto(this, &fuenteFactura_, "TOTAL_EU", "TOTAL_EU");
    // Both marks are created here and share the form; estadoCobro then leaves one of them visible,
    // or neither.
    lb_cobrada = etiqueta(this, "lb_cobrada", QStringLiteral(" Cobrada  "));
    lb_pendiente = etiqueta(this, "lb_pendiente", QStringLiteral(" Pendiente"));
}

// Each layout made with a widget is installed on it and places only that widget's own children, so
// pn_op1, pn_albaranes and pn_observaciones have a grid each. The loose layouts for amounts,
// buttons and status join the form's vertical one at the end, which gives them their parent.
void TF_Facturacion::buildLayout()
{
    auto* cabecera = new QGridLayout(pn_op1);
    cabecera->addWidget(Label3, 0, 0);
    cabecera->addWidget(FACTURA, 0, 1);
    cabecera->addWidget(new QLabel(QStringLiteral("Fecha :"), pn_op1), 0, 2);
    cabecera->addWidget(FECHA, 0, 3);
    cabecera->addWidget(new QLabel(QStringLiteral("Cliente :"), pn_op1), 1, 0);
    cabecera->addWidget(CLIENTE, 1, 1);
    cabecera->addWidget(SpeedCliente, 1, 2);
    cabecera->addWidget(NOMBRE, 1, 3);

    auto* notas = new QGridLayout(pn_albaranes);
    notas->addWidget(Label5, 0, 0);
    notas->addWidget(N_Albaran, 0, 1);
    notas->addWidget(BitBtn2, 0, 2);
    notas->addWidget(BitBtn1, 0, 3);
    notas->addWidget(lb_sel, 1, 0);
    notas->addWidget(seleccion, 2, 0, 1, 4);
    auto* albaranes = new QHBoxLayout(TabAlbaranes);
    // The grid of notes and the entry panel share the width three to one.
    albaranes->addWidget(p_datos, 3);
    albaranes->addWidget(pn_albaranes, 1);

    auto* obs = new QGridLayout(pn_observaciones);
    obs->addWidget(LbPago, 0, 0);
    obs->addWidget(FPAGO, 0, 1);
    obs->addWidget(SpeedFpago, 0, 2);
    obs->addWidget(DFPAGO, 0, 3);
    obs->addWidget(new QLabel(QStringLiteral("Fecha de Cobro :"), pn_observaciones), 1, 0);
    obs->addWidget(FCOBRO, 1, 1);
    obs->addWidget(OBSERV, 2, 0, 1, 4);
    (new QVBoxLayout(TabObservaciones))->addWidget(pn_observaciones);

    auto* importes = new QGridLayout;
    // Each tax slot is a column of captions and amounts in turn: for k = 2 the tax amount goes in
    // row 3, column 2. Column 4 is left for the base, the total and the two collected marks.
    for (int k = 0; k < 4; ++k) {
        importes->addWidget(lb_neto[k], 0, k);
        importes->addWidget(NETO_EU[k], 1, k);
        importes->addWidget(lb_iva[k], 2, k);
        importes->addWidget(IVA_EU[k], 3, k);
        importes->addWidget(lb_req[k], 4, k);
        importes->addWidget(REQ_EU[k], 5, k);
    }
    importes->addWidget(new QLabel(QStringLiteral("Base Imp."), this), 0, 4);
    importes->addWidget(IMPORTE_EU, 1, 4);
    importes->addWidget(new QLabel(QStringLiteral("Total"), this), 2, 4);
    importes->addWidget(TOTAL_EU, 3, 4);
    importes->addWidget(lb_cobrada, 4, 4);
    importes->addWidget(lb_pendiente, 5, 4);

    // A hidden button takes no room in the row, so btn_lotes leaves no gap between its neighbours
    // until it is shown.
    auto* botones = new QHBoxLayout;
    for (auto* b : {btn_insertar, Btn_borrar, Btn_modificar, Btn_aceptar, Btn_cancelar, btn_completo, Btn_Busca,
                    Btn_Imprimir, btn_lotes, btn_cajon, Btn_salir})
        botones->addWidget(b);
    auto* estado = new QHBoxLayout;
    estado->addWidget(StatusIzquierda, 1);
    estado->addWidget(StatusDerecha);

    auto* v = new QVBoxLayout(this);
    v->addWidget(pn_op1);
    v->addWidget(PageControl1, 1);
    v->addLayout(importes);
    v->addLayout(botones);
    v->addLayout(estado);
    resize(780, 560);
}

// The connections take the form as context object, so Qt drops them when it is destroyed.
// OnDataChange is no signal but a function held by fuenteFactura_; it is set before the tables
// open, so it has to cope with calls made while they are still closed.
void TF_Facturacion::buildConnections()
{
    connect(Btn_salir, &QPushButton::clicked, this, [this] { onLeave(); });
    connect(btn_insertar, &QPushButton::clicked, this, [this] { onAdd(); });
    connect(Btn_borrar, &QPushButton::clicked, this, [this] { onDelete(); });
    connect(Btn_modificar, &QPushButton::clicked, this, [this] { onModify(); });
    connect(Btn_aceptar, &QPushButton::clicked, this, [this] { onAccept(); });
    connect(Btn_cancelar, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(Btn_Busca, &QPushButton::clicked, this, [this] { buscarFactura(); });
    connect(Btn_Imprimir, &QPushButton::clicked, this, [this] { onPrint(); });
    connect(btn_cajon, &QPushButton::clicked, this, [this] { onDrawer(); });
    connect(btn_completo, &QPushButton::clicked, this, [this] { cobrada(); });
    // The batch: the current invoice and those after it, printed directly.
    connect(btn_lotes, &QPushButton::clicked, this, [this] { ImprimirLoteFacturas(this); });
    connect(SpeedCliente, &QPushButton::clicked, this, [this] { buscarCliente(); });
    connect(SpeedFpago, &QPushButton::clicked, this, [this] { buscarFpago(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (Clase().conSelector) selector();
        else onSearch();
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { aceptarNota(); });
    connect(seleccion, &QListWidget::itemDoubleClicked, this, [this] { quitarNota(); });
    if (Clase().clicQuitaNota) connect(seleccion, &QListWidget::itemClicked, this, [this] { quitarNota(); });
    // The field may be null, and then the names are left alone. The collected mark and the status
    // are refreshed on every call, with or without a field.
    fuenteFactura_.OnDataChange = [this](platform::DataSource&, platform::Field* field) {
        // A calculated name follows its code: the code's change is the only one announced.
        if (field && (field->FieldName() == "CLIENTE" || field->FieldName() == "FPAGO"))
            platform::guarded([&] {
                engine::TDvDbf& f = facturacion_.Facturas();
                NOMBRE->setText(platform::qt::dbcontrol::fromAnsi(f.FieldByName("NOMBRE").DisplayText()));
                DFPAGO->setText(platform::qt::dbcontrol::fromAnsi(f.FieldByName("DFPAGO").DisplayText()));
            });
        estadoCobro();
        estado();
    };
}

// Runs once, from the constructor, so the captions show the rates and price mode held by the menu
// when the form was opened; a later change there does not reach them.
void TF_Facturacion::captions()
{
    const shell::TfMenu& m = *shell::fMenu;
    // Any price mode other than "C" takes the title for net prices.
    setWindowTitle(U(m.ModoPrecios != "C" ? Clase().tituloNetos : Clase().tituloIncluidos));
    const char regimen = m.OpcionesGenerales.En(shell::Opcion::Impuesto);
    for (int k = 0; k < 4; ++k) {
        lb_neto[k]->setText(EtiquetaBase(m.TiposIva[k]));
        const QString iva = EtiquetaImpuesto(regimen, m.TiposIva[k]);
        // An empty label keeps the plain "Iva" that buildBottom wrote.
        if (!iva.isEmpty()) lb_iva[k]->setText(iva);
        lb_req[k]->setText(QStringLiteral("Req.") + TextoTasa(m.TiposReq[k]) + QLatin1Char('%'));
    }
    // Both conditions are needed: a restricted user at level 3 loses the drawer button, one at
    // level 2 keeps it, and without the restriction the level does not count.
    if (m.Restringido && m.NivelSeguridad > 2) btn_cajon->hide();
    // The base form must know these widgets before the first setMode. Btn_salir and btn_cajon go
    // in neither list, so a change of mode does not reach them through the lists.
    addBrowseWidget(btn_insertar);
    addBrowseWidget(Btn_borrar);
    addBrowseWidget(Btn_modificar);
    addBrowseWidget(Btn_Busca);
    addBrowseWidget(Btn_Imprimir);
    addBrowseWidget(btn_completo);
    addEditWidget(Btn_aceptar);
    addEditWidget(Btn_cancelar);
    addEditWidget(lb_sel);
    addEditWidget(seleccion);
}

void TF_Facturacion::abrirTablas()
{
    auto& dm = *datamodel::DM_TABLAS;
    try {
        for (engine::TDvDbf* t : {&dm.TB_FPAGOS, &dm.TB_CLIENTES, &facturacion_.Notas()}) {
            // These tables belong to the shared data module and another screen may already have
            // them open; in that case their setting for deleted records is left as it was found.
            if (!t->Active()) t->SetHideDeletedRecs(true);
            t->Open();
        }
        facturacion_.Notas().SetOrderToTag(Clase().ordenLista);
        facturacion_.Facturas().SetHideDeletedRecs(true);
        facturacion_.Facturas().Open();
        facturacion_.InstalarEnlace();
        // Set before ModoConsulta because estadoCobro returns at once while open_ is false, which
        // would leave both collected marks visible as they were built.
        open_ = true;
        ModoConsulta();
    } catch (...) {
        MD()->MessageDlg(U(Clase().errorApertura), platform::qt::mtError, platform::qt::mbOK);
    }
    // ModoConsulta already does this on success; the line is for the failure path, which may never
    // get that far.
    pn_op1->setEnabled(false);
}

void TF_Facturacion::cerrarTablas()
{
    if (closed_) return;
    // Raised before the first table closes, so a data change announced during the closing finds
    // estadoCobro already switched off and no closed table is read.
    closed_ = true;
    auto& dm = *datamodel::DM_TABLAS;
    engine::TDvDbf& notas = facturacion_.Notas();
    // The steps are split into separate guarded calls because a throw skips whatever follows it in
    // the same lambda, and the later tables would then not be closed.
    platform::guarded([&] {
        if (notas.Active()) notas.SetFilterTo("");
    });
    platform::guarded([&] { notas.Close(); });
    // lineas is a pointer to a member of the data module, so this closes the line table that goes
    // with the form's class, whichever of the two it is.
    platform::guarded([&] { (dm.*Clase().lineas).Close(); });
    // A sale screen that opened the form to print goes on using its client and payment tables.
    if (FacturaAImprimir.empty()) {
        platform::guarded([&] { dm.TB_FPAGOS.Close(); });
        platform::guarded([&] { dm.TB_CLIENTES.Close(); });
    }
    // The link is removed while the invoice table is still open; that table closes last.
    platform::guarded([&] { facturacion_.QuitarEnlace(); });
    platform::guarded([&] { facturacion_.Facturas().Close(); });
}

// Brings the notes tab to the front, opens the three panels for input and then changes the base
// form's mode. ModoFactura is set before estado, which writes it in the right status panel.
void TF_Facturacion::ModoEdicion()
{
    PageControl1->setCurrentWidget(TabAlbaranes);
    pn_albaranes->setEnabled(true);
    pn_observaciones->setEnabled(true);
    platform::guarded([&] { facturacion_.InstalarEnlace(); });
    ModoFactura = QStringLiteral("Edicion");
    pn_op1->setEnabled(true);
    setMode(Mode::Edicion);
    estado();
}

// The reverse of ModoEdicion, except that the current tab stays as it is. It also refreshes the
// collected mark, because it is the first to do so once abrirTablas has the tables open.
void TF_Facturacion::ModoConsulta()
{
    pn_albaranes->setEnabled(false);
    pn_observaciones->setEnabled(false);
    platform::guarded([&] { facturacion_.InstalarEnlace(); });
    ModoFactura = QStringLiteral("Consulta");
    pn_op1->setEnabled(false);
    setMode(Mode::Consulta);
    estadoCobro();
    estado();
}

// Three outcomes: before opening or after closing the marks are left alone; without an invoice to
// show both are hidden; otherwise PAGADA chooses one.
void TF_Facturacion::estadoCobro()
{
    if (!open_ || closed_) return;
    engine::TDvDbf& f = facturacion_.Facturas();
    // An empty table does not hide the marks while an invoice is being inserted, so the first
    // invoice of a year shows its state too.
    if (!f.Active() || (f.IsEmpty() && !facturacion_.Insertando())) {
        lb_cobrada->hide();
        lb_pendiente->hide();
        return;
    }
    const bool pagada = f.FieldByName("PAGADA").AsBoolean();
    lb_cobrada->setVisible(pagada);
    lb_pendiente->setVisible(!pagada);
}

void TF_Facturacion::estado()
{
    StatusIzquierda->setText(QStringLiteral("Registro : ") + RecNoLabel1->text());
    StatusDerecha->setText(ModoFactura);
}

// The flags are tested first, so facturacion_ is not asked about a record before the tables open
// or after they close.
bool TF_Facturacion::recordBeingEdited() const { return open_ && !closed_ && facturacion_.Insertando(); }

// An invoice under way refuses the close with the class's own message, before the base form is
// asked.
void TF_Facturacion::closeEvent(QCloseEvent* e)
{
    if (recordBeingEdited()) {
        MD()->MessageDlg(U(Clase().cierreRehusado), platform::qt::mtError, platform::qt::mbOK);
        e->ignore();
        return;
    }
    TFormBase::closeEvent(e);
    // The base form may refuse the close as well. Closing the tables without this test would leave
    // a visible form over closed tables.
    if (e->isAccepted()) cerrarTablas();
}

}  // namespace documents::forms
