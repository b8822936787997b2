/*
 * Imports a wholesaler's purchase file through a window: a registered reader fills the work table
 * F_Des_det, the user corrects its lines in a grid, and a registered function books them. Readers
 * and booking function sit in static registries and must be registered before their buttons are
 * pressed. A reading and a recovery share the same steps, empezarRevision, mostrarRevision and
 * terminarRevision, and which buttons are visible and whether the grid is enabled serve as the
 * window's state. Corrections to a line end in postearLinea, whose Post sets the marks through
 * BeforePost and then reopens the table. The article tables belong to the shared DM_TABLAS; the
 * constructor opens them and cerrarTablas closes them once.
 */
#include "purchasing/f_ayala.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

#include "datamodel/_func3.h"
#include "datamodel/bleeper.h"
#include "datamodel/fbusca1.h"
#include "datamodel/udatos.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/core/files.h"
#include "platform/qt/areadesplazable.h"
#include "platform/qt/calculadora.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/dbtext.h"
#include "platform/qt/messagebox.h"
#include "purchasing/etiquetas.h"
#include "purchasing/filamayorista.h"
#include "shell/formregistry.h"

namespace purchasing::forms {

using masters::DeAnsi;
using masters::Menu;
using platform::DataSetState;
using platform::qt::MD;

namespace {

// Grid columns: field, title, width; the editable ones are the reference, the margin,
// the new price and the four marks.
struct Columna {
    const char* campo;
    const char* titulo;
    int ancho;
    // Decides whether a printable key opens the cell editor. F10 is handled before this is looked
    // at.
    bool editable;
};
constexpr Columna kColumnas[] = {
    {"REFERENCIA", "Referencia", 85, true},
    {"DESCRIPCIO", "Descripción Articulo", 110, false},
    {"CANTIDAD", "Uds.", 40, false},
    {"COSTOI_EU", "Costo Nvo", 70, false},
    {"COSTOOI_EU", "Costo Act.", 70, false},
    {"BENEFICIO", "%", 25, true},
    {"PVP_N_EU", "PVP_Nvo.", 64, true},
    {"PVP_O_EU", "PVP Act.", 64, false},
    {"VALOR1", "1", 10, true},
    {"VALOR2", "2", 10, true},
    {"VALOR3", "3", 10, true},
    {"VALOR4", "4", 10, true},
};
// Positions in kColumnas, which are also the grid's column numbers. They must change together with
// the order of that array.
constexpr int kColReferencia = 0;
constexpr int kColMargen = 5;
constexpr int kColPrecio = 6;

// A wholesaler as offered in the combo: its entry, the window title while its file is read, and
// the name its reader is registered under. A null `lector` means the reader depends on the file's
// extension.
struct Mayorista {
    const char* texto;
    const char* caption;
    const char* lector;
};
// The combo is filled in this order and its index is used to come back here. NombreLector also
// singles out entry 2 by number, so inserting a wholesaler before it means changing that test.
constexpr Mayorista kMayoristas[] = {
    {"Ayala           ", " Importando datos de Ayala (Utrera - Sevilla)", "LeerAyala"},
    {"Cash Barea ", " Importando datos de Cash Barea (Sevilla)", "LeerCashBarea"},
    {"Grupo Distribución Andaluza", " Importando datos de Grupo Distribución Andaluza", nullptr},
    {"Covaldroper Coop. V. (Valencia)", " Importando datos de Covaldroper Coop. V. (Valencia)", "LeerCovaldroper"},
    {"Fichero Generado por VENDARO_LOCAL", " Importando datos de VENDARO_LOCAL", "LeerFicheroPropio"},
    {"Cash & CarryHuelva Vidal Europa S.A.", " Cash & CarryHuelva Vidal Europa S.A.", "LeerVidal"},
    {"Grupo ALSARA. SCD San Rafael", " Grupo ALSARA. S.C.D. San Rafael", "LeerAlsara"},
    {"Caro Ruiz S.A. (Merkasur)", " Importando datos de Caro Ruiz S.L. - Merkasur", "LeerCaroRuiz"},
    {"Ramirez Santos S.A (Cordoba/Jaen)", " Importando datos de Ramirez Santos S.A. (Cordoba/Jaen)", "LeerRamirezSantos"},
};

const QString kTitulo = QStringLiteral(" Modulo de Importación de Datos ");
const char* const kErrorLectura = "Error de Apertura : \rSe ha producido un error al abrir las tablas.";

// The map lives inside the function so that it is built on first use, even if a reader registers
// itself while the program's static objects are still being constructed.
std::map<std::string, Tf_ayala::Lector>& lectores()
{
    static std::map<std::string, Tf_ayala::Lector> l;
    return l;
}
// Empty until a booking function is registered; btn_importarClick tests for that before calling
// it.
Tf_ayala::Trasvase& trasvase()
{
    static Tf_ayala::Trasvase t;
    return t;
}

// DM_TABLAS must exist for the whole life of the window, its destructor included, since that one
// closes the tables through here.
datamodel::TDM_TABLAS& tablas() { return *datamodel::DM_TABLAS; }

void aviso(const char* texto) { MD()->MessageDlg(QString::fromUtf8(texto), platform::qt::mtWarning, platform::qt::mbOK); }
void error(const QString& texto) { MD()->MessageDlg(texto, platform::qt::mtError, platform::qt::mbOK); }

QString dinero(double v) { return QString::fromStdString(platform::formatFloat("##,###,##0.00", v)); }

// `nombre` may be null for captions that nobody looks up later.
QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto = {})
{
    auto* l = new QLabel(texto, padre);
    if (nombre) l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    // With focus by Tab alone, a click on a button does not take the focus away from the grid or
    // from an open cell editor.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

}  // namespace

// Registering a name again replaces the earlier reader.
void Tf_ayala::RegistrarLector(const std::string& nombre, Lector lector) { lectores()[nombre] = std::move(lector); }
void Tf_ayala::RegistrarTrasvase(Trasvase t) { trasvase() = std::move(t); }
// Puts the registries back to their starting state, with no readers and no booking function, and
// restores the real delay of the margin panel.
void Tf_ayala::OlvidarServicios()
{
    lectores().clear();
    trasvase() = nullptr;
    EsperaMargen() = [](int ms) { ::Delay(ms); };
}
// Returned by reference so that a caller can put another wait in place of the real delay.
std::function<void(int)>& Tf_ayala::EsperaMargen()
{
    static std::function<void(int)> espera = [](int ms) { ::Delay(ms); };
    return espera;
}

// Finds the name of the reader for a combo index and a file. For entry 2 the last three characters
// of the path decide, in either case: "pedido.csv" gives "LeerCsvGDA" and "pedido.txt" gives
// "LeerGDA". An index out of range or another extension gives an empty name, and btn_aceptarClick
// then calls no reader.
std::string Tf_ayala::NombreLector(int mayorista, const QString& fichero)
{
    if (mayorista < 0 || mayorista >= static_cast<int>(std::size(kMayoristas))) return {};
    // Entry 2 has a null `lector`, and a std::string cannot be built from a null pointer, so it
    // must not reach this return.
    if (mayorista != 2) return kMayoristas[mayorista].lector;
    const QString ext = fichero.right(3).toUpper();
    if (ext == QStringLiteral("TXT") || ext == QStringLiteral("ASC")) return "LeerGDA";
    if (ext == QStringLiteral("CSV")) return "LeerCsvGDA";
    return {};
}

// --- Creation ------------------------------------------------------------------------------

Tf_ayala::Tf_ayala(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("f_ayala"));
    setWindowTitle(kTitulo);
    // The order matters: the widgets and the panels must exist before the layout places them and
    // the connections use their pointers.
    buildWidgets();
    buildLegendAndPanels();
    buildLayout();
    buildConnections();
    btn_recupera->hide();
    TrasvaseCompletado = false;
    const std::string& datos = Menu().DirDatos;
    // Work left from an earlier session can be resumed or discarded. Resuming hides the file
    // group, which also makes eligiendoFichero false, so that no new file can be read over the
    // recovered lines.
    if (ExisteRevision(datos)) {
        const int r = MD()->MessageDlg(QStringLiteral("¿Existe una Importación PENDIENTE?. La Recuperamos?"),
                                       platform::qt::mtCustom, platform::qt::mbYes | platform::qt::mbNo);
        if (r == platform::qt::mrYes) {
            GroupBox1->hide();
            btn_recupera->show();
            Btn_Aceptar->hide();
        } else {
            std::string fallo;
            // A file that stays (held by another desktop) is said; the review goes on
            // over a table that may still hold the old lines, which a reading would join.
            if (!BorrarRevision(datos, &fallo))
                error(QStringLiteral("No se ha podido borrar la importación pendiente :\r") + QString::fromStdString(fallo));
            Btn_Aceptar->show();
        }
    }
    FBusca_art->Path = QString::fromStdString(datos);
    FBusca1->Path = QString::fromStdString(datos);
    // If this fails, open_ stays false: the buttons that read or recover do nothing, and showEvent
    // closes the window as soon as it is shown.
    abrirTablas();
}

Tf_ayala::~Tf_ayala()
{
    // The child widgets are destroyed after this destructor's body, by the base class. Without the
    // disconnection, a signal sent meanwhile would run a handler on a window whose own members are
    // already gone.
    for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
    // A line still under edit is cancelled before the table is closed, and the data source is
    // detached so that the grid and the text do not follow the closing.
    if (F_Des_det.Active() && editando()) platform::guarded([&] { F_Des_det.Cancel(); });
    source_.SetDataSet(nullptr);
    cerrarTablas();
}

void Tf_ayala::buildWidgets()
{
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const Mayorista& m : kMayoristas) ComboBox1->addItem(QString::fromUtf8(m.texto));
    ComboBox1->setPlaceholderText(QStringLiteral("Seleccione su mayorista"));
    // No wholesaler is preselected, and empezarRevision refuses to start until one is chosen.
    ComboBox1->setCurrentIndex(-1);
    editp = new QLineEdit(QStringLiteral("1"), this);
    editp->setObjectName(QStringLiteral("editp"));
    // The supplier cannot be typed; buscarProveedor is what changes it here. It starts as 1.
    editp->setReadOnly(true);
    btn_buscar_proveedor = boton(this, "bsSkinSpeedButton2", QStringLiteral("..."));
    btn_buscar_proveedor->setFixedWidth(30);
    GroupBox1 = new QGroupBox(QStringLiteral("Fichero Origen"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("Ubicación del Fichero del cual importamos los datos"));
    Btn_Busca = boton(GroupBox1, "Btn_Busca", QStringLiteral("F10"));
    Btn_Busca->setFixedWidth(50);
    beneficio = new QLineEdit(GroupBox1);
    beneficio->setObjectName(QStringLiteral("beneficio"));
    beneficio->setValidator(new QIntValidator(0, 999, beneficio));
    beneficio->setMaxLength(3);
    Btn_Aceptar = boton(this, "Btn_Aceptar", QStringLiteral("&Aceptar"));
    btn_salir = boton(this, "btn_salir", QStringLiteral("&Salir"));
    btn_recupera = boton(this, "btn_recupera", QStringLiteral("&Recupera"));
    lb_recargo = etiqueta(this, "bsSkinShadowLabel1", QStringLiteral("Sujeto a Rec.Equiv."));
    lb_progreso = etiqueta(this, "bsSkinStdLabel1");

    pn_datos = new QWidget(this);
    pn_datos->setObjectName(QStringLiteral("pn_datos"));
    lb_albaranes = etiqueta(pn_datos, "lb_albaranes");
    mensaje = etiqueta(pn_datos, "mensaje");
    DBGrid1 = new platform::qt::TDBGrid(pn_datos);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&source_);
    std::vector<platform::qt::TDBGridColumn> columnas;
    for (const Columna& c : kColumnas) columnas.push_back({c.campo, QString::fromUtf8(c.titulo), c.ancho});
    DBGrid1->SetColumns(std::move(columnas));
    // The enabled state doubles as the sign that a review is open: eligiendoFichero, BeforeInsert
    // and the recount on a column change all consult it. terminarRevision sets it.
    DBGrid1->setEnabled(false);
    DBText1 = new platform::qt::TDBText(pn_datos);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->SetDataSource(&source_);
    DBText1->SetDataField("DESCRIPCIO");
    Lalbaranes = new QListWidget(pn_datos);
    Lalbaranes->setObjectName(QStringLiteral("Lalbaranes"));
    Lalbaranes->setFocusPolicy(Qt::NoFocus);
    btn_importar = boton(pn_datos, "btn_importar", QStringLiteral("&Importar"));
    BOTON_PREVIEW = boton(pn_datos, "BOTON_PREVIEW", QStringLiteral("Im&primir"));
    // Offered once a reading or a recovery ended well.
    btn_importar->hide();
    pn_datos->hide();
    // A child of the viewport, so that the rectangle visualRect gives for a cell can be used as
    // the editor's geometry unchanged.
    editor = new QLineEdit(DBGrid1->viewport());
    editor->setObjectName(QStringLiteral("editor"));
    editor->hide();

    // The lists of a search run in parallel: entry i of each describes the same column, so a
    // column must be added to all of them. Retorno names the field whose value the callers read
    // from Registro.
    FBusca_art = new datamodel::forms::TFBusca1(this);
    FBusca_art->setObjectName(QStringLiteral("FBusca_art"));
    FBusca_art->Tabla = QStringLiteral("DATOS_R.DBF");
    FBusca_art->Titulo = QStringLiteral("Busqueda en el Fichero de Articulos");
    FBusca_art->Columnas = {QStringLiteral("Referencia"), QStringLiteral("Descripción"), QStringLiteral("Código")};
    FBusca_art->Campos = {QStringLiteral("REFERENCIA"), QStringLiteral("DESCRIPCIO"), QStringLiteral("CODIGO")};
    FBusca_art->LongCol = {QStringLiteral("100"), QStringLiteral("517"), QStringLiteral("75")};
    FBusca_art->Indices = {QStringLiteral("Datos_2"), QStringLiteral("Datos_3"), QStringLiteral("Datos_1")};
    FBusca_art->Tipos = {QStringLiteral("R"), QStringLiteral("C"), QStringLiteral("C")};
    FBusca_art->Retorno = QStringLiteral("REFERENCIA");
    FBusca1 = new datamodel::forms::TFBusca1(this);
    FBusca1->setObjectName(QStringLiteral("FBusca1"));
    FBusca1->Tabla = QStringLiteral("DATOS_P.DBF");
    FBusca1->Titulo = QStringLiteral("Busqueda en el Fichero de Proveedores");
    FBusca1->Columnas = {QStringLiteral("Proveedor"), QStringLiteral("Código")};
    FBusca1->Campos = {QStringLiteral("NOMBRE"), QStringLiteral("CODIGO")};
    FBusca1->LongCol = {QStringLiteral("617"), QStringLiteral("75")};
    FBusca1->Indices = {QStringLiteral("Datos_p2"), QStringLiteral("Datos_p1")};
    FBusca1->Tipos = {QStringLiteral("C"), QStringLiteral("N")};
    FBusca1->Retorno = QStringLiteral("CODIGO");
}

void Tf_ayala::buildLegendAndPanels()
{
    // Makes one colour sample of the legend. Its text is the count that ContarMarcas writes into
    // it, starting at 0.
    auto muestra = [this](const char* nombre, const char* color) {
        QLabel* l = etiqueta(pn_datos, nombre, QStringLiteral("0"));
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumWidth(44);
        l->setStyleSheet(QStringLiteral("background-color: %1; color: black;").arg(QLatin1String(color)));
        return l;
    };
    lb_total = muestra("lb_total", "rgb(255,255,232)");
    lb_rojo = muestra("lb_rojo", "red");
    lb_amarillo = muestra("lb_amarillo", "yellow");
    lb_gris = muestra("lb_gris", "silver");
    lb_azul = muestra("lb_azul", "aqua");

    // Belongs to the window but to no layout, so it floats above the rest. panelMargen centres it,
    // shows it for a while and hides it again.
    pn_margen = new QWidget(this);
    pn_margen->setObjectName(QStringLiteral("pn_margen"));
    pn_margen->setAutoFillBackground(true);
    pn_margen->setStyleSheet(QStringLiteral("#pn_margen { border: 2px solid gray; background: white; }"));
    pn_margen->hide();
    Label9 = etiqueta(pn_margen, "Label9");
    // Holds the addresses of the member pointers, so that the loop below can create each label and
    // store it in its member. Row and column must match those of `nombres`.
    QLabel** filas[3][3] = {
        {&lb_pr1, &lb_costo1, &lb_costo1i}, {&lb_pr2, &lb_costo2, &lb_costo2i}, {&lb_pr3, &lb_costo3, &lb_costo3i}};
    const char* nombres[3][3] = {
        {"lb_pr1", "lb_costo1", "lb_costo1i"}, {"lb_pr2", "lb_costo2", "lb_costo2i"}, {"lb_pr3", "lb_costo3", "lb_costo3i"}};
    auto* g = new QGridLayout(pn_margen);
    g->addWidget(etiqueta(pn_margen, nullptr, QStringLiteral("Proveedor")), 0, 0);
    g->addWidget(etiqueta(pn_margen, nullptr, QStringLiteral("Costo")), 0, 1);
    g->addWidget(etiqueta(pn_margen, nullptr, QStringLiteral("Costo + Imp.")), 0, 2);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            *filas[i][j] = etiqueta(pn_margen, nombres[i][j]);
            g->addWidget(*filas[i][j], i + 1, j);
        }
    g->addWidget(etiqueta(pn_margen, nullptr, QStringLiteral("% Margen aplicado al artículo anteriormente:")), 4, 0, 1, 2);
    g->addWidget(Label9, 4, 2);
    lb_ult_compra = etiqueta(pn_margen, "lb_ult_compra");
    lb_ult_venta = etiqueta(pn_margen, "lb_ult_venta");
    g->addWidget(etiqueta(pn_margen, nullptr, QStringLiteral("Ultima Compra")), 5, 0);
    g->addWidget(lb_ult_compra, 5, 1);
    g->addWidget(etiqueta(pn_margen, nullptr, QStringLiteral("Ultima Venta")), 6, 0);
    g->addWidget(lb_ult_venta, 6, 1);
}

void Tf_ayala::buildLayout()
{
    auto* seleccion = new QGridLayout;
    seleccion->addWidget(new QLabel(QStringLiteral("Mayorista :"), this), 0, 0);
    seleccion->addWidget(ComboBox1, 0, 1, 1, 2);
    seleccion->addWidget(new QLabel(QStringLiteral("Proveedor :"), this), 0, 3);
    editp->setFixedWidth(70);
    seleccion->addWidget(editp, 0, 4);
    seleccion->addWidget(btn_buscar_proveedor, 0, 5);
    auto* grupo = new QGridLayout(GroupBox1);
    grupo->addWidget(Edit1, 0, 0, 1, 3);
    grupo->addWidget(Btn_Busca, 0, 3);
    grupo->addWidget(new QLabel(QStringLiteral("Beneficio a Aplicar :"), GroupBox1), 1, 0);
    beneficio->setFixedWidth(50);
    grupo->addWidget(beneficio, 1, 1);
    grupo->addWidget(new QLabel(QStringLiteral("%"), GroupBox1), 1, 2);
    seleccion->addWidget(GroupBox1, 1, 0, 1, 6);
    auto texto = [this](const char* nombre, const QString& t) {
        QLabel* l = etiqueta(this, nombre, t);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    // mostrarRevision finds this text and the next by their object names, Memo1 and Memo2, to hide
    // them.
    seleccion->addWidget(texto("Memo1", QStringLiteral("Mediante este proceso realizamos la Importación \n"
                                                       "de todos los datos contenidos dentro del fichero que\n"
                                                       "el Mayorista nos suministra junto con las facturas de compras.")),
                         2, 0, 1, 6);
    seleccion->addWidget(texto("Memo2", QStringLiteral("Si su mayorista le proporciona el disco con los datos de \n"
                                                       "compra, y desea que lo incorporemos a la aplicación pongase \n"
                                                       "en contacto con su distribuidor.")),
                         3, 0, 1, 6);
    auto* botones = new QHBoxLayout;
    for (QWidget* w :
         {static_cast<QWidget*>(Btn_Aceptar), static_cast<QWidget*>(btn_recupera), static_cast<QWidget*>(btn_salir),
          static_cast<QWidget*>(lb_recargo), static_cast<QWidget*>(lb_progreso)})
        botones->addWidget(w);
    botones->addStretch(1);

    auto* datos = new QGridLayout(pn_datos);
    datos->setContentsMargins(0, 0, 0, 0);
    datos->addWidget(lb_albaranes, 0, 0);
    datos->addWidget(mensaje, 0, 1);
    datos->addWidget(DBGrid1, 1, 0, 1, 2);
    datos->addWidget(DBText1, 2, 0, 1, 2);
    auto* lado = new QVBoxLayout;
    lado->addWidget(new QLabel(QStringLiteral("Albaranes"), pn_datos));
    Lalbaranes->setMaximumWidth(130);
    lado->addWidget(Lalbaranes, 1);
    datos->addLayout(lado, 1, 2, 2, 1);
    auto* leyenda = new QGridLayout;
    const std::pair<QLabel*, const char*> filas[] = {{lb_total, "->  Total de Lineas de Articulos "},
                                                     {lb_rojo, "->  Artículo Nuevo en la Base de Datos"},
                                                     {lb_amarillo, "->  Artículo sin Referencia "},
                                                     {lb_gris, "->  Variación en el Precio de Costo"},
                                                     {lb_azul, "->  Variación en el Precio de Venta"}};
    int f = 0;
    // Two entries to a row, each taking a column for the sample and one for its caption. The fifth
    // has f = 4 and falls in row 2, column 0.
    for (const auto& [muestra, caption] : filas) {
        leyenda->addWidget(muestra, f / 2, (f % 2) * 2);
        leyenda->addWidget(new QLabel(QString::fromUtf8(caption), pn_datos), f / 2, (f % 2) * 2 + 1);
        ++f;
    }
    datos->addLayout(leyenda, 3, 0, 1, 2);
    auto* acciones = new QVBoxLayout;
    acciones->addWidget(btn_importar);
    acciones->addWidget(BOTON_PREVIEW);
    datos->addLayout(acciones, 3, 2);
    datos->setColumnStretch(1, 1);
    datos->setRowStretch(1, 1);

    auto* v = new QVBoxLayout(this);
    v->addLayout(seleccion);
    // The stretch gives the review panel the spare height, so the grid grows with the window.
    v->addWidget(pn_datos, 1);
    v->addLayout(botones);
    resize(800, 600);
    // Designed at the screen's full size: room is left for the window's frame.
    platform::qt::AcotarAPantalla(this);
}

void Tf_ayala::buildConnections()
{
    // Controls bound to the source do not put the table into edit by themselves; the window's own
    // methods call Edit when a change begins.
    source_.SetAutoEdit(false);
    source_.SetDataSet(&F_Des_det);
    // Lines are only reviewed: one cannot be added from the grid.
    F_Des_det.BeforeInsert = [this](platform::DataSet&) {
        // The grid is still disabled while a file is being read, so rows inserted then are let
        // through. Once terminarRevision has enabled it, an insertion is aborted.
        if (DBGrid1->isEnabled()) platform::Abort();
    };
    // Runs on every post of this table while the window has it connected, so the marks are worked
    // out again from the line's current values whoever posts it.
    F_Des_det.BeforePost = [this](platform::DataSet&) {
        datamodel::TDM_TABLAS& dm = tablas();
        MarcarLinea(F_Des_det, dm.TB_REFERENCIA, dm.TB_ARTICULOS);
    };
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(editp, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Btn_Busca, &QPushButton::clicked, this, [this] { buscarFichero(); });
    connect(btn_buscar_proveedor, &QPushButton::clicked, this, [this] { buscarProveedor(); });
    connect(Btn_Aceptar, &QPushButton::clicked, this, [this] { btn_aceptarClick(); });
    connect(btn_recupera, &QPushButton::clicked, this, [this] { btn_recuperaClick(); });
    connect(btn_importar, &QPushButton::clicked, this, [this] { btn_importarClick(); });
    connect(BOTON_PREVIEW, &QPushButton::clicked, this, [this] { BOTON_PREVIEWClick(); });
    connect(btn_salir, &QPushButton::clicked, this, [this] { btn_salirClick(); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentColumnChanged, this, [this] {
        // Leaving a column recounts the legend.
        if (DBGrid1->isEnabled() && F_Des_det.Active()) ContarMarcas();
    });
    // Both filters lead to eventFilter, which sees the keys before the grid or the editor acts on
    // them.
    DBGrid1->installEventFilter(this);
    editor->installEventFilter(this);
}

// Opens the three article tables as one step: a table that stays inactive or a missing order
// aborts the whole, and whatever was opened is closed again.
void Tf_ayala::abrirTablas()
{
    datamodel::TDM_TABLAS& dm = tablas();
    const bool bien = platform::guarded([&] {
        for (engine::TDvDbf* t : {&dm.TB_FAMILIAS, &dm.TB_ARTICULOS, &dm.TB_REFERENCIA}) {
            t->SetHideDeletedRecs(true);
            t->Open();
            if (!t->Active()) platform::Abort();
        }
        // The order by reference is what the FindExact calls in buscarReferencia and panelMargen
        // rely on.
        if (!dm.TB_ARTICULOS.SetOrderToTag("Datos_a1") || !dm.TB_REFERENCIA.SetOrderToTag("Datos_2")) platform::Abort();
    });
    if (bien) {
        open_ = true;
        return;
    }
    error(
        QStringLiteral("Error de Apertura : \rCompruebe que no hay nadie trabajando en la aplicación.\r"
                       "Necesitamos abrir los ficheros en modo exclusivo"));
    cerrarTablas();
}

void Tf_ayala::cerrarTablas()
{
    // Reached from a failed opening, from closeEvent and from the destructor; the first call does
    // the work and the later ones return here.
    if (closed_) return;
    closed_ = true;
    datamodel::TDM_TABLAS& dm = tablas();
    platform::guarded([&] { F_Des_det.Close(); });
    // Each table has its own guard, so one that fails to close does not keep the others open.
    for (engine::TDvDbf* t :
         {&dm.TB_COMPRAS_DET, &dm.TB_COMPRAS_CAB, &dm.TB_PROVEEDORES, &dm.TB_FAMILIAS, &dm.TB_REFERENCIA, &dm.TB_ARTICULOS})
        platform::guarded([&] { t->Close(); });
    platform::guarded([&] { dm.TB_ARTICULOS.SetExclusive(false); });
}

bool Tf_ayala::editando() const
{
    const DataSetState s = F_Des_det.State();
    return isEditState(s);
}

void Tf_ayala::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    // The close is left to the event loop, because closing from inside the show event would act on
    // a window that is still being shown.
    if (!open_) QTimer::singleShot(0, this, [this] { close(); });
}

void Tf_ayala::changeEvent(QEvent* e)
{
    TFormBase::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Recounting after a post waits until the grid has received the focus again, which
        // eventFilter notes.
        RejillaActiva = false;
        lb_recargo->setVisible(Menu().AplicaRecargo == "S");
    }
}

// --- Choosing ------------------------------------------------------------------------------

// While choosing, and again after a file that was refused (its review never opened), the
// user names a file and reads it; never over a review being recovered or one read well.
bool Tf_ayala::eligiendoFichero() const { return GroupBox1->isVisible() && !DBGrid1->isEnabled(); }

// Runs for changes of the path and of the supplier. Outside the choosing stage it does nothing, so
// neither can bring the accept button back over an open review. A path of blanks counts as empty.
void Tf_ayala::Edit1Change()
{
    if (eligiendoFichero()) Btn_Aceptar->setVisible(!Edit1->text().trimmed().isEmpty());
}

void Tf_ayala::buscarFichero()
{
    const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Localización del Fichero a Importar"), {},
                                                   QStringLiteral("All files (*)"));
    // A cancelled dialog gives an empty name and the earlier path is kept. Setting the text
    // triggers Edit1Change, which offers the accept button.
    if (!f.isEmpty()) Edit1->setText(f);
}

void Tf_ayala::buscarProveedor()
{
    // Cleared first so that a search left without a choice does not hand back the supplier chosen
    // the time before.
    FBusca1->Registro.clear();
    platform::guarded([&] { FBusca1->Execute(); });
    const QString elegido = FBusca1->Registro.isEmpty() ? QString() : FBusca1->Registro.first().trimmed();
    if (!elegido.isEmpty()) editp->setText(elegido);
}

// --- Reading and recovery ------------------------------------------------------------------

void Tf_ayala::AbrirDetalle()
{
    // Calling it on an open table is harmless: the position and the order stay as they are.
    // Otherwise the table opens or an exception is thrown, so callers run it inside a guard.
    if (F_Des_det.Active()) return;
    PrepararTablaAyala(F_Des_det, Menu().DirDatos);
    F_Des_det.Open();
    if (!F_Des_det.Active()) throw platform::Exception(kErrorLectura);
    // The formats are set on the field objects, so this is repeated after every opening.
    formatosDetalle();
}

void Tf_ayala::formatosDetalle()
{
    // A field that is missing or not numeric is passed over: dynamic_cast gives null for a null
    // pointer as well as for another type.
    for (const char* c :
         {"COSTOI_EU", "COSTO_EU", "COSTOOI_EU", "COSTO_O_EU", "PVP_O_EU", "PVP_N_EU", "PVPOI_EU", "PVPNI_EU", "TARA"})
        if (auto* f = dynamic_cast<platform::NumericField*>(F_Des_det.FindField(c))) f->SetDisplayFormat("##,###,##0.00");
    if (auto* f = dynamic_cast<platform::NumericField*>(F_Des_det.FindField("BENEFICIO"))) f->SetDisplayFormat("##0");
}

// Keeps the list of delivery notes in the window and shows it. The texts are stored as ANSI and
// converted for display.
void Tf_ayala::MostrarAlbaranes(const ListaAlbaranes& lista, const QString& texto)
{
    Albaranes = lista;
    Lalbaranes->clear();
    for (const std::string& a : lista.Textos()) Lalbaranes->addItem(DeAnsi(a));
    lb_albaranes->setText(texto);
}

// Steps common to a reading and a recovery; false when they must not start.
bool Tf_ayala::empezarRevision()
{
    // Checked before anything is cleared, so a refused start leaves the previous list as it was.
    if (ComboBox1->currentIndex() < 0) {
        aviso("Información Incompleta : \rDebe selecionar el Mayorista.");
        return false;
    }
    // A blank margin is written out as 0, so that the box holds a number from here on.
    if (beneficio->text().trimmed().isEmpty()) beneficio->setText(QStringLiteral("0"));
    Albaranes.Vaciar();
    Lalbaranes->clear();
    return true;
}

// The review panel takes the room of the explanatory texts.
void Tf_ayala::mostrarRevision()
{
    for (const char* nombre : {"Memo1", "Memo2"})
        if (auto* t = findChild<QLabel*>(QLatin1String(nombre))) t->hide();
    pn_datos->show();
    lb_albaranes->clear();
    Btn_Aceptar->hide();
}

void Tf_ayala::terminarRevision(bool bien, const QString& motivo)
{
    if (bien) {
        btn_salir->show();
        // From here the window counts as having an open review: a new file can no longer be chosen
        // and lines cannot be inserted.
        DBGrid1->setEnabled(true);
        btn_importar->show();
        return;
    }
    // What a failed reading left is only kept for a later recovery: it is not booked.
    btn_importar->hide();
    // With the grid disabled and the file group still visible the window is choosing again, and
    // Edit1Change brings back the accept button, which mostrarRevision hid, once the path or the
    // supplier is changed.
    DBGrid1->setEnabled(false);
    error(QString::fromUtf8(kErrorLectura) + (motivo.isEmpty() ? QString() : QStringLiteral("\r") + motivo));
}

void Tf_ayala::btn_aceptarClick()
{
    // Only offered while choosing: never over a review being recovered or already read.
    if (!open_ || Btn_Aceptar->isHidden() || !empezarRevision()) return;
    if (Edit1->text().trimmed().isEmpty()) {
        aviso("Información Incompleta : \rNo ha indicado el Fichero Origen.");
        return;
    }
    // A reading that failed while it wrote left its rows: they are no review, and the next
    // file is read over an empty table.
    if (lecturaFallida_) {
        std::string fallo;
        // The table is closed before its files are deleted. If they cannot be deleted,
        // lecturaFallida_ stays set and the next attempt begins by deleting again.
        platform::guarded([&] { F_Des_det.Close(); });
        if (!BorrarRevision(Menu().DirDatos, &fallo)) {
            error(QStringLiteral("No se ha podido borrar la lectura anterior :\r") + QString::fromStdString(fallo));
            return;
        }
        lecturaFallida_ = false;
    }
    mostrarRevision();
    const int mayorista = ComboBox1->currentIndex();
    QString motivo;  // why a file was refused before anything of it was read
    // Whatever is thrown inside ends as `bien` false, so there is one exit for every failure: the
    // flag and terminarRevision below.
    const bool bien = platform::guarded([&] {
        setWindowTitle(QString::fromUtf8(kMayoristas[mayorista].caption));
        const std::string nombre = NombreLector(mayorista, Edit1->text().trimmed());
        if (!nombre.empty()) {
            auto it = lectores().find(nombre);
            // A name with no entry and an entry holding an empty function are treated alike, as a
            // reader that is not available.
            if (it == lectores().end() || !it->second)
                throw platform::Exception(shell::NoDisponibleText("Lectura del fichero del mayorista"));
            // These two exceptions carry a text meant for the user. It is kept in `motivo` and the
            // reading aborted, so that terminarRevision adds the reason to its own message.
            try {
                it->second(*this);
            } catch (const LineaErronea& e) {
                motivo = QString::fromUtf8(e.what());
                platform::Abort();
            } catch (const FicheroRechazado& e) {
                motivo = QString::fromUtf8(e.what());
                platform::Abort();
            }
        }
        ContarMarcas();
    });
    // Remembers that rows may have been left behind, so that the next acceptance empties the table
    // before reading.
    lecturaFallida_ = !bien;
    terminarRevision(bien, motivo);
}

void Tf_ayala::btn_recuperaClick()
{
    // A wholesaler has to be chosen for a recovery too, since empezarRevision makes the same check
    // as for a reading.
    if (!open_ || btn_recupera->isHidden() || !empezarRevision()) return;
    mostrarRevision();
    lb_progreso->hide();
    const bool bien = platform::guarded([&] {
        AbrirDetalle();
        // Without an index the lines are walked in the order they were stored, and the delivery
        // notes are collected in that order. The table is then opened afresh, again without an
        // index, and placed on its first line for the review.
        F_Des_det.CloseIndexes();
        const ListaAlbaranes lista = AlbaranesDe(F_Des_det);
        F_Des_det.Close();
        AbrirDetalle();
        F_Des_det.CloseIndexes();
        F_Des_det.First();
        MostrarAlbaranes(lista, QString::fromStdString(TextoAlbaranes(lista.Textos().size())));
        ContarMarcas();
    });
    // After a failure the button stays, so the recovery can be tried again.
    if (bien) btn_recupera->hide();
    terminarRevision(bien);
}

void Tf_ayala::ContarMarcas()
{
    // The qualifier is needed: without it the name would find this method instead of the namespace
    // function. conocidas_ belongs to the window, so it lasts from one count to the next.
    const Recuento r = purchasing::ContarMarcas(F_Des_det, tablas().TB_REFERENCIA, &conocidas_);
    // The counts are kept as members as well as shown, so that they can be used without reading
    // them back from the labels.
    TotalLineas = r.total;
    ReferenciasNuevas = r.nuevas;
    LineasSinReferencia = r.sinReferencia;
    CostosVariados = r.costos;
    PreciosVariados = r.precios;
    lb_total->setText(QString::number(r.total));
    lb_rojo->setText(QString::number(r.nuevas));
    lb_amarillo->setText(QString::number(r.sinReferencia));
    lb_gris->setText(QString::number(r.costos));
    lb_azul->setText(QString::number(r.precios));
}

// --- Booking, labels, leaving --------------------------------------------------------------

void Tf_ayala::btn_importarClick()
{
    if (!btn_importar->isVisible()) return;
    if (!trasvase()) {
        MD()->Inform(QString::fromStdString(shell::NoDisponibleText("Importación de los datos")));
        return;
    }
    // The booking function receives the window itself and works on its table and fields.
    trasvase()(*this);
}

bool Tf_ayala::EscribirEtiquetas()
{
    std::string fallo;
    if (EscribirEtiquetasImportacion(F_Des_det, &fallo)) return true;
    error(QString::fromStdString(fallo));
    return false;
}

// Prints labels for the reviewed lines. A line under edit is posted first, so that its new values
// are on the label. If that succeeds and the label program is present, the table is written for
// it; otherwise the shell's own label run takes the lines.
void Tf_ayala::BOTON_PREVIEWClick()
{
    if (!F_Des_det.Active()) return;
    if (platform::guarded([&] {
            if (editando()) postearLinea();
        }) &&
        ExisteProgramaEtiquetas()) {
        // The program is not started when the table could not be written. EscribirEtiquetas has
        // then shown the reason, and the shell's run is not tried instead.
        if (EscribirEtiquetas()) LanzarProgramaEtiquetas();
        return;
    }
    shell::RunEtiquetasImportacion(F_Des_det);
}

void Tf_ayala::btn_salirClick()
{
    // An unfinished edit is dropped, and the table closed before its files may be deleted below.
    platform::guarded([&] {
        if (editando()) F_Des_det.Cancel();
        F_Des_det.Close();
    });
    // The work table is deleted once its lines have been booked. Otherwise it stays on disk, and
    // the constructor offers to recover it the next time the window is opened.
    if (TrasvaseCompletado) {
        std::string fallo;
        if (!BorrarRevision(Menu().DirDatos, &fallo))
            error(QStringLiteral("No se ha podido borrar la importación terminada :\r") + QString::fromStdString(fallo));
    }
    close();
}

void Tf_ayala::onLeave()
{
    // Leaving during an edit gives up that edit and stays in the window; it takes a second time to
    // leave the window itself.
    if (editor->isVisible() || editando()) {
        cancelarLinea();
        return;
    }
    btn_salirClick();
}

// F10 outside the grid looks for the file while no review is up (before a reading, or
// after a file that was refused).
void Tf_ayala::onSearch()
{
    if (eligiendoFichero()) buscarFichero();
}

void Tf_ayala::closeEvent(QCloseEvent* e)
{
    TFormBase::closeEvent(e);
    // The tables are closed only if the close was accepted, since a window that stays open still
    // needs them.
    if (e->isAccepted()) cerrarTablas();
}

// --- The grid ------------------------------------------------------------------------------

QString Tf_ayala::campoColumna(int columna) const
{
    // A column outside the table, such as -1 when nothing is selected, gives an empty name.
    if (columna < 0 || columna >= static_cast<int>(std::size(kColumnas))) return {};
    return QString::fromLatin1(kColumnas[columna].campo);
}

bool Tf_ayala::columnaEditable(int columna) const
{
    return columna >= 0 && columna < static_cast<int>(std::size(kColumnas)) && kColumnas[columna].editable;
}

// Opens the cell editor with `texto` as its whole content, so the key typed replaces the old
// value. The line is put into edit first: if that fails, no editor appears.
void Tf_ayala::empezarCelda(const QString& texto)
{
    if (!platform::guarded([&] {
            if (!editando()) F_Des_det.Edit();
        }))
        return;
    const QRect celda = DBGrid1->visualRect(DBGrid1->currentIndex());
    // An invalid rectangle means there is no cell to cover, and the editor then takes a fixed
    // place at the top left.
    editor->setGeometry(celda.isValid() ? celda : QRect(0, 0, 80, 20));
    editor->setText(texto);
    editor->show();
    editor->setFocus();
}

void Tf_ayala::confirmarCelda()
{
    // The column and the text are taken before the editor is hidden and the focus moves back to
    // the grid.
    const std::string campo = campoColumna(DBGrid1->SelectedColumn()).toStdString();
    const QString texto = editor->text().trimmed();
    editor->hide();
    DBGrid1->setFocus();
    platform::guarded([&] {
        if (!editando()) F_Des_det.Edit();
        platform::Field& f = F_Des_det.FieldByName(campo);
        if (dynamic_cast<platform::NumericField*>(&f)) {
            bool ok = false;
            // Commas become points for the conversion: "12,50" is read as 12.5. Thousands
            // separators are not understood: "1.234,50" becomes "1.234.50" and is refused.
            const double v = QString(texto).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            // Empty text is accepted and stored as 0. A refused text leaves the field with its old
            // value and the line still in edit.
            if (!ok && !texto.isEmpty()) throw platform::Exception("'" + texto.toStdString() + "' no es un valor válido");
            f.SetAsFloat(ok ? v : 0);
            // A margin typed into a line prices it from its cost with tax.
            if (campo == "BENEFICIO")
                F_Des_det.FieldByName("PVP_N_EU")
                    .SetAsFloat(PrecioConMargen(F_Des_det.FieldByName("COSTOI_EU").AsFloat(), ok ? v : 0));
        } else {
            f.SetAsString(masters::AAnsi(texto));
        }
        // Inside the same guard, so a value that was refused is not posted.
        postearLinea();
    });
}

void Tf_ayala::cancelarLinea()
{
    editor->hide();
    // Cancel drops everything pending in the line, not just the cell being typed.
    platform::guarded([&] {
        if (editando()) F_Des_det.Cancel();
    });
    DBGrid1->setFocus();
}

// A post of a line: the marks are set by the table's rule; then the table is opened again
// on the same order and line, and the legend recounted once the grid has had the focus.
void Tf_ayala::postearLinea()
{
    // Not guarded here: a post that fails goes up to the caller's guard, and the reopening and the
    // recount are skipped.
    F_Des_det.Post();
    platform::guarded([&] { reabrirDetalle(); });
    if (RejillaActiva) ContarMarcas();
}

void Tf_ayala::reabrirDetalle()
{
    // The order and the record number are lost on closing, so both are read first.
    const std::string tag = F_Des_det.CurrentTag();
    const int registro = F_Des_det.RecNo();
    F_Des_det.Close();
    AbrirDetalle();
    // An empty tag means the lines were in stored order, and the indexes are closed to get that
    // order again after opening.
    if (tag.empty()) F_Des_det.CloseIndexes();
    else F_Des_det.SetOrderToTag(tag);
    if (registro > 0) F_Des_det.Go(registro);
}

void Tf_ayala::buscarReferencia()
{
    FBusca_art->Registro.clear();
    platform::guarded([&] { FBusca_art->Execute(); });
    const QString elegida = FBusca_art->Registro.isEmpty() ? QString() : FBusca_art->Registro.first().trimmed();
    if (elegida.isEmpty()) return;
    datamodel::TDM_TABLAS& dm = tablas();
    platform::guarded([&] {
        // The key is compared whole, so the reference is filled with blanks to 13 characters:
        // "ABC" is searched with ten blanks after it. If it is not found, the line is left alone.
        if (!dm.TB_REFERENCIA.FindExact(::PadR(masters::AAnsi(elegida), 13))) return;
        if (!editando()) F_Des_det.Edit();
        // Takes the reference as the article table holds it, not the trimmed text the search
        // returned.
        F_Des_det.FieldByName("REFERENCIA").SetAsString(dm.TB_REFERENCIA.FieldByName("REFERENCIA").AsString());
        postearLinea();
    });
}

void Tf_ayala::calculadoraPrecio()
{
    double inicio = 0;
    platform::guarded([&] { inicio = F_Des_det.FieldByName("PVP_N_EU").AsFloat(); });
    const std::optional<double> r = platform::qt::TCalculadora::Calcular(this, inicio);
    DBGrid1->setFocus();
    // No result means the calculator was left without accepting. A result that comes to zero in
    // cents is ignored as well, so the price cannot be set to 0 this way.
    if (!r) return;
    const double v = platform::qt::TCalculadora::AlCentimo(*r);
    if (v == 0) return;
    platform::guarded([&] {
        if (!editando()) F_Des_det.Edit();
        F_Des_det.FieldByName("PVP_N_EU").SetAsFloat(v);
        postearLinea();
    });
}

// Shows for a moment what is known of the article on the current line: the last three suppliers
// with their costs, the earlier margin and the last purchase and sale.
void Tf_ayala::panelMargen()
{
    datamodel::TDM_TABLAS& dm = tablas();
    // Starts as true so that a line that cannot be read is shown like a new article, with "00 %"
    // and empty labels.
    bool nuevo = true;
    for (QLabel* l : {lb_pr1, lb_pr2, lb_pr3, lb_costo1, lb_costo2, lb_costo3, lb_costo1i, lb_costo2i, lb_costo3i,
                      lb_ult_compra, lb_ult_venta})
        l->clear();
    platform::guarded([&] {
        nuevo = F_Des_det.FieldByName("VALOR1").AsString() == "X";
        if (nuevo) return;
        Label9->setText(QString::fromStdString(
            MargenAnterior(F_Des_det.FieldByName("PVP_O_EU").AsFloat(), F_Des_det.FieldByName("COSTOOI_EU").AsFloat())));
        // A second view of the articles, opened just for this panel, so the record and order of
        // TB_ARTICULOS, which MarcarLinea uses, are not disturbed.
        engine::TDvDbf& art = dm.TEMP_ARTICULOS;
        dm.TB_PROVEEDORES.Open();
        art.Open();
        art.SetOrderToTag("Datos_a1");
        const std::string ref = ::AllTrim(F_Des_det.FieldByName("REFERENCIA").AsString());
        // The article is reached in two steps, from the reference to its code and from the code to
        // the article. A reference longer than 13 characters is not searched, as the key has no
        // room for it.
        if (!ref.empty() && ref.size() <= 13 && dm.TB_REFERENCIA.FindExact(::PadR(ref, 13)) &&
            art.FindExact(::AllTrim(dm.TB_REFERENCIA.FieldByName("CODIGO").AsString()))) {
            auto texto = [&](const char* c) { return DeAnsi(::AllTrim(art.FieldByName(c).AsString())); };
            lb_pr1->setText(texto("D_PROVEEDOR1"));
            lb_pr2->setText(texto("D_PROVEEDOR2"));
            lb_pr3->setText(texto("D_PROVEEDOR3"));
            // Both arrays run in step: first the three costs, then the same three with tax.
            QLabel* costos[] = {lb_costo1, lb_costo2, lb_costo3, lb_costo1i, lb_costo2i, lb_costo3i};
            const char* campos[] = {"CT_1", "CT_2", "CT_3", "CT_1I", "CT_2I", "CT_3I"};
            for (int i = 0; i < 6; ++i) costos[i]->setText(dinero(art.FieldByName(campos[i]).AsFloat()));
            lb_ult_compra->setText(texto("ULT_C"));
            lb_ult_venta->setText(texto("ULT_V"));
        }
    });
    // Closed in guards of their own, so that this happens whether the reading above finished,
    // returned early or failed.
    platform::guarded([&] { dm.TEMP_ARTICULOS.Close(); });
    platform::guarded([&] { dm.TB_PROVEEDORES.Close(); });
    if (nuevo) Label9->setText(QStringLiteral("00 %"));
    // The size must be settled before centring: in a window 800 wide, a panel of 300 goes to x =
    // 250.
    pn_margen->adjustSize();
    pn_margen->move((width() - pn_margen->width()) / 2, (height() - pn_margen->height()) / 2);
    pn_margen->raise();
    pn_margen->show();
    // In milliseconds: a new article has little to read and gets two seconds, a known one three.
    EsperaMargen()(nuevo ? 2000 : 3000);
    pn_margen->hide();
}

// Keys of the grid; true when the key was taken.
bool Tf_ayala::teclaRejilla(QKeyEvent* k)
{
    const int columna = DBGrid1->SelectedColumn();
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    switch (k->key()) {
    // With Ctrl the key is swallowed; without it false is returned and the grid handles it as
    // usual.
    case Qt::Key_Delete: return ctrl;  // lines are not deleted
    case Qt::Key_Insert: return true;  // nor added
    case Qt::Key_Return:
    case Qt::Key_Enter:
        platform::guarded([&] {
            // Enter posts a line that is still in edit, for instance after a value was refused,
            // and does nothing otherwise.
            if (editando()) postearLinea();
        });
        return true;
    case Qt::Key_Tab:
        // On the last column, index 11, the key is taken without moving, so Tab does not carry the
        // focus out of the grid.
        if (columna + 1 >= static_cast<int>(std::size(kColumnas))) return true;
        DBGrid1->SetSelectedColumn(columna + 1);
        return true;
    case Qt::Key_F10:
        // F10 depends on the column: article search, calculator or margin panel. In any other it
        // is taken with no effect.
        if (columna == kColReferencia) buscarReferencia();
        else if (columna == kColPrecio) calculadoraPrecio();
        else if (columna == kColMargen) panelMargen();
        return true;
    default: break;
    }
    QString t = k->text();
    // Only a single printable character typed without Ctrl in an editable column starts an edit;
    // other keys go on to the grid.
    if (t.size() != 1 || !t.at(0).isPrint() || ctrl || !columnaEditable(columna)) return false;
    // A W is swallowed in the reference column, here as the first character and in eventFilter for
    // the ones that follow.
    if (columna == kColReferencia && (t == QLatin1String("W") || t == QLatin1String("w"))) return true;
    // The point of the numeric keypad is entered as a comma, the decimal sign shown in the editor;
    // confirmarCelda turns it back for the conversion.
    if (t == QLatin1String(".")) t = QStringLiteral(",");
    empezarCelda(t);
    return true;
}

bool Tf_ayala::eventFilter(QObject* watched, QEvent* e)
{
    // Noted without consuming the event, so the grid still handles its focus as usual.
    if (watched == DBGrid1 && e->type() == QEvent::FocusIn) RejillaActiva = true;
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (watched == DBGrid1 && teclaRejilla(k)) return true;
        // Keys of the open editor: Enter stores the cell, Escape gives up the whole line.
        // Returning true keeps them from reaching the editor and the window.
        if (watched == editor) {
            const int columna = DBGrid1->SelectedColumn();
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                confirmarCelda();
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                cancelarLinea();
                return true;
            }
            if (k->text() == QLatin1String(".")) {
                editor->insert(QStringLiteral(","));
                return true;
            }
            if (columna == kColReferencia && (k->text() == QLatin1String("W") || k->text() == QLatin1String("w")))
                return true;
        }
    }
    return TFormBase::eventFilter(watched, e);
}

}  // namespace purchasing::forms
