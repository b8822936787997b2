#include "documents/f_pto.h"

#include <QApplication>
#include <QCheckBox>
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
#include "datamodel/fo_impre.h"
#include "datamodel/prn_aperturas.h"
#include "datamodel/qrprev.h"
#include "datamodel/recnolbl.h"
#include "datamodel/totalesdocumento.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "documents/avisoreferencia.h"
#include "documents/busquedaarticulo.h"
#include "documents/etiquetasimpuesto.h"
#include "documents/lineapresupuesto.h"
#include "documents/presupuestoalbaran.h"
#include "documents/prn_pre.h"
#include "documents/tablasformulario.h"
#include "documents/totalespresupuesto.h"
#include "engine/udvfds.h"
#include "masters/anidado.h"
#include "masters/botones.h"
#include "masters/fbarticulo.h"
#include "masters/ffarticulos.h"
#include "masters/ffclientes.h"
#include "masters/filtros.h"
#include "masters/menu.h"
#include "platform/core/diskfull.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/core/money.h"
#include "platform/core/redondeo.h"
#include "platform/core/values.h"
#include "platform/qt/calculadora.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/filabotones.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/reportdataset.h"
#include "platform/qt/reportformat.h"
#include "shell/cajon.h"

namespace documents::forms {

using masters::AAnsi;
using masters::DeAnsi;
using masters::Menu;
using platform::DataSetState;
using platform::qt::MD;

namespace {

void informar(const QString& texto) { MD()->MessageDlg(texto, platform::qt::mtInformation, platform::qt::mbOK); }
void error(const QString& texto) { MD()->MessageDlg(texto, platform::qt::mtError, platform::qt::mbOK); }

bool editando(const engine::TDvDbf& t)
{
    const DataSetState s = t.State();
    return isEditState(s);
}

bool precioConImpuesto() { return Menu().ModoPrecios == "C"; }

// What the engine answered when a write of the user's was refused: shown, not passed over.
bool intentar(const QString& que, const std::function<void()>& paso)
{
    std::string motivo;
    try {
        paso();
        return true;
    } catch (const platform::EAbort&) {
        return false;  // the data module said why, or there was nothing to say
    } catch (const std::exception& e) {
        motivo = platform::failureText(e);
    }
    error(QStringLiteral("No se ha podido borrar ") + que + QStringLiteral(" :\r") + QString::fromStdString(motivo));
    return false;
}

DocumentoEditor presupuestos()
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    return {&dm.TB_PRE_CAB,
            &dm.TB_PRE_DET,
            &dm.SiguienteLinea,
            "N_ALBARAN",
            "C_ALBARAN",
            "N_albaran",
            "f_ppto",
            QStringLiteral("Confección de Presupuestos"),
            QStringLiteral("Presupuesto"),
            QStringLiteral("Nº Presupuesto :"),
            QStringLiteral("No se puede modificar :\rNo hay ningun Presupuesto en la tabla."),
            QStringLiteral("No se puede borrar :\rNo hay ningun Presupuesto en la tabla."),
            QStringLiteral("Esta seguro de Borrar el Presupuesto :  "),
            QStringLiteral("Valor Incorrecto :\rEl operador debe ser (1-10)."),
            QStringLiteral("No se puede cerrar la ventana : \rSe está insertando/editando un Presupuesto.\r"
                           "Para fnalizar el Presupuesto pulse la tecla ESCAPE en cantidad."),
            QStringLiteral("¿Desea pasar a albaran el Presupuesto nº "),
            "Presupuesto Detalles",
            "Presupuesto Cabeceras",
            true,
            kAlbaranDelPresupuesto};
}

}  // namespace

Tf_ppto::Tf_ppto(QWidget* parent) : Tf_ppto(presupuestos(), parent) {}

Tf_ppto::Tf_ppto(const DocumentoEditor& documento, QWidget* parent)
    : TFormBase(parent), doc_(documento), cab_(*documento.cabecera), det_(*documento.lineas)
{
    setObjectName(QString::fromLatin1(doc_.objeto));
    setWindowTitle(doc_.titulo + (precioConImpuesto() ? QStringLiteral(" (Importes Imp. Incluidos)")
                                                      : QStringLiteral(" (Importes Imp. Netos)")));
    buildWidgets();
    buildLayout();
    buildConnections();
    abrirTablas();
    if (!open_) return;
    ModoConsulta();
    estado(QStringLiteral(" Consultando un registro"));
    cab_.SetScrollLink([this] { FiltroDetalles(); });
    platform::guarded([&] { cab_.Last(); });
    FiltroDetalles();
    mostrarCabecera();
    if (Menu().FocoInsertar) btn_insertar->setFocus();
}

Tf_ppto::~Tf_ppto()
{
    // Freed in the middle of a quote (an error on the way out): the pending line is given
    // up and the header kept as it stands.
    if (det_.Active() && LineaEditando()) platform::guarded([&] { det_.Cancel(); });
    if (cab_.Active() && CabeceraEditando()) platform::guarded([&] { cab_.Post(); });
    sourceCab_.Release();
    sourceDet_.Release();
    cerrarTablas();
}

const char* Tf_ppto::campoPrecio() const { return precioConImpuesto() ? "PVP" : "PVPN"; }
const char* Tf_ppto::campoImporte() const { return precioConImpuesto() ? "IMPORTE" : "IMPORTEN"; }

void Tf_ppto::buildWidgets()
{
    auto boton = [](const char* nombre, const QString& texto, QWidget* padre) {
        return masters::forms::BotonTecla(padre, nombre, texto, true);
    };
    btn_insertar = boton("btn_insertar", QStringLiteral("F2 Nuevo"), this);
    Btn_borrar = boton("Btn_borrar", QStringLiteral("F3 Borrar"), this);
    Btn_modificar = boton("Btn_modificar", QStringLiteral("F4 Modificar"), this);
    btn_factura = boton("btn_factura", QStringLiteral("F6"), this);
    btn_factura->setToolTip(QStringLiteral("Pasar a Albaran"));
    btn_articulos = boton("btn_articulos", QStringLiteral("F8 Artículos"), this);
    Btn_Busca = boton("Btn_Busca", QStringLiteral("F9 Buscar"), this);
    bsSkinButton1 = boton("bsSkinButton1", QStringLiteral("F10"), this);
    bsSkinButton1->setToolTip(QStringLiteral("Factura Proforma"));
    Btn_Imprimir_A = boton("Btn_Imprimir_A", QStringLiteral("F11 Imprimir"), this);
    btn_cajon = boton("btn_cajon", QStringLiteral("F12 Cajón"), this);
    Btn_salir = boton("Btn_salir", QStringLiteral("Esc Salir"), this);
    btn_insertar->setFocusPolicy(Qt::StrongFocus);

    const auto caja = &datamodel::forms::CajaDato;
    const auto soloLectura = &datamodel::forms::SoloLectura;
    auto cabEditando = [this] { return CabeceraEditando(); };

    pn_op1 = new QWidget(this);
    pn_op1->setObjectName(QStringLiteral("pn_op1"));
    OPERADOR = caja(pn_op1, &sourceCab_, "OPERADOR", "OPERADOR");
    new masters::forms::TFiltroTeclas(OPERADOR, masters::forms::TFiltroTeclas::Digitos(), cabEditando);
    new masters::forms::TLimiteCaracteres(OPERADOR, 2);
    OPERADOR->SetSeleccionAlEntrar(true);
    if (Menu().OpcionesGenerales.Si(shell::Opcion::OperadorFijo)) {
        // A fixed operator is the one logged in: shown, never typed.
        soloLectura(OPERADOR);
        OPERADOR->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
    }
    FECHA = soloLectura(caja(pn_op1, &sourceCab_, "FECHA", "FECHA"));
    N_ALBARAN = soloLectura(caja(pn_op1, &sourceCab_, doc_.numero, doc_.numero));
    CLIENTE = caja(pn_op1, &sourceCab_, "CLIENTE", "CLIENTE");
    CLIENTE->setToolTip(QStringLiteral("[F10] Buscar Cliente / [Ins] Añadir un Cliente Nuevo"));
    new masters::forms::TFiltroTeclas(CLIENTE, masters::forms::TFiltroTeclas::Digitos(), cabEditando);
    new masters::forms::TLimiteCaracteres(CLIENTE, 6);
    CLIENTE->SetSeleccionAlEntrar(true);
    NOMBRE = soloLectura(caja(pn_op1, &sourceCab_, "NOMBRE", "d_nombre"));
    TARIFA = soloLectura(caja(pn_op1, &sourceCab_, "TARIFA", "tarifa"));
    lb_albaran = new QLabel(pn_op1);
    lb_albaran->setObjectName(QStringLiteral("lb_albaran"));
    lb_albaran->hide();
    btn_cliente = boton("btn_cliente", QStringLiteral("..."), pn_op1);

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
    CDBEdit4 = caja(Panel1, &sourceDet_, "CDBEdit4", campoPrecio());
    new masters::forms::TFiltroImporte(CDBEdit4, true);
    // Documents without discounts have no discount fields to show.
    C_DTO = caja(Panel1, doc_.descuentos ? &sourceDet_ : nullptr, "C_DTO", "DTO");
    new masters::forms::TFiltroTeclas(C_DTO, masters::forms::TFiltroTeclas::Digitos());
    new masters::forms::TLimiteCaracteres(C_DTO, 3);
    CDBEdit5 = soloLectura(caja(Panel1, &sourceDet_, "CDBEdit5", campoImporte()));
    bsSkinSpeedButton2 = boton("bsSkinSpeedButton2", QStringLiteral("..."), Panel1);
    bsSkinSpeedButton3 = boton("bsSkinSpeedButton3", QStringLiteral("="), Panel1);
    estadoLinea = new EstadoLinea(Panel1);
    estadoLinea->img_nuevo->setObjectName(QStringLiteral("Imagen_v"));
    estadoLinea->img_modifica->setObjectName(QStringLiteral("imagen_r"));
    estadoLinea->img_consulta->setObjectName(QStringLiteral("imagen_g"));

    p_datos = new platform::qt::TDBGrid(this);
    p_datos->setObjectName(QStringLiteral("p_datos"));
    p_datos->SetDataSource(&sourceDet_);
    std::vector<platform::qt::TDBGridColumn> columnas{
        {"CANTIDAD", QStringLiteral("Uds."), 60},
        {"REFERENCIA", QStringLiteral("Referencia"), 110},
        {"DESCRIPCIO", QStringLiteral("Artículo"), 330},
        {campoPrecio(), precioConImpuesto() ? QStringLiteral("PVP") : QStringLiteral("PVP(Neto)"), 80}};
    if (doc_.descuentos) columnas.push_back({"DTO", QStringLiteral("Dto."), 40});
    columnas.push_back({campoImporte(), precioConImpuesto() ? QStringLiteral("Total") : QStringLiteral("Total(Neto)"), 90});
    p_datos->SetColumns(std::move(columnas));
    p_datos->setFocusPolicy(Qt::NoFocus);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    const char regimen = Menu().OpcionesGenerales.En(shell::Opcion::Impuesto);
    for (std::size_t n = 0; n < 4; ++n) {
        const std::int64_t tasa = Menu().TiposIva[n];
        lb_neto[n] = new QLabel(EtiquetaBase(tasa), Panel2);
        lb_neto[n]->setObjectName(QStringLiteral("lb_neto%1").arg(n + 1));
        const QString impuesto = EtiquetaImpuesto(regimen, tasa);
        lb_iva[n] = new QLabel(impuesto.isEmpty() ? QStringLiteral("Iva %1").arg(n + 1) : impuesto, Panel2);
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
    DTO = caja(Panel2, doc_.descuentos ? &sourceCab_ : nullptr, "DTO", "DTO");
    new masters::forms::TFiltroTeclas(DTO, masters::forms::TFiltroTeclas::Digitos(), cabEditando);
    new masters::forms::TLimiteCaracteres(DTO, 2);
    DTO->SetSeleccionAlEntrar(true);

    pn_Ref = CrearAvisoReferencia(this, "pn_Ref");

    barra_ = CrearBarraEstado(this, &sourceCab_);
    statusp_0 = barra_.izquierda;
    statusp_0->setObjectName(QStringLiteral("statusp_0"));
    statusp_1 = barra_.derecha;
    statusp_1->setObjectName(QStringLiteral("statusp_1"));
    statusp_2 = new QLabel(this);
    statusp_2->setObjectName(QStringLiteral("statusp_2"));
    barra_.fila->addWidget(statusp_2, 1);
    RecNoLabel = barra_.posicion;
    FBusca1 = new datamodel::forms::TFBusca1(this);
    FBusca1->setObjectName(QStringLiteral("FBusca1"));

    // A restricted login above the second level never reaches the drawer from here.
    if (Menu().Restringido && Menu().NivelSeguridad > 2) btn_cajon->setVisible(false);
}

void Tf_ppto::buildLayout()
{
    auto etiqueta = [](const QString& t, QWidget* padre) { return new QLabel(t, padre); };
    auto* cab = new QGridLayout(pn_op1);
    cab->setContentsMargins(2, 2, 2, 2);
    OPERADOR->setFixedWidth(36);
    FECHA->setFixedWidth(90);
    N_ALBARAN->setFixedWidth(70);
    CLIENTE->setFixedWidth(70);
    TARIFA->setFixedWidth(30);
    for (QPushButton* b : {btn_cliente, bsSkinSpeedButton2, bsSkinSpeedButton3}) b->setFixedWidth(24);
    auto fila = [&](int r, std::initializer_list<QWidget*> ws) {
        auto* h = new QHBoxLayout;
        for (QWidget* w : ws) h->addWidget(w);
        h->addStretch(1);
        cab->addLayout(h, r, 1);
    };
    cab->addWidget(etiqueta(QStringLiteral("Operador :"), pn_op1), 0, 0);
    fila(0, {OPERADOR, etiqueta(QStringLiteral("Fecha :"), pn_op1), FECHA, etiqueta(doc_.etiquetaNumero, pn_op1), N_ALBARAN,
             lb_albaran});
    cab->addWidget(etiqueta(QStringLiteral("Cliente :"), pn_op1), 1, 0);
    NOMBRE->setMinimumWidth(360);
    fila(1, {CLIENTE, btn_cliente, NOMBRE, etiqueta(QStringLiteral("Tarifa :"), pn_op1), TARIFA});

    auto* lineas = new QHBoxLayout(Panel1);
    lineas->setContentsMargins(2, 2, 2, 2);
    CDBEdit1->setFixedWidth(60);
    CDBEdit2->setFixedWidth(110);
    CDBEdit4->setFixedWidth(80);
    C_DTO->setFixedWidth(36);
    CDBEdit5->setFixedWidth(90);
    for (QWidget* w :
         {static_cast<QWidget*>(CDBEdit1), static_cast<QWidget*>(CDBEdit2), static_cast<QWidget*>(bsSkinSpeedButton2),
          static_cast<QWidget*>(CDBEdit3), static_cast<QWidget*>(CDBEdit4), static_cast<QWidget*>(bsSkinSpeedButton3),
          static_cast<QWidget*>(C_DTO), static_cast<QWidget*>(CDBEdit5)})
        lineas->addWidget(w, w == CDBEdit3 ? 1 : 0);
    lineas->addWidget(estadoLinea);

    auto* totales = new QGridLayout(Panel2);
    totales->setContentsMargins(2, 2, 2, 2);
    for (std::size_t n = 0; n < 4; ++n) {
        const int c = static_cast<int>(n);
        totales->addWidget(lb_neto[n], 0, c);
        totales->addWidget(NETO_EU[n], 1, c);
        totales->addWidget(lb_iva[n], 2, c);
        totales->addWidget(IVA_EU[n], 3, c);
    }
    totales->addWidget(etiqueta(QStringLiteral("% Dto. :"), Panel2), 0, 4);
    DTO->setFixedWidth(40);
    totales->addWidget(DTO, 1, 4);
    totales->addWidget(etiqueta(QStringLiteral("Base Imponible :"), Panel2), 0, 5);
    totales->addWidget(TTBASE_EU, 1, 5);
    totales->addWidget(TOTAL_EU, 2, 5, 2, 1);

    QHBoxLayout* botones = platform::qt::FilaBotones({btn_insertar, Btn_borrar, Btn_modificar, btn_factura, btn_articulos,
                                                      Btn_Busca, bsSkinButton1, Btn_Imprimir_A, btn_cajon, Btn_salir});
    auto* v = new QVBoxLayout(this);
    v->addLayout(botones);
    v->addWidget(pn_op1);
    v->addWidget(Panel1);
    v->addWidget(p_datos, 1);
    v->addWidget(Panel2);
    v->addLayout(barra_.fila);
    resize(790, 534);
    QWidget::setTabOrder(OPERADOR, CLIENTE);
    QWidget::setTabOrder(CLIENTE, CDBEdit1);
    QWidget::setTabOrder(CDBEdit1, CDBEdit2);
    QWidget::setTabOrder(CDBEdit2, CDBEdit3);
    QWidget::setTabOrder(CDBEdit3, CDBEdit4);
    QWidget::setTabOrder(CDBEdit4, C_DTO);
}

void Tf_ppto::buildConnections()
{
    sourceCab_.SetAutoEdit(false);
    sourceCab_.SetDataSet(&cab_);
    sourceDet_.SetDataSet(&det_);
    sourceCab_.OnDataChange = [this](platform::DataSource&, platform::Field*) { mostrarCabecera(); };
    sourceDet_.OnStateChange = [this](platform::DataSource& s) { estadoLinea->Seguir(s.State()); };
    connect(btn_insertar, &QPushButton::clicked, this, [this] { onAdd(); });
    connect(Btn_borrar, &QPushButton::clicked, this, [this] { onDelete(); });
    connect(Btn_modificar, &QPushButton::clicked, this, [this] { onModify(); });
    connect(btn_factura, &QPushButton::clicked, this, [this] { PasarAlbaran(); });
    connect(btn_articulos, &QPushButton::clicked, this, [this] {
        masters::forms::TFB_Articulo consulta(this);
        consulta.exec();
    });
    connect(Btn_Busca, &QPushButton::clicked, this, [this] { onSearch(); });
    connect(bsSkinButton1, &QPushButton::clicked, this, [this] { Imprimir(true); });
    connect(Btn_Imprimir_A, &QPushButton::clicked, this, [this] { onPrint(); });
    connect(btn_cajon, &QPushButton::clicked, this, [this] { onDrawer(); });
    connect(Btn_salir, &QPushButton::clicked, this, [this] { onLeave(); });
    connect(btn_cliente, &QPushButton::clicked, this, [this] { Busca_cli(); });
    connect(bsSkinSpeedButton2, &QPushButton::clicked, this, [this] { BuscarArticulo(false); });
    connect(bsSkinSpeedButton3, &QPushButton::clicked, this, [this] {
        if (!LineaEditando()) return;
        const std::optional<double> r = platform::qt::TCalculadora::Calcular(this, 0);
        if (r && *r != 0 && LineaEditando()) platform::guarded([&] { det_.FieldByName(campoPrecio()).SetAsFloat(*r); });
    });
    connect(CDBEdit2, &datamodel::forms::TCDBEdit::enter, this, [this] { EntrarReferencia(); });
    connect(CDBEdit1, &datamodel::forms::TCDBEdit::enter, this, [this] {
        bloquearLinea(true);
        if (!dtoLibre_) bloquearDescuento(true);
    });
    for (datamodel::forms::TCDBEdit* e : {CDBEdit3, CDBEdit4})
        connect(e, &datamodel::forms::TCDBEdit::enter, this, [this] {
            // Nothing to describe or price before there is a reference.
            if (!ocupado_ && CDBEdit2->text().trimmed().isEmpty()) CDBEdit2->setFocus();
        });
    connect(DTO, &datamodel::forms::TCDBEdit::enter, this, [this] {
        if (!ocupado_) EntrarDescuentoPresupuesto();
    });
    for (QWidget* w : {static_cast<QWidget*>(OPERADOR), static_cast<QWidget*>(CLIENTE), static_cast<QWidget*>(CDBEdit1),
                       static_cast<QWidget*>(CDBEdit2), static_cast<QWidget*>(CDBEdit3), static_cast<QWidget*>(CDBEdit4),
                       static_cast<QWidget*>(C_DTO), static_cast<QWidget*>(DTO)})
        w->installEventFilter(this);
}

void Tf_ppto::abrirTablas()
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    const int fallo = AbrirTablasFormulario({{&dm.TB_CONTROL, nullptr, "Parametros"},
                                             {&dm.TB_FPAGOS, nullptr, "Formas de Pago"},
                                             {&dm.TB_CLIENTES, "Datos_c1", "Clientes"},
                                             {&dm.TB_FAMILIAS, nullptr, "Familias de Artículos"},
                                             {&dm.TB_REFERENCIA, "Datos_2", "Referencias"},
                                             {&dm.TB_ARTICULOS, "Datos_a1", "Artículos"},
                                             {&det_, nullptr, doc_.ficheroLineas},
                                             {&cab_, nullptr, doc_.ficheroCabeceras}});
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

void Tf_ppto::cerrarTablas()
{
    if (closed_) return;
    closed_ = true;
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    for (engine::TDvDbf* t : {&dm.TB_CLIENTES, &dm.TB_FPAGOS, &dm.TB_ARTICULOS, &dm.TB_REFERENCIA, &dm.TB_FAMILIAS})
        platform::guarded([&] { t->Close(); });
    platform::guarded([&] {
        if (cab_.Active()) cab_.SetScrollLink({});
    });
    platform::guarded([&] {
        if (det_.Active() && !det_.WhileText().empty()) det_.SetWhileTo("");
    });
    for (engine::TDvDbf* t : {&det_, &cab_, &dm.TB_CONTROL}) platform::guarded([&] { t->Close(); });
}

void Tf_ppto::tomarTecleado()
{
    for (engine::TDvDbf* t : {&cab_, &det_})
        if (t->Active() && editando(*t)) platform::guarded([&] { t->UpdateRecord(); });
}

bool Tf_ppto::CabeceraEditando() const { return cab_.Active() && editando(cab_); }
bool Tf_ppto::LineaEditando() const { return det_.Active() && editando(det_); }

bool Tf_ppto::enFormulario() const
{
    QWidget* f = QApplication::focusWidget();
    return !ocupado_ && f && isAncestorOf(f);
}

void Tf_ppto::ModoConsulta()
{
    pn_Ref->setVisible(false);
    Panel1->setVisible(false);
    pn_op1->setEnabled(false);
    Panel2->setEnabled(false);
    sourceDet_.SetAutoEdit(false);
    for (QPushButton* b : {Btn_Busca, btn_insertar, Btn_borrar, Btn_modificar, Btn_Imprimir_A}) b->setVisible(true);
    setMode(Mode::Consulta);
}

void Tf_ppto::ModoEdicion()
{
    Panel1->setVisible(true);
    pn_op1->setEnabled(true);
    Panel2->setEnabled(true);
    p_datos->setEnabled(true);
    sourceDet_.SetAutoEdit(true);
    for (QPushButton* b : {Btn_Busca, btn_insertar, Btn_borrar, Btn_modificar, Btn_Imprimir_A}) b->setVisible(false);
    setMode(Mode::Edicion);
}

void Tf_ppto::estado(const QString& text) { statusp_1->setText(text); }

void Tf_ppto::mostrarCabecera()
{
    statusp_0->setText(RecNoLabel->text() + QStringLiteral(" "));
    const std::int64_t albaran = AlbaranHecho();
    lb_albaran->setText(albaran > 0 ? QStringLiteral("Pasado a Albaran nº %1").arg(albaran) : QString());
    lb_albaran->setVisible(albaran > 0);
    if (!doc_.descuentos) return;  // only quotes keep a profit
    double beneficio = 0;
    platform::guarded([&] {
        if (cab_.Active() && !cab_.IsEmpty()) beneficio = cab_.FieldByName("BENEFICIO").AsFloat();
    });
    statusp_2->setText(QStringLiteral("Beneficio Actual : ") + report::formatSpec(QStringLiteral("%8.2n"), beneficio) +
                       QStringLiteral(" €"));
}

std::int64_t Tf_ppto::AlbaranHecho() const
{
    std::int64_t albaran = 0;
    if (!doc_.albaranHecho) return albaran;
    platform::guarded([&] {
        if (cab_.Active() && !cab_.IsEmpty()) albaran = cab_.FieldByName(doc_.albaranHecho).AsInteger();
    });
    return albaran;
}

bool Tf_ppto::sinPresupuestos(const QString& message)
{
    bool vacia = true;
    platform::guarded([&] { vacia = !cab_.Active() || cab_.IsEmpty(); });
    if (vacia) error(message);
    return vacia;
}

void Tf_ppto::FiltroDetalles()
{
    if (!det_.Active() || !cab_.Active()) return;
    platform::guarded([&] { FiltrarLineas(cab_, doc_.clave, det_, doc_.claveLineas); });
}

// --- Browsing -------------------------------------------------------------------------

void Tf_ppto::onAdd()
{
    if (!open_ || mode() != Mode::Consulta) return;
    estado(QStringLiteral(" Añadiendo un ") + doc_.nombre + QStringLiteral("."));
    Avisar(Momento::Nuevo);
    ModoEdicion();
    *doc_.contadorLineas = 0;
    const bool hecho = platform::guarded([&] {
        cab_.Insert();
        cab_.FieldByName("OPERADOR").SetAsInteger(QString::fromStdString(Menu().OpcionesGenerales.OperadorActual()).toInt());
        cab_.FieldByName("FECHA").SetAsDateTime(Menu().FechaTrabajo);
    });
    if (!hecho) {
        if (CabeceraEditando()) platform::guarded([&] { cab_.Cancel(); });
        ModoConsulta();
        estado(QStringLiteral(" Consultando un registro"));
        return;
    }
    FiltroDetalles();
    if (Menu().OpcionesGenerales.Si(shell::Opcion::OperadorFijo)) {
        SalirOperador();
    } else {
        OPERADOR->setFocus();
        OPERADOR->selectAll();
    }
}

void Tf_ppto::onModify()
{
    if (!open_ || mode() != Mode::Consulta) return;
    if (sinPresupuestos(doc_.noModificar)) return;
    if (!platform::guarded([&] { cab_.Edit(); })) return;
    estado(QStringLiteral(" Modificando un ") + doc_.nombre + QStringLiteral("."));
    ModoEdicion();
    if (Menu().OpcionesGenerales.Si(shell::Opcion::OperadorFijo)) {
        SalirOperador();
    } else {
        Avisar(Momento::Modificando);
        OPERADOR->setFocus();
        OPERADOR->selectAll();
    }
}

void Tf_ppto::onDelete()
{
    if (!open_ || mode() != Mode::Consulta) return;
    if (sinPresupuestos(doc_.noBorrar)) return;
    QString numero;
    platform::guarded([&] { numero = QString::fromStdString(::AllTrim(cab_.FieldByName(doc_.numero).AsString())); });
    Avisar(Momento::Anulando);
    if (!MD()->ConfirmDeletion(doc_.preguntaBorrar + numero)) return;
    FiltroDetalles();
    // The data module deletes the lines before the header; a refusal on the way is shown.
    if (intentar(QStringLiteral("el ") + doc_.nombre, [&] { cab_.Delete(); })) platform::guarded([&] { cab_.Refresh(); });
    FiltroDetalles();
    mostrarCabecera();
}

void Tf_ppto::onSearch()
{
    if (!open_ || mode() != Mode::Consulta) return;
    const QString elegido = BuscarDocumento();
    bool ok = false;
    const int recNo = elegido.toInt(&ok);
    if (!ok || recNo <= 0) return;
    platform::guarded([&] { cab_.Go(recNo); });
    FiltroDetalles();
    mostrarCabecera();
}

QString Tf_ppto::BuscarDocumento()
{
    return Buscar(*FBusca1, Menu().DirDatos + "/" + std::to_string(Menu().AnoTrabajo),
                  QStringLiteral("Busqueda en el Fichero de Ventas de Presupuestos"), QStringLiteral("DATOS_TC.DBF"), {},
                  {{QStringLiteral("PRESUPUESTO"), QStringLiteral("N_ALBARAN"), QStringLiteral("DATOS_1"),
                    QStringLiteral("N"), QStringLiteral("100")},
                   {QStringLiteral("FECHA"), QStringLiteral("FECHA"), {}, QStringLiteral("N"), QStringLiteral("80")},
                   {QStringLiteral("CLIENTE"), QStringLiteral("NOMBRE"), QStringLiteral("DATOS_5"), QStringLiteral("C"),
                    QStringLiteral("432")},
                   {QStringLiteral("IMPORTE"), QStringLiteral("TOTAL_EU"), {}, QStringLiteral("N"), QStringLiteral("80")}});
}

void Tf_ppto::moverNavegando(int paso)
{
    if (!open_ || mode() != Mode::Consulta) return;
    platform::guarded([&] {
        if (det_.WhileText().empty() || det_.IsEmpty()) return;
        if (paso == -1) det_.Prior();
        else if (paso == 1) det_.Next();
        else if (paso == -2) det_.First();
        else det_.Last();
    });
}

void Tf_ppto::onDrawer()
{
    if (Menu().Restringido && Menu().NivelSeguridad > 2) return;
    const std::string puerto = ::AllTrim(Menu().PtoTicket);
    if (Menu().VarianteTerminal == 0 && puerto == "USB") shell::ImprimirApertura(Menu().IdxImpresoraTicket);
    else shell::AbrirCajon(puerto);
}

// --- The header -------------------------------------------------------------------------

void Tf_ppto::SalirOperador()
{
    if (!CabeceraEditando()) return;
    std::int64_t operador = 0;
    platform::guarded([&] { operador = cab_.FieldByName("OPERADOR").AsInteger(); });
    if (operador > 10) {
        error(doc_.operadorIncorrecto);
        platform::guarded([&] { cab_.FieldByName("OPERADOR").SetAsInteger(0); });
        OPERADOR->setFocus();
        OPERADOR->selectAll();
        return;
    }
    CLIENTE->setFocus();
    CLIENTE->selectAll();
}

void Tf_ppto::Busca_cli()
{
    if (!CabeceraEditando()) return;
    engine::TDvDbf& clientes = datamodel::DM_TABLAS->TB_CLIENTES;
    bool vacia = true;
    platform::guarded([&] { vacia = !clientes.Active() || clientes.IsEmpty(); });
    if (vacia) {
        informar(QStringLiteral("Tabla de Clientes Vacia : \rNo hay registros que buscar."));
        CLIENTE->setFocus();
        return;
    }
    const QString elegido = Buscar(*FBusca1, Menu().DirDatos, QStringLiteral("Busqueda en el Fichero de Clientes"),
                                   QStringLiteral("DATOS_C.DBF"), {},
                                   {{QStringLiteral("Cliente"), QStringLiteral("NOMBRE"), QStringLiteral("Datos_c2"),
                                     QStringLiteral("C"), QStringLiteral("617")},
                                    {QStringLiteral("Código"), QStringLiteral("CODIGO"), QStringLiteral("Datos_c1"),
                                     QStringLiteral("N"), QStringLiteral("75")}});
    bool ok = false;
    const int recNo = elegido.toInt(&ok);
    if (ok && recNo > 0 && CabeceraEditando())
        platform::guarded([&] {
            clientes.Go(recNo);
            cab_.FieldByName("CLIENTE").SetAsString(::AllTrim(clientes.FieldByName("CODIGO").AsString()));
        });
    CLIENTE->setFocus();
}

void Tf_ppto::Insertar_cli()
{
    if (!CabeceraEditando()) return;
    platform::guarded([&] {
        masters::forms::AbrirAnidado([this] { return new masters::forms::TF_Clientes(this); },
                                     [this](const QString& code) {
                                         if (CabeceraEditando())
                                             cab_.FieldByName("CLIENTE").SetAsString(code.trimmed().toStdString());
                                     });
    });
    CLIENTE->setFocus();
}

void Tf_ppto::SalirCliente()
{
    if (!CabeceraEditando()) return;
    bool conocido = true;
    platform::guarded([&] {
        conocido = cab_.FieldByName("CLIENTE").AsInteger() == 0 ||
                   !::AllTrim(cab_.FieldByName("d_nombre").AsString()).empty();
    });
    if (!conocido) {
        error(QStringLiteral("Cliente no encontrado : \rNo existe ese Cliente en la Base de Datos."));
        platform::guarded([&] { cab_.FieldByName("CLIENTE").SetAsInteger(0); });
        CLIENTE->setFocus();
        CLIENTE->selectAll();
        return;
    }
    ocupado_ = true;
    // The header is stored as soon as its client is accepted (client 0 too).
    const bool hecho = platform::guarded([&] {
        if (doc_.descuentos) cab_.FieldByName("DTO").SetAsInteger(cab_.FieldByName("dto_cli").AsInteger());
        cab_.Post();
        cab_.Edit();
    });
    if (hecho) {
        FiltroDetalles();
        empezarLinea();
    }
    ocupado_ = false;
    if (hecho) CDBEdit1->setFocus();
    else CLIENTE->setFocus();
}

// --- Lines ----------------------------------------------------------------------------

void Tf_ppto::empezarLinea()
{
    // The quote's shown line (its highest) is typed over; a quote without lines starts one.
    platform::guarded([&] {
        if (det_.WhileText().empty() || det_.IsEmpty()) det_.Insert();
        else det_.Edit();
    });
}

void Tf_ppto::bloquearLinea(bool bloquear)
{
    for (datamodel::forms::TCDBEdit* e : {CDBEdit3, CDBEdit4}) {
        e->setReadOnly(bloquear);
        e->setFocusPolicy(bloquear ? Qt::NoFocus : Qt::StrongFocus);
    }
}

void Tf_ppto::bloquearDescuento(bool bloquear)
{
    dtoLibre_ = !bloquear;
    C_DTO->setReadOnly(bloquear);
    C_DTO->setFocusPolicy(bloquear ? Qt::NoFocus : Qt::StrongFocus);
    C_DTO->setStyleSheet(bloquear ? QStringLiteral("background: #c0c0c0;") : QStringLiteral("background: white;"));
}

void Tf_ppto::EntrarReferencia()
{
    bloquearLinea(true);
    if (!det_.Active() || mode() != Mode::Edicion || pn_Ref->isVisible()) return;
    platform::guarded([&] {
        if (!editando(det_)) det_.Edit();
        if (det_.FieldByName("CANTIDAD").AsFloat() == 0) det_.FieldByName("CANTIDAD").SetAsFloat(1);
    });
}

void Tf_ppto::avisoNoEncontrada()
{
    MostrarAvisoReferencia(pn_Ref, this);
    platform::guarded([&] {
        if (LineaEditando()) det_.FieldByName("REFERENCIA").SetAsString("");
    });
    bloquearLinea(true);
    CDBEdit2->clear();
    CDBEdit2->setFocus();
}

void Tf_ppto::SalirReferencia()
{
    if (pn_Ref->isVisible()) {
        CDBEdit2->setFocus();
        return;
    }
    if (!LineaEditando() || ocupado_) return;
    ocupado_ = true;
    const QString texto = CDBEdit2->text();
    const bool libre = texto.startsWith(QLatin1Char('*')) || Menu().OpcionesGenerales.En(shell::Opcion::PreciosFijos) == 'N';
    bloquearLinea(!libre);
    if (texto.trimmed().isEmpty()) {
        ocupado_ = false;
        return;
    }
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    ArticuloHallado hallado = ArticuloHallado::NoReferencia;
    platform::guarded([&] {
        hallado = ArticuloDeReferencia(AAnsi(texto.trimmed()));
        if (hallado == ArticuloHallado::Hallado)
            LlenarLineaPresupuesto(det_, cab_, dm.TB_ARTICULOS, dm.TB_REFERENCIA.FieldByName("REFERENCIA").AsString(),
                                   NetoLinea::DelArticulo, Menu().TiposIva, Menu().ModoPrecios);
    });
    ocupado_ = false;
    if (hallado == ArticuloHallado::Hallado) {
        if (libre) CDBEdit3->setFocus();
        else if (dtoLibre_) {
            C_DTO->setFocus();
            C_DTO->selectAll();
        } else siguienteLinea();
    } else if (hallado == ArticuloHallado::NoReferencia) {
        avisoNoEncontrada();
    } else {
        CDBEdit2->setFocus();  // the reference is there but its article is not: nothing to fill
    }
}

void Tf_ppto::SalirPrecio()
{
    if (!LineaEditando() || ocupado_) return;
    if (dtoLibre_) {
        C_DTO->setFocus();
        C_DTO->selectAll();
        return;
    }
    if (doc_.descuentos)
        platform::guarded([&] {
            const double dto = det_.FieldByName("DTO").AsFloat();
            if (dto != 0)
                det_.FieldByName("DTO_EU").SetAsFloat(
                    platform::ProductoExacto(dto, det_.FieldByName(campoPrecio()).AsFloat()) / 100);
        });
    ocupado_ = true;
    siguienteLinea();
    ocupado_ = false;
}

void Tf_ppto::SalirDescuento()
{
    if (!LineaEditando() || ocupado_) return;
    platform::guarded([&] {
        const double precio = det_.FieldByName(campoPrecio()).AsFloat();
        // Exact decimals throughout (a price of three decimals less a discount of seven at
        // most), so the amount's field rounds the true amount.
        const double dtoEu = platform::ProductoExacto(det_.FieldByName("DTO").AsFloat(), precio) / 100;
        det_.FieldByName("DTO_EU").SetAsFloat(dtoEu);
        det_.FieldByName(campoImporte())
            .SetAsFloat(
                platform::ProductoExacto(platform::Redondear(precio - dtoEu, 7), det_.FieldByName("CANTIDAD").AsFloat()));
    });
    bloquearDescuento(true);
    ocupado_ = true;
    siguienteLinea();
    ocupado_ = false;
}

void Tf_ppto::siguienteLinea()
{
    // A line the data module refuses stays on screen as typed.
    if (LineaEditando() && !platform::guarded([&] { det_.Post(); })) {
        CDBEdit2->setFocus();
        return;
    }
    FiltroDetalles();
    CalcularTotales();
    Avisar(Momento::Linea);
    FiltroDetalles();
    platform::guarded([&] { det_.Insert(); });
    CDBEdit1->setFocus();
}

void Tf_ppto::BuscarArticulo(bool netoDelPrecio)
{
    if (!LineaEditando()) return;
    const QString elegida = BuscarReferencia(*FBusca1);
    if (elegida.isEmpty() || !LineaEditando()) {
        CDBEdit2->setFocus();
        return;
    }
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    ArticuloHallado hallado = ArticuloHallado::NoReferencia;
    platform::guarded([&] {
        // Filled only when the reference and its article are both there.
        hallado = ArticuloDeReferencia(AAnsi(elegida));
        if (hallado == ArticuloHallado::Hallado)
            LlenarLineaPresupuesto(det_, cab_, dm.TB_ARTICULOS, dm.TB_REFERENCIA.FieldByName("REFERENCIA").AsString(),
                                   netoDelPrecio ? NetoLinea::DelPrecio : NetoLinea::DelArticulo, Menu().TiposIva,
                                   Menu().ModoPrecios);
    });
    if (hallado == ArticuloHallado::Hallado) CDBEdit2->setFocus();
    else avisoNoEncontrada();
}

void Tf_ppto::Insertar_art()
{
    if (!LineaEditando() || Menu().Restringido) return;
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    platform::guarded([&] {
        masters::forms::ComoAnidado([&] {
            masters::forms::TF_Articulos articulos(this);
            articulos.exec();
            if (LineaEditando() && dm.TB_ARTICULOS.Active() && !dm.TB_ARTICULOS.IsEmpty())
                LlenarDesdeArticulo(dm.TB_ARTICULOS.FieldByName("REFERENCIA").AsString());
        });
    });
    // The article form may have moved or reordered the shared table: as this form opened it.
    platform::guarded([] { ReabrirArticulos(); });
    CDBEdit2->setFocus();
}

ConversionPresupuesto Tf_ppto::ConvertirEnAlbaran() { return PasarPresupuestoAlbaran(*datamodel::DM_TABLAS); }

void Tf_ppto::LlenarDesdeArticulo(const std::string& referencia)
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    LlenarLineaPresupuesto(det_, cab_, dm.TB_ARTICULOS, referencia, NetoLinea::DelArticulo, Menu().TiposIva,
                           Menu().ModoPrecios);
}

void Tf_ppto::Calculadora(datamodel::forms::TCDBEdit* caja)
{
    if (!LineaEditando()) return;
    const std::string campo = caja->DataField();
    double inicio = 0;
    platform::guarded([&] { inicio = det_.FieldByName(campo.c_str()).AsFloat(); });
    const std::optional<double> r = platform::qt::TCalculadora::Calcular(this, inicio);
    if (!r || !LineaEditando()) return;
    const double v = platform::qt::TCalculadora::AlCentimo(*r);
    if (v != 0) platform::guarded([&] { det_.FieldByName(campo.c_str()).SetAsFloat(v); });
}

void Tf_ppto::CalcularTotales()
{
    if (!CabeceraEditando() || !det_.Active()) return;
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    const bool conImpuesto = precioConImpuesto();
    platform::guarded([&] {
        datamodel::SumasVenta sumas;
        platform::Money beneficio;
        det_.DisableControls();
        try {
            const bool hay = !det_.WhileText().empty() && !det_.IsEmpty();
            dm.SiguienteLinea = 1;
            if (hay) {
                det_.First();
                // The lines' tag is descending: the first is the highest.
                dm.SiguienteLinea = static_cast<std::int32_t>(det_.FieldByName("N_LINEA").AsInteger() + 1);
                for (; !det_.Eof(); det_.Next()) {
                    datamodel::Acumular(sumas, datamodel::LineaTotal{det_.FieldByName("T_IVA").AsInteger(),
                                                                     det_.FieldByName("IMPORTE").AsFloat(),
                                                                     det_.FieldByName("IMPORTEN").AsFloat(), 0, 0});
                    beneficio += platform::Money::fromDouble(
                        det_.FieldByName(conImpuesto ? "BENEFICIO" : "BENEFICION").AsFloat());
                }
                det_.First();
            }
        } catch (...) {
            det_.EnableControls();
            throw;
        }
        det_.EnableControls();
        const TotalesPresupuesto t = CalcularTotalesPresupuesto(sumas, cab_.FieldByName("DTO").AsInteger(), Menu().TiposIva,
                                                                Menu().ModoPrecios);
        static const char* const kIva[] = {"IVA1", "IVA2", "IVA3", "IVA4"};
        for (std::size_t k = 0; k < 4; ++k) cab_.FieldByName(kIva[k]).SetAsFloat(t.iva[k]);
        if (!t.importes) return;
        FijarImportes(cab_, t);
        cab_.FieldByName("BENEFICIO").SetAsFloat(beneficio.toDouble());
    });
    mostrarCabecera();
}

void Tf_ppto::BorrarLinea(QObject* desde)
{
    QString descripcion;
    platform::guarded([&] { descripcion = DeAnsi(det_.FieldByName("DESCRIPCIO").AsString()).trimmed(); });
    if (!MD()->ConfirmDeletion(QStringLiteral("Esta seguro de Borrar el Articulo : \r") + descripcion)) return;
    ocupado_ = true;
    // A new line that cannot be stored (no reference) is not there to delete.
    bool seguir = true;
    if (LineaEditando() && PostarAntesDeBorrar(desde)) {
        seguir = intentar(QStringLiteral("el Articulo"), [&] { det_.Post(); });
    } else if (LineaEditando()) {
        // Given up as typed: a line never stored leaves nothing to delete.
        const bool nueva = det_.State() == DataSetState::Insert;
        platform::guarded([&] { det_.Cancel(); });
        seguir = !nueva;
    }
    if (seguir) {
        bool hay = false;
        platform::guarded([&] { hay = !det_.WhileText().empty() && !det_.IsEmpty(); });
        if (hay && intentar(QStringLiteral("el Articulo"), [&] { det_.Delete(); })) {
            FiltroDetalles();
            CalcularTotales();
            FiltroDetalles();
            Avisar(Momento::Linea);
            if (desde != CDBEdit2) empezarLinea();
        }
    }
    ocupado_ = false;
    CDBEdit1->setFocus();
}

void Tf_ppto::MoverLinea(int paso)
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

// --- Finishing --------------------------------------------------------------------------

void Tf_ppto::EntrarDescuentoPresupuesto()
{
    if (!CabeceraEditando()) return;
    Panel1->setVisible(false);
    CalcularTotales();
}

void Tf_ppto::Terminar()
{
    ocupado_ = true;
    CalcularTotales();
    btn_insertar->setFocus();
    pn_op1->setEnabled(false);
    p_datos->setEnabled(false);
    if (CabeceraEditando()) platform::guarded([&] { cab_.Post(); });
    if (LineaEditando()) platform::guarded([&] { det_.Post(); });
    estado(QStringLiteral(" Consultando un registro"));
    ModoConsulta();
    p_datos->setEnabled(true);
    FiltroDetalles();
    mostrarCabecera();
    ocupado_ = false;
    if (Menu().FocoInsertar) btn_insertar->setFocus();
}

void Tf_ppto::onLeave()
{
    if (mode() == Mode::Consulta) {
        close();
        return;
    }
    QWidget* f = QApplication::focusWidget();
    if (f == CDBEdit2 && pn_Ref->isVisible()) return;
    if (f == CDBEdit2 || f == CDBEdit3 || f == CDBEdit4 || f == CDBEdit5) {
        ocupado_ = true;
        CDBEdit1->setFocus();
        ocupado_ = false;
        return;
    }
    if (LineaEditando()) platform::guarded([&] { det_.Cancel(); });
    FinEntrada();
}

void Tf_ppto::FinEntrada()
{
    bloquearDescuento(true);
    DTO->setFocus();
    DTO->selectAll();
}

// --- Printing, the delivery note -----------------------------------------------------------

void Tf_ppto::onPrint()
{
    if (!open_ || mode() != Mode::Consulta) return;
    Imprimir(false);
}

void Tf_ppto::Imprimir(bool proforma)
{
    // A quote is printed as stored: not while its header or a line is being typed.
    if (!open_ || CabeceraEditando()) return;
    FiltroDetalles();
    bool vacio = true;
    platform::guarded([&] { vacio = cab_.IsEmpty() || det_.WhileText().empty() || det_.IsEmpty(); });
    if (vacio || !DialogoImpresion()) return;
    VistaPrevia(QStringLiteral("TB_PRE_DET"), QStringLiteral("TB_PRE_CAB"),
                [&](report::RecordSource* lineas, report::RecordSource* cabecera, report::RecordSource* control,
                    report::RecordSource* cliente) -> std::unique_ptr<report::Report> {
                    PartesPresupuesto partes;
                    partes.proforma = proforma;
                    partes.sinValorar = OpcionImpresion == 1;
                    partes.desglose = DesgloseImpuestos;
                    return std::make_unique<Tprn_presupuesto>(lineas, cabecera, control, cliente, partes, Menu());
                });
}

bool Tf_ppto::DialogoImpresion()
{
    datamodel::forms::TO_IMPRE o(this);
    o.I_Netos->hide();
    // Leaving the box (Esc, Alt+F4, its close button) prints nothing.
    if (o.exec() != QDialog::Accepted) return false;
    OpcionImpresion = o.itemIndex();
    DesgloseImpuestos = o.Desglosar->isChecked();
    return true;
}

void Tf_ppto::VistaPrevia(const QString& nombreLineas, const QString& nombreCabecera, const Maqueta& maqueta)
{
    platform::guarded([&] {
        datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
        dm.TB_CONTROL.FindExact(std::to_string(Menu().AnoTrabajo));
        // The client block is the document's own client: none for client 0.
        const std::int64_t cliente = cab_.FieldByName("CLIENTE").AsInteger();
        const bool conCliente = datamodel::campos::SobreCliente(dm.TB_CLIENTES, cliente);
        det_.First();
        report::DataSetSource lineas(det_, nombreLineas);
        report::DataSetSource cabecera(cab_, nombreCabecera);
        report::DataSetSource control(dm.TB_CONTROL, QStringLiteral("TB_CONTROL"));
        report::DataSetSource clientes(dm.TB_CLIENTES, QStringLiteral("TB_CLIENTES"));
        const std::unique_ptr<report::Report> layout = maqueta(&lineas, &cabecera, &control,
                                                               conCliente ? &clientes : nullptr);
        datamodel::forms::TQRStandardPreview::ShowModal(*layout, this);
    });
    FiltroDetalles();
}

void Tf_ppto::PasarAlbaran()
{
    if (!open_ || CabeceraEditando()) return;
    FiltroDetalles();
    bool vacia = true;
    QString numero;
    platform::guarded([&] {
        vacia = cab_.IsEmpty();
        if (!vacia) numero = QString::fromStdString(::AllTrim(cab_.FieldByName(doc_.numero).AsString()));
    });
    if (vacia) return;
    // Only Yes converts: a question closed without an answer is a No. A document already
    // converted would take its stock out again: that question's default is No.
    const std::int64_t hecho = AlbaranHecho();
    if (hecho > 0) {
        if (!MD()->ConfirmDefaultNo(QStringLiteral("El ") + doc_.nombre + QStringLiteral(" nº ") + numero +
                                    QStringLiteral(" ya se pasó al Albaran nº %1.\r").arg(hecho) +
                                    QStringLiteral("Si lo pasa otra vez se hará otro Albaran y se descontarán las "
                                                   "existencias otra vez.\r¿Desea pasarlo a albaran otra vez?")))
            return;
    } else if (!MD()->Confirm(doc_.preguntaAlbaran + numero + QStringLiteral("?"))) {
        return;
    }
    ConversionPresupuesto r;
    if (!platform::guarded([&] { r = ConvertirEnAlbaran(); })) {
        FiltroDetalles();
        return;
    }
    FiltroDetalles();
    mostrarCabecera();
    const QString albaran = QString::number(r.albaran);
    const QString referencia = DeAnsi(r.referencia).trimmed();
    const QString motivo = QString::fromStdString(r.motivo);
    using R = ConversionPresupuesto::Resultado;
    switch (r.resultado) {
    case R::Hecho: informar(QStringLiteral("Hemos generado el Albaran nº ") + albaran); break;
    case R::SinLineas:
        error(QStringLiteral("No se puede pasar a albaran el ") + doc_.nombre + QStringLiteral(" nº ") + numero +
              QStringLiteral(" :\rEl ") + doc_.nombre + QStringLiteral(" no tiene líneas."));
        break;
    case R::ArticuloInexistente:
        error(QStringLiteral("No se puede pasar a albaran el ") + doc_.nombre + QStringLiteral(" nº ") + numero +
              QStringLiteral(" :\rLa línea %1 (%2) no existe en la tabla de Articulos.\rNo se ha generado ningun Albaran.")
                  .arg(r.linea)
                  .arg(referencia));
        break;
    case R::ErrorCabecera:
        error(QStringLiteral("Se ha producido un Error al generar el Albaran") +
              (r.albaran ? QStringLiteral(" nº ") + albaran : QString()) + QStringLiteral(" :\r") + motivo);
        break;
    case R::ErrorLinea:
        error(QStringLiteral("Se ha producido un Error al generar el Albaran nº ") + albaran +
              QStringLiteral(" :\rLínea %1 (%2) : ").arg(r.linea).arg(referencia) + motivo +
              QStringLiteral("\rEl Albaran queda con las líneas anteriores."));
        break;
    }
}

// --- Keys ---------------------------------------------------------------------------------

void Tf_ppto::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    // The buttons' own keys, as their captions say; both act on a stored quote only.
    case Qt::Key_F6:
        e->accept();
        PasarAlbaran();
        return;
    case Qt::Key_F10:
        e->accept();
        Imprimir(true);
        return;
    case Qt::Key_F8: btn_articulos->click(); return;
    case Qt::Key_F12:
        if (btn_cajon->isVisible()) onDrawer();
        return;
    default: TFormBase::keyPressEvent(e);
    }
}

bool Tf_ppto::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick && watched == CLIENTE) {
        Busca_cli();
        return true;
    }
    if (e->type() != QEvent::KeyPress) return TFormBase::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab;
    // What the box holds is the field's before a key acts on it.
    if (enter || key == Qt::Key_F10 || key == Qt::Key_Up || key == Qt::Key_Down || (ctrl && key == Qt::Key_Delete))
        tomarTecleado();
    if (watched == OPERADOR) {
        if (key == Qt::Key_Escape) {
            // The quote is given up (its number stays used).
            ocupado_ = true;
            if (LineaEditando()) platform::guarded([&] { det_.Cancel(); });
            if (CabeceraEditando()) platform::guarded([&] { cab_.Cancel(); });
            ModoConsulta();
            estado(QStringLiteral(" Consultando un registro"));
            FiltroDetalles();
            mostrarCabecera();
            ocupado_ = false;
            btn_insertar->setFocus();
            return true;
        }
        if (enter) {
            SalirOperador();
            return true;
        }
        return TFormBase::eventFilter(watched, e);
    }
    if (watched == CLIENTE) {
        if (key == Qt::Key_Escape) {
            onLeave();
            return true;
        }
        if (key == Qt::Key_F10) {
            Busca_cli();
            return true;
        }
        if (key == Qt::Key_Insert) {
            Insertar_cli();
            return true;
        }
        if (enter) {
            SalirCliente();
            return true;
        }
        return TFormBase::eventFilter(watched, e);
    }
    if (watched == DTO) {
        if (key == Qt::Key_Escape) {
            onLeave();
            return true;
        }
        if (enter) {
            Terminar();
            return true;
        }
        return TFormBase::eventFilter(watched, e);
    }
    if (watched == CDBEdit2 && pn_Ref->isVisible()) {
        // Nothing is typed over the notice; Esc takes it away.
        if (key == Qt::Key_Escape) pn_Ref->hide();
        return true;
    }
    if (key == Qt::Key_Escape) {
        // The form's rule comes before the box's own.
        onLeave();
        return true;
    }
    // The line boxes.
    if (key == Qt::Key_D && ctrl) {
        if (CabeceraEditando() && doc_.descuentos) bloquearDescuento(false);
        return true;
    }
    if (key == Qt::Key_Delete && ctrl && watched != C_DTO) {
        BorrarLinea(watched);
        return true;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && watched != C_DTO) {
        MoverLinea(key == Qt::Key_Up ? -1 : 1);
        return true;
    }
    // The amount box takes keys only where an editor lets it be clicked into (client orders).
    if (key == Qt::Key_F10 && (watched == CDBEdit1 || watched == CDBEdit3 || watched == CDBEdit4 || watched == CDBEdit5)) {
        Calculadora(static_cast<datamodel::forms::TCDBEdit*>(watched));
        return true;
    }
    if (watched == CDBEdit1) {
        const char prefijo = Menu().OpcionesGenerales.En(shell::Opcion::SeparadorLectora);
        const QString t = k->text();
        if ((prefijo == '1' && (t == QLatin1String("W") || t == QLatin1String("w"))) ||
            (prefijo == '2' && t == QLatin1String("|")) || key == Qt::Key_Return || key == Qt::Key_Enter) {
            CDBEdit2->setFocus();
            return true;
        }
    }
    if (watched == CDBEdit2) {
        if (key == Qt::Key_F10) {
            BuscarArticulo(true);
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
        if (enter) {
            SalirReferencia();
            return true;
        }
    }
    if (watched == CDBEdit3 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        CDBEdit4->setFocus();
        return true;
    }
    if (watched == CDBEdit4 && enter) {
        SalirPrecio();
        return true;
    }
    if (watched == C_DTO && enter) {
        SalirDescuento();
        return true;
    }
    return TFormBase::eventFilter(watched, e);
}

void Tf_ppto::closeEvent(QCloseEvent* e)
{
    if (CabeceraEditando()) {
        MD()->MessageDlg(doc_.noCerrar, platform::qt::mtWarning, platform::qt::mbOK);
        e->ignore();
        return;
    }
    TFormBase::closeEvent(e);
    if (e->isAccepted()) cerrarTablas();
}

}  // namespace documents::forms
