#include "purchasing/f_invent.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <filesystem>

#include "datamodel/_func3.h"
#include "datamodel/cdbedit.h"
#include "datamodel/recnolbl.h"
#include "datamodel/udatos.h"
#include "documents/busquedaarticulo.h"
#include "documents/piezaslinea.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/qt/areadesplazable.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"
#include "purchasing/inventario.h"
#include "purchasing/tablasabiertas.h"
#include "shell/opciones.h"

namespace purchasing::forms {

using documents::forms::AccionBoton;
using documents::forms::DescripcionEditor;
using documents::forms::EtiquetaLinea;
using documents::forms::PiezaLinea;
using documents::forms::RolLinea;
using documents::forms::Tecla;
using documents::forms::TeclaActo;
using masters::DeAnsi;
using masters::Menu;
using platform::qt::MD;
using TCDBEdit = datamodel::forms::TCDBEdit;

namespace {

datamodel::TDM_TABLAS& tablas() { return *datamodel::DM_TABLAS; }

bool conTallas() { return Menu().OpcionesGenerales.Si(shell::Opcion::TallasColores); }

const char* const kFalloTemporal = "Se ha producido un Error :\rNo se puede abrir el Fichero Temporal.";

}  // namespace

DescripcionEditor Tf_inventario::describir()
{
    std::vector<platform::qt::TDBGridColumn> columnas{{"REFERENCIA", QStringLiteral("Referencia"), 111},
                                                      {"DESCRIPCIO", QStringLiteral("Descripción"), 486},
                                                      {"INICIAL", QStringLiteral("Exist. Inic."), 64},
                                                      {"EXISTENCIA", QStringLiteral("Exist. Actual"), 82}};
    if (conTallas()) {
        columnas[1].width = 300;
        columnas.insert(columnas.begin() + 2,
                        {{"TALLA", QStringLiteral("Talla"), 100}, {"COLOR", QStringLiteral("Color"), 86}});
    }
    DescripcionEditor d = documents::forms::DescripcionDeLineas();
    d.lineas = &TB_TEMP;
    d.objeto = "f_inventario";
    d.titulo = QStringLiteral("Inventario - Actualización Rapida");
    d.cerrarAntes = {&tablas().TB_ARTICULOS, &tablas().TB_REFERENCIA};
    d.botones = {{"Btn_salir", QStringLiteral("Esc Salir"), AccionBoton::Salir},
                 {"btn_insertar", QStringLiteral("F2 Inventario"), AccionBoton::Otra, {}, true, [this] { onAdd(); }},
                 {"Btn_aceptar", QStringLiteral("F5 Aceptar"), AccionBoton::Otra, {}, false, [this] { onAccept(); }},
                 {"Btn_cancelar", QStringLiteral("F6 Cancelar"), AccionBoton::Otra, {}, false, [this] { onCancel(); }},
                 {"btn_cajon", QStringLiteral("F12 Cajón"), AccionBoton::Cajon}};
    d.linea = {
        EtiquetaLinea(QStringLiteral("Referencia :")),
        documents::forms::PiezaReferenciaLeida("REFERENCIA",
                                               QStringLiteral("[F10] Buscar Artículo / [Ins] Añadir un Artículo Nuevo")),
        {.nombre = "btn_busca", .rol = RolLinea::Otra, .texto = QStringLiteral("..."), .acto = [this] { buscarArticulo(); }},
        {.nombre = "DESCRIPCIO", .rol = RolLinea::Otra, .campo = "DESCRIPCIO", .soloLectura = true},
        EtiquetaLinea(QStringLiteral("Inic. :")),
        {.nombre = "INICIAL", .rol = RolLinea::Otra, .campo = "INICIAL", .ancho = 70, .soloLectura = true},
        EtiquetaLinea(QStringLiteral("Actual :")),
        {.nombre = "EXISTENCIA",
         .rol = RolLinea::Otra,
         .campo = "EXISTENCIA",
         .ancho = 70,
         .preparar = documents::forms::CajaCantidad}};
    d.rejilla = "DBGrid1";
    d.columnas = std::move(columnas);
    d.barra = {"StatusIzquierda", "StatusDerecha"};
    d.paneles = {nullptr, "PN_LINEA"};
    d.abrir = [this] { return abrirTablas(); };
    d.teclas = {{nullptr, Qt::Key_Delete, Qt::ControlModifier,
                 [this](QObject* caja) {
                     borrarFila(caja == this->caja("EXISTENCIA"));
                     return true;
                 }},
                TeclaActo(nullptr, Qt::Key_Up, [this] { lineasEnCurso().mover(-1); }),
                TeclaActo(nullptr, Qt::Key_Down, [this] { lineasEnCurso().mover(1); }),
                TeclaActo("REFERENCIA", Qt::Key_Insert, [this] { nuevoArticulo(); }),
                TeclaActo("REFERENCIA", Qt::Key_F10, [this] { buscarArticulo(); })};
    for (Tecla& t : documents::forms::TeclasAviso(
             "REFERENCIA", [this] { return avisoReferencia(); }, [this] { ocultarAviso(); }))
        d.teclas.push_back(std::move(t));
    d.llenarLinea = [this] { llenarFila(); };
    d.aviso = {"PN_AVISO", nullptr};
    // Read only: reached with the mouse, never by Enter from the boxes.
    d.rejillaPorColumnas = true;
    return d;
}

Tf_inventario::Tf_inventario(QWidget* parent) : EditorLineas(describir(), parent)
{
    AccionInventario.clear();
    construir();
    connect(caja("EXISTENCIA"), &TCDBEdit::exit, this, [this] { salirExistencia(); });
    // The position in the status bar, with a blank after it.
    fuenteLineas().OnDataChange = [this](platform::DataSource&, platform::Field*) {
        barra().izquierda->setText(barra().posicion->text() + QStringLiteral(" "));
    };
    barra().izquierda->setText(barra().posicion->text() + QStringLiteral(" "));
    resize(800, 560);
    // Designed at the screen's full width: room is left for the window's frame.
    platform::qt::AcotarAPantalla(this);
}

Tf_inventario::~Tf_inventario()
{
    // The boxes, losing the focus as they go, no longer call back into the form.
    for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
    // Freed with a row still being typed: it is given up; the rows posted stay for the
    // next count. The work table is this form's: it goes before the base.
    if (TB_TEMP.Active() && Editando()) platform::guarded([&] { TB_TEMP.Cancel(); });
    fuenteLineas().Release();
    cerrarTablas();
}

bool Tf_inventario::abrirTablas()
{
    datamodel::TDM_TABLAS& dm = tablas();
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
    if (fallo.empty()) return true;
    QString texto = QString::fromStdString(fallo);
    // The count's table is there but held: another desktop is counting.
    if (fallo == kFalloTemporal && std::filesystem::exists(TB_TEMP.DbfFileName()))
        texto += QStringLiteral("\rOtro puesto está haciendo el inventario.");
    MD()->Inform(texto);
    CerrarTablas({&TB_TEMP, &dm.TB_ARTICULOS, &dm.TB_REFERENCIA});
    return false;
}

bool Tf_inventario::Editando() const { return isEditState(TB_TEMP.State()); }

void Tf_inventario::modoConsulta()
{
    for (const char* b : {"Btn_aceptar", "Btn_cancelar"}) boton(b)->setVisible(false);
}

void Tf_inventario::modoEdicion()
{
    for (const char* b : {"Btn_aceptar", "Btn_cancelar"}) boton(b)->setVisible(true);
}

void Tf_inventario::onAdd()
{
    if (!abierto() || !AccionInventario.isEmpty()) return;
    AccionInventario = QStringLiteral("A");
    estado(QStringLiteral(" Actualizando Inventario."));
    ModoEdicion();
    // A count left unfinished is taken up where it stood.
    lineasEnCurso().empezarLinea();
    linea(RolLinea::Referencia)->setFocus();
}

// The row takes the current article and the current reference row.
void Tf_inventario::llenarFila()
{
    LlenarFilaInventario(TB_TEMP, tablas().TB_ARTICULOS, tablas().TB_REFERENCIA.FieldByName("REFERENCIA").AsString());
}

// The reference's article found and filled: the count is typed next.
void Tf_inventario::trasReferencia() { enfocar(caja("EXISTENCIA")); }

// Ins: an article missing from the file is added there without leaving the count, and the
// row takes the article the form was left on.
void Tf_inventario::nuevoArticulo()
{
    if (Menu().Restringido || !Editando()) return;
    anidarArticulos([this] { llenarFila(); });
    linea(RolLinea::Referencia)->setFocus();
}

// Leaving the count: the next row is started, which stores the one just counted (a row
// left untouched is not stored), and the focus goes back to the reference.
void Tf_inventario::salirExistencia()
{
    if (!Editando() || !enFormulario() || avisoReferencia()->isVisible()) return;
    if (platform::guarded([&] { TB_TEMP.Append(); })) enfocar(linea(RolLinea::Referencia));
}

// The search's columns by the options: reference or description first, sizes and colours.
QString Tf_inventario::elegirReferencia()
{
    if (AccionInventario.isEmpty()) return {};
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
    const QString elegida = documents::Buscar(*busca(), Menu().DirDatos,
                                              QStringLiteral("Busqueda en el Fichero de Articulos"),
                                              QStringLiteral("DATOS_R.DBF"), QStringLiteral("REFERENCIA"), columnas);
    if (!elegida.isEmpty() && !Editando()) entrarReferencia();
    return elegida;
}

void Tf_inventario::borrarFila(bool cajaCantidad)
{
    QString descripcion;
    platform::guarded([&] { descripcion = DeAnsi(TB_TEMP.FieldByName("DESCRIPCIO").AsString()); });
    const QString texto = cajaCantidad ? QStringLiteral("Esta seguro de Borrar las modificaciones drl Articulo : \r")
                                       : QStringLiteral("Esta seguro de Borrar las modificaciones el Articulo : \r");
    if (!MD()->ConfirmDeletion(texto + descripcion)) return;
    documents::forms::BorrarLineaTecleada(lineasEnCurso(), docmodel::LineaPendiente::Guardar);
    linea(RolLinea::Referencia)->setFocus();
}

void Tf_inventario::onAccept()
{
    if (!abierto() || AccionInventario.isEmpty()) return;
    if (!MD()->Confirm(QStringLiteral("Finalizamos el proceso de Actualización de Inventario? \rActualización"))) {
        linea(RolLinea::Referencia)->setFocus();
        return;
    }
    boton("btn_insertar")->setFocus();
    estado(QStringLiteral(" Procesando la Actualización"));
    ModoConsulta();
    const ResultadoRecuento r = AplicarRecuento(TB_TEMP, tablas().TB_ARTICULOS);
    std::string error;
    if (r.hecho && VaciarRecuento(TB_TEMP, &error)) {
        AccionInventario.clear();
        close();
        return;
    }
    // The count stays in progress with its rows: F5 can be pressed again.
    MD()->Inform(
        QString::fromStdString(r.hecho ? "No se ha podido vaciar el inventario :\r" + error + "\rPulse F5 para terminarlo."
                                       : TextoFalloRecuento(r)));
    estado(QStringLiteral(" Actualizando Inventario."));
    ModoEdicion();
}

void Tf_inventario::onCancel()
{
    if (!abierto() || AccionInventario.isEmpty()) return;
    if (!MD()->Confirm(QStringLiteral("Cancelamos el proceso de actualización de Inventario? \rCancelación"))) {
        linea(RolLinea::Referencia)->setFocus();
        return;
    }
    boton("btn_insertar")->setFocus();
    lineasEnCurso().descartarLinea();
    estado(QStringLiteral(" Cancelando la Actualización"));
    ModoConsulta();
    std::string error;
    if (VaciarRecuento(TB_TEMP, &error)) {
        AccionInventario.clear();
        close();
        return;
    }
    MD()->Inform(
        QString::fromStdString("No se ha podido cancelar el inventario :\r" + error + "\rEl inventario sigue en curso."));
    estado(QStringLiteral(" Actualizando Inventario."));
    ModoEdicion();
}

void Tf_inventario::onLeave()
{
    if (avisoReferencia()->isVisible()) {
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
    EditorLineas::keyPressEvent(e);
}

void Tf_inventario::closeEvent(QCloseEvent* e)
{
    if (!AccionInventario.isEmpty()) {
        MD()->Inform(
            QStringLiteral("No se puede cerrar la ventana : \rSe esta actualizando el inventario.\rDebe aceptar o "
                           "cancelar la operación actual."));
        e->ignore();
        return;
    }
    EditorLineas::closeEvent(e);
}

}  // namespace purchasing::forms
