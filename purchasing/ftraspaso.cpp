#include "purchasing/ftraspaso.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <initializer_list>
#include <optional>

#include "datamodel/_func3.h"
#include "datamodel/cajadato.h"
#include "datamodel/cdbedit.h"
#include "datamodel/fbusca1.h"
#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "docmodel/documentoencurso.h"
#include "documents/avisoreferencia.h"
#include "documents/busquedaarticulo.h"
#include "documents/estadolinea.h"
#include "masters/botones.h"
#include "masters/filtros.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/qt/calculadora.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/reportdataset.h"
#include "purchasing/prn_trasp.h"
#include "purchasing/tablasabiertas.h"
#include "purchasing/traspasoaplicacion.h"
#include "purchasing/traspasolectura.h"
#include "purchasing/traspasolineas.h"
#include "purchasing/traspasosalida.h"
#include "shell/copias_soportes.h"
#include "shell/opciones.h"

namespace purchasing::forms {

using documents::forms::CrearAvisoReferencia;
using masters::DeAnsi;
using masters::Menu;
using platform::qt::MD;

namespace {

constexpr int kTiendas = 20;

void aviso(const QString& texto) { MD()->MessageDlg(texto, platform::qt::mtWarning, platform::qt::mbOK); }
void error(const QString& texto) { MD()->MessageDlg(texto, platform::qt::mtError, platform::qt::mbOK); }
void informar(const QString& texto) { MD()->MessageDlg(texto, platform::qt::mtInformation, platform::qt::mbOK); }
bool pregunta(const QString& texto)
{
    return MD()->MessageDlg(texto, platform::qt::mtConfirmation, platform::qt::mbYes | platform::qt::mbNo) ==
           platform::qt::mrYes;
}
QString U(const std::string& utf8) { return QString::fromStdString(utf8); }

// A key button shown and working, or hidden and off.
void mostrar(std::initializer_list<QPushButton*> botones, bool si)
{
    for (QPushButton* b : botones) {
        b->setEnabled(si);
        b->setVisible(si);
    }
}

datamodel::TDM_TABLAS& tablas() { return *datamodel::DM_TABLAS; }
engine::TDvDbf& lineas() { return tablas().TB_TRASPASO; }

bool conDecimales() { return Menu().OpcionesGenerales.Si(shell::Opcion::DecimalesCantidad); }

const QString kErrorSalida = QStringLiteral(
    "Proceso de Salida CON ERRORES!!\rSe ha producido un error en la generacion del disco. Puede ser debido a\run "
    "disco defectuoso, cambie el disco y repita la operacion");
const QString kErrorEntrada = QStringLiteral(
    "Proceso de Entrada CON ERRORES!!\rSe ha producido un error en la recuperacion de datos.\rEl disco parece estar "
    "defectuoso!");

}  // namespace

TF_Traspaso::TF_Traspaso(QWidget* parent) : TFormBase(parent)
{
    // The references' posting rule knows the transfer by this name.
    setObjectName(QStringLiteral("F_Traspaso"));
    setWindowTitle(QStringLiteral("Movimiento de Artículos entre tiendas"));
    buildWidgets();
    buildLayout();
    buildConnections();
    abrirTablas();
    // The lines of a reading some desktop left cut short are not offered.
    if (open_) platform::guarded([] { purchasing::DescartarLecturaCortada(tablas()); });
    if (open_) porLineas();
    ModoConsulta();
}

TF_Traspaso::~TF_Traspaso()
{
    for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
    if (open_ && editando()) platform::guarded([] { lineas().Cancel(); });
    source_.Release();
    cerrarTablas();
}

void TF_Traspaso::buildWidgets()
{
    auto boton = [](QWidget* padre, const char* nombre, const QString& texto) {
        return masters::forms::BotonTecla(padre, nombre, texto, true);
    };
    btn_entrada = boton(this, "btn_entrada", QStringLiteral("F2 - Entrada Mercancia"));
    btn_salida = boton(this, "btn_salida", QStringLiteral("F3 - Salida Mercancia"));
    btn_borrar = boton(this, "btn_borrar", QStringLiteral("F8"));
    btn_disco = boton(this, "btn_disco", QStringLiteral("F9"));
    Btn_Imprimir = boton(this, "Btn_Imprimir", QStringLiteral("F12"));
    Btn_salir = boton(this, "Btn_salir", QStringLiteral("Esc"));

    panelEnvio = new QWidget(this);
    panelEnvio->setObjectName(QStringLiteral("Panel2"));
    auto tiendas = [this](const char* nombre) {
        auto* c = new QComboBox(panelEnvio);
        c->setObjectName(QString::fromLatin1(nombre));
        for (int i = 1; i <= kTiendas; ++i) c->addItem(QStringLiteral("TIENDA %1").arg(i, 2, 10, QLatin1Char('0')));
        c->setCurrentIndex(-1);
        return c;
    };
    tienda_o = tiendas("tienda_o");
    tienda_D = tiendas("tienda_D");
    FECHAOP = new QDateEdit(panelEnvio);
    FECHAOP->setObjectName(QStringLiteral("FECHAOP"));
    FECHAOP->setCalendarPopup(true);
    FECHAOP->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    tarifa = new QComboBox(panelEnvio);
    tarifa->setObjectName(QStringLiteral("bsSkinComboBox1"));
    tarifa->addItems({QStringLiteral("Pasa Todo"), QStringLiteral("Pasa Todo Sin Costos"),
                      QStringLiteral("Pasa solo Tarifa 0"), QStringLiteral("Pasa solo Tarifa 1"),
                      QStringLiteral("Pasa solo Tarifa 2"), QStringLiteral("Pasa solo Tarifa 3"),
                      QStringLiteral("Pasa solo Tarifa 4"), QStringLiteral("Pasa solo Tarifa 5")});
    tarifa->setPlaceholderText(QStringLiteral("Pasa Todo"));
    tarifa->setCurrentIndex(-1);
    CheckOfertas = new QCheckBox(QStringLiteral("Pasar Ofertas fijadas"), panelEnvio);
    CheckOfertas->setObjectName(QStringLiteral("CheckOfertas"));
    btn_seguir = boton(panelEnvio, "btn_seguir", QStringLiteral("OK"));
    btn_seguir->hide();

    pn_entrada = new QWidget(this);
    pn_entrada->setObjectName(QStringLiteral("pn_entrada"));
    cantidad = datamodel::forms::CajaDato(pn_entrada, &source_, "CDBEdit1", "CANTIDAD");
    new masters::forms::TFiltroImporte(cantidad, conDecimales());
    new masters::forms::TLimiteCaracteres(cantidad, conDecimales() ? 7 : 4);
    referencia = datamodel::forms::CajaDato(pn_entrada, &source_, "CDBEdit2", "REFERENCIA");
    referencia->setToolTip(QStringLiteral("[F10] Buscar Artículo"));
    new masters::forms::TFiltroExcluye(referencia, [] { return QStringLiteral("Ww"); });
    new masters::forms::TLimiteCaracteres(referencia, 13);
    descripcion = datamodel::forms::SoloLectura(datamodel::forms::CajaDato(pn_entrada, &source_, "CDBEdit3", "DESCRIPCIO"));
    estadoLinea = new documents::forms::EstadoLinea(pn_entrada);

    rejilla = new platform::qt::TDBGrid(this);
    rejilla->setObjectName(QStringLiteral("DBGrid1"));
    rejilla->setFocusPolicy(Qt::ClickFocus);
    rejilla->SetDataSource(&source_);
    rejilla->SetColumns({{"CANTIDAD", QStringLiteral("Cantidad"), 80},
                         {"REFERENCIA", QStringLiteral("Referencia"), 120},
                         {"DESCRIPCIO", QStringLiteral("Descripción"), 380}});

    btn_ok = boton(this, "btn_ok", QStringLiteral("Datos correctos. Finalizar la operacion"));
    btn_ok->hide();
    pn_Ref = CrearAvisoReferencia(this, "pn_Ref", "¡NO EXISTE ESA REFERENCIA!\n\nPulse ESCAPE para continuar");

    pn_ubicacion = new QGroupBox(QStringLiteral("Ubicación de lo datos"), this);
    pn_ubicacion->setObjectName(QStringLiteral("pn_ubicacion"));
    soporte = shell::CrearListaSoportes(pn_ubicacion, Menu(),
                                        QStringLiteral("Carpeta de los ficheros de Movimientos de Artículos entre tiendas"));
    soporte->setObjectName(QStringLiteral("bsSkinDriveComboBox1"));
    soporte->setCurrentIndex(-1);
    btn_continuar = boton(pn_ubicacion, "bsSkinButton1", QStringLiteral("Continuar"));
    pn_ubicacion->hide();

    StatusSentido = new QLabel(this);
    StatusSentido->setObjectName(QStringLiteral("StatusSentido"));
    StatusActividad = new QLabel(this);
    StatusActividad->setObjectName(QStringLiteral("StatusActividad"));
    FBusca_Art = new datamodel::forms::TFBusca1(this);
    FBusca_Art->setObjectName(QStringLiteral("FBusca_Art"));
}

void TF_Traspaso::buildLayout()
{
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {btn_entrada, btn_salida, btn_borrar, btn_disco, Btn_Imprimir, Btn_salir}) botones->addWidget(b);
    botones->addStretch(1);

    auto* eleccion = new QHBoxLayout;
    auto etiqueta = [](QWidget* padre, const QString& t) { return new QLabel(t, padre); };
    eleccion->addWidget(etiqueta(panelEnvio, QStringLiteral("desde :")));
    eleccion->addWidget(tienda_o);
    eleccion->addWidget(etiqueta(panelEnvio, QStringLiteral("hasta :")));
    eleccion->addWidget(tienda_D);
    eleccion->addWidget(etiqueta(panelEnvio, QStringLiteral("Fecha Op. :")));
    eleccion->addWidget(FECHAOP);
    auto* filaTarifa = new QHBoxLayout;
    filaTarifa->addWidget(etiqueta(panelEnvio, QStringLiteral("Tarifa :")));
    filaTarifa->addWidget(tarifa, 1);
    filaTarifa->addWidget(CheckOfertas);
    filaTarifa->addWidget(btn_seguir);
    auto* panel = new QVBoxLayout(panelEnvio);
    panel->addLayout(eleccion);
    panel->addLayout(filaTarifa);

    auto* fila = new QHBoxLayout(pn_entrada);
    fila->addWidget(etiqueta(pn_entrada, QStringLiteral("Cantidad :")));
    cantidad->setFixedWidth(70);
    fila->addWidget(cantidad);
    fila->addWidget(etiqueta(pn_entrada, QStringLiteral("Referencia :")));
    referencia->setFixedWidth(120);
    fila->addWidget(referencia);
    fila->addWidget(descripcion, 1);
    fila->addWidget(estadoLinea);

    auto* ubicacion = new QVBoxLayout(pn_ubicacion);
    for (const char* texto : {"Por favor selecciones la ubicación (unidad lógica) donde",
                              "realizamos / restauramos los fichero de Movimientos de ", "Artículos entre tiendas."})
        ubicacion->addWidget(etiqueta(pn_ubicacion, QString::fromUtf8(texto)));
    ubicacion->addWidget(soporte);
    ubicacion->addWidget(btn_continuar);

    auto* estado = new QHBoxLayout;
    estado->addWidget(StatusSentido, 1);
    estado->addWidget(StatusActividad, 1);

    auto* v = new QVBoxLayout(this);
    v->addLayout(botones);
    v->addWidget(panelEnvio);
    v->addWidget(pn_entrada);
    v->addWidget(rejilla, 1);
    v->addWidget(btn_ok);
    v->addWidget(pn_ubicacion);
    v->addLayout(estado);
    resize(640, 485);
    QWidget::setTabOrder(cantidad, referencia);
}

void TF_Traspaso::buildConnections()
{
    source_.SetAutoEdit(false);
    source_.SetDataSet(&lineas());
    source_.OnStateChange = [this](platform::DataSource&) { estadoLinea->Seguir(source_.State()); };
    connect(btn_entrada, &QPushButton::clicked, this, [this] { btn_entradaClick(); });
    connect(btn_salida, &QPushButton::clicked, this, [this] { btn_salidaClick(); });
    connect(btn_borrar, &QPushButton::clicked, this, [this] { btn_borrarClick(); });
    connect(btn_disco, &QPushButton::clicked, this, [this] { btn_discoClick(); });
    connect(Btn_Imprimir, &QPushButton::clicked, this, [this] { Btn_ImprimirClick(); });
    connect(Btn_salir, &QPushButton::clicked, this, [this] { onLeave(); });
    connect(btn_seguir, &QPushButton::clicked, this, [this] { btn_seguirClick(); });
    connect(btn_continuar, &QPushButton::clicked, this, [this] { btn_continuarClick(); });
    connect(btn_ok, &QPushButton::clicked, this, [this] { btn_okClick(); });
    connect(referencia, &datamodel::forms::TCDBEdit::enter, this, [this] { EntrarReferencia(); });
    connect(referencia, &datamodel::forms::TCDBEdit::exit, this, [this] { salirReferencia(); });
    for (QWidget* w :
         {static_cast<QWidget*>(cantidad), static_cast<QWidget*>(referencia), static_cast<QWidget*>(descripcion)})
        w->installEventFilter(this);
    teclas_.panel(pn_entrada);
    crearTeclas();
}

void TF_Traspaso::abrirTablas()
{
    datamodel::TDM_TABLAS& dm = tablas();
    const std::string fallo = AbrirEnOrden({
        {Apertura(dm.TB_FAMILIAS), "Se ha producido un Error: \rNo se puede abrir el Fichero de Familias de Articulos"},
        {Apertura(dm.TB_REFERENCIA, "Datos_2"), "Se ha producido un Error :\rNo se puede abrir el Fichero de Referencias"},
        {Apertura(dm.TB_ARTICULOS, "Datos_a1"), "Se ha producido un Error: \rNo se puede abrir el Fichero de Articulos"},
        {Apertura(dm.TB_PROVEEDORES), "Se ha producido un Error: \rNo se puede abrir el Fichero de Proveedores"},
        {Apertura(dm.TB_TRASPASO), "Se ha producido un Error: \rNo se puede abrir el Fichero de Movimientos"},
    });
    if (!fallo.empty()) {
        informar(QString::fromStdString(fallo));
        StatusActividad->setText(QStringLiteral(" Error: Tabla cerrada"));
        cerrarTablas();
        return;
    }
    open_ = true;
}

void TF_Traspaso::cerrarTablas()
{
    if (closed_) return;
    closed_ = true;
    datamodel::TDM_TABLAS& dm = tablas();
    CerrarTablas({&dm.TB_PROVEEDORES, &dm.TB_ARTICULOS, &dm.TB_REFERENCIA, &dm.TB_FAMILIAS, &dm.TB_TRASPASO});
}

void TF_Traspaso::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    const platform::DateTime f = Menu().FechaTrabajo;
    int a = 0, m = 0, d = 0;
    platform::decodeDate(f, a, m, d);
    FECHAOP->setDate(QDate(a, m, d));
    if (!open_) QTimer::singleShot(0, this, [this] { close(); });
}

bool TF_Traspaso::editando() const { return isEditState(lineas().State()); }
bool TF_Traspaso::navegando() const { return open_ && !editando(); }

// F8 and F9 by the lines the table holds: F9 only for outgoing ones; incoming ones are
// offered "Datos correctos" and F8 instead.
void TF_Traspaso::porLineas()
{
    SentidoLineas sentido = SentidoLineas::Ninguno;
    platform::guarded([&] { sentido = SentidoDeLineas(lineas()); });
    const bool hay = sentido != SentidoLineas::Ninguno;
    mostrar({btn_borrar}, hay);
    const bool salida = sentido == SentidoLineas::Salida;
    mostrar({btn_disco}, salida);
    btn_ok->setVisible(sentido == SentidoLineas::Entrada && mode() != Mode::Edicion);
}

void TF_Traspaso::ModoConsulta()
{
    setMode(Mode::Consulta);
    source_.SetAutoEdit(false);
    pn_entrada->hide();
    pn_Ref->hide();
    mostrar({btn_entrada, btn_salida}, true);
    porLineas();
}

void TF_Traspaso::ModoEdicion()
{
    setMode(Mode::Edicion);
    source_.SetAutoEdit(true);
    pn_entrada->show();
    mostrar({btn_entrada, btn_salida}, false);
    btn_ok->hide();
}

// Lines of an incoming transfer block both directions; an outgoing one's block receiving.
bool TF_Traspaso::lineasPendientes(bool salida)
{
    SentidoLineas sentido = SentidoLineas::Ninguno;
    platform::guarded([&] { sentido = SentidoDeLineas(lineas()); });
    if (sentido == SentidoLineas::Salida && !salida) {
        error(
            QStringLiteral("Error en la operación!!\rHay mercancias pendientes de salir,\rFinalice primero la salida "
                           "de mercancias."));
        return true;
    }
    if (sentido == SentidoLineas::Entrada) {
        error(
            QStringLiteral("Error en la operación!!\rHay mercancias pendientes de entrar,\rFinalice primero la "
                           "entrada de mercancias."));
        return true;
    }
    return false;
}

// The shops and options to choose, then OK.
void TF_Traspaso::empezarSentido(const QString& sentido, const QString& texto)
{
    panelEnvio->setEnabled(true);
    SentidoTraspaso = sentido;
    btn_seguir->show();
    StatusSentido->setText(texto);
    tienda_o->setFocus();
}

void TF_Traspaso::btn_salidaClick()
{
    if (!navegando() || mode() == Mode::Edicion || lineasPendientes(true)) return;
    mostrar({btn_entrada, btn_salida}, false);
    porLineas();
    empezarSentido(QStringLiteral("S"), QStringLiteral(" Salida de Mercancias."));
}

void TF_Traspaso::btn_entradaClick()
{
    if (!navegando() || mode() == Mode::Edicion || lineasPendientes(false)) return;
    mostrar({btn_entrada, btn_salida, btn_disco}, false);
    empezarSentido(QStringLiteral("E"), QStringLiteral(" Entrada de Mercancias."));
}

void TF_Traspaso::btn_seguirClick()
{
    if (tienda_o->currentIndex() < 0 || tienda_D->currentIndex() < 0) {
        aviso(
            QStringLiteral("Datos Incompletos!! \rAntes de seguir con la operacion\rdebe seleccionar la tienda "
                           "origen y destino."));
        tienda_o->setFocus();
        return;
    }
    const bool salida = SentidoTraspaso == QLatin1String("S");
    if (salida && tarifa->currentIndex() < 0) {
        aviso(
            QStringLiteral("Datos Incompletos!! \rAntes de seguir con la operacion\rdebe seleccionar la tarifa a "
                           "traspazar."));
        tarifa->setFocus();
        return;
    }
    btn_seguir->hide();
    panelEnvio->setEnabled(false);
    if (!salida) {
        pn_ubicacion->show();
        soporte->setFocus();
        return;
    }
    platform::guarded([&] {
        if (lineas().IsEmpty()) lineas().Append();
        else lineas().Edit();
    });
    ModoEdicion();
    cantidad->setFocus();
}

void TF_Traspaso::EntrarReferencia()
{
    if (mode() != Mode::Edicion || editando()) return;
    platform::guarded([&] { lineas().Edit(); });
}

void TF_Traspaso::salirReferencia()
{
    if (mode() != Mode::Edicion || !editando() || QApplication::activeWindow() != window()) return;
    if (QApplication::focusWidget() == cantidad) return;
    if (pn_Ref->isVisible()) {
        QTimer::singleShot(0, referencia, [this] { referencia->setFocus(); });
        return;
    }
    std::string codigo;
    platform::guarded([&] { codigo = ::AllTrim(lineas().FieldByName("REFERENCIA").AsString()); });
    if (codigo.empty()) {
        QTimer::singleShot(0, referencia, [this] { referencia->setFocus(); });
        return;
    }
    elegirReferencia(codigo);
}

// The line takes the article of the reference and is posted (the data module prices it
// by the tariff option), and the next line starts.
void TF_Traspaso::elegirReferencia(const std::string& codigo)
{
    datamodel::TDM_TABLAS& dm = tablas();
    bool hallado = false;
    const bool posted = platform::guarded([&] {
        if (documents::ArticuloDeReferencia(codigo) != documents::ArticuloHallado::Hallado) return;
        hallado = true;
        engine::TDvDbf& a = dm.TB_ARTICULOS;
        engine::TDvDbf& l = lineas();
        auto copia = [&](const char* campo) { l.FieldByName(campo).SetValue(a.FieldByName(campo).Value()); };
        l.FieldByName("DISCO").SetAsString(std::to_string(tarifa->currentIndex()));
        l.FieldByName("DISCO1").SetAsString(CheckOfertas->isChecked() ? "1" : "0");
        for (const char* campo : {"CODIGO", "FAMILIA", "REFERENCIA", "REF_SECUN", "DESCRIPCIO", "IVA"}) copia(campo);
        l.FieldByName("TIENDA_O").SetAsString(masters::AAnsi(tienda_o->currentText()));
        l.FieldByName("TIENDA_D").SetAsString(masters::AAnsi(tienda_D->currentText()));
        const QDate f = FECHAOP->date();
        l.FieldByName("FECHA").SetAsDateTime(platform::encodeDate(f.year(), f.month(), f.day()));
        for (const char* campo : {"TALLA", "COLOR", "DISENO", "MEDIDA", "TARA", "ETIQUETA"}) copia(campo);
        l.FieldByName("TIPO").SetAsString(a.FieldByName("TIPO").AsString().substr(0, 2));
        l.Post();
        l.Append();
    });
    if (hallado) {
        // A refused post leaves the line as typed, to be taken again from its reference.
        QWidget* siguiente = posted ? static_cast<QWidget*>(cantidad) : referencia;
        QTimer::singleShot(0, siguiente, [siguiente] { siguiente->setFocus(); });
        return;
    }
    documents::forms::ReferenciaNoHallada(pn_Ref, this, lineas(), referencia);
}

void TF_Traspaso::BuscarArticulo()
{
    const QString elegida = documents::BuscarReferencia(*FBusca_Art);
    if (elegida.isEmpty()) return;
    // The line takes the article now; it is posted when the box is left.
    datamodel::TDM_TABLAS& dm = tablas();
    platform::guarded([&] {
        if (documents::ArticuloDeReferencia(masters::AAnsi(elegida)) != documents::ArticuloHallado::Hallado) return;
        if (!editando()) lineas().Edit();
        for (const char* campo : {"CODIGO", "FAMILIA", "REFERENCIA", "REF_SECUN", "DESCRIPCIO", "COSTO_EU", "TALLA", "COLOR",
                                  "DISENO", "IVA", "MEDIDA", "TARA", "ETIQUETA"})
            lineas().FieldByName(campo).SetValue(dm.TB_ARTICULOS.FieldByName(campo).Value());
        lineas().FieldByName("TIPO").SetAsString(dm.TB_ARTICULOS.FieldByName("TIPO").AsString().substr(0, 2));
    });
}

// F10 in the quantity box: a result other than 0 becomes the line's quantity.
void TF_Traspaso::calculadora()
{
    if (!editando()) return;
    bool ok = false;
    const double inicio = cantidad->text().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    const std::optional<double> r = platform::qt::TCalculadora::Calcular(this, ok ? inicio : 0);
    cantidad->setFocus();
    if (!r || *r == 0) return;
    platform::guarded([&] { lineas().FieldByName("CANTIDAD").SetAsFloat(platform::qt::TCalculadora::AlCentimo(*r)); });
}

void TF_Traspaso::moverLinea(int paso) { docmodel::MoverLinea(lineas(), paso); }

void TF_Traspaso::borrarLinea()
{
    QString texto;
    platform::guarded([&] { texto = DeAnsi(lineas().FieldByName("DESCRIPCIO").AsString()); });
    if (!MD()->ConfirmDeletion(QStringLiteral("Esta seguro de Borrar el Articulo : \r") + texto)) return;
    platform::guarded([&] {
        if (lineas().State() == platform::DataSetState::Insert) lineas().Cancel();
        else {
            if (editando()) lineas().Cancel();
            lineas().Delete();
        }
    });
    cantidad->setFocus();
}

void TF_Traspaso::btn_finClick()
{
    platform::guarded([&] {
        if (editando()) lineas().Cancel();
    });
    panelEnvio->setEnabled(true);
    StatusActividad->setText(QStringLiteral(" Consultando un registro"));
    ModoConsulta();
}

void TF_Traspaso::btn_discoClick()
{
    if (!navegando() || !btn_disco->isEnabled()) return;
    SentidoTraspaso = QStringLiteral("S");
    if (!pregunta(QStringLiteral("Vamos a proceder al trasvase de los datos al disco.\rPor favor ... Introduzca el "
                                 "disco en la unidad.\rDesea continuar con el proceso?")))
        return;
    pn_ubicacion->show();
    soporte->setFocus();
}

void TF_Traspaso::btn_continuarClick()
{
    const std::string carpeta = shell::SoporteElegido(soporte);
    if (carpeta.empty()) {
        aviso(
            QStringLiteral("Datos Incompletos!! \rAntes de seguir con la operacion\rdebe seleccionar la ubicación "
                           "de los datos."));
        soporte->setFocus();
        return;
    }
    pn_ubicacion->hide();
    rejilla->setFocus();
    if (SentidoTraspaso == QLatin1String("S")) GenerarDisco(carpeta);
    else LeerDisco(carpeta);
}

void TF_Traspaso::GenerarDisco(const std::string& carpeta)
{
    DatosSalida d;
    d.carpeta = carpeta;
    d.dirAplicacion = Menu().DirAplicacion;
    d.fechaTrabajo = Menu().FechaTrabajo;
    // The shop chosen now, else (lines left from another opening) the one they were typed for.
    int destino = tienda_D->currentIndex();
    if (destino < 0)
        platform::guarded([&] {
            lineas().First();
            destino = tienda_D->findText(DeAnsi(::AllTrim(lineas().FieldByName("TIENDA_D").AsString())));
        });
    d.tiendaDestino = destino < 0 ? 0 : destino;
    StatusActividad->setText(QStringLiteral(" Generando el disco"));
    ResultadoSalida r;
    lineas().DisableControls();
    platform::guarded([&] { r = purchasing::GenerarDisco(tablas(), d); });
    platform::guarded([] { lineas().EnableControls(); });
    if (!r.hecho) {
        error(kErrorSalida + QStringLiteral("\r") + U(r.error));
        StatusActividad->clear();
        porLineas();
        return;
    }
    ModoConsulta();
    informar(QStringLiteral("Proceso concluido!!\rHa finalizado el proceso de generacion del disco"));
    porLineas();
    close();
}

void TF_Traspaso::LeerDisco(const std::string& carpeta)
{
    if (!pregunta(QStringLiteral("Vamos a proceder a recuperar los datos del disco.\rDesea continuar con el proceso?"))) {
        ModoConsulta();
        return;
    }
    DatosEntrada d;
    d.carpeta = carpeta;
    d.dirAplicacion = Menu().DirAplicacion;
    d.fechaTrabajo = Menu().FechaTrabajo;
    // The same set read again would raise the stock again.
    std::string copia;
    platform::guarded([&] { copia = CopiaRecibidaIgual(d); });
    if (!copia.empty() &&
        !MD()->ConfirmDefaultNo(QStringLiteral("Este traspaso ya se ha recibido:\rlos datos de ") + U(carpeta) +
                                QStringLiteral(" son los de la copia ") + U(copia) +
                                QStringLiteral(" de traspasos.\rSi lo recibe otra vez las existencias subirán otra "
                                               "vez.\r¿Desea recibirlo otra vez?"))) {
        ModoConsulta();
        return;
    }
    ResultadoLectura r;
    platform::guarded([&] { r = purchasing::LeerDisco(tablas(), d); });
    ModoConsulta();
    if (!r.hecho) error(kErrorEntrada + QStringLiteral("\r") + U(r.error));
}

void TF_Traspaso::btn_okClick()
{
    if (!navegando() || !btn_ok->isVisible()) return;
    StatusActividad->setText(QStringLiteral(" Actualizando articulos"));
    ResultadoAplicacion r;
    lineas().DisableControls();
    platform::guarded([&] { r = AplicarTraspaso(tablas(), Menu().AnoTrabajo); });
    platform::guarded([] { lineas().EnableControls(); });
    ModoConsulta();
    if (!r.hecho) {
        error(QStringLiteral("Proceso de Entrada CON ERRORES!!\r") + U(r.error) +
              QStringLiteral("\rLas líneas sin aplicar siguen en pantalla."));
        return;
    }
    informar(
        QStringLiteral("Operacion finalizada!!\rLa operacion de entrada de mercancias ha finalizado.,\rHemos "
                       "actualizado su fichero de articulos."));
}

void TF_Traspaso::btn_borrarClick()
{
    if (!navegando() || !btn_borrar->isEnabled()) return;
    if (!pregunta(QStringLiteral("Borrado de los datos actuales.\rVamos a proceder a borrar los datos que tiene "
                                 "actualmente en pantalla.\rDesea continuar con el proceso?")))
        return;
    SentidoLineas sentido = SentidoLineas::Ninguno;
    platform::guarded([&] { sentido = SentidoDeLineas(lineas()); });
    if (platform::guarded([] { VaciarLineas(lineas()); }) && sentido == SentidoLineas::Entrada)
        platform::deleteFile(ReferenciasRecibidas(tablas()));
    porLineas();
}

void TF_Traspaso::Btn_ImprimirClick()
{
    if (!navegando()) return;
    platform::guarded([&] {
        if (lineas().IsEmpty()) return;
        lineas().First();
        report::DataSetSource fuente(lineas(), QStringLiteral("TB_TRASPASO"));
        Tprn_traspazo listado(&fuente, Menu());
        datamodel::forms::TQRStandardPreview::ShowModal(listado, this);
    });
}

void TF_Traspaso::onSearch() {}

void TF_Traspaso::onPrior() { moverLinea(-1); }
void TF_Traspaso::onNext() { moverLinea(1); }
void TF_Traspaso::onFirst()
{
    platform::guarded([] {
        if (!isEditState(lineas().State())) lineas().First();
    });
}
void TF_Traspaso::onLast()
{
    platform::guarded([] {
        if (!isEditState(lineas().State())) lineas().Last();
    });
}

void TF_Traspaso::onLeave()
{
    if (mode() != Mode::Edicion) {
        close();
        return;
    }
    if (QApplication::focusWidget() == referencia) {
        if (pn_Ref->isVisible()) {
            pn_Ref->hide();
            referencia->clear();
        } else {
            cantidad->setFocus();
        }
        return;
    }
    btn_finClick();
}

void TF_Traspaso::keyPressEvent(QKeyEvent* e)
{
    // The function keys act only while no line is being typed into.
    switch (e->key()) {
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F8:
    case Qt::Key_F9:
    case Qt::Key_F12:
        e->accept();
        if (!navegando()) return;
        if (e->key() == Qt::Key_F8) btn_borrarClick();
        else if (e->key() == Qt::Key_F9) btn_discoClick();
        else TFormBase::keyPressEvent(e);
        return;
    case Qt::Key_F10:
    case Qt::Key_F11: e->accept(); return;
    default: break;
    }
    TFormBase::keyPressEvent(e);
}

// The keys of the line's boxes, first match wins.
void TF_Traspaso::crearTeclas()
{
    using documents::forms::Tecla;
    using documents::forms::TeclaActo;
    const Qt::KeyboardModifiers ninguno = Qt::NoModifier;
    // Nothing is typed over the notice; Esc takes it away.
    teclas_.agregar({"CDBEdit2", Qt::Key_Escape, ninguno, [this](QObject*) {
                         if (!pn_Ref->isVisible()) return false;
                         pn_Ref->hide();
                         referencia->clear();
                         return true;
                     }});
    teclas_.agregar({"CDBEdit2", 0, ninguno, [this](QObject*) { return pn_Ref->isVisible(); }});
    teclas_.agregar({nullptr, Qt::Key_Delete, Qt::ControlModifier, [this](QObject*) {
                         borrarLinea();
                         return true;
                     }});
    teclas_.agregar(TeclaActo(nullptr, Qt::Key_Up, [this] { moverLinea(-1); }));
    teclas_.agregar(TeclaActo(nullptr, Qt::Key_Down, [this] { moverLinea(1); }));
    // The reader's prefix goes to the reference and is not kept.
    teclas_.agregar(TeclaActo("CDBEdit1", Qt::Key_W, [this] { referencia->setFocus(); }));
    teclas_.agregar(TeclaActo("CDBEdit1", Qt::Key_F10, [this] { calculadora(); }));
    teclas_.agregar(TeclaActo("CDBEdit2", Qt::Key_F10, [this] { BuscarArticulo(); }));
    // Enter (or Tab) after the reference takes the line, as leaving the box by a click
    // does; moved on to the next box, the focus would wrap round to the quantity, which
    // leaving the reference takes for going back.
    teclas_.agregar(TeclaActo("CDBEdit2", Tecla::kEnterTab, [this] {
        if (mode() != Mode::Edicion || !editando()) return;
        platform::guarded([] { lineas().UpdateRecord(); });
        salirReferencia();
    }));
}

bool TF_Traspaso::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && teclas_.atender(watched, *static_cast<QKeyEvent*>(e))) return true;
    return TFormBase::eventFilter(watched, e);
}

void TF_Traspaso::closeEvent(QCloseEvent* e)
{
    if (open_ && editando() && isVisible()) {
        aviso(QStringLiteral("No se puede cerrar la ventana : \rSe está insertando/editando un registro."));
        e->ignore();
        return;
    }
    TFormBase::closeEvent(e);
    if (e->isAccepted()) cerrarTablas();
}

}  // namespace purchasing::forms
