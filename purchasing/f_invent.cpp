#include "purchasing/f_invent.h"

#include <QPushButton>
#include <filesystem>

#include "datamodel/cdbedit.h"
#include "datamodel/udatos.h"
#include "documents/busquedaarticulo.h"
#include "documents/piezaslinea.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"
#include "purchasing/inventario.h"
#include "purchasing/tablasabiertas.h"
#include "shell/opciones.h"

namespace purchasing::forms {

using documents::forms::AccionBoton;
using documents::forms::DescripcionEditor;
using documents::forms::EtiquetaLinea;
using documents::forms::RolLinea;
using documents::forms::TeclaActo;
using masters::Menu;
using platform::qt::MD;

namespace {

datamodel::TDM_TABLAS& tablas() { return *datamodel::DM_TABLAS; }

const char* const kFalloTemporal = "Se ha producido un Error :\rNo se puede abrir el Fichero Temporal.";

}  // namespace

DescripcionEditor Tf_inventario::describir()
{
    std::vector<platform::qt::TDBGridColumn> columnas{{"REFERENCIA", QStringLiteral("Referencia"), 111},
                                                      {"DESCRIPCIO", QStringLiteral("Descripción"), 486},
                                                      {"INICIAL", QStringLiteral("Exist. Inic."), 64},
                                                      {"EXISTENCIA", QStringLiteral("Exist. Actual"), 82}};
    if (Menu().OpcionesGenerales.Si(shell::Opcion::TallasColores)) {
        columnas[1].width = 300;
        columnas.insert(columnas.begin() + 2,
                        {{"TALLA", QStringLiteral("Talla"), 100}, {"COLOR", QStringLiteral("Color"), 86}});
    }
    datamodel::TDM_TABLAS& dm = tablas();
    DescripcionEditor d = documents::forms::DescripcionDeLineas();
    d.lineas = &TB_TEMP;
    d.objeto = "f_inventario";
    d.titulo = QStringLiteral("Inventario - Actualización Rapida");
    d.cerrarAntes = {&dm.TB_ARTICULOS, &dm.TB_REFERENCIA};
    d.botones = {{"Btn_salir", QStringLiteral("Esc Salir"), AccionBoton::Salir},
                 {"btn_insertar", QStringLiteral("F2 Inventario"), AccionBoton::Otra, {}, true, [this] { onAdd(); }},
                 // Shown only while counting.
                 {"Btn_aceptar", QStringLiteral("F5 Aceptar"), AccionBoton::Otra, {}, false, [this] { onAccept(); }, true},
                 {"Btn_cancelar", QStringLiteral("F6 Cancelar"), AccionBoton::Otra, {}, false, [this] { onCancel(); }, true},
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
         .preparar = documents::forms::CajaCantidad,
         .alSalir = [this] { salirExistencia(); }}};
    d.columnas = std::move(columnas);
    d.barra = {"StatusIzquierda", "StatusDerecha"};
    // The position in the status bar, with a blank after it.
    d.textoPosicion = QStringLiteral("%1 ");
    d.paneles = {nullptr, "PN_LINEA"};
    d.aperturas = {
        {Apertura(dm.TB_REFERENCIA, "Datos_2"), "Se ha producido un Error :\rNo se puede abrir el Fichero de Referencias."},
        {Apertura(dm.TB_ARTICULOS, "Datos_a1"), "Se ha producido un Error :\rNo se puede abrir el Fichero de Artículos."},
        {[this] {
             PrepararTablaInventario(TB_TEMP, Menu().DirDatos);
             TB_TEMP.Open();
             if (!TB_TEMP.Active()) platform::Abort();
         },
         kFalloTemporal}};
    d.cerrarAlFallar = {&TB_TEMP, &dm.TB_ARTICULOS, &dm.TB_REFERENCIA};
    // The count's table is there but held: another desktop is counting.
    d.notaApertura = [this](const char* fallo) {
        return fallo == kFalloTemporal && std::filesystem::exists(TB_TEMP.DbfFileName())
                   ? QStringLiteral("\rOtro puesto está haciendo el inventario.")
                   : QString();
    };
    d.teclas = {TeclaActo("REFERENCIA", Qt::Key_Insert, [this] { nuevoArticulo(); })};
    d.teclasDeLineas = {.pregunta = QStringLiteral("Esta seguro de Borrar las modificaciones el Articulo : \r"),
                        .pendiente = docmodel::LineaPendiente::Guardar,
                        .caja = "EXISTENCIA",
                        .preguntaCaja = QStringLiteral("Esta seguro de Borrar las modificaciones drl Articulo : \r")};
    d.llenarLinea = [this] { llenarFila(); };
    d.aviso = {"PN_AVISO", nullptr};
    // Read only: reached with the mouse, never by Enter from the boxes.
    d.rejillaPorColumnas = true;
    d.noCerrar = QStringLiteral(
        "No se puede cerrar la ventana : \rSe esta actualizando el inventario.\rDebe aceptar o cancelar la operación "
        "actual.");
    d.sinCerrar = [this] { return !AccionInventario.isEmpty(); };
    d.noCerrarInforma = true;
    return d;
}

Tf_inventario::Tf_inventario(QWidget* parent) : EditorLineas(describir(), parent)
{
    construir();
    dimensionar(800, 560);
}

Tf_inventario::~Tf_inventario()
{
    // Freed with a row still being typed: it is given up; the rows posted stay for the
    // next count. The work table is this form's: it goes before the base.
    soltarLineas();
}

void Tf_inventario::onAdd()
{
    if (!abierto() || !AccionInventario.isEmpty()) return;
    AccionInventario = QStringLiteral("A");
    estado(QStringLiteral(" Actualizando Inventario."));
    // A count left unfinished is taken up where it stood.
    empezarLineas();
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

// Leaving the count while a row is typed: the next row is started, which stores the one
// just counted (a row left untouched is not stored), and the focus goes back to the reference.
void Tf_inventario::salirExistencia()
{
    if (!enFormulario() || avisoReferencia()->isVisible()) return;
    if (platform::guarded([&] { TB_TEMP.Append(); })) enfocar(linea(RolLinea::Referencia));
}

// The search's columns by the options, at this screen's widths and without the code.
QString Tf_inventario::elegirReferencia()
{
    if (AccionInventario.isEmpty()) return {};
    const QString elegida = documents::BuscarReferencia(*busca(), {.descripcion = QStringLiteral("592"),
                                                                   .descripcionConTallas = QStringLiteral("452"),
                                                                   .talla = QStringLiteral("70"),
                                                                   .codigo = false});
    if (!elegida.isEmpty() && !Editando()) entrarReferencia();
    return elegida;
}

void Tf_inventario::onAccept()
{
    terminar(QStringLiteral("Finalizamos el proceso de Actualización de Inventario? \rActualización"),
             QStringLiteral(" Procesando la Actualización"), false,
             [this] { return TerminarRecuento(TB_TEMP, tablas().TB_ARTICULOS); });
}

void Tf_inventario::onCancel()
{
    terminar(QStringLiteral("Cancelamos el proceso de actualización de Inventario? \rCancelación"),
             QStringLiteral(" Cancelando la Actualización"), true, [this] { return CancelarRecuento(TB_TEMP); });
}

// F5 and F6: asked `pregunta`; yes: the row being typed given up when `descartar`, and the
// count ended by `fin`, the form closed. A failure is told and the count stays in progress
// with its rows, to be ended later.
void Tf_inventario::terminar(const QString& pregunta, const QString& texto, bool descartar,
                             const std::function<std::string()>& fin)
{
    if (!abierto() || AccionInventario.isEmpty()) return;
    if (!MD()->Confirm(pregunta)) {
        linea(RolLinea::Referencia)->setFocus();
        return;
    }
    boton("btn_insertar")->setFocus();
    if (descartar) lineasEnCurso().descartarLinea();
    estado(texto);
    ModoConsulta();
    const std::string fallo = fin();
    if (fallo.empty()) {
        AccionInventario.clear();
        close();
        return;
    }
    MD()->Inform(QString::fromStdString(fallo));
    estado(QStringLiteral(" Actualizando Inventario."));
    ModoEdicion();
}

}  // namespace purchasing::forms
