/*
 * Moves articles between shops: outgoing lines are typed here and written to a folder, and
 * incoming ones are read from a folder, checked on the screen and then applied to the articles.
 * The form is a line editor set up by describir(), and the handlers add the steps around the
 * lines. Both directions start in empezarSentido, which notes the direction in SentidoTraspaso,
 * and go on in btn_seguirClick, where sending opens the typing of lines and receiving asks for the
 * folder. btn_continuarClick then uses that direction to choose between GenerarDisco and
 * LeerDisco. The lines held in TB_TRASPASO outlast these steps, so porLineas reads their direction
 * again to decide which buttons are offered.
 */
#include "purchasing/ftraspaso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <initializer_list>

#include "datamodel/cdbedit.h"
#include "datamodel/fbusca1.h"
#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "documents/busquedaarticulo.h"
#include "documents/piezaslinea.h"
#include "masters/botones.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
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

namespace purchasing::forms {

using documents::forms::AccionBoton;
using documents::forms::DescripcionEditor;
using documents::forms::EtiquetaLinea;
using documents::forms::RolLinea;
using documents::forms::Tecla;
using documents::forms::TeclaActo;
using masters::Menu;
using platform::qt::MD;

namespace {

QString U(const std::string& utf8) { return QString::fromStdString(utf8); }

// A key button shown and working, or hidden and off.
void mostrar(std::initializer_list<QPushButton*> botones, bool si)
{
    for (QPushButton* b : botones) {
        // Hiding is not enough: the keys act wherever the focus is, and btn_borrarClick and
        // btn_discoClick look at isEnabled to know whether F8 and F9 are allowed.
        b->setEnabled(si);
        b->setVisible(si);
    }
}

// A choice missing before going on: said, and the focus to its box.
void incompleta(QWidget* caja, const char* falta)
{
    MD()->MessageDlg(QStringLiteral("Datos Incompletos!! \rAntes de seguir con la operacion\rdebe seleccionar ") +
                         QString::fromUtf8(falta),
                     platform::qt::mtWarning, platform::qt::mbOK);
    caja->setFocus();
}

// A function and not a reference, so that DM_TABLAS is read at each use and not when the program's
// static data is set up, before the data module exists.
datamodel::TDM_TABLAS& tablas() { return *datamodel::DM_TABLAS; }
engine::TDvDbf& lineas() { return tablas().TB_TRASPASO; }

}  // namespace

// Runs in the constructor's initialiser list, before the base and the members are built. It may
// therefore only describe: no widget or member can be read here, and the lambdas that capture
// `this` are meant for calls made later.
DescripcionEditor TF_Traspaso::describir()
{
    datamodel::TDM_TABLAS& dm = tablas();
    // Each button's key acts wherever the focus is; the act checks whether it may.
    const auto otra = [](const char* nombre, const char* texto, int tecla, std::function<void()> acto) {
        return documents::forms::BotonBarra{
            nombre, QString::fromUtf8(texto), AccionBoton::Otra, {}, false, std::move(acto), false, tecla};
    };
    DescripcionEditor d = documents::forms::DescripcionDeLineas();
    d.lineas = &dm.TB_TRASPASO;
    // The references' posting rule knows the transfer by this name.
    d.objeto = "F_Traspaso";
    d.titulo = QStringLiteral("Movimiento de Artículos entre tiendas");
    d.cerrarAntes = {&dm.TB_PROVEEDORES, &dm.TB_ARTICULOS, &dm.TB_REFERENCIA, &dm.TB_FAMILIAS};
    // The order counts: the first two must remain entry and exit, because they are marked by
    // position just below. The names are those that boton() is later asked for.
    d.botones = {otra("btn_entrada", "F2 - Entrada Mercancia", Qt::Key_F2, [this] { empezarSentido(false); }),
                 otra("btn_salida", "F3 - Salida Mercancia", Qt::Key_F3, [this] { empezarSentido(true); }),
                 otra("btn_borrar", "F8", Qt::Key_F8, [this] { btn_borrarClick(); }),
                 otra("btn_disco", "F9", Qt::Key_F9, [this] { btn_discoClick(); }),
                 otra("Btn_Imprimir", "F12", Qt::Key_F12, [this] { Btn_ImprimirClick(); }),
                 {"Btn_salir", QStringLiteral("Esc"), AccionBoton::Salir}};
    // F2 and F3 are hidden while lines are typed.
    d.botones[0].soloConsultando = d.botones[1].soloConsultando = true;
    // The handlers find the boxes by role, through linea(RolLinea::Cantidad) and
    // linea(RolLinea::Referencia), so a change of role here breaks them even if the box keeps its
    // name. The description is filled from the article and cannot be typed.
    d.linea = {EtiquetaLinea(QStringLiteral("Cantidad :")),
               {.nombre = "CDBEdit1",
                .rol = RolLinea::Cantidad,
                .campo = "CANTIDAD",
                .ancho = 70,
                .propia = true,
                .preparar = documents::forms::CajaCantidad},
               EtiquetaLinea(QStringLiteral("Referencia :")),
               documents::forms::PiezaReferenciaLeida("CDBEdit2", QStringLiteral("[F10] Buscar Artículo")),
               {.nombre = "CDBEdit3", .rol = RolLinea::Otra, .campo = "DESCRIPCIO", .soloLectura = true}};
    d.columnas = {{"CANTIDAD", QStringLiteral("Cantidad"), 80},
                  {"REFERENCIA", QStringLiteral("Referencia"), 120},
                  {"DESCRIPCIO", QStringLiteral("Descripción"), 380}};
    d.barra = {"StatusSentido", "StatusActividad"};
    d.paneles = {nullptr, "pn_entrada"};
    // Each table goes with the message for its own failure. References and articles are asked for
    // with a named index, the other three without one.
    d.aperturas = {
        {Apertura(dm.TB_FAMILIAS), "Se ha producido un Error: \rNo se puede abrir el Fichero de Familias de Articulos"},
        {Apertura(dm.TB_REFERENCIA, "Datos_2"), "Se ha producido un Error :\rNo se puede abrir el Fichero de Referencias"},
        {Apertura(dm.TB_ARTICULOS, "Datos_a1"), "Se ha producido un Error: \rNo se puede abrir el Fichero de Articulos"},
        {Apertura(dm.TB_PROVEEDORES), "Se ha producido un Error: \rNo se puede abrir el Fichero de Proveedores"},
        {Apertura(dm.TB_TRASPASO), "Se ha producido un Error: \rNo se puede abrir el Fichero de Movimientos"}};
    d.cerrarAlFallar = {&dm.TB_PROVEEDORES, &dm.TB_ARTICULOS, &dm.TB_REFERENCIA, &dm.TB_FAMILIAS, &dm.TB_TRASPASO};
    // Over the not-found notice no key acts.
    d.teclasDeLineas = {.pregunta = QStringLiteral("Esta seguro de Borrar el Articulo : \r"),
                        .pendiente = docmodel::LineaPendiente::Descartar,
                        .avisoPrimero = true};
    d.teclas = {// The reader's prefix goes to the reference and is not kept.
                TeclaActo("CDBEdit1", Qt::Key_W, [this] { linea(RolLinea::Referencia)->setFocus(); }),
                // F10 in the quantity: a result other than 0 becomes the line's quantity.
                TeclaActo("CDBEdit1", Qt::Key_F10,
                          [this] {
                              calculadora(linea(RolLinea::Cantidad));
                              linea(RolLinea::Cantidad)->setFocus();
                          }),
                // Enter (or Tab) after the reference takes the line, as leaving the box by a click
                // does; moved on to the next box, the focus would wrap round to the quantity, which
                // leaving the reference takes for going back.
                TeclaActo("CDBEdit2", Tecla::kEnterTab, [this] { salirReferencia(); })};
    // F10's choice: the line takes the article now; it is posted when the box is left.
    d.llenarLinea = [] { LlenarLineaElegida(lineas(), tablas().TB_ARTICULOS); };
    // A typed reference takes this way, with the tariff, offers, shops and date of the strip,
    // while the F10 choice above fills the line from the article alone.
    d.ganchos.rellenarLinea = [this](const std::string& r) { return llenarDeReferencia(r); };
    d.aviso = {"pn_Ref", "¡NO EXISTE ESA REFERENCIA!\n\nPulse ESCAPE para continuar"};
    d.noCerrar = QStringLiteral("No se puede cerrar la ventana : \rSe está insertando/editando un registro.");
    // Closing is refused only when all three hold: tables open, a line being typed and the window
    // on the screen. A hidden form is not held back by an unfinished line.
    d.sinCerrar = [this] { return abierto() && LineaEditando() && isVisible(); };
    return d;
}

TF_Traspaso::TF_Traspaso(QWidget* parent) : EditorLineas(describir(), parent)
{
    // Made before the rest because porLineas and modoEdicion use btn_ok without testing that it
    // exists.
    crearAbajo();
    construir();
    // Below the grid, as the chooser and the button stand under the lines.
    const int despues = columna()->indexOf(rejilla()) + 1;
    // With the grid at position 3 of the column, the button goes in at 4 and the drive chooser at
    // 5, ahead of whatever stood there.
    columna()->insertWidget(despues, btn_ok);
    columna()->insertWidget(despues + 1, pn_ubicacion);
    // Tab passes the grid by and goes on among the line's boxes; a click or a direct setFocus
    // still reaches it.
    rejilla()->setFocusPolicy(Qt::ClickFocus);
    busca()->setObjectName(QStringLiteral("FBusca_Art"));
    resize(640, 485);
    // The lines of a reading some desktop left cut short are not offered.
    if (abierto()) platform::guarded([] { purchasing::DescartarLecturaCortada(tablas()); });
    ModoConsulta();
}

// The strip of choices above the lines: shops, date, tariff option, offers and OK.
QWidget* TF_Traspaso::crearCabecera()
{
    panelEnvio = new QWidget(this);
    panelEnvio->setObjectName(QStringLiteral("Panel2"));
    auto tiendas = [this](const char* nombre) {
        auto* c = new QComboBox(panelEnvio);
        c->setObjectName(QString::fromLatin1(nombre));
        // The position in the box is the shop's index, and GenerarDisco passes it on as such, so
        // the list must not be sorted or filtered.
        for (int i = 0; i < kTiendas; ++i) c->addItem(U(NombreTienda(i)));
        // Starts without a shop, which is how btn_seguirClick can tell that none was chosen.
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
    tarifa->addItems({QStringLiteral("Pasa Todo"), QStringLiteral("Pasa Todo Sin Costos")});
    // The position is what llenarDeReferencia passes on: 0 and 1 are the two entries above and
    // tariff n stands at n + 2, so "Pasa solo Tarifa 3" is 5. Inserting or reordering entries
    // changes what that number means.
    for (int n = 0; n <= 5; ++n) tarifa->addItem(QStringLiteral("Pasa solo Tarifa %1").arg(n));
    // This text is only displayed: the index stays at -1, which btn_seguirClick still treats as no
    // choice when goods are sent.
    tarifa->setPlaceholderText(QStringLiteral("Pasa Todo"));
    tarifa->setCurrentIndex(-1);
    CheckOfertas = new QCheckBox(QStringLiteral("Pasar Ofertas fijadas"), panelEnvio);
    CheckOfertas->setObjectName(QStringLiteral("CheckOfertas"));
    btn_seguir = masters::forms::BotonTecla(panelEnvio, "btn_seguir", QStringLiteral("OK"), true);
    // Appears once empezarSentido has set a direction; before that there is nothing to go on with.
    btn_seguir->hide();
    connect(btn_seguir, &QPushButton::clicked, this, [this] { btn_seguirClick(); });

    auto etiqueta = [this](const char* t) { return new QLabel(QString::fromUtf8(t), panelEnvio); };
    auto* eleccion = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{etiqueta("desde :"), tienda_o, etiqueta("hasta :"), tienda_D,
                                                      etiqueta("Fecha Op. :"), FECHAOP})
        eleccion->addWidget(w);
    auto* filaTarifa = new QHBoxLayout;
    filaTarifa->addWidget(etiqueta("Tarifa :"));
    filaTarifa->addWidget(tarifa, 1);
    filaTarifa->addWidget(CheckOfertas);
    filaTarifa->addWidget(btn_seguir);
    auto* panel = new QVBoxLayout(panelEnvio);
    panel->addLayout(eleccion);
    panel->addLayout(filaTarifa);
    return panelEnvio;
}

// "Datos correctos" and the drive chooser, both hidden until wanted.
void TF_Traspaso::crearAbajo()
{
    btn_ok = masters::forms::BotonTecla(this, "btn_ok", QStringLiteral("Datos correctos. Finalizar la operacion"), true);
    btn_ok->hide();
    connect(btn_ok, &QPushButton::clicked, this, [this] { btn_okClick(); });
    pn_ubicacion = new QGroupBox(QStringLiteral("Ubicación de lo datos"), this);
    pn_ubicacion->setObjectName(QStringLiteral("pn_ubicacion"));
    soporte = shell::CrearListaSoportes(pn_ubicacion, Menu(),
                                        QStringLiteral("Carpeta de los ficheros de Movimientos de Artículos entre tiendas"));
    soporte->setObjectName(QStringLiteral("bsSkinDriveComboBox1"));
    // No drive is preselected, so the user has to name the folder before anything is read or
    // written.
    soporte->setCurrentIndex(-1);
    QPushButton* continuar = masters::forms::BotonTecla(pn_ubicacion, "bsSkinButton1", QStringLiteral("Continuar"), true);
    connect(continuar, &QPushButton::clicked, this, [this] { btn_continuarClick(); });
    pn_ubicacion->hide();
    auto* ubicacion = new QVBoxLayout(pn_ubicacion);
    for (const char* texto : {"Por favor selecciones la ubicación (unidad lógica) donde",
                              "realizamos / restauramos los fichero de Movimientos de ", "Artículos entre tiendas."})
        ubicacion->addWidget(new QLabel(QString::fromUtf8(texto), pn_ubicacion));
    ubicacion->addWidget(soporte);
    ubicacion->addWidget(continuar);
}

void TF_Traspaso::showEvent(QShowEvent* e)
{
    EditorLineas::showEvent(e);
    // Set on each showing, so a date chosen earlier is replaced by the work date when the window
    // is shown again.
    FECHAOP->setDate(dia(Menu().FechaTrabajo));
}

// The gate of the F-key handlers: with the tables closed or a line half typed they return without
// doing anything.
bool TF_Traspaso::navegando() const { return abierto() && !LineaEditando(); }

// F8 and F9 by the lines the table holds: F9 only for outgoing ones; incoming ones are
// offered "Datos correctos" and F8 instead.
void TF_Traspaso::porLineas()
{
    // If the lines cannot be read the direction stays at none, and all three buttons are
    // withdrawn.
    SentidoLineas sentido = SentidoLineas::Ninguno;
    platform::guarded([&] { sentido = SentidoDeLineas(lineas()); });
    mostrar({boton("btn_borrar")}, sentido != SentidoLineas::Ninguno);
    mostrar({boton("btn_disco")}, sentido == SentidoLineas::Salida);
    // Received lines can be applied only when no line is being edited; modoEdicion hides the
    // button for the same reason, and this call brings it back.
    btn_ok->setVisible(sentido == SentidoLineas::Entrada && mode() != Mode::Edicion);
}

void TF_Traspaso::modoEdicion() { btn_ok->hide(); }

// F3 (`salida`) or F2: the shops and options to choose, then OK.
void TF_Traspaso::empezarSentido(bool salida)
{
    if (!navegando() || mode() == Mode::Edicion) return;
    // Lines of an incoming transfer block both directions; an outgoing one's block receiving.
    std::string pendientes;
    // An empty text means that no line stands in the way; otherwise it is the message to show. The
    // direction asked for is passed because outgoing lines do not prevent sending more.
    platform::guarded([&] { pendientes = LineasPendientes(lineas(), salida); });
    if (!pendientes.empty()) {
        MD()->Error(U(pendientes));
        return;
    }
    boton("btn_entrada")->hide();
    boton("btn_salida")->hide();
    // Sending can add to lines already typed, so F9 follows what the table holds; receiving has
    // nothing to write and turns it off.
    if (salida) porLineas();
    else mostrar({boton("btn_disco")}, false);
    // An earlier btn_seguirClick may have left the strip disabled.
    panelEnvio->setEnabled(true);
    SentidoTraspaso = QLatin1String(salida ? "S" : "E");
    btn_seguir->show();
    barra().izquierda->setText(salida ? QStringLiteral(" Salida de Mercancias.")
                                      : QStringLiteral(" Entrada de Mercancias."));
    tienda_o->setFocus();
}

void TF_Traspaso::btn_seguirClick()
{
    if (tienda_o->currentIndex() < 0 || tienda_D->currentIndex() < 0) {
        incompleta(tienda_o, "la tienda origen y destino.");
        return;
    }
    const bool salida = SentidoTraspaso == QLatin1String("S");
    // The tariff is demanded only for sending, as it decides what each typed line takes from the
    // article; receiving goes on without it.
    if (salida && tarifa->currentIndex() < 0) {
        incompleta(tarifa, "la tarifa a traspazar.");
        return;
    }
    btn_seguir->hide();
    // llenarDeReferencia reads the strip again for each line, so it is locked to keep the same
    // shops, tariff and date for all of them. finEntrada unlocks it.
    panelEnvio->setEnabled(false);
    // Receiving stops here and waits for the folder; btn_continuarClick takes it from there.
    if (!salida) {
        pn_ubicacion->show();
        soporte->setFocus();
        return;
    }
    empezarLineas();
}

// Left blank, by a key or the mouse, the reference keeps the focus: a line is typed from it.
void TF_Traspaso::salirReferencia()
{
    if (LineaEditando() && linea(RolLinea::Referencia)->text().trimmed().isEmpty()) enfocar(linea(RolLinea::Referencia));
    else EditorLineas::salirReferencia();
}

// The line takes the article of the typed reference, with the choices of the strip.
docmodel::Hallazgo TF_Traspaso::llenarDeReferencia(const std::string& codigo)
{
    // The search comes first because the line is then filled from the record of TB_ARTICULOS. Any
    // result other than found leaves the line untouched and is reported as an unknown reference.
    if (documents::ArticuloDeReferencia(codigo) != documents::ArticuloHallado::Hallado)
        return docmodel::Hallazgo::NoReferencia;
    const QDate f = FECHAOP->date();
    // The values go by position: tariff entry, offers, origin, destination, date. The shop names
    // are converted to the tables' character set before they are stored.
    LlenarLineaTraspaso(lineas(), tablas().TB_ARTICULOS,
                        {tarifa->currentIndex(), CheckOfertas->isChecked(), masters::AAnsi(tienda_o->currentText()),
                         masters::AAnsi(tienda_D->currentText()), platform::encodeDate(f.year(), f.month(), f.day())});
    return docmodel::Hallazgo::Hallado;
}

// Esc outside the line's boxes: the line being typed given up, back to browsing.
void TF_Traspaso::finEntrada()
{
    // Undoes the locking done by btn_seguirClick, so the choices can be changed before the next
    // lines.
    panelEnvio->setEnabled(true);
    estado(QStringLiteral(" Consultando un registro"));
    ModoConsulta();
}

void TF_Traspaso::btn_discoClick()
{
    if (!navegando() || !boton("btn_disco")->isEnabled()) return;
    // Set here because the lines may have been in the table since before the window was opened,
    // without F3 having been pressed; btn_continuarClick would otherwise take the reading branch.
    SentidoTraspaso = QStringLiteral("S");
    if (!MD()->Confirm(QStringLiteral("Vamos a proceder al trasvase de los datos al disco.\rPor favor ... Introduzca el "
                                      "disco en la unidad.\rDesea continuar con el proceso?")))
        return;
    // Nothing is written yet: GenerarDisco runs when a folder has been chosen and "Continuar"
    // pressed.
    pn_ubicacion->show();
    soporte->setFocus();
}

void TF_Traspaso::btn_continuarClick()
{
    const std::string carpeta = shell::SoporteElegido(soporte);
    // Without a folder the chooser stays open, so the user can pick one and press again.
    if (carpeta.empty()) {
        incompleta(soporte, "la ubicación de los datos.");
        return;
    }
    pn_ubicacion->hide();
    rejilla()->setFocus();
    if (SentidoTraspaso == QLatin1String("S")) GenerarDisco(carpeta);
    else LeerDisco(carpeta);
}

void TF_Traspaso::GenerarDisco(const std::string& carpeta)
{
    DatosSalida d{.carpeta = carpeta, .dirAplicacion = Menu().DirAplicacion, .fechaTrabajo = Menu().FechaTrabajo};
    // Gets both the box's index, which is -1 when no shop was chosen in this session, and the
    // lines themselves.
    platform::guarded([&] { d.tiendaDestino = TiendaDestino(tienda_D->currentIndex(), lineas()); });
    estado(QStringLiteral(" Generando el disco"));
    ResultadoSalida r;
    lineas().DisableControls();
    platform::guarded([&] { r = purchasing::GenerarDisco(tablas(), d); });
    // Has its own guarded so that it runs even when the generation failed; otherwise the grid
    // would stay cut off from its table.
    platform::guarded([] { lineas().EnableControls(); });
    if (!r.hecho) {
        MD()->Error(U(TextoFalloSalida(r)));
        estado({});
        // After a failure the buttons are set again from the lines that are still in the table, so
        // the user can retry with F9 or clear them with F8.
        porLineas();
        return;
    }
    ModoConsulta();
    MD()->Inform(QStringLiteral("Proceso concluido!!\rHa finalizado el proceso de generacion del disco"));
    porLineas();
    // Sending ends by closing the window, unlike receiving, which leaves it open for the lines to
    // be checked.
    close();
}

void TF_Traspaso::LeerDisco(const std::string& carpeta)
{
    if (!MD()->Confirm(
            QStringLiteral("Vamos a proceder a recuperar los datos del disco.\rDesea continuar con el proceso?"))) {
        ModoConsulta();
        return;
    }
    const DatosEntrada d{.carpeta = carpeta, .dirAplicacion = Menu().DirAplicacion, .fechaTrabajo = Menu().FechaTrabajo};
    // The same set read again would raise the stock again.
    if (!RecibirConjunto(d, [](const std::string& pregunta) { return MD()->ConfirmDefaultNo(U(pregunta)); })) {
        // A refusal ends the process before any line is read, with the window back in browsing.
        ModoConsulta();
        return;
    }
    ResultadoLectura r;
    // The lines read wait in TB_TRASPASO to be looked at; the articles are updated from them only
    // by "Datos correctos", in btn_okClick.
    platform::guarded([&] { r = purchasing::LeerDisco(tablas(), d); });
    ModoConsulta();
    if (!r.hecho) MD()->Error(U(TextoFalloLectura(r)));
}

void TF_Traspaso::btn_okClick()
{
    estado(QStringLiteral(" Actualizando articulos"));
    ResultadoAplicacion r;
    // While the lines are applied the controls do not follow the table through them. The matching
    // EnableControls is guarded apart, so an error in the middle does not leave the grid frozen.
    lineas().DisableControls();
    platform::guarded([&] { r = AplicarTraspaso(tablas(), Menu().AnoTrabajo); });
    platform::guarded([] { lineas().EnableControls(); });
    // Comes before the message and for both results, so success or failure is announced over a
    // window already back in browsing.
    ModoConsulta();
    if (!r.hecho) MD()->Error(U(TextoFalloAplicacion(r)));
    else
        MD()->Inform(
            QStringLiteral("Operacion finalizada!!\rLa operacion de entrada de mercancias ha finalizado.,\rHemos "
                           "actualizado su fichero de articulos."));
}

void TF_Traspaso::btn_borrarClick()
{
    if (!navegando() || !boton("btn_borrar")->isEnabled()) return;
    if (!MD()->Confirm(QStringLiteral("Borrado de los datos actuales.\rVamos a proceder a borrar los datos que tiene "
                                      "actualmente en pantalla.\rDesea continuar con el proceso?")))
        return;
    // Asked before the emptying, since afterwards no line is left to tell the direction.
    SentidoLineas sentido = SentidoLineas::Ninguno;
    platform::guarded([&] { sentido = SentidoDeLineas(lineas()); });
    // The file of received references goes only with incoming lines and only once these are gone:
    // if the emptying fails they still need it, and for outgoing lines it is left alone.
    if (platform::guarded([] { VaciarLineas(lineas()); }) && sentido == SentidoLineas::Entrada)
        platform::deleteFile(ReferenciasRecibidas(tablas()));
    porLineas();
}

void TF_Traspaso::Btn_ImprimirClick()
{
    if (!navegando()) return;
    platform::guarded([&] {
        // With no lines the key does nothing and says nothing.
        if (lineas().IsEmpty()) return;
        lineas().First();
        report::DataSetSource fuente(lineas(), QStringLiteral("TB_TRASPASO"));
        Tprn_traspazo listado(&fuente, Menu());
        // The source and the listing are locals of this block; that is enough because the preview
        // is modal and returns only when it is closed.
        datamodel::forms::TQRStandardPreview::ShowModal(listado, this);
    });
}

}  // namespace purchasing::forms
