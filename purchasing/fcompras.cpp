/*
 * Sets up the purchase entry form as data and callbacks, and handles the header side of its work.
 * describir() hands tables, buttons, boxes, keys and hooks to the base editor, which calls back
 * into this class as the user moves; the constructor then builds the widgets and keeps pointers to
 * those it needs. Leaving the number or supplier box runs the checks that let the entry go on to
 * the lines. AccionCompra and NumeroAnterior carry the state between them: onModify() must set
 * both before editing starts, because salirNumero() decides from them whether a changed number
 * means moving the stored lines.
 */
#include "purchasing/fcompras.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

#include "datamodel/_func3.h"
#include "datamodel/cajadato.h"
#include "datamodel/cdbedit.h"
#include "datamodel/fbusca1.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "masters/ffproveedores.h"
#include "masters/filtros.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/qt/calendario.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"

#include "purchasing/articulocompra.h"
#include "purchasing/etiquetas.h"
#include "purchasing/fcompras_comun.h"
#include "purchasing/lineacompra.h"
#include "purchasing/numerocompra.h"
#include "purchasing/tablasabiertas.h"

namespace purchasing::forms {

using documents::forms::AccionBoton;
using documents::forms::PiezaCabecera;
using documents::forms::PiezaLinea;
using documents::forms::RolLinea;
using documents::forms::Tecla;
using documents::forms::TeclaActo;
using documents::forms::TeclaVentana;
using TCDBEdit = datamodel::forms::TCDBEdit;

using namespace compra;

namespace {

// A box of the line the form works itself (not bound to a field).
QLineEdit* suelta(const char* nombre, int largo)
{
    // The box starts without a parent. The constructor looks it up by object name once construir()
    // has placed it in the form, so the name given here and the one passed to findChild must
    // match.
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(nombre));
    e->setMaxLength(largo);
    return e;
}

// A piece of the line panel: the article on the first row, its costs and prices on the second;
// the form's acts as the focus enters and leaves it.
PiezaLinea pieza(const char* nombre, RolLinea rol, QWidget* widget, const char* titulo, int fila, int columna,
                 std::function<void()> alEntrar = {}, std::function<void()> alSalir = {}, int ancho = 90, int columnas = 1)
{
    // A piece without its own widget uses its name as the field name too, so "CANTIDAD" is bound
    // to the field CANTIDAD. A piece that brings a widget gets a null field and stays unbound, as
    // "VALOR" and "DTO" do.
    PiezaLinea p{nombre, rol, widget ? nullptr : nombre, ancho};
    p.widget = widget;
    p.titulo = QString::fromUtf8(titulo);
    p.fila = fila;
    p.columna = columna;
    p.columnas = columnas;
    p.alEntrar = std::move(alEntrar);
    p.alSalir = std::move(alSalir);
    return p;
}

}  // namespace

// Runs as an argument of the base constructor, before the members of this class are initialised.
// The lambdas may store this, but nothing here may read or write a member directly; their bodies
// run later, when the boxes and search windows exist.
documents::forms::DescripcionEditor TF_Compras::describir()
{
    datamodel::TDM_TABLAS& dm = tablas();
    using Caja = PiezaCabecera::Tipo;
    QLineEdit* valor = suelta("VALOR", 1);
    QLineEdit* dto = suelta("DTO", 7);
    new masters::forms::TFiltroImporte(dto, true);
    QLineEdit* margenO = suelta("margen_o", 3);
    // Shows a margin without taking input: read-only stops typing, and without a focus policy
    // neither Tab nor a click stops on it, so the road goes from the discount straight to
    // margen_f.
    margenO->setReadOnly(true);
    margenO->setFocusPolicy(Qt::NoFocus);
    QLineEdit* margenF = suelta("margen_f", 3);
    // The minus sign is let through so that a sale below cost can be expressed. With three
    // characters the box holds from -99 to 999.
    new masters::forms::TFiltroTeclas(margenF, QStringLiteral("0123456789-"));
    // A price keeps its twin as it is left (purchasing/lineacompra.h).
    const auto precio = [this](std::size_t i, const char* titulo, int columna) {
        // The index, not the field name, is captured, because entrarCajaPrecio() and
        // salirCajaPrecio() take a position in kPreciosCompra, the order ValorEntrada is kept in
        // as well. Reordering that array would put the titles below on the wrong boxes: 0 is cost,
        // 1 cost with tax, 2 sale price, 3 sale price with tax.
        return pieza(
            CampoPrecio(kPreciosCompra[i]), RolLinea::Otra, nullptr, titulo, 2, columna, [this, i] { entrarCajaPrecio(i); },
            [this, i] { salirCajaPrecio(i); });
    };
    // The initialiser is positional: the values must follow the member order of DescripcionEditor,
    // and an empty {} holds the place of a member left at its default. Settings after the list are
    // assigned by name, so their order is free.
    documents::forms::DescripcionEditor d{
        &dm.TB_COMPRAS_CAB,
        &dm.TB_COMPRAS_DET,
        &dm.SiguienteLinea,
        "N_ALBARAN",
        "N_ALBARAN",
        "N_ALBARAN",
        "F_Compras",
        QStringLiteral("Entrada de Mercancias"),
        QStringLiteral("Compra"),
        {},
        {},
        QStringLiteral("Esta seguro de Borrar la compra : "),
        QStringLiteral("No se puede cerrar la ventana : \rSe está insertando/editando una Compra.\rPara "
                       "fnalizar la Entrada pulse la tecla ESCAPE en cantidad."),
        {},
        {&dm.TB_PROVEEDORES, &dm.TB_ARTICULOS, &dm.TB_REFERENCIA, &dm.TB_FAMILIAS, &dm.TP_COMPRAS_CAB},
        {{"Btn_salir", QStringLiteral("Esc Salir"), AccionBoton::Otra, {}, false, [this] { close(); }},
         {"btn_insertar", QStringLiteral("F2 Añadir"), AccionBoton::Nuevo, {}, true},
         {"Btn_borrar", QStringLiteral("F3 Borrar"), AccionBoton::Borrar, {}, true},
         {"Btn_modificar", QStringLiteral("F4 Modificar"), AccionBoton::Modificar, {}, true},
         {"btn_exportar", QStringLiteral("F5 Importar"), AccionBoton::Otra,
          QStringLiteral("Importar entrada de Mercancias desde un fichero externos (diskete)"), true,
          [this] { btn_exportarClick(); }, false, Qt::Key_F5},
         {"btn_pago", QStringLiteral("F7 Pagos"), AccionBoton::Otra, {}, true, [this] { abrirPagos(); }, false, Qt::Key_F7},
         {"btn_articulos", QStringLiteral("F8 Artículos"), AccionBoton::Articulos},
         {"btn_a_rapido", QStringLiteral("F9 Modo Rápido"), AccionBoton::Otra, {}, false, [this] { cambiarRapido(true); }},
         {"btn_d_rapido",
          QStringLiteral("F9 Modo entrada Rapido [Solo unidades]"),
          AccionBoton::Otra,
          {},
          false,
          [this] { cambiarRapido(false); }},
         {"Btn_Busca", QStringLiteral("F10 Buscar"), AccionBoton::Buscar, {}, true},
         {"Btn_Imprimira", QStringLiteral("F11 Imprimir"), AccionBoton::Imprimir, {}, true},
         {"btn_etiquetas", QStringLiteral("F12"), AccionBoton::Otra,
          QStringLiteral("Impresión de Etiquetas para el Albarán de Compra actual"), true, [this] { btn_etiquetasClick(); },
          false, Qt::Key_F12}},
        {{QStringLiteral("Nº Albarán"), {{Caja::Caja, "N_ALBARAN", "N_ALBARAN"}}},
         {QStringLiteral("Fecha"), {{Caja::Caja, "FECHA", "FECHA"}}},
         {QStringLiteral("Proveedor"),
          {{Caja::Caja, "PROVEEDOR", "PROVEEDOR",
            QStringLiteral("[F10] Buscar Proveedor / [Ins] Añadir un Proveedor Nuevo")}}},
         {QStringLiteral("Nombre"), {{Caja::Caja, "NOMBRE", "NOMBRE", {}, 0, 0, true}}, true},
         {QStringLiteral("C.I.F."), {{Caja::Caja, "CIF", "CIF", {}, 0, 0, true}}}},
        "N_ALBARAN",
        "PROVEEDOR",
        {pieza("CANTIDAD", RolLinea::Cantidad, nullptr, "Uds.", 0, 0),
         pieza("REFERENCIA", RolLinea::Referencia, nullptr, "Referencia", 0, 1, {}, [this] { salirReferencia(); }),
         pieza("DESCRIPCIO", RolLinea::Descripcion, nullptr, "Artículo", 0, 2, {}, {}, 0, 4),
         pieza(
             "VALOR", RolLinea::Otra, valor, "Valor", 0, 6, [valor] { valor->setText(QStringLiteral("S")); },
             [this] { salirValor(); }, 24),
         precio(0, "Costo", 0), precio(1, "Costo + Imp.", 1),
         pieza(
             "DTO", RolLinea::Otra, dto, "% Dto.", 2, 2, [dto] { dto->clear(); }, [this] { salirDto(); }),
         pieza("margen_o", RolLinea::Otra, margenO, "% Beneficio", 2, 3),
         pieza("margen_f", RolLinea::Otra, margenF, "% Beneficio", 2, 4, {}, [this] { salirMargen(); }), precio(2, "PVP", 5),
         precio(3, "PVP + Imp.", 6)},
        "DBGrid1",
        {{"CANTIDAD", QStringLiteral("Uds."), 50},
         {"REFERENCIA", QStringLiteral("Referencia"), 100},
         {"DESCRIPCIO", QStringLiteral("Artículo"), 300},
         {"COSTO_EU", QStringLiteral("Costo"), 70},
         {"COSTOI_EU", QStringLiteral("Costo+Imp."), 76},
         {"VENTAF_EU", QStringLiteral("PVP"), 70},
         {"VENTAFI_EU", QStringLiteral("PVP+Imp."), 70}},
        {}};
    d.avisoPanel = true;
    d.textoPosicion = QStringLiteral("Registro : %1");
    d.cabeceraEnColumnas = true;
    d.sinTotales = true;
    d.tituloTal = true;
    d.paneles = {"PN_CABECERA", "PN_LINEA"};
    d.rejillaPorColumnas = true;
    d.noCerrarInforma = true;
    d.abandonarAlLiberar = true;
    // Two table objects are opened for the purchase headers, the form's own and the one
    // numeroDuplicado() searches, so both share this message.
    const char* const cabecera = "Se ha producido un error : \rNo se puede abrir el Fichero de Compras Cabecera.";
    d.aperturas = {
        {Apertura(dm.TB_FAMILIAS), "Se ha producido un error : \rNo se puede abrir el Fichero de Familias de Artículos."},
        {Apertura(dm.TB_REFERENCIA, "Datos_2"), "Se ha producido un error : \rNo se puede abrir el Fichero de Referencias."},
        {Apertura(dm.TB_ARTICULOS, "Datos_a1"), "Se ha producido un error : \rNo se puede abrir el Fichero de Artículos."},
        {Apertura(dm.TB_PROVEEDORES), "Se ha producido un error : \rNo se puede abrir el Fichero de Proveedores."},
        {Apertura(dm.TB_COMPRAS_DET), "Se ha producido un error : \rNo se puede abrir el Fichero de Compras Detalle."},
        {Apertura(dm.TP_COMPRAS_CAB), cabecera},
        {Apertura(dm.TB_COMPRAS_CAB), cabecera}};
    d.teclas = {
        // Esc in the number or the supplier gives the purchase up; in the cost with tax it
        // goes back to the quantity; elsewhere as every document (the pending line dropped,
        // the purchase stored).
        TeclaActo("N_ALBARAN", Qt::Key_Escape, [this] { abandonar(); }),
        TeclaActo("PROVEEDOR", Qt::Key_Escape, [this] { abandonar(); }),
        TeclaActo("COSTOI_EU", Qt::Key_Escape, [this] { CANTIDAD->setFocus(); }),
        // Enter in the last price passes the line: the next one starts on the quantity.
        TeclaActo("VENTAFI_EU", Tecla::kEnterTab, [this] { CANTIDAD->setFocus(); }),
        TeclaActo("REFERENCIA", Qt::Key_Insert, [this] { nuevoArticulo(); }),
        // The search's choice: its reference into the line and the article's suppliers shown,
        // the line's prices left as typed.
        TeclaActo("REFERENCIA", Qt::Key_F10,
                  [this] {
                      // The callback runs after a choice, with TB_REFERENCIA standing on the
                      // chosen row, which is why the reference is read from that table and not
                      // from the search window.
                      buscarArticulo([this] {
                          det_.FieldByName("REFERENCIA").SetAsString(S(tablas().TB_REFERENCIA, "REFERENCIA"));
                          mostrarProveedores(false);
                      });
                  }),
        TeclaActo("FECHA", Qt::Key_F10, [this] { MostrarCalendario(); }),
        {nullptr, Qt::Key_F10, Qt::NoModifier,
         [this](QObject* w) {
             // Returning false leaves the key unhandled here, so F10 opens no calculator in VALOR,
             // which takes a letter and not an amount. REFERENCIA and FECHA have their own F10
             // acts above.
             if (w == VALOR) return false;
             calculadora(qobject_cast<QLineEdit*>(w));
             return true;
         }},
        // The arrow moves in the reference as in any box.
        {"REFERENCIA", Qt::Key_Left, Qt::NoModifier,
         [](QObject* w) {
             // The argument tells Qt whether to extend the selection, so Shift with the arrow
             // selects text and the arrow alone just moves the cursor. Returning true ends the
             // handling of the key.
             static_cast<QLineEdit*>(w)->cursorBackward(QApplication::keyboardModifiers() & Qt::ShiftModifier);
             return true;
         }},
    };
    // F9 works as a toggle from the current rapido_, while the two quick-mode buttons ask for a
    // fixed state, on or off.
    d.teclasVentana = {TeclaVentana(Qt::Key_F8, Qt::ControlModifier, [this] { consultarArticulos(); }),
                       TeclaVentana(Qt::Key_F8, Qt::AltModifier, [this] { mantenerArticulos(); }),
                       TeclaVentana(Qt::Key_F9, [this] { cambiarRapido(!rapido_); })};
    // FB_Proveedores is still unset at this point. The search lambda dereferences it when it is
    // called, so the constructor must have created the search windows before a supplier can be
    // looked up.
    d.codigos = {{"PROVEEDOR", &dm.TB_PROVEEDORES,
                  QStringLiteral("Tabla de Proveedores Vacia :\rNo hay registros que buscar."),
                  [this](datamodel::forms::TFBusca1&) { return purchasing::BuscarProveedor(*FB_Proveedores); }, nullptr,
                  [](QWidget* dueno) { return new masters::forms::TF_Proveedores(dueno); }, false, "NOMBRE",
                  QStringLiteral("Proveedor no encontrado :\rNo existe ese Proveedor!"), true}};
    // The file holds no CIF: the column is left out.
    const auto columna = [](const char* campo, const char* indice, const char* tipo) {
        return documents::ColumnaBusqueda{QString::fromLatin1(campo), QString::fromLatin1(campo),
                                          QString::fromLatin1(indice), QString::fromLatin1(tipo), QStringLiteral("175")};
    };
    d.busqueda = {
        QStringLiteral("Busqueda en el Fichero de Compras"),
        QStringLiteral("DATOS_PC.DBF"),
        {columna("N_ALBARAN", "DATOS_1", "C"), columna("FECHA", "DATOS_3", "D"), columna("PROVEEDOR", "DATOS_2", "N")},
        "FB_Compras"};
    // A reference typed fills the line with the article's prices.
    d.llenarLinea = [this] { llenarLinea(true); };
    d.buscarSinLinea = true;
    d.ganchos.filtrarLineas = [this] { filtrarLineas(); };
    // A new header takes the menu's working date, not the computer's clock, so notes entered late
    // can carry the day being worked on.
    d.ganchos.cabeceraNueva = [](engine::TDvDbf& c) { c.FieldByName("FECHA").SetAsDateTime(Menu().FechaTrabajo); };
    // The form shows no totals; the hook is used to call SiguienteLineaCompra() at the points
    // where another document would add up its lines.
    d.ganchos.totales = [] { tablas().SiguienteLineaCompra(); };
    d.ganchos.todasLibres = [] { return false; };
    return d;
}

// The order matters: the description comes first, construir() creates the widgets from it, the
// pointers are fetched, the extra panels are added, and the mode and header are shown last because
// they touch all of these.
TF_Compras::TF_Compras(QWidget* parent) : EditorDocumento(describir(), parent)
{
    // Must come before the lookups below: caja(), linea() and findChild() can only return boxes
    // that already exist.
    construir();
    N_ALBARAN = caja("N_ALBARAN");
    FECHA = caja("FECHA");
    PROVEEDOR = caja("PROVEEDOR");
    CANTIDAD = linea(RolLinea::Cantidad);
    REFERENCIA = linea(RolLinea::Referencia);
    VALOR = findChild<QLineEdit*>(QStringLiteral("VALOR"));
    DTO = findChild<QLineEdit*>(QStringLiteral("DTO"));
    margen_o = findChild<QLineEdit*>(QStringLiteral("margen_o"));
    margen_f = findChild<QLineEdit*>(QStringLiteral("margen_f"));
    new masters::forms::TFiltroTeclas(FECHA, masters::forms::TFiltroTeclas::Fecha());
    new masters::forms::TFiltroTeclas(PROVEEDOR, masters::forms::TFiltroTeclas::Digitos());
    new masters::forms::TLimiteCaracteres(REFERENCIA, 13);
    datamodel::forms::SoloLectura(linea(RolLinea::Descripcion));
    // Quick mode starts off, as rapido_ is false, so of the pair of F9 buttons the one that leaves
    // the mode begins hidden.
    boton("btn_d_rapido")->hide();
    filaBotones()->addStretch(1);

    // Under the grid: the article's supplier slots and the surcharge notice.
    PN_PROVEEDOR = new QWidget(this);
    PN_PROVEEDOR->setObjectName(QStringLiteral("PN_PROVEEDOR"));
    auto* prov = new QGridLayout(PN_PROVEEDOR);
    int c = 0;
    // One pass per column of the supplier panel: its title, the name pattern of its labels and the
    // array that receives them. The array goes by address so that the member itself is filled.
    for (auto [titulo, nombre, celdas] :
         {std::tuple{"Proveedor", "lb_proveedor%1", &lb_proveedor}, std::tuple{"Costo", "lb_costo%1", &lb_costo},
          std::tuple{"Costo + Imp.", "lb_costoi%1", &lb_costoi}}) {
        prov->addWidget(new QLabel(QString::fromUtf8(titulo), PN_PROVEEDOR), 0, c);
        for (int fila = 1; fila <= 3; ++fila) {
            // Rows count from 1 because row 0 holds the title, while the arrays count from 0. For
            // the cost column, fila 2 makes "lb_costo2", stored in lb_costo[1] and placed at grid
            // row 2, column 1.
            QLabel* l = (*celdas)[static_cast<std::size_t>(fila - 1)] = new QLabel(PN_PROVEEDOR);
            l->setObjectName(QString::fromLatin1(nombre).arg(fila));
            prov->addWidget(l, fila, c);
        }
        ++c;
    }
    prov->setColumnStretch(0, 1);
    lb_recargo = new QLabel(QStringLiteral("Sujeto a Rec.Equiv."), this);
    lb_recargo->setObjectName(QStringLiteral("lb_recargo"));
    auto* pie = new QHBoxLayout;
    pie->addWidget(PN_PROVEEDOR, 1);
    pie->addWidget(lb_recargo);
    // Inserting at count() - 1 puts the row ahead of the last item, which stays at the bottom.
    // With five items the index is 4, between the fourth and the fifth.
    columna()->insertLayout(columna()->count() - 1, pie);

    Calendario = new platform::qt::TCalendarioEmergente(this);
    // The pairs hold the addresses of the member pointers, so the assignment in the loop sets the
    // members and not copies of them.
    for (auto [b, nombre] : {std::pair{&FB_Compras, "FB_Compras"}, std::pair{&FB_Proveedores, "FB_Proveedores"},
                             std::pair{&FB_Articulos, "FB_Articulos"}}) {
        *b = new datamodel::forms::TFBusca1(this);
        (*b)->setObjectName(QString::fromLatin1(nombre));
    }

    dimensionar(800, 544);
    QWidget::setTabOrder(N_ALBARAN, FECHA);
    QWidget::setTabOrder(FECHA, PROVEEDOR);
    for (QWidget* w : std::initializer_list<QWidget*>{N_ALBARAN, FECHA, PROVEEDOR}) w->installEventFilter(this);

    // The focus goes back to the date box after a choice, so the entry continues from there and
    // the supplier is still to be passed.
    connect(Calendario, &platform::qt::TCalendarioEmergente::elegido, this, [this](QDate day) {
        fechaElegida(day);
        FECHA->setFocus();
    });
    // The exit signal can also come while browsing or when another window takes the focus, so both
    // handlers first check that the header is being edited and that this window is active.
    connect(N_ALBARAN, &TCDBEdit::exit, this, [this] { salirNumero(); });
    connect(PROVEEDOR, &TCDBEdit::exit, this, [this] { salirProveedor(); });
    for (PrecioCompra p : kPreciosCompra) new masters::forms::TFiltroImporte(caja(CampoPrecio(p)), true);
    // An earlier call would have returned at the null PN_PROVEEDOR check, so this one hides the
    // panel and sets the buttons. It has to follow the creation of PN_PROVEEDOR and lb_recargo.
    modoConsulta();
    mostrarCabecera();
}

void TF_Compras::showEvent(QShowEvent* e)
{
    // The base goes first and the tables are checked afterwards; if they are not open, neither the
    // focus nor quick mode is touched.
    EditorDocumento::showEvent(e);
    if (!TablasAbiertas()) return;
    if (Menu().FocoInsertar && boton("btn_insertar")->isVisible()) boton("btn_insertar")->setFocus();
    // A restricted user is put in quick mode whenever the form is shown, even after having left it
    // with F9.
    if (Menu().Restringido) cambiarRapido(true);
}

// False while a message box, a search window or another program is in front. The exit handlers use
// it so that losing the focus to one of those does not count as leaving the box.
bool TF_Compras::enVentana() const { return QApplication::activeWindow() == window(); }

// --- Modes -----------------------------------------------------------------------------

void TF_Compras::modoConsulta()
{
    // Cleared ahead of the early return, so the action is empty in browsing even if the panels do
    // not exist yet.
    AccionCompra.clear();
    if (!PN_PROVEEDOR) return;  // still being built
    for (QWidget* w : {PN_PROVEEDOR, static_cast<QWidget*>(lb_recargo)}) w->hide();
    rejilla()->setEnabled(true);
    // The labels go to the label program only: without it the button is not offered.
    boton("btn_etiquetas")->setVisible(ExisteProgramaEtiquetas());
    boton("btn_exportar")->setVisible(perfil() == 'M');
}

void TF_Compras::modoEdicion()
{
    // The counterpart of modoConsulta(): what is shown or disabled here is hidden or enabled
    // there, so a widget added to one needs its line in the other. With the grid disabled the user
    // cannot pick another line in it while one is being typed.
    PN_PROVEEDOR->show();
    lb_recargo->setVisible(Menu().AplicaRecargo == "S");
    rejilla()->setEnabled(false);
}

// --- The line filter ---------------------------------------------------------------------

void TF_Compras::filtrarLineas()
{
    if (!TablasAbiertas() || !det_.Active()) return;
    // An empty header table still counts when its first purchase is being typed: IsEmpty() is true
    // but editando() is too, and the number comes from the unsaved header. With no header at all
    // the filter is given an empty number.
    const bool hay = cab_.Active() && (!cab_.IsEmpty() || editando(cab_));
    const std::string numero = hay ? S(cab_, "N_ALBARAN") : std::string();
    // The range changes with the bound controls detached, so the grid does not follow the table
    // through the intermediate positions.
    datamodel::campos::SinControles(det_, [&] { platform::guarded([&] { LimitarLineasCompra(det_, numero); }); });
}

// --- Header entry --------------------------------------------------------------------------

void TF_Compras::avisar(Momento m)
{
    // Modification is not marked here but in onModify(), which must set its action before the base
    // starts editing.
    if (m != Momento::Nuevo) return;
    AccionCompra = QStringLiteral("A");
    estado(QStringLiteral(" Añadiendo una Compra."));
}

void TF_Compras::entrarCabecera() { N_ALBARAN->setFocus(); }

void TF_Compras::onModify()
{
    // Modifying starts only from browsing; during an entry the call does nothing, so the action
    // and the old number in use are not overwritten.
    if (!TablasAbiertas() || mode() != Mode::Consulta) return;
    if (perfil() == 'B') {
        MD()->Inform(
            QStringLiteral("Permiso Denegado : \rEste Usuario no esta autorizado para Modificar Albaranes de Compras."));
        return;
    }
    if (!documento().hayDocumento()) return;
    AccionCompra = QStringLiteral("M");
    // Kept trimmed, as salirNumero() trims the typed number before comparing; otherwise the
    // padding of the field would look like a change. It is stored as a QString and converted back
    // with AAnsi() where it is compared.
    platform::guarded([&] { NumeroAnterior = DeAnsi(::AllTrim(S(cab_, "N_ALBARAN"))); });
    EditorDocumento::onModify();
    // A purchase another desktop holds stays as it is, browsed.
    if (mode() == Mode::Edicion) estado(QStringLiteral(" Modificando una Venta."));
    else AccionCompra.clear();
}

bool TF_Compras::numeroDuplicado(const std::string& numero)
{
    std::optional<CompraNumerada> otra;
    // The purchase being entered, once posted, is not a duplicate of itself.
    platform::guarded([&] {
        // While a stored purchase is edited its own record number is passed so that it is skipped:
        // editing record 12 passes 12. On a purchase not yet posted there is no such record and 0
        // goes instead. The search uses TP_COMPRAS_CAB, so the form's header table keeps its
        // position.
        otra = CompraConNumero(tablas().TP_COMPRAS_CAB, numero, cab_.State() == DataSetState::Edit ? cab_.RecNo() : 0);
    });
    if (!otra) return false;
    MD()->Inform(QString::fromStdString(TextoCompraDuplicada(*otra)));
    return true;
}

void TF_Compras::salirNumero()
{
    // ocupado_ is set while this form's own question is open; without it, the focus changes caused
    // by the dialog could start the same check again.
    if (ocupado_ || !CabeceraEditando() || !enVentana()) return;
    std::string numero;
    platform::guarded([&] { numero = ::AllTrim(S(cab_, "N_ALBARAN")); });
    // A refusal writes the given number into the header and brings the focus back to the box, so
    // the user cannot go on with the rejected one.
    auto rehusar = [this](const std::string& vuelta) {
        platform::guarded([&] { cab_.FieldByName("N_ALBARAN").SetAsString(vuelta); });
        enfocar(N_ALBARAN);
    };
    // The number becomes the lines' filter: one it cannot quote is refused here.
    const QString falta = QString::fromUtf8(NumeroCompraRehusado(numero));
    // This refusal empties the box even when modifying; the later ones in a modification put the
    // old number back.
    if (!falta.isEmpty()) {
        MD()->Inform(falta);
        rehusar("");
        return;
    }
    // A new purchase needs just a free number: there is no earlier one to compare with, so the
    // question and the moving of lines below are for modifications.
    if (AccionCompra == QStringLiteral("A")) {
        if (numeroDuplicado(numero)) rehusar("");
        return;
    }
    const std::string anterior = masters::AAnsi(NumeroAnterior);
    if (AccionCompra != QStringLiteral("M") || numero == anterior) return;
    const auto confirmado = [this] {
        ocupado_ = true;
        const bool si = MD()->MessageDlg(QStringLiteral("¿Ha cambiado el Nº de albarán. Es correcto??."),
                                         platform::qt::mtCustom,
                                         platform::qt::mbYes | platform::qt::mbNo) == platform::qt::mrYes;
        ocupado_ = false;
        return si;
    };
    // A new number for a stored purchase must be free too (the purchase itself still stands
    // on its old number, so it is never found here); "No" keeps header and lines together on
    // the old number.
    if (numeroDuplicado(numero) || !confirmado() || !CambiarNumeroLineas()) {
        // The tests run from harmless to lasting and stop at the first that fails. Changing A-10
        // to a taken A-12 asks nothing; if A-12 is free but the answer is No, no line is touched;
        // the lines move only after a Yes. In the failing cases the header returns to A-10.
        rehusar(anterior);
        return;
    }
    // The header follows its lines at once, so leaving the header now cannot part them.
    NumeroAnterior = DeAnsi(numero);
    // Post stores the new number and Edit reopens the header, so the user continues in the same
    // modification. As NumeroAnterior already holds the new number, leaving the box again finds no
    // change and asks nothing.
    platform::guarded([&] {
        cab_.Post();
        cab_.Edit();
    });
}

bool TF_Compras::CambiarNumeroLineas()
{
    // The new number is read from the header being edited and the old one from NumeroAnterior, so
    // the caller must update NumeroAnterior after this returns, not before.
    std::string nuevo;
    platform::guarded([&] { nuevo = ::AllTrim(S(cab_, "N_ALBARAN")); });
    // The filter still follows the stored header, on the old number.
    det_.DisableControls();
    // The qualified name is needed: inside the class the plain name would find this method and not
    // the function that moves the lines. Controls are off during the move because the lines change
    // number one after another under the grid.
    const Renumeracion r = purchasing::CambiarNumeroLineas(det_, masters::AAnsi(NumeroAnterior), nuevo);
    det_.EnableControls();
    if (!r.hecho) MD()->Inform(QString::fromStdString(TextoRenumeracion(r)));
    // Done on success and on failure alike, so the grid is filtered and read again whichever
    // number the lines ended on.
    FiltroDetalles();
    platform::guarded([&] { det_.Refresh(); });
    return r.hecho;
}

void TF_Compras::salirProveedor()
{
    if (ocupado_ || !CabeceraEditando() || !enVentana()) return;
    // By the time the exit runs, the focus widget is the box being entered. Going back to the
    // number or the date means the header is still being filled, so the supplier is not checked
    // yet.
    if (QApplication::focusWidget() == N_ALBARAN || QApplication::focusWidget() == FECHA) return;
    // The header passes on to the lines only if the supplier code is accepted; a refused code
    // leaves it in entry.
    if (!codigoRehusado("PROVEEDOR", true)) cabeceraLista(true);
}

void TF_Compras::MostrarCalendario()
{
    if (!CabeceraEditando()) return;
    // With a null FECHA the day stays an invalid QDate, and the calendar is opened with that
    // instead of a converted empty value.
    QDate day;
    platform::guarded([&] {
        platform::Field& f = cab_.FieldByName("FECHA");
        if (!f.IsNull()) day = dia(f.AsDateTime());
    });
    Calendario->Mostrar(FECHA, day);
}

}  // namespace purchasing::forms
