#include "purchasing/fcompras.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <vector>

#include "datamodel/_func3.h"
#include "datamodel/cajadato.h"
#include "datamodel/cdbedit.h"
#include "datamodel/fbusca1.h"
#include "datamodel/qrprev.h"
#include "datamodel/recnolbl.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "documents/avisoreferencia.h"
#include "engine/check.h"
#include "engine/filtertext.h"
#include "masters/anidado.h"
#include "masters/botones.h"
#include "masters/fbarticulo.h"
#include "masters/ffarticulos.h"
#include "masters/ffproveedores.h"
#include "masters/filtros.h"
#include "masters/menu.h"
#include "masters/precios.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/qt/calculadora.h"
#include "platform/qt/calendario.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/reportdataset.h"
#include "purchasing/articulocompra.h"
#include "purchasing/etiquetas.h"
#include "purchasing/fpcaja.h"
#include "purchasing/preciocompra.h"
#include "purchasing/prn_compra.h"
#include "purchasing/tablasabiertas.h"
#include "shell/opciones.h"

namespace purchasing::forms {

using documents::forms::CrearAvisoReferencia;
using documents::forms::MostrarAvisoReferencia;

using datamodel::campos::D;
using datamodel::campos::I;
using datamodel::campos::S;
using masters::DeAnsi;
using masters::Menu;
using platform::DataSetState;
using platform::Money;
using platform::qt::MD;

namespace {

constexpr int kAnchoNumero = 15;

void informar(const QString& texto) { MD()->MessageDlg(texto, platform::qt::mtInformation, platform::qt::mbOK); }

datamodel::TDM_TABLAS& tablas() { return *datamodel::DM_TABLAS; }
engine::TDvDbf& Cab() { return tablas().TB_COMPRAS_CAB; }
engine::TDvDbf& Det() { return tablas().TB_COMPRAS_DET; }

char perfil() { return Menu().OpcionesGenerales.En(shell::Opcion::Perfil); }
bool conDecimales() { return Menu().OpcionesGenerales.Si(shell::Opcion::DecimalesCantidad); }
QString prefijoLector()
{
    switch (Menu().OpcionesGenerales.En(shell::Opcion::SeparadorLectora)) {
    case '1': return QStringLiteral("Ww");
    case '2': return QStringLiteral("|");
    default: return {};
    }
}

bool editando(const engine::TDvDbf& t)
{
    const DataSetState s = t.State();
    return isEditState(s);
}

std::string clave(const std::string& numero)
{
    std::string k = numero.substr(0, std::min<std::size_t>(numero.size(), kAnchoNumero));
    k.resize(kAnchoNumero, ' ');
    return k;
}

QString textoDinero(Money m)
{
    QString t = QString::number(m.toDouble(), 'f', 2);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

TF_Compras::TF_Compras(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("F_Compras"));
    setWindowTitle(QStringLiteral("Entrada de Mercancias"));
    AccionCompra.clear();
    buildWidgets();
    buildLayout();
    buildConnections();
    btn_exportar->setVisible(perfil() == 'M');
    const QString datos = QString::fromStdString(Menu().DirDatos);
    FB_Compras->Path = datos + QLatin1Char('/') + QString::number(Menu().AnoTrabajo);
    FB_Proveedores->Path = datos;
    FB_Articulos->Path = datos;
    abrirTablas();
    modoConsulta();
    actualizarPosicion();
}

TF_Compras::~TF_Compras()
{
    // The boxes, losing the focus as they go, no longer call back into the form.
    for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
    if (open_) {
        platform::guarded([] {
            if (editando(Det())) Det().Cancel();
        });
        platform::guarded([] {
            if (editando(Cab())) Cab().Cancel();
        });
    }
    for (platform::DataSource* s : {&cabecera_, &lineas_}) {
        s->OnDataChange = nullptr;
        s->OnStateChange = nullptr;
        s->SetDataSet(nullptr);
    }
    cerrarTablas();
}

void TF_Compras::buildWidgets()
{
    auto boton = [](const char* nombre, const QString& texto, QWidget* padre) {
        return masters::forms::BotonTecla(padre, nombre, texto, true);
    };
    Btn_salir = boton("Btn_salir", QStringLiteral("Esc Salir"), this);
    btn_insertar = boton("btn_insertar", QStringLiteral("F2 Añadir"), this);
    Btn_borrar = boton("Btn_borrar", QStringLiteral("F3 Borrar"), this);
    Btn_modificar = boton("Btn_modificar", QStringLiteral("F4 Modificar"), this);
    btn_exportar = boton("btn_exportar", QStringLiteral("F5 Importar"), this);
    btn_pago = boton("btn_pago", QStringLiteral("F7 Pagos"), this);
    btn_articulos = boton("btn_articulos", QStringLiteral("F8 Artículos"), this);
    btn_a_rapido = boton("btn_a_rapido", QStringLiteral("F9 Modo Rápido"), this);
    btn_d_rapido = boton("btn_d_rapido", QStringLiteral("F9 Modo entrada Rapido [Solo unidades]"), this);
    Btn_Busca = boton("Btn_Busca", QStringLiteral("F10 Buscar"), this);
    Btn_Imprimira = boton("Btn_Imprimira", QStringLiteral("F11 Imprimir"), this);
    btn_etiquetas = boton("btn_etiquetas", QStringLiteral("F12"), this);
    btn_etiquetas->setToolTip(QStringLiteral("Impresión de Etiquetas para el Albarán de Compra actual"));
    btn_d_rapido->hide();

    auto caja = [](QWidget* padre, platform::DataSource* fuente, const char* nombre, const char* campo, bool soloLectura) {
        auto* e = datamodel::forms::CajaDato(padre, fuente, nombre, campo);
        return soloLectura ? datamodel::forms::SoloLectura(e) : e;
    };
    PN_CABECERA = new QWidget(this);
    PN_CABECERA->setObjectName(QStringLiteral("PN_CABECERA"));
    N_ALBARAN = caja(PN_CABECERA, &cabecera_, "N_ALBARAN", "N_ALBARAN", false);
    FECHA = caja(PN_CABECERA, &cabecera_, "FECHA", "FECHA", false);
    new masters::forms::TFiltroTeclas(FECHA, masters::forms::TFiltroTeclas::Fecha());
    PROVEEDOR = caja(PN_CABECERA, &cabecera_, "PROVEEDOR", "PROVEEDOR", false);
    new masters::forms::TFiltroTeclas(PROVEEDOR, masters::forms::TFiltroTeclas::Digitos());
    PROVEEDOR->setToolTip(QStringLiteral("[F10] Buscar Proveedor / [Ins] Añadir un Proveedor Nuevo"));
    NOMBRE = caja(PN_CABECERA, &cabecera_, "NOMBRE", "NOMBRE", true);
    CIF = caja(PN_CABECERA, &cabecera_, "CIF", "CIF", true);

    PN_LINEA = new QWidget(this);
    PN_LINEA->setObjectName(QStringLiteral("PN_LINEA"));
    CANTIDAD = caja(PN_LINEA, &lineas_, "CANTIDAD", "CANTIDAD", false);
    new masters::forms::TFiltroImporte(CANTIDAD, conDecimales());
    new masters::forms::TLimiteCaracteres(CANTIDAD, conDecimales() ? 7 : 4);
    REFERENCIA = caja(PN_LINEA, &lineas_, "REFERENCIA", "REFERENCIA", false);
    REFERENCIA->setToolTip(QStringLiteral("[F10] Buscar Artículo / [Ins] Añadir un Artículo Nuevo"));
    new masters::forms::TFiltroExcluye(REFERENCIA, [] { return prefijoLector(); });
    new masters::forms::TLimiteCaracteres(REFERENCIA, 13);
    DESCRIPCIO = caja(PN_LINEA, &lineas_, "DESCRIPCIO", "DESCRIPCIO", true);
    auto suelta = [this](const char* nombre, int largo) {
        auto* e = new QLineEdit(PN_LINEA);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setMaxLength(largo);
        return e;
    };
    VALOR = suelta("VALOR", 1);
    COSTO_EU = caja(PN_LINEA, &lineas_, "COSTO_EU", "COSTO_EU", false);
    COSTOI_EU = caja(PN_LINEA, &lineas_, "COSTOI_EU", "COSTOI_EU", false);
    DTO = suelta("DTO", 7);
    margen_o = suelta("margen_o", 3);
    margen_o->setReadOnly(true);
    margen_o->setFocusPolicy(Qt::NoFocus);
    margen_f = suelta("margen_f", 3);
    VENTAF_EU = caja(PN_LINEA, &lineas_, "VENTAF_EU", "VENTAF_EU", false);
    VENTAFI_EU = caja(PN_LINEA, &lineas_, "VENTAFI_EU", "VENTAFI_EU", false);
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{COSTO_EU, COSTOI_EU, VENTAF_EU, VENTAFI_EU, DTO})
        new masters::forms::TFiltroImporte(e, true);
    new masters::forms::TFiltroTeclas(margen_f, QStringLiteral("0123456789-"));
    estadoLinea = new EstadoLinea(PN_LINEA);

    PN_PROVEEDOR = new QWidget(this);
    PN_PROVEEDOR->setObjectName(QStringLiteral("PN_PROVEEDOR"));
    for (std::size_t i = 0; i < 3; ++i) {
        lb_proveedor[i] = new QLabel(PN_PROVEEDOR);
        lb_proveedor[i]->setObjectName(QStringLiteral("lb_proveedor%1").arg(i + 1));
        lb_costo[i] = new QLabel(PN_PROVEEDOR);
        lb_costo[i]->setObjectName(QStringLiteral("lb_costo%1").arg(i + 1));
        lb_costoi[i] = new QLabel(PN_PROVEEDOR);
        lb_costoi[i]->setObjectName(QStringLiteral("lb_costoi%1").arg(i + 1));
    }
    lb_recargo = new QLabel(QStringLiteral("Sujeto a Rec.Equiv."), this);
    lb_recargo->setObjectName(QStringLiteral("lb_recargo"));

    DBGrid1 = new platform::qt::TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setFocusPolicy(Qt::ClickFocus);
    DBGrid1->SetDataSource(&lineas_);
    DBGrid1->SetColumns({{"CANTIDAD", QStringLiteral("Uds."), 50},
                         {"REFERENCIA", QStringLiteral("Referencia"), 100},
                         {"DESCRIPCIO", QStringLiteral("Artículo"), 300},
                         {"COSTO_EU", QStringLiteral("Costo"), 70},
                         {"COSTOI_EU", QStringLiteral("Costo+Imp."), 70},
                         {"VENTAF_EU", QStringLiteral("PVP"), 70},
                         {"VENTAFI_EU", QStringLiteral("PVP+Imp."), 70}});

    pn_Ref = CrearAvisoReferencia(this, "pn_Ref");
    Calendario = new platform::qt::TCalendarioEmergente(this);

    barra_ = CrearBarraEstado(this, &cabecera_);
    StatusIzquierda = barra_.izquierda;
    StatusDerecha = barra_.derecha;
    RecNoLabel = barra_.posicion;
    auto busca = [this](const char* nombre) {
        auto* b = new datamodel::forms::TFBusca1(this);
        b->setObjectName(QString::fromLatin1(nombre));
        return b;
    };
    FB_Compras = busca("FB_Compras");
    FB_Proveedores = busca("FB_Proveedores");
    FB_Articulos = busca("FB_Articulos");
}

void TF_Compras::buildLayout()
{
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {Btn_salir, btn_insertar, Btn_borrar, Btn_modificar, btn_exportar, btn_pago, btn_articulos,
                           btn_a_rapido, btn_d_rapido, Btn_Busca, Btn_Imprimira, btn_etiquetas})
        botones->addWidget(b);
    botones->addStretch(1);

    auto* cab = new QGridLayout(PN_CABECERA);
    auto etiqueta = [](QWidget* padre, const QString& t) { return new QLabel(t, padre); };
    cab->addWidget(etiqueta(PN_CABECERA, QStringLiteral("Nº Albarán")), 0, 0);
    cab->addWidget(N_ALBARAN, 1, 0);
    cab->addWidget(etiqueta(PN_CABECERA, QStringLiteral("Fecha")), 0, 1);
    cab->addWidget(FECHA, 1, 1);
    cab->addWidget(etiqueta(PN_CABECERA, QStringLiteral("Proveedor")), 0, 2);
    cab->addWidget(PROVEEDOR, 1, 2);
    cab->addWidget(etiqueta(PN_CABECERA, QStringLiteral("Nombre")), 0, 3);
    cab->addWidget(NOMBRE, 1, 3);
    cab->addWidget(etiqueta(PN_CABECERA, QStringLiteral("C.I.F.")), 0, 4);
    cab->addWidget(CIF, 1, 4);
    cab->setColumnStretch(3, 1);

    // Two rows: the article on the first, its costs and prices on the second.
    auto* lin = new QGridLayout(PN_LINEA);
    struct Sitio {
        const char* titulo;
        QWidget* caja;
        int fila, columna, ancho;
    };
    const Sitio sitios[] = {
        {"Uds.", CANTIDAD, 0, 0, 1}, {"Referencia", REFERENCIA, 0, 1, 1}, {"Artículo", DESCRIPCIO, 0, 2, 4},
        {"Valor", VALOR, 0, 6, 1},   {"Costo", COSTO_EU, 2, 0, 1},        {"Costo + Imp.", COSTOI_EU, 2, 1, 1},
        {"% Dto.", DTO, 2, 2, 1},    {"% Beneficio", margen_o, 2, 3, 1},  {"% Beneficio", margen_f, 2, 4, 1},
        {"PVP", VENTAF_EU, 2, 5, 1}, {"PVP + Imp.", VENTAFI_EU, 2, 6, 1},
    };
    for (const Sitio& x : sitios) {
        lin->addWidget(etiqueta(PN_LINEA, QString::fromUtf8(x.titulo)), x.fila, x.columna, 1, x.ancho);
        lin->addWidget(x.caja, x.fila + 1, x.columna, 1, x.ancho);
        if (x.caja != DESCRIPCIO) x.caja->setFixedWidth(x.caja == VALOR ? 24 : 90);
    }
    lin->setColumnStretch(7, 1);
    lin->addWidget(estadoLinea, 4, 0, 1, 7, Qt::AlignLeft);

    auto* prov = new QGridLayout(PN_PROVEEDOR);
    prov->addWidget(etiqueta(PN_PROVEEDOR, QStringLiteral("Proveedor")), 0, 0);
    prov->addWidget(etiqueta(PN_PROVEEDOR, QStringLiteral("Costo")), 0, 1);
    prov->addWidget(etiqueta(PN_PROVEEDOR, QStringLiteral("Costo + Imp.")), 0, 2);
    for (int i = 0; i < 3; ++i) {
        prov->addWidget(lb_proveedor[static_cast<std::size_t>(i)], i + 1, 0);
        prov->addWidget(lb_costo[static_cast<std::size_t>(i)], i + 1, 1);
        prov->addWidget(lb_costoi[static_cast<std::size_t>(i)], i + 1, 2);
    }
    prov->setColumnStretch(0, 1);

    auto* v = new QVBoxLayout(this);
    v->addLayout(botones);
    v->addWidget(PN_CABECERA);
    v->addWidget(PN_LINEA);
    v->addWidget(DBGrid1, 1);
    auto* pie = new QHBoxLayout;
    pie->addWidget(PN_PROVEEDOR, 1);
    pie->addWidget(lb_recargo);
    v->addLayout(pie);
    v->addLayout(barra_.fila);
    resize(800, 544);
    QWidget::setTabOrder(N_ALBARAN, FECHA);
    QWidget::setTabOrder(FECHA, PROVEEDOR);
    QWidget* orden[] = {CANTIDAD, REFERENCIA, DESCRIPCIO, VALOR, COSTO_EU, COSTOI_EU, DTO, margen_f, VENTAF_EU, VENTAFI_EU};
    for (std::size_t i = 0; i + 1 < std::size(orden); ++i) QWidget::setTabOrder(orden[i], orden[i + 1]);
}

void TF_Compras::buildConnections()
{
    cabecera_.SetDataSet(&Cab());
    lineas_.SetDataSet(&Det());
    cabecera_.OnDataChange = [this](platform::DataSource&, platform::Field*) { actualizarPosicion(); };
    lineas_.OnStateChange = [this](platform::DataSource&) { seguirEstadoLinea(); };
    const std::vector<std::pair<QPushButton*, std::function<void()>>> botones = {
        {Btn_salir, [this] { close(); }},
        {btn_insertar, [this] { onAdd(); }},
        {Btn_borrar, [this] { onDelete(); }},
        {Btn_modificar, [this] { onModify(); }},
        {btn_exportar, [this] { btn_exportarClick(); }},
        {btn_pago, [this] { abrirPagos(); }},
        {btn_articulos, [this] { consultaPrecio(); }},
        {btn_a_rapido, [this] { cambiarRapido(true); }},
        {btn_d_rapido, [this] { cambiarRapido(false); }},
        {Btn_Busca, [this] { onSearch(); }},
        {Btn_Imprimira, [this] { onPrint(); }},
        {btn_etiquetas, [this] { btn_etiquetasClick(); }},
    };
    for (const auto& b : botones) connect(b.first, &QPushButton::clicked, this, b.second);
    connect(Calendario, &platform::qt::TCalendarioEmergente::elegido, this, [this](QDate day) {
        if (cabeceraEditando() && day.isValid())
            platform::guarded(
                [&] { Cab().FieldByName("FECHA").SetAsDateTime(platform::encodeDate(day.year(), day.month(), day.day())); });
        FECHA->setFocus();
    });
    using Caja = datamodel::forms::TCDBEdit;
    connect(N_ALBARAN, &Caja::exit, this, [this] { salirNumero(); });
    connect(PROVEEDOR, &Caja::exit, this, [this] { salirProveedor(); });
    connect(CANTIDAD, &Caja::enter, this, [this] {
        DESCRIPCIO->setReadOnly(true);
        DESCRIPCIO->setFocusPolicy(Qt::NoFocus);
    });
    connect(REFERENCIA, &Caja::enter, this, [this] { entrarReferencia(); });
    connect(REFERENCIA, &Caja::exit, this, [this] { salirReferencia(); });
    const std::array<Caja*, 4> precios = {COSTO_EU, COSTOI_EU, VENTAF_EU, VENTAFI_EU};
    const std::array<const char*, 4> campos = {"COSTO_EU", "COSTOI_EU", "VENTAF_EU", "VENTAFI_EU"};
    for (std::size_t i = 0; i < 4; ++i)
        connect(precios[i], &Caja::enter, this, [this, i, campos] {
            if (lineaEditando()) ValorEntrada[i] = campo(campos[i]);
        });
    connect(COSTO_EU, &Caja::enter, this, [this] {
        if (lineaEditando() && REFERENCIA->text().trimmed().isEmpty()) enfocar(REFERENCIA);
    });
    connect(COSTO_EU, &Caja::exit, this, [this] { salirCosto(); });
    connect(COSTOI_EU, &Caja::exit, this, [this] { salirCostoI(); });
    connect(VENTAF_EU, &Caja::exit, this, [this] { salirVenta(); });
    connect(VENTAFI_EU, &Caja::exit, this, [this] { salirVentaI(); });
    for (QWidget* w :
         std::initializer_list<QWidget*>{N_ALBARAN, FECHA, PROVEEDOR, CANTIDAD, REFERENCIA, DESCRIPCIO, VALOR, COSTO_EU,
                                         COSTOI_EU, DTO, margen_o, margen_f, VENTAF_EU, VENTAFI_EU, DBGrid1})
        w->installEventFilter(this);
}

void TF_Compras::abrirTablas()
{
    datamodel::TDM_TABLAS& dm = tablas();
    const std::string fallo = AbrirEnOrden({
        {Apertura(dm.TB_FAMILIAS), "Se ha producido un error : \rNo se puede abrir el Fichero de Familias de Artículos."},
        {Apertura(dm.TB_REFERENCIA, "Datos_2"), "Se ha producido un error : \rNo se puede abrir el Fichero de Referencias."},
        {Apertura(dm.TB_ARTICULOS, "Datos_a1"), "Se ha producido un error : \rNo se puede abrir el Fichero de Artículos."},
        {Apertura(dm.TB_PROVEEDORES), "Se ha producido un error : \rNo se puede abrir el Fichero de Proveedores."},
        {Apertura(dm.TB_COMPRAS_DET), "Se ha producido un error : \rNo se puede abrir el Fichero de Compras Detalle."},
        {[&] {
             Apertura(dm.TP_COMPRAS_CAB)();
             Apertura(dm.TB_COMPRAS_CAB)();
             dm.TB_COMPRAS_CAB.Last();
         },
         "Se ha producido un error : \rNo se puede abrir el Fichero de Compras Cabecera."},
    });
    if (!fallo.empty()) {
        informar(QString::fromStdString(fallo));
        estado(QStringLiteral(" Error: Tabla cerrada"));
        cerrarTablas();
        return;
    }
    open_ = true;
}

void TF_Compras::cerrarTablas()
{
    if (closed_) return;
    closed_ = true;
    datamodel::TDM_TABLAS& dm = tablas();
    CerrarTablas({&dm.TB_PROVEEDORES, &dm.TB_ARTICULOS, &dm.TB_REFERENCIA, &dm.TB_FAMILIAS, &dm.TB_COMPRAS_DET,
                  &dm.TB_COMPRAS_CAB, &dm.TP_COMPRAS_CAB});
}

void TF_Compras::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    if (!open_) {
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    platform::guarded([this] { Cab().SetScrollLink([this] { FiltroDetalles(); }); });
    if (Menu().FocoInsertar && btn_insertar->isVisible()) btn_insertar->setFocus();
    if (Menu().Restringido) cambiarRapido(true);
}

bool TF_Compras::ModoRapido() const { return rapido_; }
bool TF_Compras::lineaEditando() const { return open_ && editando(Det()); }
bool TF_Compras::cabeceraEditando() const { return open_ && editando(Cab()); }
bool TF_Compras::recordBeingEdited() const { return cabeceraEditando(); }
bool TF_Compras::enFormulario() const { return QApplication::activeWindow() == window(); }

void TF_Compras::enfocar(QWidget* w)
{
    QTimer::singleShot(0, w, [w] { w->setFocus(); });
}

void TF_Compras::estado(const QString& text) { StatusDerecha->setText(text); }

void TF_Compras::actualizarPosicion() { StatusIzquierda->setText(QStringLiteral("Registro : ") + RecNoLabel->text()); }

void TF_Compras::seguirEstadoLinea() { estadoLinea->Seguir(lineas_.State()); }

Money TF_Compras::campo(const char* nombre)
{
    Money m;
    platform::guarded([&] { m = Money::fromDouble(D(Det(), nombre)); });
    return m;
}

void TF_Compras::ponerCampo(const char* nombre, Money valor)
{
    platform::guarded([&] { Det().FieldByName(nombre).SetAsFloat(valor.toDouble()); });
}

// --- Modes -----------------------------------------------------------------------------

void TF_Compras::modoConsulta()
{
    ModoCompra = QStringLiteral("Consulta");
    PN_CABECERA->setEnabled(false);
    for (QWidget* w : {PN_LINEA, PN_PROVEEDOR, pn_Ref, static_cast<QWidget*>(lb_recargo)}) w->hide();
    DBGrid1->setEnabled(true);
    for (QPushButton* b : {btn_insertar, Btn_borrar, Btn_modificar, btn_pago, Btn_Busca, Btn_Imprimira}) b->setVisible(true);
    // The labels go to the label program only: without it the button is not offered.
    btn_etiquetas->setVisible(ExisteProgramaEtiquetas());
    btn_exportar->setVisible(perfil() == 'M');
    estado(QStringLiteral(" Consultando un registro"));
    setMode(Mode::Consulta);
}

void TF_Compras::modoEdicion()
{
    ModoCompra = QStringLiteral("Edicion");
    PN_CABECERA->setEnabled(true);
    PN_LINEA->show();
    PN_PROVEEDOR->show();
    lb_recargo->setVisible(Menu().AplicaRecargo == "S");
    DBGrid1->setEnabled(false);
    for (QPushButton* b :
         {btn_insertar, Btn_borrar, Btn_modificar, btn_exportar, btn_pago, Btn_Busca, Btn_Imprimira, btn_etiquetas})
        b->setVisible(false);
    setMode(Mode::Edicion);
}

// --- The line filter ---------------------------------------------------------------------

void TF_Compras::FiltroDetalles()
{
    engine::TDvDbf& det = Det();
    if (!open_ || !det.Active()) return;
    const bool hay = Cab().Active() && (!Cab().IsEmpty() || editando(Cab()));
    const std::string k = clave(hay ? S(Cab(), "N_ALBARAN") : std::string());
    // The number is the supplier's own text: it goes into the condition as a quoted
    // literal, never as typed. One that cannot be quoted shows no lines at all.
    const std::optional<std::string> literal = engine::FilterTextLiteral(k);
    det.DisableControls();
    platform::guarded([&] {
        det.SetWhileTo("");
        if (!literal) {
            det.SetWhileTo(".F.");
            return;
        }
        det.Find(k);
        det.SetWhileTo("N_albaran==" + *literal);
    });
    det.EnableControls();
}

// --- Header entry --------------------------------------------------------------------------

void TF_Compras::onAdd()
{
    if (!open_ || ModoCompra != QStringLiteral("Consulta")) return;
    EscapeCabecera = false;
    estado(QStringLiteral(" Añadiendo una Compra."));
    modoEdicion();
    AccionCompra = QStringLiteral("A");
    tablas().SiguienteLinea = 0;
    platform::guarded([&] {
        Cab().Append();
        Cab().FieldByName("FECHA").SetAsDateTime(Menu().FechaTrabajo);
    });
    N_ALBARAN->setFocus();
}

void TF_Compras::onModify()
{
    if (!open_ || ModoCompra != QStringLiteral("Consulta")) return;
    if (perfil() == 'B') {
        informar(
            QStringLiteral("Permiso Denegado : \rEste Usuario no esta autorizado para Modificar Albaranes de Compras."));
        return;
    }
    if (Cab().IsEmpty()) return;
    EscapeCabecera = false;
    estado(QStringLiteral(" Modificando una Venta."));
    AccionCompra = QStringLiteral("M");
    modoEdicion();
    platform::guarded([&] {
        NumeroAnterior = DeAnsi(::AllTrim(S(Cab(), "N_ALBARAN")));
        Cab().Edit();
    });
    N_ALBARAN->setFocus();
}

bool TF_Compras::numeroDuplicado(const std::string& numero)
{
    engine::TDvDbf& tp = tablas().TP_COMPRAS_CAB;
    bool hallado = false;
    QString fecha, nombre;
    platform::guarded([&] {
        hallado = tp.FindExact(clave(numero));
        // The purchase being entered, once posted, is not a duplicate of itself.
        if (hallado && Cab().State() == DataSetState::Edit && tp.RecNo() == Cab().RecNo()) hallado = false;
        if (!hallado) return;
        fecha = QString::fromStdString(tp.FieldByName("FECHA").AsString());
        nombre = DeAnsi(S(tp, "NOMBRE"));
    });
    if (!hallado) return false;
    informar(QStringLiteral("Albarán Duplicado :\rEl Nº Albarán introducido ya existe en la base de datos.\r"
                            "Albarán de Fecha : ") +
             fecha + QStringLiteral("\rdel Proveedor    : ") + nombre);
    return true;
}

void TF_Compras::salirNumero()
{
    if (EscapeCabecera || ocupado_ || !cabeceraEditando() || !enFormulario()) return;
    std::string numero;
    platform::guarded([&] { numero = ::AllTrim(S(Cab(), "N_ALBARAN")); });
    auto rehusar = [this](const std::string& vuelta) {
        platform::guarded([&] { Cab().FieldByName("N_ALBARAN").SetAsString(vuelta); });
        enfocar(N_ALBARAN);
    };
    if (numero.empty()) {
        informar(QStringLiteral("Albarán en Blanco :\rNo puede dejar en blanco el numero de albarán"));
        rehusar("");
        return;
    }
    // The number becomes the lines' filter: one it cannot quote is refused here.
    if (!engine::FilterTextLiteral(clave(numero))) {
        informar(QString::fromUtf8(engine::FilterTextRefusedMessage()));
        rehusar("");
        return;
    }
    if (AccionCompra == QStringLiteral("A")) {
        if (numeroDuplicado(numero)) rehusar("");
        return;
    }
    const std::string anterior = masters::AAnsi(NumeroAnterior);
    if (AccionCompra != QStringLiteral("M") || numero == anterior) return;
    // A new number for a stored purchase must be free too (the purchase itself still
    // stands on its old number, so it is never found here).
    if (numeroDuplicado(numero)) {
        rehusar(anterior);
        return;
    }
    ocupado_ = true;
    const bool si = MD()->MessageDlg(QStringLiteral("¿Ha cambiado el Nº de albarán. Es correcto??."), platform::qt::mtCustom,
                                     platform::qt::mbYes | platform::qt::mbNo) == platform::qt::mrYes;
    ocupado_ = false;
    // "No" keeps header and lines together on the old number.
    if (!si) {
        rehusar(anterior);
        return;
    }
    if (!CambiarNumeroLineas()) {
        rehusar(anterior);
        return;
    }
    // The header follows its lines at once, so leaving the header now cannot part them.
    NumeroAnterior = DeAnsi(numero);
    platform::guarded([] {
        Cab().Post();
        Cab().Edit();
    });
}

bool TF_Compras::CambiarNumeroLineas()
{
    engine::TDvDbf& det = Det();
    std::string nuevo;
    platform::guarded([&] { nuevo = ::AllTrim(S(Cab(), "N_ALBARAN")); });
    const std::string anterior = masters::AAnsi(NumeroAnterior);
    std::vector<int> movidas;  // record numbers of the lines already on the new number
    int linea = 0;
    bool hecho = false;
    try {
        // The filter still follows the stored header, on the old number.
        det.DisableControls();
        const std::optional<std::string> lit = engine::FilterTextLiteral(clave(anterior));
        // The lines still on the old number, found afresh after each move.
        auto quedan = [&] {
            det.SetWhileTo("");
            det.Find(clave(anterior));
            det.SetWhileTo("N_albaran==" + lit.value_or("\"\""));
            if (det.IsEmpty()) return false;
            det.First();
            return !det.Eof();
        };
        const std::size_t lineas = quedan() ? static_cast<std::size_t>(det.GetFilteredCount()) : 0;
        while (quedan()) {
            // A line that does not leave the old number would be moved for ever.
            if (movidas.size() >= lineas) platform::Abort();
            linea = static_cast<int>(I(det, "LINEA"));
            const int rec = det.RecNo();
            det.Edit();
            det.FieldByName("N_ALBARAN").SetAsString(nuevo);
            det.Post();
            movidas.push_back(rec);
        }
        ENGINE_CHECK(movidas.size() == lineas, "every line of the purchase is on its new number");
        hecho = true;
    } catch (...) {
        platform::guarded([&] {
            if (editando(det)) det.Cancel();
        });
    }
    if (!hecho) {
        // Back onto the old number, last moved first, so the purchase is whole again.
        bool vuelta = true;
        platform::guarded([&] { det.SetWhileTo(""); });
        for (auto it = movidas.rbegin(); it != movidas.rend(); ++it)
            vuelta &= platform::guarded([&] {
                det.Go(*it);
                det.Edit();
                det.FieldByName("N_ALBARAN").SetAsString(anterior);
                det.Post();
            });
        informar(QStringLiteral("No se puede cambiar el Nº de albarán :\rLa línea %1 está bloqueada por otro puesto.%2")
                     .arg(linea)
                     .arg(vuelta ? QStringLiteral("\rEl albarán sigue con su número anterior.")
                                 : QStringLiteral("\rAlgunas líneas tienen el número nuevo: pulse F4 y escríbalo "
                                                  "otra vez para reunirlas.")));
    }
    ENGINE_CHECK(!editando(det), "no line is left in edit by a renumbering");
    det.EnableControls();
    FiltroDetalles();
    platform::guarded([&] { det.Refresh(); });
    return hecho;
}

void TF_Compras::salirProveedor()
{
    if (EscapeCabecera || ocupado_ || !cabeceraEditando() || !enFormulario()) return;
    if (QApplication::focusWidget() == N_ALBARAN || QApplication::focusWidget() == FECHA) return;
    std::string nombre;
    std::int64_t codigo = 0;
    platform::guarded([&] {
        nombre = ::AllTrim(S(Cab(), "NOMBRE"));
        codigo = I(Cab(), "PROVEEDOR");
    });
    if (nombre.empty() && codigo != 0) {
        informar(QStringLiteral("Proveedor no encontrado :\rNo existe ese Proveedor!"));
        platform::guarded([&] { Cab().FieldByName("PROVEEDOR").SetAsInteger(0); });
        enfocar(PROVEEDOR);
        return;
    }
    ocupado_ = true;
    const bool hecho = platform::guarded([&] {
        Cab().Post();
        FiltroDetalles();
        Cab().Edit();
        engine::TDvDbf& det = Det();
        if (det.IsEmpty()) det.Append();
        else {
            det.First();
            det.Edit();
        }
    });
    ocupado_ = false;
    enfocar(hecho ? static_cast<QWidget*>(CANTIDAD) : static_cast<QWidget*>(PROVEEDOR));
}

void TF_Compras::BuscarProveedor()
{
    if (!cabeceraEditando()) return;
    if (tablas().TB_PROVEEDORES.IsEmpty()) {
        informar(QStringLiteral("Tabla de Proveedores Vacia :\rNo hay registros que buscar."));
        return;
    }
    ocupado_ = true;
    const int registro = purchasing::BuscarProveedor(*FB_Proveedores);
    ocupado_ = false;
    if (registro > 0)
        platform::guarded([&] {
            engine::TDvDbf& p = tablas().TB_PROVEEDORES;
            p.Go(registro);
            Cab().FieldByName("PROVEEDOR").SetAsInteger(I(p, "CODIGO"));
        });
    PROVEEDOR->setFocus();
}

void TF_Compras::nuevoProveedor()
{
    if (!cabeceraEditando()) return;
    ocupado_ = true;
    masters::forms::AbrirAnidado(
        [this] { return new masters::forms::TF_Proveedores(this); },
        [](const QString& code) {
            platform::guarded([&] { Cab().FieldByName("PROVEEDOR").SetAsInteger(code.trimmed().toLongLong()); });
        });
    ocupado_ = false;
    PROVEEDOR->setFocus();
}

void TF_Compras::MostrarCalendario()
{
    if (!cabeceraEditando()) return;
    QDate day;
    platform::guarded([&] {
        platform::Field& f = Cab().FieldByName("FECHA");
        if (f.IsNull()) return;
        int y = 0, m = 0, d = 0;
        platform::decodeDate(f.AsDateTime(), y, m, d);
        day = QDate(y, m, d);
    });
    Calendario->Mostrar(FECHA, day);
}

// --- Line entry --------------------------------------------------------------------------

void TF_Compras::entrarReferencia()
{
    if (ModoCompra != QStringLiteral("Edicion")) return;
    DESCRIPCIO->setReadOnly(true);
    DESCRIPCIO->setFocusPolicy(Qt::NoFocus);
    platform::guarded([&] {
        engine::TDvDbf& det = Det();
        if (det.State() == DataSetState::Browse && !det.IsEmpty()) det.Edit();
        if (editando(det) && D(det, "CANTIDAD") == 0) det.FieldByName("CANTIDAD").SetAsFloat(1);
    });
}

void TF_Compras::salirReferencia()
{
    if (ocupado_ || !lineaEditando() || !enFormulario()) return;
    QWidget* destino = QApplication::focusWidget();
    if (destino == CANTIDAD) return;
    if (pn_Ref->isVisible()) {
        enfocar(REFERENCIA);
        return;
    }
    std::string referencia;
    platform::guarded([&] {
        referencia = masters::AAnsi(DeAnsi(::AllTrim(S(Det(), "REFERENCIA"))).toUpper());
        Det().FieldByName("REFERENCIA").SetAsString(referencia);
    });
    if (referencia.empty()) {
        enfocar(REFERENCIA);
        return;
    }
    if (referencia[0] == '*') {
        // The shop's own reference: this line carries its own description.
        DESCRIPCIO->setReadOnly(false);
        DESCRIPCIO->setFocusPolicy(Qt::StrongFocus);
    }
    elegirReferencia(referencia);
}

void TF_Compras::llenarDesdeArticulo(bool conPrecios)
{
    datamodel::TDM_TABLAS& dm = tablas();
    engine::TDvDbf& a = dm.TB_ARTICULOS;
    engine::TDvDbf& det = Det();
    det.FieldByName("CODIGO").SetAsInteger(I(a, "CODIGO"));
    det.FieldByName("FAMILIA").SetAsInteger(I(a, "FAMILIA"));
    det.FieldByName("REFERENCIA").SetAsString(conPrecios ? S(dm.TB_REFERENCIA, "REFERENCIA") : S(a, "REFERENCIA"));
    det.FieldByName("DESCRIPCIO").SetAsString(S(a, "DESCRIPCIO"));
    det.FieldByName("COSTO_EU").SetAsFloat(D(a, "COSTO_EU"));
    if (!conPrecios) return;
    det.FieldByName("IVA").SetAsInteger(I(a, "IVA"));
    det.FieldByName("COSTOI_EU").SetAsFloat(D(a, "COSTOI_EU"));
    det.FieldByName("VENTAO_EU").SetAsFloat(D(a, "PVP0_EU"));
    det.FieldByName("VENTAF_EU").SetAsFloat(D(a, "PVP_EU"));
    det.FieldByName("VENTAFI_EU").SetAsFloat(D(a, "PVP0_EU"));
}

void TF_Compras::mostrarProveedores(bool limpiar)
{
    static const char* const nombres[] = {"DPROVEEDOR", "DPROVEEDOR1", "DPROVEEDOR2"};
    static const char* const costos[] = {"CT_1", "CT_2", "CT_3"};
    static const char* const costosI[] = {"CT_1I", "CT_2I", "CT_3I"};
    engine::TDvDbf& a = tablas().TB_ARTICULOS;
    for (std::size_t i = 0; i < 3; ++i) {
        if (limpiar) {
            for (QLabel* l : {lb_proveedor[i], lb_costo[i], lb_costoi[i]}) l->clear();
            continue;
        }
        platform::guarded([&] {
            lb_proveedor[i]->setText(DeAnsi(::AllTrim(S(a, nombres[i]))));
            lb_costo[i]->setText(QString::number(D(a, costos[i])));
            lb_costoi[i]->setText(QString::number(D(a, costosI[i])));
        });
    }
}

void TF_Compras::elegirReferencia(const std::string& referencia)
{
    datamodel::TDM_TABLAS& dm = tablas();
    bool hallada = false, articulo = false;
    platform::guarded([&] {
        hallada = dm.TB_REFERENCIA.FindExact(::PadR(referencia, 13));
        if (!hallada) return;
        articulo = dm.TB_ARTICULOS.FindExact(::AllTrim(S(dm.TB_REFERENCIA, "CODIGO")));
        if (articulo) llenarDesdeArticulo(true);
    });
    if (!hallada) {
        avisoNoEncontrada();
        return;
    }
    if (!articulo) return;
    mostrarProveedores(false);
    if (rapido_) {
        pasarLinea();
        return;
    }
    calcularMargen(true);
    enfocar(VALOR);
}

void TF_Compras::avisoNoEncontrada()
{
    MostrarAvisoReferencia(pn_Ref, this);
    platform::guarded([&] { Det().FieldByName("REFERENCIA").SetAsString(""); });
    REFERENCIA->clear();
    DESCRIPCIO->setReadOnly(true);
    DESCRIPCIO->setFocusPolicy(Qt::NoFocus);
    mostrarProveedores(true);
    enfocar(REFERENCIA);
}

void TF_Compras::ocultarAviso()
{
    pn_Ref->hide();
    REFERENCIA->clear();
    REFERENCIA->setFocus();
}

void TF_Compras::calcularMargen(bool ambas)
{
    MargenLinea = purchasing::MargenLinea(campo("COSTO_EU"), campo("VENTAF_EU"));
    const QString t = QString::number(MargenLinea);
    if (ambas) margen_o->setText(t);
    margen_f->setText(t);
}

void TF_Compras::salirValor()
{
    if (ocupado_ || !lineaEditando() || !enFormulario()) return;
    if (VALOR->text().compare(QStringLiteral("N"), Qt::CaseInsensitive) == 0) pasarLinea();
}

void TF_Compras::salirCosto()
{
    if (ocupado_ || !lineaEditando() || !enFormulario()) return;
    const Money costo = campo("COSTO_EU");
    if (costo != ValorEntrada[0] || campo("COSTOI_EU").raw() == 0) {
        ponerCampo("COSTO_EU", costo);
        ponerCampo("COSTOI_EU", masters::ConImpuesto(costo, masters::TasaCosto(campo("IVA").raw() / 10000)));
    }
}

void TF_Compras::salirCostoI()
{
    if (ocupado_ || !lineaEditando() || !enFormulario()) return;
    const Money costoI = campo("COSTOI_EU");
    if (costoI != ValorEntrada[1] || campo("COSTO_EU").raw() == 0) {
        ponerCampo("COSTOI_EU", costoI);
        ponerCampo("COSTO_EU", masters::SinImpuesto(costoI, masters::TasaCosto(campo("IVA").raw() / 10000)));
    }
}

void TF_Compras::salirDto()
{
    if (ocupado_ || !lineaEditando() || !enFormulario()) return;
    if (DTO->text().trimmed().isEmpty()) DTO->setText(QStringLiteral("0"));
    const std::optional<Money> dto = LeerPorcentaje(DTO->text().toStdString());
    if (!dto) {
        informar(QStringLiteral("Descuento no válido :\rEscriba el descuento como un número (por ejemplo 10 o 2,5)."));
        enfocar(DTO);
        return;
    }
    if (dto->raw() == 0) return;
    const Money costo = ConDescuento(campo("COSTO_EU"), *dto);
    ponerCampo("COSTO_EU", costo);
    // The discounted cost takes the tax alone, never the surcharge.
    ponerCampo("COSTOI_EU", masters::ConImpuesto(costo, masters::TasaIva(campo("IVA").raw() / 10000)));
}

void TF_Compras::salirMargen()
{
    if (ocupado_ || !lineaEditando() || !enFormulario()) return;
    const std::optional<long long> margen = LeerMargen(margen_f->text().toStdString());
    if (!margen) {
        informar(QStringLiteral("Beneficio no válido :\rEl % de beneficio debe ser un número entero."));
        enfocar(margen_f);
        return;
    }
    const std::optional<Money> dto = LeerPorcentaje(DTO->text().toStdString());
    const bool conDto = dto && dto->raw() != 0;
    if (!conDto && (*margen == 0 || margen_f->text().trimmed() == margen_o->text().trimmed())) return;
    const Money venta = masters::ConImpuesto(campo("COSTO_EU"), Money::fromRaw(*margen * 10000));
    ponerCampo("VENTAF_EU", venta);
    ponerCampo("VENTAFI_EU", masters::ConImpuesto(venta, masters::TasaIva(campo("IVA").raw() / 10000)));
}

void TF_Compras::salirVenta()
{
    if (ocupado_ || !lineaEditando() || !enFormulario()) return;
    const Money venta = campo("VENTAF_EU");
    if (venta != ValorEntrada[2] || campo("VENTAFI_EU").raw() == 0) {
        ponerCampo("VENTAF_EU", venta);
        ponerCampo("VENTAFI_EU", masters::ConImpuesto(venta, masters::TasaIva(campo("IVA").raw() / 10000)));
        calcularMargen(false);
    }
}

void TF_Compras::salirVentaI()
{
    if (ocupado_ || !lineaEditando() || !enFormulario()) return;
    const Money ventaI = campo("VENTAFI_EU");
    if (ventaI != ValorEntrada[3] || campo("VENTAF_EU").raw() == 0) {
        ponerCampo("VENTAFI_EU", ventaI);
        ponerCampo("VENTAF_EU", masters::SinImpuesto(ventaI, masters::TasaIva(campo("IVA").raw() / 10000)));
        calcularMargen(false);
    }
    pasarLinea();
}

// The line posted; a new one follows. A line the data module refuses stays on screen.
void TF_Compras::pasarLinea()
{
    engine::TDvDbf& det = Det();
    ocupado_ = true;
    const bool hecho = platform::guarded([&] {
        det.Post();
        if (editando(det)) platform::Abort();  // refused by the line rules
    });
    if (hecho) {
        mostrarProveedores(true);
        FiltroDetalles();
        tablas().SiguienteLineaCompra();
        FiltroDetalles();
        platform::guarded([&] { det.Append(); });
        for (QLineEdit* e : {DTO, margen_o, margen_f, VALOR}) e->clear();
    }
    ocupado_ = false;
    enfocar(hecho ? static_cast<QWidget*>(CANTIDAD) : static_cast<QWidget*>(REFERENCIA));
}

void TF_Compras::descartarLinea()
{
    platform::guarded([&] {
        if (editando(Det())) Det().Cancel();
    });
}

void TF_Compras::btn_finClick()
{
    ocupado_ = true;
    descartarLinea();
    PN_CABECERA->setEnabled(false);
    DBGrid1->setEnabled(true);
    platform::guarded([&] {
        if (editando(Cab())) Cab().Post();
    });
    // A header that cannot be posted is given up rather than left half-written.
    platform::guarded([&] {
        if (editando(Cab())) Cab().Cancel();
    });
    AccionCompra.clear();
    modoConsulta();
    FiltroDetalles();
    ocupado_ = false;
    if (Menu().FocoInsertar) btn_insertar->setFocus();
    else setFocus();
}

void TF_Compras::borrarLinea()
{
    if (Det().IsEmpty() && !lineaEditando()) return;
    QString descripcion;
    platform::guarded([&] { descripcion = DeAnsi(::AllTrim(S(Det(), "DESCRIPCIO"))); });
    ocupado_ = true;
    const bool si = MD()->ConfirmDeletion(QStringLiteral("Esta seguro de Borrar el Articulo : \r") + descripcion);
    if (si)
        platform::guarded([&] {
            engine::TDvDbf& det = Det();
            if (editando(det)) det.Post();
            det.Delete();
        });
    tablas().SiguienteLineaCompra();
    ocupado_ = false;
    CANTIDAD->setFocus();
}

void TF_Compras::moverLinea(int paso)
{
    if (Cab().IsEmpty()) return;
    ocupado_ = true;
    platform::guarded([&] {
        engine::TDvDbf& det = Det();
        if (editando(det)) det.Cancel();
        if (paso < 0) det.Prior();
        else det.Next();
    });
    ocupado_ = false;
    if (PN_LINEA->isVisible()) CANTIDAD->setFocus();
}

void TF_Compras::BuscarArticulo()
{
    if (!lineaEditando() && ModoCompra != QStringLiteral("Edicion")) return;
    ocupado_ = true;
    const QString elegida = BuscarReferencia(*FB_Articulos);
    ocupado_ = false;
    if (!elegida.isEmpty() && lineaEditando())
        platform::guarded([&] {
            datamodel::TDM_TABLAS& dm = tablas();
            if (dm.TB_REFERENCIA.FindExact(::PadR(masters::AAnsi(elegida), 13)) &&
                dm.TB_ARTICULOS.FindExact(::AllTrim(S(dm.TB_REFERENCIA, "CODIGO")))) {
                Det().FieldByName("REFERENCIA").SetAsString(S(dm.TB_REFERENCIA, "REFERENCIA"));
                mostrarProveedores(false);
            }
        });
    REFERENCIA->setFocus();
}

// Ins in the reference box: a new article is added without leaving the purchase, and
// the line takes the article the form was left on.
void TF_Compras::nuevoArticulo()
{
    if (!lineaEditando()) return;
    ocupado_ = true;
    masters::forms::AbrirAnidado([this] { return new masters::forms::TF_Articulos(this); });
    datamodel::TDM_TABLAS& dm = tablas();
    platform::guarded([&] {
        if (lineaEditando() && !dm.TB_ARTICULOS.IsEmpty()) llenarDesdeArticulo(false);
    });
    platform::guarded([&] {
        dm.TB_ARTICULOS.Close();
        dm.TB_ARTICULOS.Open();
        dm.TB_ARTICULOS.SetOrderToTag("Datos_a1");
    });
    ocupado_ = false;
    REFERENCIA->setFocus();
}

// --- Quick mode, other forms -------------------------------------------------------------

void TF_Compras::cambiarRapido(bool on)
{
    if (!on && Menu().Restringido) return;
    rapido_ = on;
    btn_a_rapido->setVisible(!on);
    btn_d_rapido->setVisible(on);
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{COSTO_EU, COSTOI_EU, margen_f, VENTAF_EU, VENTAFI_EU, VALOR}) {
        e->setEnabled(!on);
        e->setStyleSheet(on ? QStringLiteral("background-color: silver;") : QString());
    }
}

void TF_Compras::abrirPagos()
{
    if (ModoCompra != QStringLiteral("Consulta")) return;
    {
        auto pagos = std::make_unique<TF_Pcaja>(this);
        pagos->exec();
    }
    // The till payments close the suppliers' table on their way out.
    engine::TDvDbf& p = tablas().TB_PROVEEDORES;
    if (platform::guarded([&] {
            p.SetHideDeletedRecs(true);
            p.Open();
        }))
        return;
    informar(QStringLiteral("Se ha producido un error : \rNo se puede abrir el Fichero de Proveedores."));
    estado(QStringLiteral(" Error: Tabla cerrada"));
    open_ = false;
    close();
}

void TF_Compras::consultaPrecio()
{
    auto f = std::make_unique<masters::forms::TFB_Articulo>(this);
    f->exec();
}

void TF_Compras::mantenimientoArticulos()
{
    if (Menu().Restringido) return;
    masters::forms::AbrirAnidado([this] { return new masters::forms::TF_Articulos(this); });
}

void TF_Compras::articulosConPrecios()
{
    datamodel::forms::TFBusca1 b(this);
    b.Path = QString::fromStdString(Menu().DirDatos);
    b.Titulo = QStringLiteral("Busqueda en el Fichero de Articulos");
    b.Tabla = QStringLiteral("DATOS_a.DBF");
    b.Indice = QStringLiteral("DATOS_a.MDX");
    b.Retorno = QStringLiteral("CODIGO");
    b.Columnas = {QStringLiteral("Descripción"), QStringLiteral("PVP"),  QStringLiteral("PVP Neto"),
                  QStringLiteral("Exist."),      QStringLiteral("Ref."), QStringLiteral("Código")};
    b.Campos = {QStringLiteral("DESCRIPCIO"), QStringLiteral("PVP0_EU"),    QStringLiteral("PVP_EU"),
                QStringLiteral("EXISTENCIA"), QStringLiteral("REFERENCIA"), QStringLiteral("CODIGO")};
    b.LongCol = {QStringLiteral("247"), QStringLiteral("60"), QStringLiteral("60"),
                 QStringLiteral("40"),  QStringLiteral("60"), QStringLiteral("75")};
    b.Tipos = {QStringLiteral("C"), QStringLiteral("N"), QStringLiteral("N"),
               QStringLiteral("N"), QStringLiteral("R"), QStringLiteral("N")};
    b.Indices = {QStringLiteral("Datos_A2"), QString(), QString(), QString(), QStringLiteral("Datos_A4"),
                 QStringLiteral("Datos_A1")};
    ocupado_ = true;
    platform::guarded([&] { b.Execute(); });  // a look only: the choice is not used
    ocupado_ = false;
}

// F10 in a line box: the calculator's result, rounded to cents, goes into the box.
void TF_Compras::calculadora(QLineEdit* caja)
{
    if (!lineaEditando() || !caja->isEnabled() || caja->isReadOnly()) return;
    bool ok = false;
    const double inicio = caja->text().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    ocupado_ = true;
    const std::optional<double> r = platform::qt::TCalculadora::Calcular(this, ok ? inicio : 0);
    ocupado_ = false;
    caja->setFocus();
    if (!r) return;
    const double v = platform::qt::TCalculadora::AlCentimo(*r);
    if (v == 0) return;
    auto* ligada = qobject_cast<datamodel::forms::TCDBEdit*>(caja);
    if (ligada) platform::guarded([&] { Det().FieldByName(ligada->objectName().toStdString()).SetAsFloat(v); });
    else caja->setText(textoDinero(Money::fromDouble(v)));
}

// --- Browse keys -----------------------------------------------------------------------------

void TF_Compras::onDelete()
{
    if (!open_ || ModoCompra != QStringLiteral("Consulta")) return;
    if (perfil() == 'B') {
        informar(QStringLiteral("Permiso Denegado : \rEste Usuario no esta autorizado para Borrar Albaranes de Compras."));
        return;
    }
    if (Cab().IsEmpty()) {
        informar(QStringLiteral("No se puede Borrar: \rNo hay ninguna compra en la tabla."));
        return;
    }
    QString numero;
    platform::guarded([&] { numero = DeAnsi(::AllTrim(S(Cab(), "N_ALBARAN"))); });
    if (!MD()->ConfirmDeletion(QStringLiteral("Esta seguro de Borrar la compra : ") + numero)) return;
    FiltroDetalles();
    // The lines go first, each putting its stock back; what could not be deleted is said.
    std::string error;
    try {
        Cab().Delete();
    } catch (const platform::EAbort&) {
        // A lock refused: the engine has said which; the user is told what it left.
        error =
            "Otro puesto tiene bloqueada una línea de la compra.\rLas líneas ya borradas han devuelto sus "
            "existencias.";
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "Error desconocido";
    }
    platform::guarded([] { Cab().Refresh(); });
    FiltroDetalles();
    if (!error.empty())
        informar(QStringLiteral("No se ha podido borrar la compra : ") + numero + QStringLiteral("\r") +
                 QString::fromStdString(error));
}

void TF_Compras::onSearch()
{
    if (!open_ || ModoCompra != QStringLiteral("Consulta")) return;
    datamodel::forms::TFBusca1* b = FB_Compras;
    b->Titulo = QStringLiteral("Busqueda en el Fichero de Compras");
    b->Tabla = QStringLiteral("DATOS_PC.DBF");
    b->Indice = QStringLiteral("DATOS_PC.MDX");
    b->Retorno.clear();
    // The file holds no CIF: the column is left out.
    b->Columnas = {QStringLiteral("N_ALBARAN"), QStringLiteral("FECHA"), QStringLiteral("PROVEEDOR")};
    b->Campos = b->Columnas;
    b->LongCol = {QStringLiteral("175"), QStringLiteral("175"), QStringLiteral("175")};
    b->Indices = {QStringLiteral("DATOS_1"), QStringLiteral("DATOS_3"), QStringLiteral("DATOS_2")};
    b->Tipos = {QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("N")};
    b->Registro.clear();
    platform::guarded([&] { b->Execute(); });
    const QString registro = b->Registro.isEmpty() ? QString() : b->Registro.first().trimmed();
    if (registro.isEmpty()) return;
    platform::guarded([&] { Cab().Go(registro.toInt()); });
    FiltroDetalles();
    platform::guarded([] { Det().Refresh(); });
}

// --- Labels ------------------------------------------------------------------------------

void TF_Compras::onDrawer() { btn_etiquetasClick(); }

void TF_Compras::btn_etiquetasClick()
{
    if (!open_ || ModoCompra != QStringLiteral("Consulta") || !ExisteProgramaEtiquetas()) return;
    EtiquetaPorUnidad = MD()->MessageDlg(QStringLiteral("Imprimimos solo una etiqueta por articulo?.\rEn caso "
                                                        "contrario imprimiremos una por unidad.\rImpresión de Etiquetas!"),
                                         platform::qt::mtInformation,
                                         platform::qt::mbYes | platform::qt::mbNo) != platform::qt::mrYes;
    if (EscribirEtiquetas()) LanzarProgramaEtiquetas();
}

bool TF_Compras::EscribirEtiquetas()
{
    std::string fallo;
    if (EscribirEtiquetasCompra(Det(), tablas().TB_ARTICULOS, EtiquetaPorUnidad, &fallo)) return true;
    MD()->MessageDlg(QString::fromStdString(fallo), platform::qt::mtError, platform::qt::mbOK);
    return false;
}

void TF_Compras::onPrint()
{
    if (!open_ || ModoCompra != QStringLiteral("Consulta") || Cab().IsEmpty()) return;
    CabeceraCompra c;
    platform::guarded([&] {
        engine::TDvDbf& cab = Cab();
        c.numero = DeAnsi(::AllTrim(S(cab, "N_ALBARAN")));
        c.nombre = DeAnsi(::AllTrim(S(cab, "NOMBRE")));
        c.cif = DeAnsi(::AllTrim(S(cab, "CIF")));
        c.proveedor = QString::number(I(cab, "PROVEEDOR"));
        int y = 0, m = 0, d = 0;
        platform::decodeDate(cab.FieldByName("FECHA").AsDateTime(), y, m, d);
        c.fecha = QDate(y, m, d);
    });
    engine::TDvDbf& control = tablas().TB_CONTROL;
    platform::guarded([&] {
        control.Open();
        control.FindExact(std::to_string(Menu().AnoTrabajo));
    });
    platform::guarded([&] {
        engine::TDvDbf& det = Det();
        det.First();
        report::DataSetSource fuente(det, QStringLiteral("TB_COMPRAS_DET"));
        Tprn_alb_compra layout(&fuente, c, Menu());
        layout.Dato_CANTIDAD->mask = conDecimales() ? QStringLiteral("###,##0.00") : QStringLiteral("###,##0");
        datamodel::forms::TQRStandardPreview::ShowModal(layout, this);
    });
    platform::guarded([&] { control.Close(); });
}

void TF_Compras::onPrior() { moverLinea(-1); }
void TF_Compras::onNext() { moverLinea(1); }
void TF_Compras::onFirst()
{
    platform::guarded([] { Det().First(); });
}
void TF_Compras::onLast()
{
    platform::guarded([] { Det().Last(); });
}

void TF_Compras::onLeave()
{
    QWidget* w = QApplication::focusWidget();
    if (ModoCompra != QStringLiteral("Edicion")) {
        AccionCompra.clear();
        close();
        return;
    }
    if (w == N_ALBARAN || w == PROVEEDOR) {
        EscapeCabecera = true;
        ocupado_ = true;
        descartarLinea();
        platform::guarded([] {
            if (editando(Cab())) Cab().Cancel();
        });
        AccionCompra.clear();
        PN_CABECERA->setEnabled(false);
        modoConsulta();
        FiltroDetalles();
        ocupado_ = false;
        if (Menu().FocoInsertar) btn_insertar->setFocus();
        return;
    }
    if (w == REFERENCIA && pn_Ref->isVisible()) {
        ocultarAviso();
        return;
    }
    if (w == REFERENCIA || w == DESCRIPCIO || w == COSTOI_EU) {
        CANTIDAD->setFocus();
        return;
    }
    btn_finClick();
}

void TF_Compras::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier, alt = e->modifiers() & Qt::AltModifier;
    if (e->key() == Qt::Key_F8 && ctrl) {
        articulosConPrecios();
        return;
    }
    if (e->key() == Qt::Key_F8 && alt) {
        mantenimientoArticulos();
        return;
    }
    const bool consulta = ModoCompra == QStringLiteral("Consulta");
    switch (e->key()) {
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F10:
    case Qt::Key_F11:
        if (!consulta) return;
        break;
    case Qt::Key_F5:
        if (btn_exportar->isVisible()) btn_exportar->click();
        return;
    case Qt::Key_F7:
        if (consulta) abrirPagos();
        return;
    case Qt::Key_F8: consultaPrecio(); return;
    case Qt::Key_F9: cambiarRapido(!rapido_); return;
    default: break;
    }
    TFormBase::keyPressEvent(e);
}

bool TF_Compras::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (watched == VALOR && lineaEditando()) VALOR->setText(QStringLiteral("S"));
        if (watched == DTO && lineaEditando()) DTO->clear();
    }
    if (e->type() == QEvent::FocusOut && lineaEditando()) {
        if (watched == VALOR) salirValor();
        if (watched == DTO) salirDto();
        if (watched == margen_f) salirMargen();
    }
    if (e->type() != QEvent::KeyPress) return TFormBase::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    const bool enLinea = watched == CANTIDAD || watched == REFERENCIA || watched == DESCRIPCIO || watched == COSTO_EU ||
                         watched == COSTOI_EU || watched == VENTAF_EU || watched == VENTAFI_EU || watched == margen_o ||
                         watched == margen_f || watched == DTO;
    if (watched == REFERENCIA && pn_Ref->isVisible() && k->key() != Qt::Key_Escape) return true;
    if (enLinea && k->key() == Qt::Key_Delete && ctrl) {
        borrarLinea();
        return true;
    }
    if (enLinea && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
        moverLinea(k->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    if (watched == VALOR) {
        const QString t = k->text().toUpper();
        if (t == QStringLiteral("S") || t == QStringLiteral("N")) {
            VALOR->setText(t);
            return true;
        }
        if (!t.isEmpty() && t.at(0).isPrint()) return true;
    }
    if (watched == CANTIDAD && !prefijoLector().isEmpty() && prefijoLector().contains(k->text()) && !k->text().isEmpty()) {
        REFERENCIA->setFocus();
        return true;
    }
    // "N" in VALOR and Enter pass the line as the article filled it.
    if (watched == VALOR && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
        VALOR->text().compare(QStringLiteral("N"), Qt::CaseInsensitive) == 0) {
        CANTIDAD->setFocus();
        return true;
    }
    // Enter in the last price passes the line: the next one starts on the quantity.
    if (watched == VENTAFI_EU && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        CANTIDAD->setFocus();
        return true;
    }
    if (watched == REFERENCIA && k->key() == Qt::Key_Insert) {
        nuevoArticulo();
        return true;
    }
    if (watched == PROVEEDOR && k->key() == Qt::Key_Insert) {
        nuevoProveedor();
        return true;
    }
    if (k->key() == Qt::Key_F10 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (watched == REFERENCIA) BuscarArticulo();
        else if (watched == PROVEEDOR) BuscarProveedor();
        else if (watched == FECHA) MostrarCalendario();
        else if (enLinea && watched != REFERENCIA) calculadora(static_cast<QLineEdit*>(watched));
        else return TFormBase::eventFilter(watched, e);
        return true;
    }
    if (watched == DBGrid1 && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        const int siguiente = DBGrid1->SelectedColumn() + 1;
        if (siguiente < DBGrid1->model()->columnCount()) DBGrid1->SetSelectedColumn(siguiente);
        return true;
    }
    return TFormBase::eventFilter(watched, e);
}

void TF_Compras::closeEvent(QCloseEvent* e)
{
    if (open_ && cabeceraEditando()) {
        informar(
            QStringLiteral("No se puede cerrar la ventana : \rSe está insertando/editando una Compra.\rPara "
                           "fnalizar la Entrada pulse la tecla ESCAPE en cantidad."));
        e->ignore();
        return;
    }
    TFormBase::closeEvent(e);
    if (e->isAccepted()) cerrarTablas();
}

}  // namespace purchasing::forms
