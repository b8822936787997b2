#pragma once
// EditorLineas: the form of lines typed one by one over a lines table: a button row, the line
// panel built from the column description, the grid of the lines, the notice of a reference
// not found, the article search, the key table with the rows every line editor shares, the
// line acts and a status bar, over a docmodel::LineasEnCurso. A form of lines alone (a
// transfer, a stock count) is built on it as it stands; EditorDocumento adds a header strip,
// a number and totals above and below the same lines.
//
// The road of a line on screen: quantity, Enter, reference (entering it: entrarReferencia;
// Enter: salirReferencia fills the line through the description's hook), then, for a free
// line, description and price; leaving the price passes the line (stored, totals, a new
// line); Esc in the quantity or outside the line's boxes ends the typing (finEntrada).
//
// What a refusal leaves on screen: a refused line post keeps the line and puts the focus back
// in the reference; a reference not found clears it, says so (the notice panel or a message)
// and keeps the focus there; a refused line delete says the engine's reason.
//
// Keys: one table of (key, box, act) rows. The description's rows come first, then the
// shared rows of the line boxes; the first row whose box and key match runs its act, and an
// act answering false lets the key go on to the box. The keys no box took reach the form,
// whose own rows (the description's teclasVentana) come before the shared F-keys.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "docmodel/lineasencurso.h"
#include "docmodel/momento.h"
#include "documents/barraestado.h"
#include "documents/descripcioneditor.h"
#include "documents/tablateclas.h"
#include "platform/core/datalink.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/formbase.h"

class QColor;
class QDate;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QHBoxLayout;
class QVBoxLayout;

namespace engine {
class TDvDbf;
}
namespace platform {
struct DateTime;
}
namespace datamodel::forms {
class TCDBEdit;
class TFBusca1;
}  // namespace datamodel::forms

namespace documents::forms {

class EstadoLinea;

class EditorLineas : public platform::qt::TFormBase {
    Q_OBJECT
public:
    EditorLineas(DescripcionEditor descripcion, QWidget* parent);
    ~EditorLineas() override;

    bool TablasAbiertas() const { return open_; }
    bool LineaEditando() const { return lineas_->lineaEditando(); }

protected:
    // Built in two steps so that the description may name widgets the editor makes: the
    // constructor stores it, construir() makes the widgets, opens the tables and browses.
    void construir();
    // The panels laid out in their column (the header strip and the totals panel a form on
    // this one added, or null), the window at its size. An editor with a layout of its own
    // (its panels placed by hand for one screen size) puts the widgets the base made where
    // it wants them instead.
    virtual void disponer(QWidget* cabecera, QWidget* totales);

    void onPrint() override;
    void onDrawer() override;
    void onLeave() override;
    void onPrior() override { navegar(-1); }
    void onNext() override { navegar(1); }
    void onFirst() override { navegar(-2); }
    void onLast() override { navegar(2); }
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Ended with a result (Esc on a form that leaves as accepted): refused while it may not
    // close and its tables closed, as a close does.
    void done(int r) override;
    // A lines-only editor says by `DescripcionEditor::sinCerrar` whether it may close.
    bool recordBeingEdited() const override { return false; }

    // --- What an editor says or adds at its moments (nothing here) ------------------------
    using Momento = docmodel::Momento;
    virtual void avisar(Momento) {}  // F2, F3, F4; a line passed or deleted
    virtual void modoConsulta() {}   // after the base browses
    virtual void modoEdicion() {}    // after the base enters typing
    virtual void primeraVista() {}   // the form shown the first time (a greeting, a first focus)
    virtual void imprimir() {}
    virtual void abrirCajon();
    // Esc outside the line boxes while typing, the pending line given up: here, nothing.
    virtual void finEntrada() {}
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
    // The choice sought and, found with its article, filled into the line by `llenar` (none:
    // the description's llenarLinea); the focus back in the reference, or the not-found
    // notice for a choice not found with the description's avisoBusqueda.
    void buscarArticulo(const std::function<void()>& llenar = {});
    // The reference (ANSI) sought and, found with its article, filled into the line.
    docmodel::Hallazgo buscarYLlenar(const std::string& referencia);
    // The line filled from the article a nested article form left current (Ins).
    virtual void llenarDesdeArticulo(const std::string&) {}

    // --- The acts ------------------------------------------------------------------------
    void entrarReferencia();
    virtual void salirReferencia();
    // The line stored, the focus to the next line's first box (refused: to the reference),
    // the boxes' leave handlers held off (ocupado_) while it goes. From a box's own leave
    // (`alSalir`) the focus moves once that leave is over.
    void pasarLinea(bool alSalir = false);
    void borrarLinea(QObject* desde);
    // Ctrl+Del in a lines-only editor: `pregunta` asked with the line's description after it;
    // yes: the line being typed stored or given up (`pendiente`), the shown line deleted and
    // the focus to the line's first box.
    void borrarTecleada(const QString& pregunta, docmodel::LineaPendiente pendiente);
    void moverLinea(int paso);
    void navegar(int paso);
    // Typing starts (ModoEdicion): the shown line typed over, else a new one, and the focus
    // to the line's first box.
    void empezarLineas();
    void insertarArticulo();
    void calculadora(datamodel::forms::TCDBEdit* caja);
    void bloquearLinea(bool bloquear);
    // The line's discount box closed (read-only, passed over by the focus, on `fondo`) or
    // opened on white, for the one line Ctrl+D opens it for.
    void bloquearDescuentoLinea(bool bloquear, const QColor& fondo);
    void avisoNoEncontrada();
    void estado(const QString& text);
    // The status bar's left text from the description's textoPosicion (none: left as it is).
    void mostrarPosicion();
    // The line's state pictures shown by the lines' state (each time it changes); with the
    // description's primeraColumna, the grid back to its first column for a line in edit or
    // insert with no quantity yet.
    void seguirEstadoLinea();
    // Browsing: the line panel hidden, the buttons for browsing shown.
    virtual void ModoConsulta();
    // Typing: the line panel shown, the buttons for browsing hidden.
    virtual void ModoEdicion();
    // What the boxes hold written into their records before a key acts on them.
    virtual void tomarTecleado();
    bool enFormulario() const;
    // Ins in the reference of a form that takes the article its own way: the article
    // maintenance made and then nested, `llenar` run while a line is typed and the articles
    // table has rows, the articles back on their code tag. The focus is the form's.
    void anidarArticulos(const std::function<void()>& llenar);
    // The not-found notice taken away, the reference typed cleared and the focus back in it.
    void ocultarAviso();
    // The same when the notice is shown (Esc over it only takes it away): false when it is not.
    bool quitarAviso();
    // Entering the description or the price: nothing to describe or price before there is a
    // reference, the focus back in it (unless the focus moved is an act's own).
    void exigirReferencia();
    // The focus to box `c`, its text selected to be typed over.
    static void seleccionar(QLineEdit* c);
    // The window at `ancho` x `alto` as designed at the screen's full width: on a smaller
    // screen room is left for the window's frame.
    void dimensionar(int ancho, int alto);
    // An engine's date as the day a date box or a calendar shows.
    static QDate dia(platform::DateTime fecha);

    // --- The pieces a form on this one adds ----------------------------------------------
    // Above the line panel (a header strip) and below the grid (a totals panel): none here.
    virtual QWidget* crearCabecera() { return nullptr; }
    virtual QWidget* crearTotales() { return nullptr; }
    // The data source whose record the status bar counts: here, the lines'.
    virtual platform::DataSource* fuenteBarra() { return &sourceDet_; }
    // Connections of the added pieces, made before the boxes are watched.
    virtual void conectarCabecera() {}
    // The tables open and the form browsing: what is shown first.
    virtual void empezar() {}
    // The lines model the acts run on: the form's own, or a document's (set before construir).
    void usarLineas(docmodel::LineasEnCurso& lineas) { lineas_ = &lineas; }
    // The description's hooks with the line defaults filled in (the article look-up, the
    // free-lines setting).
    docmodel::Ganchos ganchosDeLineas();
    // A box the editor's added pieces hold, watched by the key table and in the Enter order.
    void vigilar(QWidget* w) { vigiladas_.push_back(w); }
    void registrarBoton(const char* nombre, QPushButton* b) { botones_[nombre] = b; }
    bool cerrada() const { return closed_; }
    void cerrarTablas();
    // As the form is freed: its boxes, losing the focus as they go, no longer call back into
    // it.
    void desconectarCajas();
    // As the form is freed: the line being typed given up, the lines let go and the tables
    // closed (what the base does, for an editor whose lines table goes before the base); a
    // lines-only editor's boxes let go of it first.
    void soltarLineas();

    // --- What an editor reaches ----------------------------------------------------------
    const DescripcionEditor& descripcion() const { return d_; }
    docmodel::LineasEnCurso& lineasEnCurso() { return *lineas_; }
    engine::TDvDbf& det_;
    platform::DataSource& fuenteLineas() { return sourceDet_; }
    datamodel::forms::TCDBEdit* caja(const char* nombre) const;
    // A box the editor made itself, found by caja() from then on.
    void registrarCaja(datamodel::forms::TCDBEdit* c);
    QPushButton* boton(const char* nombre) const;
    datamodel::forms::TCDBEdit* linea(RolLinea rol) const;
    // The box a line starts in: its quantity, or its reference in a line without one.
    datamodel::forms::TCDBEdit* primeraDeLinea() const;
    QWidget* panelLinea() const { return panelLinea_; }
    QVBoxLayout* columna() const { return columna_; }
    QHBoxLayout* filaBotones() const { return filaBotones_; }
    QWidget* avisoReferencia() const { return aviso_; }
    platform::qt::TDBGrid* rejilla() const { return rejilla_; }
    datamodel::forms::TFBusca1* busca() const { return busca_; }
    const BarraEstado& barra() const { return barra_; }
    bool abierto() const { return open_; }
    bool ocupado_ = false;  // a box's leave handler is running: the focus it moves is its own
    // The focus to `w` once the key or leave being handled is over.
    void enfocar(QWidget* w, Qt::FocusReason motivo = Qt::OtherFocusReason);
    // Rows an editor makes once its widgets are there: the form's own after the description's
    // `teclasVentana`, its boxes' after every other row.
    void agregarTeclas(std::vector<Tecla> ventana, std::vector<Tecla> cajas);
    // With `teclasVentanaPrimero`: the key the rows are serving, and its modifiers as they read
    // them (DescripcionEditor::ctrlMayusComoCtrlAlt).
    QKeyEvent* teclaEnCurso() const { return teclaEnCurso_; }
    Qt::KeyboardModifiers modsEnCurso() const { return modsEnCurso_; }

private:
    void crearBotones();
    // The act button `b` (`p`) runs by its key: as a click would with the description's
    // `navegando`, otherwise `acto` itself.
    std::function<void()> teclaDeBoton(const BotonBarra& b, const QPushButton* p, std::function<void()> acto) const;
    void crearLinea();
    void conectar();
    // The line boxes' acts (entering the reference, the quantity, the description and price).
    void conectarLinea();
    void abrirTablas();
    // The description's own opening steps (DescripcionEditor::aperturas).
    bool abrirEnOrden();
    std::vector<Tecla> teclasComunes();
    // The rows of `DescripcionEditor::teclasDeLineas`, and of the not-found notice.
    std::vector<Tecla> teclasDeLineas();
    std::vector<Tecla> teclasAviso();
    // A key of the window with `teclasVentanaPrimero`: true when a row took it.
    bool teclaDeVentana(QObject* watched, QKeyEvent* k);
    // The focus entering (`entra`) or leaving a widget piece: its own act.
    void cambioDeFoco(QObject* watched, bool entra);
    // A piece's act as the focus enters or leaves it, while a line is typed.
    void actoDeFoco(const std::function<void()>& acto);
    // The name of the line box of role `rol` ("" when there is none).
    const char* nombreDe(RolLinea rol) const;

    DescripcionEditor d_;
    std::unique_ptr<docmodel::LineasEnCurso> propias_;
    docmodel::LineasEnCurso* lineas_ = nullptr;
    platform::DataSource sourceDet_;
    std::map<std::string, QPushButton*> botones_;
    std::map<std::string, datamodel::forms::TCDBEdit*> cajas_;
    std::map<RolLinea, datamodel::forms::TCDBEdit*> linea_;
    std::vector<QWidget*> vigiladas_;
    TablaTeclas teclas_;
    TablaTeclas teclasVentana_;  // the form's own keys (DescripcionEditor::teclasVentana)
    QKeyEvent* teclaEnCurso_ = nullptr;
    Qt::KeyboardModifiers modsEnCurso_;
    QWidget* panelLinea_ = nullptr;
    EstadoLinea* estadoLinea_ = nullptr;
    platform::qt::TDBGrid* rejilla_ = nullptr;
    QVBoxLayout* columna_ = nullptr;
    QHBoxLayout* filaBotones_ = nullptr;
    QWidget* aviso_ = nullptr;
    BarraEstado barra_{};
    datamodel::forms::TFBusca1* busca_ = nullptr;
    bool open_ = false;
    bool closed_ = false;
    bool visto_ = false;    // shown once (primeraVista)
    bool sueltas_ = false;  // the boxes have let go of the form (desconectarCajas)
};

}  // namespace documents::forms
