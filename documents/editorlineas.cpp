/*
 * Turns a description into a working window and drives the typing of lines into a table. construir
 * makes the widgets, fills the two key tables, connects the boxes, opens the tables and ends in
 * browsing; ModoEdicion and ModoConsulta then switch panel and buttons. Keys, clicks and focus
 * changes lead to acts here that leave the table work to lineas_ and place the focus by its
 * answer. ocupado_ is shared by those acts: while it is set, the leave handlers of reference and
 * price do nothing, so focus moved by code does not run them. Closing the form, or freeing it
 * unclosed, ends in cerrarTablas, which works once.
 */
#include "documents/editorlineas.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "datamodel/_func3.h"
#include "datamodel/cajadato.h"
#include "datamodel/cdbedit.h"
#include "datamodel/fbusca1.h"
#include "datamodel/lectora.h"
#include "datamodel/recnolbl.h"
#include "datamodel/udatos.h"
#include "documents/avisoreferencia.h"
#include "documents/busquedaarticulo.h"
#include "documents/estadolinea.h"
#include "documents/piezaslinea.h"
#include "documents/tablasformulario.h"
#include "engine/udvfds.h"
#include "masters/anidado.h"
#include "masters/botones.h"
#include "masters/fbarticulo.h"
#include "masters/ffarticulos.h"
#include "masters/filtros.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/core/values.h"
#include "platform/qt/areadesplazable.h"
#include "platform/qt/calculadora.h"
#include "platform/qt/filabotones.h"
#include "platform/qt/messagebox.h"
#include "shell/cajon.h"

namespace documents::forms {

using docmodel::Borrado;
using docmodel::Hallazgo;
using masters::AAnsi;
using masters::DeAnsi;
using masters::Menu;
using platform::qt::MD;
using TCDBEdit = datamodel::forms::TCDBEdit;

namespace {

bool precioConImpuesto() { return Menu().ModoPrecios == "C"; }

// Qt gives the main Enter and the keypad's different key codes.
bool esEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// descripcion.lineas must point to a table: det_ is bound to it for the form's whole life. The
// parameter is moved into d_, so the body reads d_ and not descripcion.
EditorLineas::EditorLineas(DescripcionEditor descripcion, QWidget* parent)
    : TFormBase(parent), det_(*descripcion.lineas), d_(std::move(descripcion))
{
    // A document brings its own lines model over its header's range (usarLineas).
    if (d_.cabecera) return;
    docmodel::Ganchos g = ganchosDeLineas();
    // A lines-only editor owns its model; lineas_ only points at it. With a header the constructor
    // returns earlier and lineas_ has to be given before any act that uses it.
    propias_ = std::make_unique<docmodel::LineasEnCurso>(
        det_, docmodel::GanchosLineas{g.filtrarLineas, g.rellenarLinea, g.totales, g.todasLibres});
    lineas_ = propias_.get();
}

// The description's hooks, with a default put in where two of them are empty: a reference is
// looked up and filled by buscarYLlenar, and all lines are free when the PreciosFijos option is
// 'N'. A hook the description brings is kept. The first default captures this, so the model must
// not outlive the form.
docmodel::Ganchos EditorLineas::ganchosDeLineas()
{
    docmodel::Ganchos g = d_.ganchos;
    if (!g.rellenarLinea) g.rellenarLinea = [this](const std::string& r) { return buscarYLlenar(r); };
    if (!g.todasLibres) g.todasLibres = [] { return Menu().OpcionesGenerales.En(shell::Opcion::PreciosFijos) == 'N'; };
    return g;
}

// The application-wide filter goes first, so that no key reaches an object already being taken
// apart.
EditorLineas::~EditorLineas()
{
    if (d_.teclasVentanaPrimero) qApp->removeEventFilter(this);
    soltarLineas();
}

// The order matters: the boxes stop calling back, the pending line is cancelled while its table is
// still open, the data source lets go, and then the tables close. It runs from the destructor, so
// the cancel is guarded: an exception leaving a destructor ends the program.
void EditorLineas::soltarLineas()
{
    // A lines-only editor's boxes, losing the focus as they go, no longer call back into it.
    if (!d_.cabecera) desconectarCajas();
    // Freed in the middle of a line (an error on the way out): the pending line is given up.
    // Once closed the form has let its tables go, and the data module may have gone before it.
    if (!closed_ && det_.Active() && LineaEditando()) platform::guarded([&] { det_.Cancel(); });
    sourceDet_.Release();
    cerrarTablas();
}

void EditorLineas::desconectarCajas()
{
    // This cuts the children's signals to the form, lambdas with the form as context included.
    // Event filters are not connections and go on arriving, so sueltas_ tells cambioDeFoco to
    // ignore them.
    for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
    sueltas_ = true;
}

void EditorLineas::construir()
{
    // Not called by this class's constructor: crearCabecera, crearTotales, conectarCabecera and
    // empezar are virtual, and a derived form's versions are reached only once that form is built.
    // Everything disponer lays out must exist before it is called.
    setObjectName(QString::fromLatin1(d_.objeto));
    setWindowTitle(d_.tituloTal ? d_.titulo
                                : d_.titulo + (precioConImpuesto() ? QStringLiteral(" (Importes Imp. Incluidos)")
                                                                   : QStringLiteral(" (Importes Imp. Netos)")));
    crearBotones();
    QWidget* cabecera = crearCabecera();
    crearLinea();
    rejilla_ = new platform::qt::TDBGrid(this);
    rejilla_->setObjectName(QString::fromLatin1(d_.rejilla));
    rejilla_->SetDataSource(&sourceDet_);
    rejilla_->SetColumns(d_.columnas);
    // A grid worked by columns takes the focus with a click, so that the Enter row added below can
    // reach it. Otherwise it refuses the focus, and a click on a line leaves the typing in its
    // box.
    rejilla_->setFocusPolicy(d_.rejillaPorColumnas ? Qt::ClickFocus : Qt::NoFocus);
    QWidget* totales = crearTotales();
    if (d_.avisoPanel) aviso_ = CrearAvisoReferencia(this, d_.aviso[0], d_.aviso[1]);
    barra_ = CrearBarraEstado(this, fuenteBarra());
    if (d_.barra[0]) barra_.izquierda->setObjectName(QString::fromLatin1(d_.barra[0]));
    if (d_.barra[1]) barra_.derecha->setObjectName(QString::fromLatin1(d_.barra[1]));
    busca_ = new datamodel::forms::TFBusca1(this);
    busca_->setObjectName(QStringLiteral("FBusca1"));

    disponer(cabecera, totales);
    // Enter moves top to bottom: the header's typed boxes, then the line's.
    QWidget* antes = nullptr;
    // setTabOrder links two widgets at a time, so the chain is built front to back: boxes A, B, C
    // give the pairs A-B and B-C. The order is that of vigiladas_, which is the order in which the
    // boxes were made.
    for (QWidget* w : vigiladas_) {
        if (antes) QWidget::setTabOrder(antes, w);
        antes = w;
    }

    // A restricted login above the second level never reaches the drawer from here.
    if (QPushButton* c = boton("btn_cajon"); c && Menu().Restringido && Menu().NivelSeguridad > 2) c->setVisible(false);

    // Rows go in by rank: the notice's first when avisoPrimero asks for it, then the description's
    // own, then the shared ones. Keep this order when adding rows for a key that is already
    // handled.
    teclas_.panel(panelLinea_);
    if (d_.teclasDeLineas && d_.teclasDeLineas->avisoPrimero) teclas_.agregar(teclasAviso());
    teclas_.agregar(d_.teclas);
    if (d_.teclasDeLineas) teclas_.agregar(teclasDeLineas());
    if (d_.rejillaPorColumnas)
        teclas_.agregar(TeclaActo(d_.rejilla, Tecla::kEnter, [this] {
            // Columns count from 0. With four columns, Enter in column 2 goes to 3; in column 3
            // the next would be 4, which is not below the count, and the selection stays.
            const int siguiente = rejilla_->SelectedColumn() + 1;
            if (siguiente < rejilla_->model()->columnCount()) rejilla_->SetSelectedColumn(siguiente);
        }));
    if (!d_.sinTeclasComunes) teclas_.agregar(teclasComunes());
    teclasVentana_.agregar(d_.teclasVentana);
    conectar();
    // The data source is already bound, so boxes and line state can follow the table as it opens.
    // A failed opening does not stop the building: the form still goes to browsing, and open_ left
    // false skips empezar and holds back printing and moving through the lines.
    abrirTablas();
    ModoConsulta();
    if (open_) empezar();
    if (!d_.cabecera) mostrarPosicion();
    if (open_ && Menu().FocoInsertar)
        if (QPushButton* b = boton("btn_insertar")) b->setFocus();
    // Once built and browsing, the form sees every key of its window before its boxes do.
    if (d_.teclasVentanaPrimero) qApp->installEventFilter(this);
}

// --- Building -----------------------------------------------------------------------------

void EditorLineas::disponer(QWidget* cabecera, QWidget* totales)
{
    // The grid is the one piece with a stretch, so extra height goes to the lines and not to the
    // boxes. Header and totals may be null and are then left out.
    columna_ = new QVBoxLayout(this);
    columna_->addLayout(filaBotones_);
    if (cabecera) columna_->addWidget(cabecera);
    columna_->addWidget(panelLinea_);
    columna_->addWidget(rejilla_, 1);
    if (totales) columna_->addWidget(totales);
    columna_->addLayout(barra_.fila);
    resize(790, 534);
}

void EditorLineas::crearBotones()
{
    std::vector<QPushButton*> fila;
    for (const BotonBarra& b : d_.botones) {
        QPushButton* p = masters::forms::BotonTecla(this, b.nombre, b.texto, true);
        if (!b.ayuda.isEmpty()) p->setToolTip(b.ayuda);
        botones_[b.nombre] = p;
        fila.push_back(p);
        // For Otra the description's own act stands; each other kind replaces it below. An Otra
        // button without an act is bound to neither click nor key here, and the editor can reach
        // it through boton.
        std::function<void()> acto = b.acto;
        switch (b.accion) {
        case AccionBoton::Nuevo:
            acto = [this] { onAdd(); };
            p->setFocusPolicy(Qt::StrongFocus);
            break;
        case AccionBoton::Borrar: acto = [this] { onDelete(); }; break;
        case AccionBoton::Modificar: acto = [this] { onModify(); }; break;
        case AccionBoton::Buscar: acto = [this] { onSearch(); }; break;
        case AccionBoton::Imprimir: acto = [this] { onPrint(); }; break;
        case AccionBoton::Cajon: acto = [this] { onDrawer(); }; break;
        case AccionBoton::Salir: acto = [this] { onLeave(); }; break;
        case AccionBoton::Articulos:
            acto = [this] {
                masters::forms::TFB_Articulo consulta(this);
                consulta.exec();
            };
            break;
        case AccionBoton::Otra: break;
        }
        // The key takes a copy of the act and the click takes the original by move, so the key has
        // to be bound first: after the move acto is empty.
        if (acto && b.tecla) teclasVentana_.agregar(TeclaVentana(b.tecla, teclaDeBoton(b, p, acto)));
        if (acto) connect(p, &QPushButton::clicked, this, std::move(acto));
    }
    if (!d_.botonesASuMedida) {
        filaBotones_ = platform::qt::FilaBotones(fila);
        return;
    }
    filaBotones_ = new QHBoxLayout;
    for (QPushButton* b : fila) filaBotones_->addWidget(b);
    filaBotones_->addStretch(1);
}

std::function<void()> EditorLineas::teclaDeBoton(const BotonBarra& b, const QPushButton* p, std::function<void()> acto) const
{
    // Without the navegando hook the key runs the act directly, even with its button hidden, so
    // the acts check the mode themselves. With the hook the key does what the button could:
    // nothing while it is hidden, and for a soloConsultando button nothing unless navegando()
    // answers true.
    if (!d_.navegando) return acto;
    // Empty means no condition: the key of a button that is not soloConsultando depends on the
    // button's visibility alone.
    std::function<bool()> navegando = b.soloConsultando ? d_.navegando : nullptr;
    return [p, acto = std::move(acto), navegando = std::move(navegando)] {
        if (!p->isHidden() && (!navegando || navegando())) acto();
    };
}

void EditorLineas::crearLinea()
{
    // Each piece is one of three things: a widget the editor brings, a button (no field), or a box
    // on a field of the line. The first piece's fila settles the layout for all of them, so a
    // description must not mix pieces in rows with pieces in one line.
    panelLinea_ = new QFrame(this);
    panelLinea_->setObjectName(QString::fromLatin1(d_.paneles[1]));
    // In rows (captions above) or in one row.
    const bool enRejilla = !d_.linea.empty() && d_.linea.front().fila >= 0;
    // One of the two is made; from here on a null g means the single row.
    QHBoxLayout* h = nullptr;
    QGridLayout* g = nullptr;
    if (enRejilla) g = new QGridLayout(panelLinea_);
    else h = new QHBoxLayout(panelLinea_);
    if (d_.margenesEstrechos) panelLinea_->layout()->setContentsMargins(2, 2, 2, 2);
    const bool decimales = Menu().OpcionesGenerales.Si(shell::Opcion::DecimalesCantidad);
    int filas = 0, columnas = 0;
    QWidget* anterior = nullptr;
    for (const PiezaLinea& p : d_.linea) {
        QWidget* w = nullptr;
        if (p.widget) {
            w = p.widget;
            w->setParent(panelLinea_);
            // Being in vigiladas_ gives a widget the key filter and a place in the Enter order.
            // One that refuses the focus needs neither, and a form with lineaPropia handles its
            // line boxes itself.
            if (w->focusPolicy() != Qt::NoFocus && !d_.lineaPropia) vigiladas_.push_back(w);
        } else if (!p.campo) {
            QPushButton* b = masters::forms::BotonTecla(panelLinea_, p.nombre, p.texto, true);
            if (!p.ayuda.isEmpty()) b->setToolTip(p.ayuda);
            // As tall as the box it stands beside and as wide as its caption, so "..." is whole.
            if (anterior && p.juntoACaja) masters::forms::BotonJuntoACaja(b, anterior);
            if (p.acto) connect(b, &QPushButton::clicked, this, p.acto);
            botones_[p.nombre] = b;
            w = b;
        } else {
            // A piece that is not ligada still names its field but gets no data source, so nothing
            // typed in it reaches the record by itself.
            TCDBEdit* c = datamodel::forms::CajaDato(panelLinea_, p.ligada ? &sourceDet_ : nullptr, p.nombre, p.campo);
            // A piece marked propia or soloLectura gets none of its role's filters and limits, yet
            // it is still recorded under its real role below, so linea(rol) finds it.
            switch (p.propia || p.soloLectura ? RolLinea::Otra : p.rol) {
            case RolLinea::Cantidad:
                new masters::forms::TFiltroImporte(c, decimales);
                // Without decimals four characters allow up to 9999; with them seven leave room
                // for something like 1234.50.
                new masters::forms::TLimiteCaracteres(c, decimales ? 7 : 4);
                c->SetSeleccionAlEntrar(true);
                break;
            case RolLinea::Referencia:
                c->setToolTip(QStringLiteral("[F10] Buscar Artículo / [Ins] Añadir un Artículo Nuevo"));
                // The reader's prefix is kept out of the reference text. It is passed as a
                // function, not as a value, so the option need not be fixed when the box is made.
                new masters::forms::TFiltroExcluye(c, [] { return datamodel::PrefijoLectora(Menu().OpcionesGenerales); });
                break;
            case RolLinea::Precio: new masters::forms::TFiltroImporte(c, true); break;
            case RolLinea::Descuento:
                new masters::forms::TFiltroTeclas(c, masters::forms::TFiltroTeclas::Digitos());
                new masters::forms::TLimiteCaracteres(c, 3);
                break;
            case RolLinea::Importe: datamodel::forms::SoloLectura(c); break;
            case RolLinea::Descripcion:
            case RolLinea::Otra: break;
            }
            if (p.soloLectura) datamodel::forms::SoloLectura(c);
            // Runs after the role's settings, so a description can change what they did.
            if (p.preparar) p.preparar(c);
            // Otra is not recorded because several pieces may share it. For the other roles a
            // second piece with the same role would take the first one's place.
            if (p.rol != RolLinea::Otra) linea_[p.rol] = c;
            cajas_[p.nombre] = c;
            if (p.rol != RolLinea::Importe && !p.soloLectura && !d_.lineaPropia) vigiladas_.push_back(c);
            w = c;
        }
        if (p.ancho > 0) w->setFixedWidth(p.ancho);
        // Buttons do not count, so two buttons after one box are both fitted to that box.
        if (p.campo) anterior = w;
        if (!g) {
            // In the single row a piece with no width of its own (0) takes the spare room.
            h->addWidget(w, p.ancho == 0 ? 1 : 0);
            continue;
        }
        g->addWidget(new QLabel(p.titulo, panelLinea_), p.fila, p.columna, 1, p.columnas);
        g->addWidget(w, p.fila + 1, p.columna, 1, p.columnas);
        // A piece fills two grid rows, caption and box, so the next row of pieces starts two
        // further down. Pieces at fila 0 and 2 use rows 0 to 3 and leave filas at 4, where the
        // line's state goes. A piece at columna 3 spanning 2 leaves columnas at 5, the empty
        // column that takes the spare width.
        filas = std::max(filas, p.fila + 2);
        columnas = std::max(columnas, p.columna + p.columnas);
    }
    estadoLinea_ = new EstadoLinea(panelLinea_);
    QLabel* const imagenes[] = {estadoLinea_->img_nuevo, estadoLinea_->img_modifica, estadoLinea_->img_consulta};
    for (std::size_t k = 0; k < 3; ++k)
        if (d_.imagenes[k]) imagenes[k]->setObjectName(QString::fromLatin1(d_.imagenes[k]));
    if (d_.lamparas) estadoLinea_->ComoLamparas();
    if (!g) {
        if (d_.lamparas) h->insertWidget(0, estadoLinea_);
        else h->addWidget(estadoLinea_);
        return;
    }
    // The spare room after the last column; the line's state under the boxes.
    g->setColumnStretch(columnas, 1);
    g->addWidget(estadoLinea_, filas, 0, 1, columnas, Qt::AlignLeft);
}

void EditorLineas::conectar()
{
    conectarCabecera();
    sourceDet_.SetDataSet(&det_);
    sourceDet_.OnStateChange = [this](platform::DataSource&) { seguirEstadoLinea(); };
    // A lines-only editor's status bar follows the line shown.
    if (!d_.cabecera) sourceDet_.OnDataChange = [this](platform::DataSource&, platform::Field*) { mostrarPosicion(); };
    if (!d_.lineaPropia) conectarLinea();
    // The pieces' own acts on the boxes the base made; a widget's are its focus events'.
    for (const PiezaLinea& p : d_.linea) {
        TCDBEdit* c = p.campo && !p.widget ? caja(p.nombre) : nullptr;
        // The lambdas hold a reference to the piece inside d_.linea, so that list must not grow or
        // be replaced once the form is connected.
        if (c && p.alEntrar) connect(c, &TCDBEdit::enter, this, [this, &p] { actoDeFoco(p.alEntrar); });
        if (c && p.alSalir) connect(c, &TCDBEdit::exit, this, [this, &p] { actoDeFoco(p.alSalir); });
    }
    // Qt runs the filter installed last first, so the form sees a key before any filter put on the
    // box while it was being made.
    for (QWidget* w : vigiladas_) w->installEventFilter(this);
    if (d_.rejillaPorColumnas) rejilla_->installEventFilter(this);
}

void EditorLineas::seguirEstadoLinea()
{
    estadoLinea_->Seguir(sourceDet_.State());
    // For grids that begin at the first column: when a line enters edit with no quantity yet, the
    // selection goes back to column 0. A line with quantity 3 edited in column 2 stays there. A
    // failed read leaves the quantity at 0 and counts as a new line.
    if (!d_.primeraColumna || !platform::isEditState(sourceDet_.State()) || rejilla_->SelectedColumn() == 0) return;
    double cantidad = 0;
    platform::guarded([&] { cantidad = det_.FieldByName("CANTIDAD").AsFloat(); });
    if (cantidad == 0) rejilla_->SetSelectedColumn(0);
}

void EditorLineas::conectarLinea()
{
    // Reference and quantity lock the description and the price when entered; those two send the
    // focus back when there is no reference. The lock is lifted in salirReferencia, once the
    // reference has proved to be a free one.
    TCDBEdit* referencia = linea(RolLinea::Referencia);
    // A form whose line panel is its own binds no line act here.
    if (referencia) connect(referencia, &TCDBEdit::enter, this, [this] { entrarReferencia(); });
    if (TCDBEdit* cantidad = linea(RolLinea::Cantidad))
        connect(cantidad, &TCDBEdit::enter, this, [this] { bloquearLinea(true); });
    for (RolLinea rol : {RolLinea::Descripcion, RolLinea::Precio})
        if (TCDBEdit* c = linea(rol)) connect(c, &TCDBEdit::enter, this, [this] { exigirReferencia(); });
    if (!d_.salirAlPerderFoco) return;
    // Going back to the quantity is not leaving the reference, so nothing is looked up then.
    // enFormulario also rules out the focus going to another window, such as the article search,
    // or being moved by the form's own acts.
    connect(referencia, &TCDBEdit::exit, this, [this] {
        if (enFormulario() && QApplication::focusWidget() != linea(RolLinea::Cantidad)) salirReferencia();
    });
    if (TCDBEdit* precio = linea(RolLinea::Precio))
        connect(precio, &TCDBEdit::exit, this, [this] {
            if (enFormulario()) salirPrecio();
        });
}

void EditorLineas::abrirTablas()
{
    // Three ways to open, in this order of choice: the description's own function, its ordered
    // steps, or its plain list of tables. open_ ends true only when everything opened.
    if (d_.abrir || !d_.aperturas.empty()) {
        open_ = d_.abrir ? d_.abrir() : abrirEnOrden();
        if (open_) return;
        estado(QStringLiteral(" Error: Tabla cerrada"));
        // Queued because construir is still running and has steps left; the close comes when the
        // event loop next turns.
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    std::vector<TablaFormulario> tablas;
    for (const DescripcionEditor::Tabla& t : d_.tablas) tablas.push_back({t.tabla, t.tag, t.nombre});
    // Negative means that no table failed, 0 is the first table of the list, and a higher number
    // is a later one.
    const int fallo = AbrirTablasFormulario(tablas);
    if (fallo < 0) {
        open_ = true;
        return;
    }
    estado(QStringLiteral(" Error: Tabla cerrada"));
    // Without the parameters nothing else was opened and the form stays; otherwise it closes.
    if (fallo > 0)
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
}

bool EditorLineas::abrirEnOrden()
{
    // The search itself does the opening: each step runs as it is tested, and the first that fails
    // ends it. If the second of three fails, the third is not tried and the second's text is
    // shown.
    const auto fallo = std::find_if(d_.aperturas.begin(), d_.aperturas.end(),
                                    [](const DescripcionEditor::PasoApertura& p) { return !platform::guarded(p.abrir); });
    if (fallo == d_.aperturas.end()) return true;
    MD()->Inform(QString::fromUtf8(fallo->fallo) + (d_.notaApertura ? d_.notaApertura(fallo->fallo) : QString()));
    for (engine::TDvDbf* t : d_.cerrarAlFallar)
        platform::guarded([t] {
            // Range and link come off while the table is still open. Each table has its own guard,
            // so one that fails does not keep the next from closing.
            if (t->Active() && t->IsWhileOn()) t->SetWhileTo("");
            if (t->Active() && t->HasScrollLink()) t->SetScrollLink(nullptr);
            t->Close();
        });
    return false;
}

void EditorLineas::cerrarTablas()
{
    if (closed_) return;
    // Set before the work, so a second call, from the destructor after a close or from a close set
    // off in here, returns at once. Every step below is guarded separately: a table that will not
    // close does not leave the others open.
    closed_ = true;
    open_ = false;
    for (engine::TDvDbf* t : d_.cerrarAntes) platform::guarded([&] { t->Close(); });
    // The header's link goes even from a table that never opened (an editor that opens its own
    // tables browses, and so links, after a failed opening too).
    platform::guarded([&] {
        if (d_.cabecera) d_.cabecera->SetScrollLink({});
    });
    platform::guarded([&] {
        if (det_.Active() && !det_.WhileText().empty()) det_.SetWhileTo("");
    });
    // The editor's tables, then the first one opened (the parameters).
    for (engine::TDvDbf* t : {&det_, d_.cabecera})
        if (t) platform::guarded([&] { t->Close(); });
    if (!d_.tablas.empty()) platform::guarded([&] { d_.tablas.front().tabla->Close(); });
}

// --- What an editor reaches -----------------------------------------------------------------

TCDBEdit* EditorLineas::caja(const char* nombre) const
{
    // Null for a name that is not registered, so callers must check.
    const auto i = cajas_.find(nombre);
    return i == cajas_.end() ? nullptr : i->second;
}

// Filed under the object name, which must therefore be set before this call and be different from
// those of the other boxes.
void EditorLineas::registrarCaja(TCDBEdit* c) { cajas_[c->objectName().toStdString()] = c; }

QPushButton* EditorLineas::boton(const char* nombre) const
{
    const auto i = botones_.find(nombre);
    return i == botones_.end() ? nullptr : i->second;
}

TCDBEdit* EditorLineas::linea(RolLinea rol) const
{
    // Null when the description has no piece with that role; acts shared by several editors test
    // for it.
    const auto i = linea_.find(rol);
    return i == linea_.end() ? nullptr : i->second;
}

TCDBEdit* EditorLineas::primeraDeLinea() const
{
    // Where the typing of a line starts: the quantity, or the reference in a line without one.
    // Callers use the result unchecked, so a line needs one of the two.
    TCDBEdit* cantidad = linea(RolLinea::Cantidad);
    return cantidad ? cantidad : linea(RolLinea::Referencia);
}

void EditorLineas::tomarTecleado()
{
    if (det_.Active() && platform::isEditState(det_.State())) platform::guarded([&] { det_.UpdateRecord(); });
}

bool EditorLineas::enFormulario() const
{
    // False while an act of the form is moving the focus, when no widget has it, and when it is in
    // a dialog over the form: isAncestorOf looks only inside one window.
    QWidget* f = QApplication::focusWidget();
    return !ocupado_ && f && isAncestorOf(f);
}

void EditorLineas::estado(const QString& text) { barra_.derecha->setText(text); }

void EditorLineas::mostrarPosicion()
{
    if (!d_.textoPosicion.isEmpty()) barra_.izquierda->setText(d_.textoPosicion.arg(barra_.posicion->text()));
}

void EditorLineas::enfocar(QWidget* w, Qt::FocusReason motivo)
{
    // Run once the current event is over: focus set from inside a box's leave would be overtaken
    // by the change still under way. With w as the timer's context, nothing runs if w has been
    // deleted meanwhile.
    QTimer::singleShot(0, w, [w, motivo] { w->setFocus(motivo); });
}

void EditorLineas::agregarTeclas(std::vector<Tecla> ventana, std::vector<Tecla> cajas)
{
    teclasVentana_.agregar(std::move(ventana));
    teclas_.agregar(std::move(cajas));
}

void EditorLineas::ModoConsulta()
{
    if (aviso_) aviso_->setVisible(false);
    panelLinea_->setVisible(false);
    sourceDet_.SetAutoEdit(false);
    // A lines-only editor switches its own model here; propias_ is null in a form with a header.
    if (propias_) propias_->escribir(false);
    // A button with neither flag is left as it is. One marked soloConsultando is shown here and
    // hidden by ModoEdicion, one marked soloEditando the reverse, and one with both stays visible
    // in both modes.
    for (const BotonBarra& b : d_.botones)
        if (b.soloConsultando || b.soloEditando) botones_[b.nombre]->setVisible(b.soloConsultando);
    // The mode changes before the editor's hook runs, so the hook already sees the new one.
    setMode(Mode::Consulta);
    modoConsulta();
}

void EditorLineas::ModoEdicion()
{
    panelLinea_->setVisible(true);
    rejilla_->setEnabled(true);
    sourceDet_.SetAutoEdit(true);
    if (propias_) propias_->escribir(true);
    for (const BotonBarra& b : d_.botones)
        if (b.soloConsultando || b.soloEditando) botones_[b.nombre]->setVisible(b.soloEditando);
    setMode(Mode::Edicion);
    modoEdicion();
}

// --- Browsing ---------------------------------------------------------------------------------

void EditorLineas::onPrint()
{
    if (!open_ || mode() != Mode::Consulta) return;
    imprimir();
}

void EditorLineas::onDrawer()
{
    // Checked here as well as on the button, because a key can reach this act while the button is
    // hidden. A restricted login of level 3 is refused, one of level 2 is not.
    if (Menu().Restringido && Menu().NivelSeguridad > 2) return;
    abrirCajon();
}

void EditorLineas::abrirCajon() { shell::AbrirCajon(::AllTrim(Menu().PtoTicket)); }

void EditorLineas::navegar(int paso)
{
    if (!open_ || mode() != Mode::Consulta) return;
    lineas_->navegar(paso);
}

// --- Lines ------------------------------------------------------------------------------------

void EditorLineas::bloquearLinea(bool bloquear)
{
    for (RolLinea rol : {RolLinea::Descripcion, RolLinea::Precio})
        if (TCDBEdit* e = linea(rol)) {
            // Both settings are needed: read-only stops the typing, and without a focus policy Tab
            // and clicks pass the box by.
            e->setReadOnly(bloquear);
            e->setFocusPolicy(bloquear ? Qt::NoFocus : Qt::StrongFocus);
        }
}

void EditorLineas::bloquearDescuentoLinea(bool bloquear, const QColor& fondo)
{
    // The line must have a discount box. fondo counts only when locking; unlocking paints the box
    // white whatever was passed.
    TCDBEdit* dto = linea(RolLinea::Descuento);
    dto->setReadOnly(bloquear);
    dto->setFocusPolicy(bloquear ? Qt::NoFocus : Qt::StrongFocus);
    dto->setStyleSheet(QStringLiteral("background: %1;").arg(bloquear ? fondo.name() : QStringLiteral("white")));
}

void EditorLineas::entrarReferencia()
{
    bloquearLinea(true);
    // While the notice is up the reference has just been refused, so entering the box again must
    // not start anything in the model.
    if (mode() != Mode::Edicion || (aviso_ && aviso_->isVisible())) return;
    lineas_->entrarReferencia(d_.cantidadUno);
}

void EditorLineas::avisoNoEncontrada()
{
    // Both ways end alike: description and price locked, the reference emptied and the focus in
    // it, ready for another one.
    if (aviso_) MostrarAvisoReferencia(aviso_, this);
    else MD()->Inform(QStringLiteral("No existe esa referencia en \rla tabla de Articulos.     "));
    bloquearLinea(true);
    linea(RolLinea::Referencia)->clear();
    linea(RolLinea::Referencia)->setFocus();
}

void EditorLineas::salirReferencia()
{
    // The end of typing a reference: the model looks it up and fills the line, and its answer
    // decides where the focus goes. With the notice still showing, the focus is sent back and
    // nothing is looked up.
    TCDBEdit* referencia = linea(RolLinea::Referencia);
    if (aviso_ && aviso_->isVisible()) {
        referencia->setFocus();
        return;
    }
    if (!LineaEditando() || ocupado_) return;
    // Held while the model works, so that a focus change set off by the filling does not come back
    // in here.
    ocupado_ = true;
    const QString texto = referencia->text();
    const docmodel::Referencia r = lineas_->salirReferencia(AAnsi(texto));
    const bool libre = r.clase == docmodel::ClaseLinea::Libre;
    // Unlocked before the focus moves below, or a free line's description would be entered
    // read-only.
    bloquearLinea(!libre);
    ocupado_ = false;
    switch (r.hallazgo) {
    case Hallazgo::Nada: break;
    case Hallazgo::Hallado:
        // A free line goes on to its description so that text and price can be typed. An ordinary
        // article, or a free line without a description box, goes straight to trasReferencia,
        // which by default stores the line.
        if (libre && linea(RolLinea::Descripcion)) linea(RolLinea::Descripcion)->setFocus();
        else trasReferencia();
        break;
    case Hallazgo::NoReferencia: avisoNoEncontrada(); break;
    case Hallazgo::SinArticulo: referencia->setFocus(); break;  // nothing to fill
    }
}

void EditorLineas::trasReferencia() { pasarLinea(); }

void EditorLineas::salirPrecio()
{
    if (!LineaEditando() || ocupado_) return;
    pasarLinea();
}

void EditorLineas::pasarLinea(bool alSalir)
{
    // The focus it moves is its own: the boxes' leave handlers wait until it is done.
    ocupado_ = true;
    // A line the data module refuses stays on screen as typed.
    const bool hecho = lineas_->pasarLinea();
    if (hecho) trasLinea();
    // Stored: the focus goes to the first box for the next line. Refused: it goes to the
    // reference, with the line still there to correct.
    QWidget* siguiente = hecho ? primeraDeLinea() : linea(RolLinea::Referencia);
    if (!alSalir) siguiente->setFocus();
    ocupado_ = false;
    // Called from a box's own leave, the focus has to wait until that leave is over.
    if (alSalir) enfocar(siguiente);
}

docmodel::LineaPendiente EditorLineas::pendienteAlBorrar(QObject*) const { return docmodel::LineaPendiente::Descartar; }

void EditorLineas::borrarLinea(QObject* desde)
{
    QString descripcion;
    // If the field cannot be read the question is still asked, without the article's name.
    platform::guarded([&] { descripcion = DeAnsi(det_.FieldByName("DESCRIPCIO").AsString()).trimmed(); });
    if (!MD()->ConfirmDeletion(QStringLiteral("Esta seguro de Borrar el Articulo : \r") + descripcion)) return;
    ocupado_ = true;
    // A refusal with a reason is shown as an error; a delete that was done refreshes through
    // trasLinea and starts a new line, unless the key came from the reference box. Any other
    // answer only puts the focus back.
    const Borrado r = lineas_->borrarLinea(pendienteAlBorrar(desde));
    if (r == Borrado::Rehusado && !lineas_->motivo().empty())
        MD()->Error(QStringLiteral("No se ha podido borrar el Articulo :\r") + QString::fromStdString(lineas_->motivo()));
    if (r == Borrado::Hecho) {
        trasLinea();
        if (desde != linea(RolLinea::Referencia)) lineas_->empezarLinea();
    }
    ocupado_ = false;
    primeraDeLinea()->setFocus();
}

void EditorLineas::borrarTecleada(const QString& pregunta, docmodel::LineaPendiente pendiente)
{
    QString descripcion;
    platform::guarded([&] { descripcion = DeAnsi(det_.FieldByName("DESCRIPCIO").AsString()); });
    if (!MD()->ConfirmDeletion(pregunta + descripcion)) return;
    // Unlike borrarLinea, what happens to the pending line is the caller's choice, and neither
    // trasLinea nor a new line is asked for here.
    BorrarLineaTecleada(*lineas_, pendiente);
    primeraDeLinea()->setFocus();
}

void EditorLineas::empezarLineas()
{
    // Edit mode comes first: the line panel is hidden while browsing, and a hidden box does not
    // get the keyboard.
    ModoEdicion();
    lineas_->empezarLinea();
    primeraDeLinea()->setFocus();
}

void EditorLineas::moverLinea(int paso)
{
    ocupado_ = true;
    const bool movida = lineas_->mover(paso);
    ocupado_ = false;
    // The panel is visible only while typing, so moving through the lines in browsing leaves the
    // focus where it was.
    if (movida && panelLinea_->isVisible()) primeraDeLinea()->setFocus();
}

void EditorLineas::calculadora(TCDBEdit* c)
{
    if (!LineaEditando()) return;
    const std::string campo = c->DataField();
    double inicio = 0;
    // The calculator starts from the field's value, or from 0 if it cannot be read.
    platform::guarded([&] { inicio = det_.FieldByName(campo).AsFloat(); });
    const std::optional<double> r = platform::qt::TCalculadora::Calcular(this, inicio);
    // LineaEditando is asked again because the calculator is a window of its own, and the line may
    // no longer be in edit when it closes. No result means the user left it.
    if (!r || !LineaEditando()) return;
    const double v = platform::qt::TCalculadora::AlCentimo(*r);
    // A result that is 0 after AlCentimo leaves the field as it was, so a quantity or price cannot
    // be cleared this way.
    if (v != 0) platform::guarded([&] { det_.FieldByName(campo).SetAsFloat(v); });
}

QString EditorLineas::elegirReferencia() { return BuscarReferencia(*busca_); }

Hallazgo EditorLineas::buscarYLlenar(const std::string& referencia)
{
    // The default rellenarLinea hook, reached from the model during salirReferencia. A found
    // article counts as Hallado even when the description has no llenarLinea to copy its data.
    switch (ArticuloDeReferencia(referencia)) {
    case ArticuloHallado::Hallado:
        if (d_.llenarLinea) d_.llenarLinea();
        return Hallazgo::Hallado;
    case ArticuloHallado::SinArticulo: return Hallazgo::SinArticulo;
    case ArticuloHallado::NoReferencia: break;
    }
    return Hallazgo::NoReferencia;
}

void EditorLineas::buscarArticulo(const std::function<void()>& llenar)
{
    // With buscarSinLinea the search also opens in edit mode with no line in edit, but then the
    // choice is not used: the test after it only returns the focus to the reference.
    if (!LineaEditando() && !(d_.buscarSinLinea && mode() == Mode::Edicion)) return;
    const QString elegida = elegirReferencia();
    if (elegida.isEmpty() || !LineaEditando()) {
        linea(RolLinea::Referencia)->setFocus();
        return;
    }
    // Starts as not found, so a lookup that fails with an error is treated as an unknown
    // reference.
    ArticuloHallado hallado = ArticuloHallado::NoReferencia;
    platform::guarded([&] {
        // Filled only when the reference and its article are both there.
        hallado = ArticuloDeReferencia(AAnsi(elegida));
        // The caller's filler goes before the description's; with neither, the article is found
        // and nothing is copied.
        const std::function<void()>& llenarCon = llenar ? llenar : d_.llenarLinea;
        if (hallado == ArticuloHallado::Hallado && llenarCon) llenarCon();
    });
    if (hallado == ArticuloHallado::Hallado || !d_.avisoBusqueda) linea(RolLinea::Referencia)->setFocus();
    else avisoNoEncontrada();
}

void EditorLineas::insertarArticulo()
{
    if (!LineaEditando() || Menu().Restringido) return;
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    platform::guarded([&] {
        masters::forms::ComoAnidado([&] {
            masters::forms::TF_Articulos articulos(this);
            articulos.exec();
            // Tested after the article form has closed: the line may have left edit, or the table
            // may be closed or empty. The article taken is the one that form left current.
            if (LineaEditando() && dm.TB_ARTICULOS.Active() && !dm.TB_ARTICULOS.IsEmpty())
                llenarDesdeArticulo(dm.TB_ARTICULOS.FieldByName("REFERENCIA").AsString());
        });
    });
    // The article form may have moved or reordered the shared table: as this form opened it.
    platform::guarded([] { ReabrirArticulos(); });
    linea(RolLinea::Referencia)->setFocus();
}

void EditorLineas::anidarArticulos(const std::function<void()>& llenar)
{
    masters::forms::AbrirAnidado([this] { return new masters::forms::TF_Articulos(this); });
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    platform::guarded([&] {
        // llenar reads the article the nested form left current, so it has to run before the table
        // is closed and reopened below.
        if (LineaEditando() && !dm.TB_ARTICULOS.IsEmpty()) llenar();
    });
    // Whatever the article form did, the articles are found on their code tag again.
    platform::guarded([&] {
        dm.TB_ARTICULOS.Close();
        dm.TB_ARTICULOS.Open();
        dm.TB_ARTICULOS.SetOrderToTag("Datos_a1");
    });
}

void EditorLineas::ocultarAviso()
{
    // Needs a form with a notice panel; quitarAviso makes sure of that before calling.
    aviso_->hide();
    linea(RolLinea::Referencia)->clear();
    linea(RolLinea::Referencia)->setFocus();
}

bool EditorLineas::quitarAviso()
{
    // True tells onLeave that Esc has been used up by the notice.
    if (!aviso_ || !aviso_->isVisible()) return false;
    ocultarAviso();
    return true;
}

void EditorLineas::exigirReferencia()
{
    // Entering the description or the price with a blank reference sends the focus back to the
    // reference. Focus moved under ocupado_ is let through.
    if (!ocupado_ && linea(RolLinea::Referencia)->text().trimmed().isEmpty()) linea(RolLinea::Referencia)->setFocus();
}

void EditorLineas::seleccionar(QLineEdit* c)
{
    c->setFocus();
    c->selectAll();
}

void EditorLineas::dimensionar(int ancho, int alto)
{
    resize(ancho, alto);
    platform::qt::AcotarAPantalla(this);
}

QDate EditorLineas::dia(platform::DateTime fecha)
{
    int y = 0, m = 0, d = 0;
    platform::decodeDate(fecha, y, m, d);
    return QDate(y, m, d);
}

void EditorLineas::onLeave()
{
    // A lines-only editor: over the not-found notice Esc only takes it away.
    if (!d_.cabecera && quitarAviso()) return;
    if (mode() == Mode::Consulta) {
        close();
        return;
    }
    // While typing, Esc goes back one stage. With a quantity box, Esc in the price moves to the
    // quantity and a second Esc there gives the line up and finishes; in the discount, or outside
    // the line's boxes, it finishes at once.
    QWidget* f = QApplication::focusWidget();
    TCDBEdit* referencia = linea(RolLinea::Referencia);
    if (f == referencia && aviso_ && aviso_->isVisible()) return;
    // f is tested because it can be null and so can linea(rol): two nulls would compare equal and
    // be taken for a box of the line.
    for (RolLinea rol : {RolLinea::Referencia, RolLinea::Descripcion, RolLinea::Precio, RolLinea::Importe})
        if (f && f == linea(rol)) {
            ocupado_ = true;
            primeraDeLinea()->setFocus();
            ocupado_ = false;
            return;
        }
    // The pending line goes before finEntrada, so finishing does not meet a half-typed one.
    lineas_->descartarLinea();
    finEntrada();
}

void EditorLineas::closeEvent(QCloseEvent* e)
{
    // The description can refuse the close; its message is shown and the tables stay open.
    if (d_.sinCerrar && d_.sinCerrar()) {
        MD()->MessageDlg(d_.noCerrar, d_.noCerrarInforma ? platform::qt::mtInformation : platform::qt::mtWarning,
                         platform::qt::mbOK);
        e->ignore();
        return;
    }
    TFormBase::closeEvent(e);
    // The base form may refuse as well. Past this test alCerrar runs once, with the tables already
    // closed.
    if (!e->isAccepted() || closed_) return;
    cerrarTablas();
    if (d_.alCerrar) d_.alCerrar();
}

void EditorLineas::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    // A window is shown again after being hidden or minimised; primeraVista belongs to the first
    // time only.
    if (visto_) return;
    visto_ = true;
    primeraVista();
}

void EditorLineas::done(int r)
{
    // A dialog can end through done with no close event, so the closing is run by hand here, and a
    // refusal keeps the dialog open. After an ordinary close closed_ is set and this is skipped.
    if (!closed_) {
        QCloseEvent cierre;
        closeEvent(&cierre);
        if (!cierre.isAccepted()) return;
    }
    TFormBase::done(r);
}

// --- Keys -------------------------------------------------------------------------------------

const char* EditorLineas::nombreDe(RolLinea rol) const
{
    // Gives the first piece with the role, or "" when there is none. It must not be nullptr: in a
    // key row nullptr stands for every box, so a row for a missing box would answer everywhere.
    for (const PiezaLinea& p : d_.linea)
        if (p.campo && p.rol == rol) return p.nombre;
    return "";
}

std::vector<Tecla> EditorLineas::teclasAviso()
{
    return TeclasAviso(
        nombreDe(RolLinea::Referencia), [this] { return aviso_; }, [this] { ocultarAviso(); });
}

std::vector<Tecla> EditorLineas::teclasDeLineas()
{
    // Ctrl+Del asks with preguntaCaja when pressed in the box the description names, and with
    // pregunta elsewhere. Up and Down here move the model alone, without the focus change that
    // moverLinea makes.
    std::vector<Tecla> t{{nullptr, Qt::Key_Delete, Qt::ControlModifier,
                          [this](QObject* desde) {
                              const DescripcionEditor::TeclasDeLineas& b = *d_.teclasDeLineas;
                              borrarTecleada(b.caja && desde == caja(b.caja) ? b.preguntaCaja : b.pregunta, b.pendiente);
                              return true;
                          }},
                         TeclaActo(nullptr, Qt::Key_Up, [this] { lineasEnCurso().mover(-1); }),
                         TeclaActo(nullptr, Qt::Key_Down, [this] { lineasEnCurso().mover(1); }),
                         TeclaActo(nombreDe(RolLinea::Referencia), Qt::Key_F10, [this] { buscarArticulo(); })};
    // Added here only when construir has not already put them ahead of the rest.
    if (!d_.teclasDeLineas->avisoPrimero)
        for (Tecla& a : teclasAviso()) t.push_back(std::move(a));
    return t;
}

std::vector<Tecla> EditorLineas::teclasComunes()
{
    // The keys a line editor has unless sinTeclasComunes is set. An act returns true when it has
    // used the key; false lets the key go on to whatever else handles it.
    const Qt::KeyboardModifiers ninguno = Qt::NoModifier;
    // Nothing is typed over the notice; Esc takes it away, what was typed left as it is.
    std::vector<Tecla> t = TeclasAviso(
        nombreDe(RolLinea::Referencia), [this] { return aviso_; }, [this] { aviso_->hide(); });
    // The form's rule comes before the box's own.
    t.push_back({nullptr, Qt::Key_Escape, ninguno, [this](QObject*) {
                     onLeave();
                     return true;
                 }});
    t.push_back({nullptr, Qt::Key_Delete, Qt::ControlModifier, [this](QObject* w) {
                     // In the discount box Ctrl+Del, like Up and Down below, is not a line act and
                     // is passed on.
                     if (w == linea(RolLinea::Descuento)) return false;
                     borrarLinea(w);
                     return true;
                 }});
    for (int k : {Qt::Key_Up, Qt::Key_Down})
        t.push_back({nullptr, k, ninguno, [this, k](QObject* w) {
                         if (w == linea(RolLinea::Descuento)) return false;
                         moverLinea(k == Qt::Key_Up ? -1 : 1);
                         return true;
                     }});
    // The quantity: the reader's prefix and Enter go to the reference.
    t.push_back({nombreDe(RolLinea::Cantidad), Tecla::kEnter, ninguno, [this](QObject*) {
                     linea(RolLinea::Referencia)->setFocus();
                     return true;
                 }});
    t.push_back({nombreDe(RolLinea::Referencia), Qt::Key_F10, ninguno, [this](QObject*) {
                     buscarArticulo();
                     return true;
                 }});
    t.push_back({nombreDe(RolLinea::Referencia), Qt::Key_Insert, ninguno, [this](QObject*) {
                     insertarArticulo();
                     return true;
                 }});
    t.push_back({nombreDe(RolLinea::Referencia), Qt::Key_Left, ninguno, [this](QObject*) {
                     primeraDeLinea()->setFocus();
                     return true;
                 }});
    // Tab is taken together with Enter: left to Qt it would move the focus without the reference
    // being looked up.
    t.push_back({nombreDe(RolLinea::Referencia), Tecla::kEnterTab, ninguno, [this](QObject*) {
                     salirReferencia();
                     return true;
                 }});
    // F10 is the calculator in quantity and price, and the article search in the reference.
    for (RolLinea rol : {RolLinea::Cantidad, RolLinea::Precio})
        t.push_back({nombreDe(rol), Qt::Key_F10, ninguno, [this, rol](QObject*) {
                         calculadora(linea(rol));
                         return true;
                     }});
    t.push_back({nombreDe(RolLinea::Descripcion), Tecla::kEnter, ninguno, [this](QObject*) {
                     if (!linea(RolLinea::Precio)) return false;  // the document's own road
                     linea(RolLinea::Precio)->setFocus();
                     return true;
                 }});
    t.push_back({nombreDe(RolLinea::Precio), Tecla::kEnterTab, ninguno, [this](QObject*) {
                     salirPrecio();
                     return true;
                 }});
    return t;
}

void EditorLineas::cambioDeFoco(QObject* watched, bool entra)
{
    // Serves the widgets an editor brings; the boxes made here have their acts connected to enter
    // and exit in conectar.
    if (sueltas_) return;
    for (const PiezaLinea& p : d_.linea)
        if (p.widget && p.widget == watched) actoDeFoco(entra ? p.alEntrar : p.alSalir);
}

void EditorLineas::actoDeFoco(const std::function<void()>& acto)
{
    // Focus also moves while no line is in edit, and then the pieces' acts must not run.
    if (acto && LineaEditando()) acto();
}

bool EditorLineas::eventFilter(QObject* watched, QEvent* e)
{
    // Focus events are only watched: they go on to the widget as usual.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) cambioDeFoco(watched, e->type() == QEvent::FocusIn);
    if (e->type() != QEvent::KeyPress) return TFormBase::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // In this mode the filter sits on the whole application, so watched can be a widget of any
    // window, and the steps below for watched boxes do not apply.
    if (d_.teclasVentanaPrimero) return teclaDeVentana(watched, k);
    const int key = k->key();
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    // What the box holds is the field's before a key acts on it.
    if (esEnter(key) || key == Qt::Key_Tab || key == Qt::Key_F10 || key == Qt::Key_Up || key == Qt::Key_Down ||
        (ctrl && key == Qt::Key_Delete))
        tomarTecleado();
    // The reader's prefix typed in the quantity goes to the reference and is not kept.
    if (watched == linea(RolLinea::Cantidad)) {
        const QString t = k->text();
        // The length test is needed because every string contains the empty one: without it a key
        // that carries no text, such as an arrow, would count as the prefix.
        if (t.size() == 1 && datamodel::PrefijoLectora(Menu().OpcionesGenerales).contains(t)) {
            linea(RolLinea::Referencia)->setFocus();
            return true;
        }
    }
    // True stops the key here, so the box does not see it.
    if (teclas_.atender(watched, *k)) return true;
    return TFormBase::eventFilter(watched, e);
}

bool EditorLineas::teclaDeVentana(QObject* watched, QKeyEvent* k)
{
    // Keys of this window only: those of a message box or search window over it pass on
    // untouched.
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this) return false;
    // Kept for the acts this key sets off. Qt owns the event, so the pointer is good only while
    // the key is being handled.
    teclaEnCurso_ = k;
    modsEnCurso_ = Modificadores(*k, d_.ctrlMayusComoCtrlAlt);
    // An act that fails leaves this false, so the key goes on to the box's rows and then to the
    // box. The box rows are limited to the focused widget because Qt offers an unused key to its
    // parents too, and each of them passes through this filter.
    bool usada = false;
    platform::guarded([&] { usada = teclasVentana_.atender(w, *k); });
    // Then the box's own rows, as the box sees the key after the form.
    if (!usada && w == QApplication::focusWidget()) platform::guarded([&] { usada = teclas_.atender(w, *k); });
    return usada;
}

void EditorLineas::keyPressEvent(QKeyEvent* e)
{
    // The form's own rows have had the key already: what they left is a plain form's.
    if (d_.teclasVentanaPrimero) {
        TFormBase::keyPressEvent(e);
        return;
    }
    // Keys arrive here when the focused box has not used them. The description's window rows come
    // before the fixed F8 and F12.
    if (teclasVentana_.atender(this, *e)) {
        e->accept();
        return;
    }
    switch (e->key()) {
    case Qt::Key_F8:
        // click() works on a hidden button too, whereas F12 below asks for a visible one. Both
        // keys end here even when the form has no such button.
        if (QPushButton* b = boton("btn_articulos")) b->click();
        return;
    case Qt::Key_F12:
        if (QPushButton* b = boton("btn_cajon"); b && b->isVisible()) onDrawer();
        return;
    default: TFormBase::keyPressEvent(e);
    }
}

}  // namespace documents::forms
