#include "purchasing/fcompras.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <vector>

#include "datamodel/_func3.h"
#include "datamodel/cajadato.h"
#include "datamodel/cdbedit.h"
#include "datamodel/fbusca1.h"
#include "datamodel/recnolbl.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "documents/avisoreferencia.h"
#include "engine/check.h"
#include "engine/filtertext.h"
#include "masters/anidado.h"
#include "masters/botones.h"
#include "masters/ffproveedores.h"
#include "masters/filtros.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/qt/areadesplazable.h"
#include "platform/qt/calendario.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/filabotones.h"
#include "platform/qt/messagebox.h"

#include "purchasing/articulocompra.h"
#include "purchasing/etiquetas.h"
#include "purchasing/fcompras_comun.h"
#include "purchasing/tablasabiertas.h"

namespace purchasing::forms {

using documents::forms::CrearAvisoReferencia;

using namespace compra;

namespace {

constexpr int kAnchoNumero = 15;

std::string clave(const std::string& numero)
{
    std::string k = numero.substr(0, std::min<std::size_t>(numero.size(), kAnchoNumero));
    k.resize(kAnchoNumero, ' ');
    return k;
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
    cabecera_.Release();
    lineas_.Release();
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
    btn_exportar->setToolTip(QStringLiteral("Importar entrada de Mercancias desde un fichero externos (diskete)"));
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
    // The quantity is typed over, never appended to: the 0 of a new line, or the
    // quantity of a line brought back to change it, shows selected however the box is entered.
    CANTIDAD->SetSeleccionAlEntrar(true);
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

    rejilla = new platform::qt::TDBGrid(this);
    rejilla->setObjectName(QStringLiteral("DBGrid1"));
    rejilla->setFocusPolicy(Qt::ClickFocus);
    rejilla->SetDataSource(&lineas_);
    rejilla->SetColumns({{"CANTIDAD", QStringLiteral("Uds."), 50},
                         {"REFERENCIA", QStringLiteral("Referencia"), 100},
                         {"DESCRIPCIO", QStringLiteral("Artículo"), 300},
                         {"COSTO_EU", QStringLiteral("Costo"), 70},
                         {"COSTOI_EU", QStringLiteral("Costo+Imp."), 76},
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
    QHBoxLayout* botones = platform::qt::FilaBotones({Btn_salir, btn_insertar, Btn_borrar, Btn_modificar, btn_exportar,
                                                      btn_pago, btn_articulos, btn_a_rapido, btn_d_rapido, Btn_Busca,
                                                      Btn_Imprimira, btn_etiquetas});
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
    v->addWidget(rejilla, 1);
    auto* pie = new QHBoxLayout;
    pie->addWidget(PN_PROVEEDOR, 1);
    pie->addWidget(lb_recargo);
    v->addLayout(pie);
    v->addLayout(barra_.fila);
    resize(800, 544);
    // Designed at the screen's full width: room is left for the window's frame.
    platform::qt::AcotarAPantalla(this);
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
    connect(REFERENCIA, &Caja::enter, this, [this] { EntrarReferencia(); });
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
                                         COSTOI_EU, DTO, margen_o, margen_f, VENTAF_EU, VENTAFI_EU, rejilla})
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
    setMode(Mode::Consulta);
    PN_CABECERA->setEnabled(false);
    for (QWidget* w : {PN_LINEA, PN_PROVEEDOR, pn_Ref, static_cast<QWidget*>(lb_recargo)}) w->hide();
    rejilla->setEnabled(true);
    for (QPushButton* b : {btn_insertar, Btn_borrar, Btn_modificar, btn_pago, Btn_Busca, Btn_Imprimira}) b->setVisible(true);
    // The labels go to the label program only: without it the button is not offered.
    btn_etiquetas->setVisible(ExisteProgramaEtiquetas());
    btn_exportar->setVisible(perfil() == 'M');
    estado(QStringLiteral(" Consultando un registro"));
}

void TF_Compras::modoEdicion()
{
    setMode(Mode::Edicion);
    PN_CABECERA->setEnabled(true);
    PN_LINEA->show();
    PN_PROVEEDOR->show();
    lb_recargo->setVisible(Menu().AplicaRecargo == "S");
    rejilla->setEnabled(false);
    for (QPushButton* b :
         {btn_insertar, Btn_borrar, Btn_modificar, btn_exportar, btn_pago, Btn_Busca, Btn_Imprimira, btn_etiquetas})
        b->setVisible(false);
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
    if (!open_ || mode() != Mode::Consulta) return;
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
    if (!open_ || mode() != Mode::Consulta) return;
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
            // Posted with no range set: a line that left the old number's range as it was
            // written would take the table off it before the purchase-line rules read it
            // back, and its article would get its quantity back without receiving it again.
            det.SetWhileTo("");
            det.Go(rec);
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
