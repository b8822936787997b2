#pragma once
// EditorDocumento: the form of a document typed by lines (a supplier order, a quote, a client
// order): a button row, the header strip, the line panel, the grid of the document's lines,
// the totals panel and a status bar, over a docmodel::DocumentoEnCurso that holds the tables,
// the mode and the acts. One description per document (DescripcionEditor) says its tables,
// words, header boxes, line boxes, grid columns, keys and hooks; a form built on this one adds
// only what its document has beside (notes, a complete flag, a pole display).
//
// The road of a document on screen: F2 or F4; the header's boxes in their order, the last
// one's leave (cabeceraLista) stores the header and starts a line; per line: quantity, Enter,
// reference (entering it: entrarReferencia; Enter: salirReferencia fills the line through the
// description's hook), then, for a free line, description and price; leaving the price passes
// the line (stored, totals, a new line); Esc in the quantity or outside the line's boxes
// finishes (the description's finEntrada: at once, or to the document's discount first).
//
// What a refusal leaves on screen: a refused line post keeps the line and puts the focus back
// in the reference; a reference not found clears it, says so (the notice panel or a message)
// and keeps the focus there; a document held by another desktop is not deleted ("... esta
// siendo editado por otro usuario."); a refused delete says the engine's reason.
//
// Keys: one table of (key, box, act) rows. The description's rows come first, then the
// shared rows of the line boxes; the first row whose box and key match runs its act, and an
// act answering false lets the key go on to the box.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "docmodel/documentoencurso.h"
#include "documents/barraestado.h"
#include "documents/tablateclas.h"
#include "platform/core/datalink.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/formbase.h"

class QLabel;
class QPushButton;
class QHBoxLayout;
class QVBoxLayout;
class QGridLayout;

namespace engine {
class TDvDbf;
}
namespace datamodel::forms {
class TCDBEdit;
class TFBusca1;
}  // namespace datamodel::forms

namespace documents::forms {

class EstadoLinea;

// The boxes of the line panel, by what they hold.
// Otra: a box bound to a field of the line that the document works itself (no shared act).
enum class RolLinea { Cantidad, Referencia, Descripcion, Precio, Descuento, Importe, Otra };

// A piece of the line panel, in its order: a box of a role bound to a field, or a small
// button whose act the editor gives.
struct PiezaLinea {
    const char* nombre;            // objectName
    RolLinea rol;                  // a box's role (ignored for a button)
    const char* campo = nullptr;   // the box's field; nullptr: a button captioned `texto`
    int ancho = 0;                 // fixed width; 0 takes the panel's spare room
    QString texto{};               // a button's caption
    std::function<void()> acto{};  // a button's act
    bool ligada = true;            // false: a box shown unbound (a field the document lacks)
    QWidget* widget = nullptr;     // a widget the editor made (watched when it takes the focus)
    // In rows: the caption over the piece, its row (>= 0 lays the panel out as a grid with
    // the captions above), column and the columns it spans.
    QString titulo{};
    int fila = -1, columna = 0, columnas = 1;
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
};

// What tells one document editor from another.
struct DescripcionEditor {
    engine::TDvDbf* cabecera;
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
    // The state pictures' object names (new, changed, browsing); empty: the panel's own.
    std::array<const char*, 3> imagenes{};
    std::array<const char*, 2> barra{};  // the status labels' object names
    bool cantidadUno = true;             // entering the reference makes an empty quantity 1
    bool avisoPanel = false;             // a reference not found shows the notice panel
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
    std::vector<Tecla> teclas;  // the document's own keys, before the shared ones
    // The line filled from the article and reference a look-up left current (the reference
    // typed or chosen); the base seeks them.
    std::function<void()> llenarLinea;
    docmodel::Ganchos ganchos;  // filtrarLineas is the base's own when empty
};

class EditorDocumento : public platform::qt::TFormBase {
    Q_OBJECT
public:
    EditorDocumento(DescripcionEditor descripcion, QWidget* parent);
    ~EditorDocumento() override;

    bool TablasAbiertas() const { return open_; }
    bool CabeceraEditando() const { return doc_->cabeceraEditando(); }
    bool LineaEditando() const { return doc_->lineaEditando(); }
    // The lines of the current document only (the lines table's range).
    void FiltroDetalles();

protected:
    // Built in two steps so that the description may name widgets the editor makes: the
    // constructor stores it, construir() makes the widgets, opens the tables and browses.
    void construir();
    // The panels laid out in their column, the window at its size. An editor with a layout of
    // its own (its panels placed by hand for one screen size) puts the widgets the base made
    // where it wants them instead.
    virtual void disponer();

    void onAdd() override;
    void onDelete() override;
    void onModify() override;
    void onSearch() override;
    void onPrint() override;
    void onDrawer() override;
    void onLeave() override;
    void onPrior() override { navegar(-1); }
    void onNext() override { navegar(1); }
    void onFirst() override { navegar(-2); }
    void onLast() override { navegar(2); }
    bool recordBeingEdited() const override { return CabeceraEditando(); }
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    // --- What an editor says or adds at its moments (nothing here) ------------------------
    enum class Momento { Nuevo, Anulando, Modificando, Linea };
    virtual void avisar(Momento) {}  // F2, F3, F4; a line passed or deleted
    // F2 and F4 with the header in insert or edit: the focus to the first header box.
    virtual void entrarCabecera();
    virtual void antesDeEscribir() {}       // F2, F4, F3, F10: before the act (the notes closed)
    virtual void modoConsulta() {}          // after the base browses
    virtual void modoEdicion() {}           // after the base enters typing
    virtual void mostrarCabecera() {}       // the header shown changed
    virtual QString buscarDocumento() = 0;  // the search's record number, or empty
    virtual void imprimir() {}
    virtual void abrirCajon();
    // Esc outside the line boxes while typing, the pending line given up: here, finishing.
    virtual void finEntrada() { terminar(); }
    // Leaving the price box: here, passing the line.
    virtual void salirPrecio();
    // The line's pending edit before Ctrl+Del from box `desde`.
    virtual docmodel::LineaPendiente pendienteAlBorrar(QObject* desde) const;
    // A line passed or deleted, the totals written: here, the Linea moment.
    virtual void trasLinea() { avisar(Momento::Linea); }
    // The reference found and filled for a line priced from its article: here, passed.
    virtual void trasReferencia();
    // The article search's choice (F10 in the reference, the button beside it): a reference
    // or empty. Filled into the line, not posted.
    virtual QString elegirReferencia();
    void buscarArticulo();
    // The reference (ANSI) sought and, found with its article, filled into the line.
    docmodel::Hallazgo buscarYLlenar(const std::string& referencia);
    // The line filled from the article a nested article form left current (Ins).
    virtual void llenarDesdeArticulo(const std::string&) {}

    // --- The acts ------------------------------------------------------------------------
    void entrarReferencia();
    virtual void salirReferencia();
    void pasarLinea();
    void borrarLinea(QObject* desde);
    void moverLinea(int paso);
    void navegar(int paso);
    void terminar();
    void abandonar();
    void cabeceraLista();
    void insertarArticulo();
    void calculadora(datamodel::forms::TCDBEdit* caja);
    void bloquearLinea(bool bloquear);
    void avisoNoEncontrada();
    void estado(const QString& text);
    void ModoConsulta();
    void ModoEdicion();
    bool sinDocumento(const QString& mensaje) const;
    void tomarTecleado();
    bool enFormulario() const;

    // --- What an editor reaches ----------------------------------------------------------
    const DescripcionEditor& descripcion() const { return d_; }
    docmodel::DocumentoEnCurso& documento() { return *doc_; }
    engine::TDvDbf& cab_;
    engine::TDvDbf& det_;
    platform::DataSource& fuenteCabecera() { return sourceCab_; }
    platform::DataSource& fuenteLineas() { return sourceDet_; }
    datamodel::forms::TCDBEdit* caja(const char* nombre) const;
    // A box the editor made itself, found by caja() from then on.
    void registrarCaja(datamodel::forms::TCDBEdit* c);
    QPushButton* boton(const char* nombre) const;
    datamodel::forms::TCDBEdit* linea(RolLinea rol) const;
    QWidget* panelCabecera() const { return cabecera_; }
    QWidget* panelLinea() const { return panelLinea_; }
    QWidget* panelTotales() const { return totales_; }
    QGridLayout* rejillaTotales() const { return rejillaTotales_; }
    QVBoxLayout* columna() const { return columna_; }
    QHBoxLayout* filaBotones() const { return filaBotones_; }
    QWidget* avisoReferencia() const { return aviso_; }
    platform::qt::TDBGrid* rejilla() const { return rejilla_; }
    datamodel::forms::TFBusca1* busca() const { return busca_; }
    const BarraEstado& barra() const { return barra_; }
    bool abierto() const { return open_; }
    bool ocupado_ = false;  // a box's leave handler is running: the focus it moves is its own

private:
    void crearBotones();
    void crearCabecera();
    void crearLinea();
    void crearTotales();
    void conectar();
    void abrirTablas();
    void cerrarTablas();
    std::vector<Tecla> teclasComunes();

    DescripcionEditor d_;
    std::unique_ptr<docmodel::DocumentoEnCurso> doc_;
    platform::DataSource sourceCab_;
    platform::DataSource sourceDet_;
    std::map<std::string, QPushButton*> botones_;
    std::map<std::string, datamodel::forms::TCDBEdit*> cajas_;
    std::map<RolLinea, datamodel::forms::TCDBEdit*> linea_;
    std::vector<QWidget*> vigiladas_;
    TablaTeclas teclas_;
    QWidget* cabecera_ = nullptr;
    QWidget* panelLinea_ = nullptr;
    EstadoLinea* estadoLinea_ = nullptr;
    platform::qt::TDBGrid* rejilla_ = nullptr;
    QWidget* totales_ = nullptr;
    QGridLayout* rejillaTotales_ = nullptr;
    QVBoxLayout* columna_ = nullptr;
    QHBoxLayout* filaBotones_ = nullptr;
    QWidget* aviso_ = nullptr;
    BarraEstado barra_{};
    datamodel::forms::TFBusca1* busca_ = nullptr;
    std::function<void()> filtrar_;
    bool open_ = false;
    bool closed_ = false;
};

}  // namespace documents::forms
