#pragma once
// DescripcionEditor: what tells one line editor from another, as data: its tables, words,
// button row, header pieces, line pieces, grid columns, keys and hooks. A lines-only editor
// (EditorLineas) leaves the header's fields empty; a document editor (EditorDocumento) fills
// them all.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "docmodel/documentoencurso.h"
#include "documents/busquedaarticulo.h"
#include "documents/tablateclas.h"
#include "platform/qt/dbgrid.h"

class QWidget;

namespace engine {
class TDvDbf;
}
namespace datamodel::forms {
class TCDBEdit;
class TFBusca1;
}  // namespace datamodel::forms
namespace masters::forms {
class TMasterForm;
}

namespace documents::forms {

// The boxes of the line panel, by what they hold.
// Otra: a box bound to a field of the line that the document works itself (no shared act).
enum class RolLinea { Cantidad, Referencia, Descripcion, Precio, Descuento, Importe, Otra };

// A piece of the line panel, in its order: a box of a role bound to a field, or a small
// button whose act the editor gives.
struct PiezaLinea {
    const char* nombre;            // objectName
    RolLinea rol;                  // a box's role (ignored for a button)
    const char* campo = nullptr;   // the box's field; nullptr: a button captioned `texto`
    int ancho = 0;                 // fixed width; 0 takes the panel's spare room, < 0 as designed
    QString texto{};               // a button's caption
    std::function<void()> acto{};  // a button's act
    bool ligada = true;            // false: a box shown unbound (a field the document lacks)
    QWidget* widget = nullptr;     // a widget the editor made (watched when it takes the focus)
    // In rows: the caption over the piece, its row (>= 0 lays the panel out as a grid with
    // the captions above), column and the columns it spans.
    QString titulo{};
    int fila = -1, columna = 0, columnas = 1;
    bool soloLectura = false;  // a box shown, never typed into nor reached by Enter
    bool propia = false;       // the box's filters are the editor's own, not its role's
    // The editor's own filters and words, set on the box as it is made (before the form
    // watches its keys, so the form sees them first).
    std::function<void(datamodel::forms::TCDBEdit*)> preparar{};
    QString ayuda{};  // a button's tooltip
    // A button beside a box: as tall as the box and as wide as its caption; false, as a
    // plain key button.
    bool juntoACaja = true;
    // The editor's acts as the focus enters and leaves the piece while a line is typed: a
    // box the base made runs them on its enter and exit, after the base's own acts; a
    // `widget` the form watches, on its focus in and out as the form sees them (before the
    // widget does). Neither runs once the boxes let go of the form (desconectarCajas).
    std::function<void()> alEntrar{};
    std::function<void()> alSalir{};
};

// A piece of the header strip: a box bound to the header's field, or a label, or a button.
struct PiezaCabecera {
    enum class Tipo { Caja, Etiqueta, Boton, Widget };
    Tipo tipo;
    const char* nombre = nullptr;  // objectName of a box or button
    const char* campo = nullptr;   // a box's field
    QString texto{};               // a label's or button's caption, a box's tooltip
    int ancho = 0;                 // fixed width (0: as designed)
    int digitos = 0;               // a typed box: digits only, at most this many characters
    bool soloLectura = false;
    std::function<void()> acto{};  // a button's act
    QWidget* widget = nullptr;     // Tipo::Widget: a widget the editor made (a state label)
    // In a strip laid out as one grid (DescripcionEditor::cabeceraEnRejilla): the piece's
    // row, column and the columns it spans.
    int fila = 0, columna = 0, columnas = 1;
    QString ayuda{};  // a label's or button's tooltip
};

// A row of the header strip: its caption and pieces.
struct FilaCabecera {
    QString etiqueta;
    std::vector<PiezaCabecera> piezas;
    bool estirada = false;  // in columns: this column takes the strip's spare room
};

// A button of the row at the top, in its order.
enum class AccionBoton { Nuevo, Borrar, Modificar, Buscar, Imprimir, Cajon, Salir, Articulos, Otra };
struct BotonBarra {
    const char* nombre;
    QString texto;
    AccionBoton accion;
    QString ayuda{};
    bool soloConsultando = false;  // hidden while a document is typed (besides F2-F4, F10, F11)
    std::function<void()> acto{};  // AccionBoton::Otra
    bool soloEditando = false;     // shown only while lines are typed
    // The window's key that runs the act too, whatever the modifiers held, before the keys
    // every editor shares (0: none): the act checks whether it may, shown or not.
    int tecla = 0;
};

// A header box of a master's code (a client, a supplier, a payment method): F10 in it and the
// button beside it search the master, said to be empty when it has no rows; Ins nests its
// maintenance form. The code chosen or left goes into the header's field named as the box.
struct CodigoCabecera {
    const char* caja;
    engine::TDvDbf* tabla;  // the master
    QString vacia;          // the notice of a master without rows
    // The search window: the record chosen, 0 when none.
    std::function<int(datamodel::forms::TFBusca1&)> buscar;
    const char* boton = nullptr;  // the header's button beside the box
    // Ins: the maintenance form made over the editor; none: Ins is the box's.
    std::function<masters::forms::TMasterForm*(QWidget* dueno)> anidar{};
    bool dobleClic = false;  // a double click in the box searches too
    // Leaving the box (EditorDocumento::codigoRehusado): the header's field of the master's
    // name, blank for a code the master lacks, and what is said then, as an error
    // (`desconocidoInforma`: as a notice).
    const char* nombre = nullptr;
    QString desconocido{};
    bool desconocidoInforma = false;
};

// What tells one document editor from another.
struct DescripcionEditor {
    engine::TDvDbf* cabecera;  // nullptr: a lines-only editor (no header, number or totals)
    engine::TDvDbf* lineas;
    std::int32_t* contadorLineas;  // the data module's next-line counter, 0 for a new document
    const char* clave;             // the header's number as text, the lines' key
    const char* claveLineas;       // the lines' field holding it
    const char* numero;            // the header's number field
    const char* objeto;            // the form's object name
    QString titulo;                // the caption before the price mode's words
    QString nombre;                // "Pedido": " Añadiendo un Pedido."
    QString noModificar, noBorrar, preguntaBorrar, noCerrar;
    // The tables the form opens, in their order: table, tag, the word of its opening error.
    struct Tabla {
        engine::TDvDbf* tabla;
        const char* tag;
        const char* nombre;
    };
    std::vector<Tabla> tablas;
    std::vector<engine::TDvDbf*> cerrarAntes;  // closed before the document's tables
    std::vector<BotonBarra> botones;
    std::vector<FilaCabecera> cabeceraFilas;
    const char* primeraCaja;  // the header box F2 and F4 go to
    const char* ultimaCaja;   // the header box whose leave starts the lines
    std::vector<PiezaLinea> linea;
    const char* rejilla;  // the grid's object name
    std::vector<platform::qt::TDBGridColumn> columnas;
    QString etiquetaBase;  // the caption over the total base
    // The status bar's left text each time the header shown changes (in a lines-only editor,
    // the line shown), %1 the record position ("Registro : %1"); empty: the editor's own.
    QString textoPosicion{};
    // The state pictures' object names (new, changed, browsing); empty: the panel's own.
    std::array<const char*, 3> imagenes{};
    // The state pictures as lamps: a dot in green, red and grey, first in the line panel, each
    // keeping its room when hidden so that the boxes beside them never move.
    bool lamparas = false;
    // A line going into edit or insert with no quantity yet is typed from the grid's first
    // column.
    bool primeraColumna = false;
    std::array<const char*, 2> barra{};  // the status labels' object names
    bool cantidadUno = true;             // entering the reference makes an empty quantity 1
    bool avisoPanel = false;             // a reference not found shows the notice panel
    // A reference chosen in the article search whose article is not there shows the
    // not-found notice too.
    bool avisoBusqueda = false;
    // Leaving the last header box, the reference or the price by the mouse acts as Enter.
    bool salirAlPerderFoco = false;
    bool margenesEstrechos = false;  // the header and line panels keep 2-pixel margins
    bool ivaNumerado = false;        // a tax label without a tax name reads "Iva 1".."Iva 4"
    // Each header row a column, its caption above its pieces.
    bool cabeceraEnColumnas = false;
    bool sinTotales = false;  // a document without totals: no totals panel
    bool tituloTal = false;   // the caption as given, without the price mode's words
    // The header strip's and the line panel's object names.
    std::array<const char*, 2> paneles{"pn_op1", "Panel1"};
    // The editor opens its own tables (its order and words) instead of `tablas`: false, not
    // opened (the editor has said why), and the form closes.
    std::function<bool()> abrir;
    // Or the steps of its own opening, in their order, each with the words (UTF-8) that tell
    // its failure: the first step that fails stops the opening and is told, its words followed
    // by what `notaApertura` adds for them, and `cerrarAlFallar` is closed (each table's WHILE
    // range and scroll link let go first, one failing not keeping the others open).
    struct PasoApertura {
        std::function<void()> abrir;
        const char* fallo;
    };
    std::vector<PasoApertura> aperturas;
    std::vector<engine::TDvDbf*> cerrarAlFallar;
    std::function<QString(const char*)> notaApertura;
    std::vector<Tecla> teclas;  // the document's own keys, before the shared ones
    // The line filled from the article and reference a look-up left current (the reference
    // typed or chosen); the base seeks them.
    std::function<void()> llenarLinea;
    docmodel::Ganchos ganchos;  // filtrarLineas is the base's own when empty
    // The editor's rows are its only keys: the shared rows of the line boxes are not added.
    bool sinTeclasComunes = false;
    // The not-found notice's object name and words (nullptr: the notice's own).
    std::array<const char*, 2> aviso{"pn_Ref", nullptr};
    // The buttons at their caption's size, packed to the left, instead of sharing the row.
    bool botonesASuMedida = false;

    // --- What several documents have alike (each off by default) -------------------------
    // The document search: its title, its file in the work year's folder and its columns;
    // the chosen row's record number. No file: the editor's own buscarDocumento().
    struct Busqueda {
        QString titulo, tabla;
        std::vector<ColumnaBusqueda> columnas;
        const char* ventana = nullptr;  // the search window's objectName; none: the editor's own
    };
    Busqueda busqueda{};
    // The header's free notes (NOTAS), in a panel that takes the grid's place while shown.
    bool notas = false;
    const char* focoTrasNotas = "btn_notas";  // the button the focus goes to as they hide
    // The header's complete and pending labels, by their objectNames: one of them shown by the
    // document's COMPLETO each time the header shown changes (mostrarCompleto).
    std::array<const char*, 2> completo{};
    // The header strip laid out as one grid, each piece at its own cell, its captions label
    // pieces of their own (the rows' captions are left out).
    bool cabeceraEnRejilla = false;
    // The line boxes' acts, keys and Enter order are the editor's own (it watches every key
    // itself): the base binds no act to them and neither watches nor orders them.
    bool lineaPropia = false;
    // The grid reached by the mouse only, Enter in it going on to the next column.
    bool rejillaPorColumnas = false;
    // The form's own keys, those no box took (a document's F6, F9, F10), looked at before the
    // keys every editor shares: rows on Tecla::kFormulario (TeclaVentana).
    std::vector<Tecla> teclasVentana;
    // The form's own keys first, whatever has the focus: the form watches every key of its
    // window (an application filter), its `teclasVentana` rows, then the `teclas` rows of the
    // box that has the focus, each act guarded; a key they leave does no more than on a plain
    // form (none of the shared F-keys). The acts read the key by teclaEnCurso().
    bool teclasVentanaPrimero = false;
    // Those acts read Ctrl+Shift+F1..F12 as Ctrl+Alt+Fn (Modificadores).
    bool ctrlMayusComoCtrlAlt = false;
    // The buttons' keys (BotonBarra::tecla) act as a click would: only while their button is
    // shown, and a button of browsing's (soloConsultando) only while this answers true (the
    // document browses). None: each act checks whether it may, shown or not.
    std::function<bool()> navegando;
    // The header's code boxes and their searches.
    std::vector<CodigoCabecera> codigos;
    // The refusal to close while a document is typed shown as a notice, not as a warning.
    bool noCerrarInforma = false;
    // Freed with a document half-typed (an error on the way out): the header given up, never
    // stored, and the boxes no longer calling back into the form as they go.
    bool abandonarAlLiberar = false;
    // A lines-only editor refuses to close while this answers true, and says `noCerrar` as
    // a warning (as a notice with `noCerrarInforma`).
    std::function<bool()> sinCerrar;
    // Steps once a close has closed the form's tables (what the form lets go beside them: a
    // pole display); run once, by the close that closed them.
    std::function<void()> alCerrar;
    // The rows a lines-only editor's boxes share, after its own `teclas`: Ctrl+Del asking
    // `pregunta` (`preguntaCaja` from the box `caja`) and deleting the shown line after the
    // line being typed is dealt with by `pendiente`; Up and Down to the prior or next line,
    // the line being typed given up; F10 in the reference searching the article. Then the
    // not-found notice's rows (nothing typed over it, Esc taking it away), unless
    // `avisoPrimero` puts them before every other row, so that no key acts over the notice.
    struct TeclasDeLineas {
        QString pregunta;
        docmodel::LineaPendiente pendiente;
        const char* caja = nullptr;
        QString preguntaCaja{};
        bool avisoPrimero = false;
    };
    std::optional<TeclasDeLineas> teclasDeLineas;
    // The article search opens while typing even with no line in edit (its choice unused).
    bool buscarSinLinea = false;
};

}  // namespace documents::forms
