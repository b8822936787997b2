#include "purchasing/f_invent.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "datamodel/_func3.h"
#include "datamodel/cajadato.h"
#include "datamodel/cdbedit.h"
#include "datamodel/fbusca1.h"
#include "datamodel/recnolbl.h"
#include "datamodel/udatos.h"
#include "docmodel/documentoencurso.h"
#include "documents/avisoreferencia.h"
#include "documents/busquedaarticulo.h"
#include "documents/estadolinea.h"
#include "masters/anidado.h"
#include "masters/botones.h"
#include "masters/ffarticulos.h"
#include "masters/filtros.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/qt/areadesplazable.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"
#include "purchasing/inventario.h"
#include "purchasing/tablasabiertas.h"
#include "shell/cajon.h"
#include "shell/opciones.h"

namespace purchasing::forms {

using documents::forms::CrearAvisoReferencia;

using masters::DeAnsi;
using masters::Menu;
using platform::DataSetState;
using platform::qt::MD;

namespace {

void informar(const QString& texto) { MD()->MessageDlg(texto, platform::qt::mtInformation, platform::qt::mbOK); }

bool pregunta(const QString& texto)
{
    return MD()->MessageDlg(texto, platform::qt::mtConfirmation, platform::qt::mbYes | platform::qt::mbNo) ==
           platform::qt::mrYes;
}

datamodel::TDM_TABLAS& tablas() { return *datamodel::DM_TABLAS; }

bool conTallas() { return Menu().OpcionesGenerales.Si(shell::Opcion::TallasColores); }
bool conDecimales() { return Menu().OpcionesGenerales.Si(shell::Opcion::DecimalesCantidad); }

}  // namespace

Tf_inventario::Tf_inventario(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("f_inventario"));
    setWindowTitle(QStringLiteral("Inventario - Actualización Rapida"));
    AccionInventario.clear();
    buildWidgets();
    buildLayout();
    buildConnections();
    abrirTablas();
    mostrarConsulta();
    actualizarPosicion();
}

Tf_inventario::~Tf_inventario()
{
    // The boxes, losing the focus as they go, no longer call back into the form.
    for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
    // Freed with a row still being typed: it is given up; the rows posted stay for the
    // next count.
    if (TB_TEMP.Active() && Editando()) platform::guarded([&] { TB_TEMP.Cancel(); });
    source_.Release();
    cerrarTablas();
}

void Tf_inventario::buildWidgets()
{
    auto boton = [](const char* nombre, const QString& texto, QWidget* padre) {
        return masters::forms::BotonTecla(padre, nombre, texto, true);
    };
    Btn_salir = boton("Btn_salir", QStringLiteral("Esc Salir"), this);
    btn_insertar = boton("btn_insertar", QStringLiteral("F2 Inventario"), this);
    Btn_aceptar = boton("Btn_aceptar", QStringLiteral("F5 Aceptar"), this);
    Btn_cancelar = boton("Btn_cancelar", QStringLiteral("F6 Cancelar"), this);
    btn_cajon = boton("btn_cajon", QStringLiteral("F12 Cajón"), this);

    PN_LINEA = new QWidget(this);
    PN_LINEA->setObjectName(QStringLiteral("PN_LINEA"));
    auto caja = [this](const char* nombre, const char* campo, bool soloLectura) {
        auto* e = datamodel::forms::CajaDato(PN_LINEA, &source_, nombre, campo);
        return soloLectura ? datamodel::forms::SoloLectura(e) : e;
    };
    REFERENCIA = caja("REFERENCIA", "REFERENCIA", false);
    REFERENCIA->setToolTip(QStringLiteral("[F10] Buscar Artículo / [Ins] Añadir un Artículo Nuevo"));
    new masters::forms::TFiltroExcluye(REFERENCIA, [] { return QStringLiteral("Ww"); });
    new masters::forms::TLimiteCaracteres(REFERENCIA, 13);
    DESCRIPCIO = caja("DESCRIPCIO", "DESCRIPCIO", true);
    INICIAL = caja("INICIAL", "INICIAL", true);
    EXISTENCIA = caja("EXISTENCIA", "EXISTENCIA", false);
    new masters::forms::TFiltroImporte(EXISTENCIA, conDecimales());
    new masters::forms::TLimiteCaracteres(EXISTENCIA, conDecimales() ? 7 : 4);
    btn_busca = boton("btn_busca", QStringLiteral("..."), PN_LINEA);
    estadoLinea = new documents::forms::EstadoLinea(PN_LINEA);

    rejilla = new platform::qt::TDBGrid(this);
    rejilla->setObjectName(QStringLiteral("DBGrid1"));
    // Read only: reached with the mouse, never by Enter from the boxes.
    rejilla->setFocusPolicy(Qt::ClickFocus);
    rejilla->SetDataSource(&source_);
    if (conTallas())
        rejilla->SetColumns({{"REFERENCIA", QStringLiteral("Referencia"), 111},
                             {"DESCRIPCIO", QStringLiteral("Descripción"), 300},
                             {"TALLA", QStringLiteral("Talla"), 100},
                             {"COLOR", QStringLiteral("Color"), 86},
                             {"INICIAL", QStringLiteral("Exist. Inic."), 64},
                             {"EXISTENCIA", QStringLiteral("Exist. Actual"), 82}});
    else
        rejilla->SetColumns({{"REFERENCIA", QStringLiteral("Referencia"), 111},
                             {"DESCRIPCIO", QStringLiteral("Descripción"), 486},
                             {"INICIAL", QStringLiteral("Exist. Inic."), 64},
                             {"EXISTENCIA", QStringLiteral("Exist. Actual"), 82}});

    PN_AVISO = CrearAvisoReferencia(this, "PN_AVISO");

    barra_ = CrearBarraEstado(this, &source_);
    StatusIzquierda = barra_.izquierda;
    StatusDerecha = barra_.derecha;
    RecNoLabel = barra_.posicion;
    buscaArticulo = new datamodel::forms::TFBusca1(this);
    buscaArticulo->setObjectName(QStringLiteral("FBusca1"));
}

void Tf_inventario::buildLayout()
{
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {Btn_salir, btn_insertar, Btn_aceptar, Btn_cancelar, btn_cajon}) botones->addWidget(b);
    botones->addStretch(1);
    auto* fila = new QHBoxLayout(PN_LINEA);
    auto etiqueta = [this](const QString& t) { return new QLabel(t, PN_LINEA); };
    fila->addWidget(etiqueta(QStringLiteral("Referencia :")));
    REFERENCIA->setFixedWidth(120);
    fila->addWidget(REFERENCIA);
    btn_busca->setFixedWidth(24);
    fila->addWidget(btn_busca);
    fila->addWidget(DESCRIPCIO, 1);
    fila->addWidget(etiqueta(QStringLiteral("Inic. :")));
    INICIAL->setFixedWidth(70);
    fila->addWidget(INICIAL);
    fila->addWidget(etiqueta(QStringLiteral("Actual :")));
    EXISTENCIA->setFixedWidth(70);
    fila->addWidget(EXISTENCIA);
    fila->addWidget(estadoLinea);
    auto* v = new QVBoxLayout(this);
    v->addLayout(botones);
    v->addWidget(PN_LINEA);
    v->addWidget(rejilla, 1);
    v->addLayout(barra_.fila);
    resize(800, 560);
    // Designed at the screen's full width: room is left for the window's frame.
    platform::qt::AcotarAPantalla(this);
    QWidget::setTabOrder(REFERENCIA, EXISTENCIA);
}

void Tf_inventario::buildConnections()
{
    source_.SetAutoEdit(false);
    source_.SetDataSet(&TB_TEMP);
    source_.OnDataChange = [this](platform::DataSource&, platform::Field*) { actualizarPosicion(); };
    source_.OnStateChange = [this](platform::DataSource&) { estadoLinea->Seguir(source_.State()); };
    connect(Btn_salir, &QPushButton::clicked, this, [this] { onLeave(); });
    connect(btn_insertar, &QPushButton::clicked, this, [this] { onAdd(); });
    connect(Btn_aceptar, &QPushButton::clicked, this, [this] { onAccept(); });
    connect(Btn_cancelar, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(btn_cajon, &QPushButton::clicked, this, [this] { onDrawer(); });
    connect(btn_busca, &QPushButton::clicked, this, [this] { BuscarArticulo(); });
    connect(REFERENCIA, &datamodel::forms::TCDBEdit::enter, this, [this] { EntrarReferencia(); });
    connect(REFERENCIA, &datamodel::forms::TCDBEdit::exit, this, [this] { salirReferencia(); });
    connect(EXISTENCIA, &datamodel::forms::TCDBEdit::exit, this, [this] { salirExistencia(); });
    REFERENCIA->installEventFilter(this);
    EXISTENCIA->installEventFilter(this);
    rejilla->installEventFilter(this);
    teclas_.panel(PN_LINEA);
    crearTeclas();
}

void Tf_inventario::abrirTablas()
{
    datamodel::TDM_TABLAS& dm = tablas();
    static const char* const kFalloTemporal = "Se ha producido un Error :\rNo se puede abrir el Fichero Temporal.";
    const std::string fallo = AbrirEnOrden({
        {Apertura(dm.TB_REFERENCIA, "Datos_2"), "Se ha producido un Error :\rNo se puede abrir el Fichero de Referencias."},
        {Apertura(dm.TB_ARTICULOS, "Datos_a1"), "Se ha producido un Error :\rNo se puede abrir el Fichero de Artículos."},
        {[&] {
             PrepararTablaInventario(TB_TEMP, Menu().DirDatos);
             TB_TEMP.Open();
             if (!TB_TEMP.Active()) platform::Abort();
         },
         kFalloTemporal},
    });
    if (fallo.empty()) {
        open_ = true;
        return;
    }
    QString texto = QString::fromStdString(fallo);
    // The count's table is there but held: another desktop is counting.
    if (fallo == kFalloTemporal && std::filesystem::exists(TB_TEMP.DbfFileName()))
        texto += QStringLiteral("\rOtro puesto está haciendo el inventario.");
    informar(texto);
    estado(QStringLiteral(" Error: Tabla cerrada"));
    cerrarTablas();
}

void Tf_inventario::cerrarTablas()
{
    if (closed_) return;
    closed_ = true;
    CerrarTablas({&TB_TEMP, &tablas().TB_ARTICULOS, &tablas().TB_REFERENCIA});
}

bool Tf_inventario::Editando() const
{
    const DataSetState s = TB_TEMP.State();
    return isEditState(s);
}

void Tf_inventario::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    // A table that could not be opened: the message was shown, and the form closes.
    if (!open_) QTimer::singleShot(0, this, [this] { close(); });
}

void Tf_inventario::mostrarConsulta()
{
    PN_LINEA->setVisible(false);
    btn_insertar->setVisible(true);
    Btn_aceptar->setVisible(false);
    Btn_cancelar->setVisible(false);
    setMode(Mode::Consulta);
}

void Tf_inventario::mostrarRecuento()
{
    PN_LINEA->setVisible(true);
    btn_insertar->setVisible(false);
    Btn_aceptar->setVisible(true);
    Btn_cancelar->setVisible(true);
    setMode(Mode::Edicion);
}

void Tf_inventario::estado(const QString& text) { StatusDerecha->setText(text); }

void Tf_inventario::actualizarPosicion() { StatusIzquierda->setText(RecNoLabel->text() + QStringLiteral(" ")); }

bool Tf_inventario::enFormulario() const { return QApplication::activeWindow() == window(); }

void Tf_inventario::onAdd()
{
    if (!open_ || !AccionInventario.isEmpty()) return;
    AccionInventario = QStringLiteral("A");
    estado(QStringLiteral(" Actualizando Inventario."));
    mostrarRecuento();
    platform::guarded([&] {
        // A count left unfinished is taken up where it stood.
        if (TB_TEMP.RecCount() > 0) TB_TEMP.Edit();
        else TB_TEMP.Append();
    });
    REFERENCIA->setFocus();
}

void Tf_inventario::EntrarReferencia()
{
    if (AccionInventario.isEmpty() || Editando()) return;
    platform::guarded([&] {
        if (TB_TEMP.IsEmpty()) TB_TEMP.Append();
        else TB_TEMP.Edit();
    });
}

void Tf_inventario::salirReferencia()
{
    if (!Editando() || !enFormulario()) return;
    if (PN_AVISO->isVisible()) {
        QTimer::singleShot(0, REFERENCIA, [this] { REFERENCIA->setFocus(); });
        return;
    }
    std::string referencia;
    platform::guarded([&] { referencia = ::AllTrim(TB_TEMP.FieldByName("REFERENCIA").AsString()); });
    if (referencia.empty()) return;  // the focus goes on to the count
    elegirReferencia(referencia);
}

// The row takes the current article and the current reference row.
void Tf_inventario::llenarFila()
{
    datamodel::TDM_TABLAS& dm = tablas();
    engine::TDvDbf& a = dm.TB_ARTICULOS;
    TB_TEMP.FieldByName("CODIGO").SetAsInteger(a.FieldByName("CODIGO").AsInteger());
    TB_TEMP.FieldByName("REFERENCIA").SetAsString(dm.TB_REFERENCIA.FieldByName("REFERENCIA").AsString());
    TB_TEMP.FieldByName("DESCRIPCIO").SetAsString(a.FieldByName("DESCRIPCIO").AsString());
    TB_TEMP.FieldByName("INICIAL").SetAsFloat(a.FieldByName("EXISTENCIA").AsFloat());
    TB_TEMP.FieldByName("TALLA").SetAsString(a.FieldByName("TALLA").AsString());
    TB_TEMP.FieldByName("COLOR").SetAsString(a.FieldByName("COLOR").AsString());
}

// Ins: an article missing from the file is added there without leaving the count, and the
// row takes the article the form was left on.
void Tf_inventario::nuevoArticulo()
{
    if (Menu().Restringido || !Editando()) return;
    masters::forms::AbrirAnidado([this] { return new masters::forms::TF_Articulos(this); });
    datamodel::TDM_TABLAS& dm = tablas();
    platform::guarded([&] {
        if (Editando() && !dm.TB_ARTICULOS.IsEmpty()) llenarFila();
    });
    // Whatever the article form did, the count finds the articles on their code tag again.
    platform::guarded([&] {
        dm.TB_ARTICULOS.Close();
        dm.TB_ARTICULOS.Open();
        dm.TB_ARTICULOS.SetOrderToTag("Datos_a1");
    });
    REFERENCIA->setFocus();
}

// Enter in the grid moves to the next column.
void Tf_inventario::siguienteColumna()
{
    const int siguiente = rejilla->SelectedColumn() + 1;
    if (siguiente < rejilla->model()->columnCount()) rejilla->SetSelectedColumn(siguiente);
}

void Tf_inventario::elegirReferencia(const std::string& referencia)
{
    datamodel::TDM_TABLAS& dm = tablas();
    bool hallada = false, articulo = false;
    platform::guarded([&] {
        hallada = dm.TB_REFERENCIA.FindExact(::PadR(referencia, 13));
        if (!hallada) return;
        articulo = dm.TB_ARTICULOS.FindExact(::AllTrim(dm.TB_REFERENCIA.FieldByName("CODIGO").AsString()));
        if (articulo) llenarFila();
    });
    if (hallada) {
        if (articulo) QTimer::singleShot(0, EXISTENCIA, [this] { EXISTENCIA->setFocus(); });
        return;
    }
    // Not found: the notice and the tones; the row keeps no reference.
    documents::forms::ReferenciaNoHallada(PN_AVISO, this, TB_TEMP, REFERENCIA);
}

void Tf_inventario::ocultarAviso()
{
    PN_AVISO->hide();
    REFERENCIA->clear();
    REFERENCIA->setFocus();
}

void Tf_inventario::salirExistencia()
{
    if (!Editando() || !enFormulario() || PN_AVISO->isVisible()) return;
    // The next row is started, which posts the one just counted.
    if (platform::guarded([&] { TB_TEMP.Append(); })) QTimer::singleShot(0, REFERENCIA, [this] { REFERENCIA->setFocus(); });
}

void Tf_inventario::BuscarArticulo()
{
    if (AccionInventario.isEmpty()) return;
    const bool tallas = conTallas();
    std::vector<documents::ColumnaBusqueda> columnas{
        {QStringLiteral("Referencia"), QStringLiteral("REFERENCIA"), QStringLiteral("Datos_2"), QStringLiteral("R"),
         QStringLiteral("100")},
        {QStringLiteral("Descripción"), QStringLiteral("DESCRIPCIO"), QStringLiteral("Datos_3"), QStringLiteral("C"),
         tallas ? QStringLiteral("452") : QStringLiteral("592")}};
    if (Menu().OpcionesGenerales.En(shell::Opcion::Busqueda) != 'R') std::swap(columnas[0], columnas[1]);
    if (tallas) {
        columnas.push_back(
            {QStringLiteral("Talla"), QStringLiteral("TALLA"), {}, QStringLiteral("C"), QStringLiteral("70")});
        columnas.push_back(
            {QStringLiteral("Color"), QStringLiteral("COLOR"), {}, QStringLiteral("C"), QStringLiteral("70")});
    }
    const QString elegida = documents::Buscar(*buscaArticulo, Menu().DirDatos,
                                              QStringLiteral("Busqueda en el Fichero de Articulos"),
                                              QStringLiteral("DATOS_R.DBF"), QStringLiteral("REFERENCIA"), columnas);
    if (elegida.isEmpty()) return;
    if (!Editando()) EntrarReferencia();
    if (Editando()) elegirReferencia(masters::AAnsi(elegida));
}

void Tf_inventario::moverFila(int paso) { docmodel::MoverLinea(TB_TEMP, paso); }

void Tf_inventario::borrarFila(bool cajaCantidad)
{
    QString descripcion;
    platform::guarded([&] { descripcion = DeAnsi(TB_TEMP.FieldByName("DESCRIPCIO").AsString()); });
    const QString texto = cajaCantidad ? QStringLiteral("Esta seguro de Borrar las modificaciones drl Articulo : \r")
                                       : QStringLiteral("Esta seguro de Borrar las modificaciones el Articulo : \r");
    if (!MD()->ConfirmDeletion(texto + descripcion)) return;
    platform::guarded([&] {
        if (Editando()) TB_TEMP.Post();
        TB_TEMP.Delete();
    });
    REFERENCIA->setFocus();
}

void Tf_inventario::onAccept()
{
    if (!open_ || AccionInventario.isEmpty()) return;
    if (!pregunta(QStringLiteral("Finalizamos el proceso de Actualización de Inventario? \rActualización"))) {
        REFERENCIA->setFocus();
        return;
    }
    btn_insertar->setFocus();
    estado(QStringLiteral(" Procesando la Actualización"));
    mostrarConsulta();
    const ResultadoRecuento r = AplicarRecuento(TB_TEMP, tablas().TB_ARTICULOS);
    std::string error;
    if (r.hecho && VaciarRecuento(TB_TEMP, &error)) {
        AccionInventario.clear();
        close();
        return;
    }
    // The count stays in progress with its rows: F5 can be pressed again.
    informar(QString::fromStdString(r.hecho
                                        ? "No se ha podido vaciar el inventario :\r" + error + "\rPulse F5 para terminarlo."
                                        : TextoFalloRecuento(r)));
    estado(QStringLiteral(" Actualizando Inventario."));
    mostrarRecuento();
}

void Tf_inventario::onCancel()
{
    if (!open_ || AccionInventario.isEmpty()) return;
    if (!pregunta(QStringLiteral("Cancelamos el proceso de actualización de Inventario? \rCancelación"))) {
        REFERENCIA->setFocus();
        return;
    }
    btn_insertar->setFocus();
    platform::guarded([&] {
        if (Editando()) TB_TEMP.Cancel();
    });
    estado(QStringLiteral(" Cancelando la Actualización"));
    mostrarConsulta();
    std::string error;
    if (VaciarRecuento(TB_TEMP, &error)) {
        AccionInventario.clear();
        close();
        return;
    }
    informar(
        QString::fromStdString("No se ha podido cancelar el inventario :\r" + error + "\rEl inventario sigue en curso."));
    estado(QStringLiteral(" Actualizando Inventario."));
    mostrarRecuento();
}

void Tf_inventario::onDrawer() { shell::AbrirCajon(Menu().PtoTicket); }

void Tf_inventario::onLeave()
{
    if (PN_AVISO->isVisible()) {
        ocultarAviso();
        return;
    }
    close();
}

void Tf_inventario::keyPressEvent(QKeyEvent* e)
{
    // While a count runs only its own keys, the drawer and Esc work.
    if (e->key() == Qt::Key_F2 && !AccionInventario.isEmpty()) {
        e->accept();
        return;
    }
    TFormBase::keyPressEvent(e);
}

// The keys of the row's boxes and the grid, first match wins.
void Tf_inventario::crearTeclas()
{
    using documents::forms::Tecla;
    using documents::forms::TeclaActo;
    teclas_.agregar({nullptr, Qt::Key_Delete, Qt::ControlModifier, [this](QObject* caja) {
                         borrarFila(caja == EXISTENCIA);
                         return true;
                     }});
    teclas_.agregar(TeclaActo(nullptr, Qt::Key_Up, [this] { moverFila(-1); }));
    teclas_.agregar(TeclaActo(nullptr, Qt::Key_Down, [this] { moverFila(1); }));
    teclas_.agregar(TeclaActo("REFERENCIA", Qt::Key_Insert, [this] { nuevoArticulo(); }));
    teclas_.agregar(TeclaActo("REFERENCIA", Qt::Key_F10, [this] { BuscarArticulo(); }));
    // Nothing is typed over the notice; Esc takes it away.
    teclas_.agregar({"REFERENCIA", Qt::Key_Escape, Qt::NoModifier, [this](QObject*) {
                         if (!PN_AVISO->isVisible()) return false;
                         ocultarAviso();
                         return true;
                     }});
    teclas_.agregar({"REFERENCIA", 0, Qt::NoModifier, [this](QObject*) { return PN_AVISO->isVisible(); }});
    teclas_.agregar(TeclaActo("DBGrid1", Tecla::kEnter, [this] { siguienteColumna(); }));
}

bool Tf_inventario::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && teclas_.atender(watched, *static_cast<QKeyEvent*>(e))) return true;
    return TFormBase::eventFilter(watched, e);
}

void Tf_inventario::closeEvent(QCloseEvent* e)
{
    if (!AccionInventario.isEmpty()) {
        informar(
            QStringLiteral("No se puede cerrar la ventana : \rSe esta actualizando el inventario.\rDebe aceptar o "
                           "cancelar la operación actual."));
        e->ignore();
        return;
    }
    TFormBase::closeEvent(e);
    if (e->isAccepted()) cerrarTablas();
}

}  // namespace purchasing::forms
