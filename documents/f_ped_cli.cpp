/*
 * Runs the client order screen by reshaping the quote editor it derives from. pedidos() supplies
 * the tables, texts and computations, and ajustar() then alters the base's description of buttons,
 * keys and search. After that the base drives the form and calls the overrides here for filling
 * lines, printing, opening the drawer and updating the customer display. Lines are filled through
 * det_ and cab_ from the article tables of the shared data module, whose current rows carry the
 * result of a lookup to the fill that follows it.
 */
#include "documents/f_ped_cli.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "datamodel/_func3.h"
#include "datamodel/cdbedit.h"
#include "datamodel/u_error.h"
#include "datamodel/udatos.h"
#include "documents/busquedaarticulo.h"
#include "documents/lineapedidocliente.h"
#include "documents/pedidoclientealbaran.h"
#include "documents/piezasdocumento.h"
#include "documents/prn_pedcli.h"
#include "documents/tablasformulario.h"
#include "documents/visorpedido.h"
#include "engine/udvfds.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/core/values.h"
#include "platform/qt/dbmemo.h"
#include "platform/qt/dispositivopuerto.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/puertos.h"
#include "shell/cajon.h"

namespace documents::forms {

using masters::AAnsi;
using masters::Menu;
using platform::qt::MD;

namespace {

// Dereferences DM_TABLAS and keeps pointers to its tables, so the data module must exist before
// the form is built and outlive it.
DocumentoEditor pedidos()
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    return {{&dm.TB_PEDC_CAB, &dm.TB_PEDC_DET, &dm.SiguienteLineaPedidoCliente, "C_PEDIDO", "N_PEDIDO", "N_PEDIDO",
             "f_pedcli", QStringLiteral("Gestión de Pedidos a Clientes"), QStringLiteral("Pedido"),
             QStringLiteral("No se puede modificar :\rNo hay ningun Pedido en la tabla."),
             QStringLiteral("No se puede Borrar : \rNo hay ningun Pedido en la tabla."),
             QStringLiteral("Esta seguro de Borrar el Pedido :  "),
             QStringLiteral("No se puede cerrar la ventana : \rSe está insertando/editando un Pedido.\r"
                            "Para finalizar el Pedido pulse la tecla ESCAPE en cantidad.")},
            QStringLiteral("Nº Pedido :"),
            QStringLiteral("Valor Incorrecto ::\rEl operador debe ser (1-10)."),
            QStringLiteral("¿Desea pasar a albaran el pedido nº "),
            "Pedidos Detalles",
            "Pedidos Cabecera",
            false,
            nullptr,
            // The data module's totals of the order: the same computation whichever handler runs it.
            [](engine::TDvDbf&, engine::TDvDbf&) { datamodel::DM_TABLAS->RecalcularTotalesPedidoCliente(); },
            PasarPedidoClienteAlbaran};
}

// A parallel printer answers when the system says so and its device is there to open.
bool listo(const std::string& puerto)
{
    // The device is looked up only once IsPrinter has said yes; both must hold for the port to
    // count as ready.
    return IsPrinter(puerto) &&
           platform::qt::DispositivoAdmitido(platform::qt::TablaPuertos(Menu().DispositivosPuerto).Dispositivo(puerto));
}

}  // namespace

// ajustar(this) is evaluated before visor_ is constructed. That works because it only stores the
// pointer in a lambda; the callbacks that use visor_ read it when they are run.
Tf_pedcli::Tf_pedcli(QWidget* parent)
    : Tf_ppto(pedidos(), ajustar(this), parent), visor_(std::make_unique<TVisorPedido>(Menu()))
{
    // Eleven keys on one row of an 800-pixel screen: the row shares the form's width, each
    // key by the room its caption takes, so that no caption is cut.
    for (int k = 0; k < filaBotones()->count(); ++k)
        if (auto* b = qobject_cast<QPushButton*>(filaBotones()->itemAt(k)->widget())) {
            // Ignoring the width hint leaves the stretch factors alone to decide each key's width.
            b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            // A caption 60 pixels wide gets a stretch of 68, so it takes proportionally more of
            // the row than one of 30, which gets 38. Items that are not push buttons are skipped
            // by the cast.
            filaBotones()->setStretch(k, b->fontMetrics().horizontalAdvance(b->text()) + 8);
        }
    boton("bsSkinButton1")->setVisible(false);  // orders have no pro-forma
    auto* completo = new QLabel(QStringLiteral(" Completo"), panelCabecera());
    completo->setObjectName(QStringLiteral("lb_completo"));
    auto* pendiente = new QLabel(QStringLiteral(" Pendiente"), panelCabecera());
    pendiente->setObjectName(QStringLiteral("lb_pendiente"));
    for (QLabel* l : {completo, pendiente}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    completo->setStyleSheet(QStringLiteral("color: #006000;"));
    pendiente->setStyleSheet(QStringLiteral("color: #a00000;"));
    if (auto* rejilla = qobject_cast<QGridLayout*>(panelCabecera()->layout())) {
        // Both labels occupy the same grid cell; their object names are the ones ajustar hands to
        // the base in e.completo, so the two places must agree.
        rejilla->addWidget(completo, 0, 2);
        rejilla->addWidget(pendiente, 0, 2);
    }

    notas()->setLineWrapMode(QPlainTextEdit::NoWrap);

    // The amount box, read-only, takes the quantity's keys once clicked into: Ctrl+Del, Up,
    // Down, and F10 whose result goes into the amount.
    linea(RolLinea::Importe)->setFocusPolicy(Qt::ClickFocus);
    linea(RolLinea::Importe)->installEventFilter(this);
    // The widgets are fully prepared before this test, so they are usable even when the tables did
    // not open; only the status text and the header's data are left out.
    if (!abierto()) return;
    estado(QStringLiteral(" Fichero en Modo Consulta"));
    mostrarCabecera();
}

// Returns the function that adapts the base's description to orders. It and the callbacks inside
// it hold the bare form pointer, so none of them may run after the form is destroyed.
std::function<void(DescripcionEditor&)> Tf_pedcli::ajustar(Tf_pedcli* f)
{
    return [f](DescripcionEditor& e) {
        e.cantidadUno = false;  // an order line starts with the quantity typed, even none
        e.avisoBusqueda = false;
        e.primeraColumna = true;
        e.alCerrar = [f] { f->visor_->Cerrar(); };
        e.etiquetaBase = QStringLiteral("IMP. BASE :");
        e.textoPosicion = QStringLiteral("Registros :%1");
        std::vector<BotonBarra> botones;
        // Rebuilds the bar in its existing order, moving each button across after its changes. The
        // two new keys are pushed just before Btn_Busca is, so they stand to its left.
        for (BotonBarra& b : e.botones) {
            const std::string nombre = b.nombre;
            if (nombre == "Btn_Busca") {
                botones.push_back(
                    {"btn_notas", QStringLiteral("F7 Notas"), AccionBoton::Otra, {}, true, [f] { f->pulsarNotas(); }});
                botones.push_back({"btn_completo", QStringLiteral("F9 Compl."), AccionBoton::Otra, {}, true, [f] {
                                       f->alternarCompleto();  // while browsing only, as the button shows
                                   }});
                // back() is the btn_completo just added, so this must come before anything else is
                // pushed.
                botones.back().tecla = Qt::Key_F9;
                b.texto = QStringLiteral("F10 Busca");
            }
            if (nombre == "btn_factura") {
                b.texto = QStringLiteral("F6 Albarán");
                b.soloConsultando = true;
                // Shown, and so run by its F6, while browsing only.
                b.acto = [f] {
                    if (f->navegando()) f->PasarAlbaran();
                };
            }
            if (nombre == "bsSkinButton1") b.tecla = 0;  // F10 searches the orders
            if (nombre == "Btn_modificar") b.texto = QStringLiteral("F4 Modif.");
            if (nombre == "btn_articulos") b.texto = QStringLiteral("F8 Artíc.");
            if (nombre == "Btn_Imprimir_A") b.texto = QStringLiteral("F11 Impr.");
            botones.push_back(std::move(b));
        }
        e.botones = std::move(botones);
        // This assignment replaces the whole list of window keys, so the loop that appends F2, F3,
        // F4 and F11 has to come after it.
        e.teclasVentana = {TeclaVentana(Qt::Key_F10, [f] {
            if (f->navegando()) f->onSearch();
        })};
        // Not while the notes hold the header.
        for (int k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F11})
            e.teclasVentana.push_back(
                {Tecla::kFormulario, k, Tecla::kCualquiera, [f](QObject*) { return !f->navegando(); }});
        e.notas = true;
        e.completo = {"lb_completo", "lb_pendiente"};
        e.busqueda = BusquedaPedidos(QStringLiteral("Busqueda en el Fichero de Pedidos de Clientes"),
                                     QStringLiteral("DATOS_PDCC.DBF"), QStringLiteral("Cliente"),
                                     QStringLiteral("D_CLIENTE"));
    };
}

// Defined here because the header only forward-declares TVisorPedido, and unique_ptr needs the
// complete type to delete it.
Tf_pedcli::~Tf_pedcli() = default;

// The mode alone is not enough: while the notes are being edited the header is in edit although
// the mode can still be Consulta. The F6 and F10 actions and the window key conditions rely on
// this test.
bool Tf_pedcli::navegando() const { return abierto() && mode() == Mode::Consulta && !CabeceraEditando(); }

// Greets on the customer display with the work date on the lower line, and does nothing if the
// tables are not open.
void Tf_pedcli::primeraVista()
{
    if (abierto()) visor_->Mostrar("Pedido Cliente", platform::formatDateTime("dd/mm/yyyy", Menu().FechaTrabajo));
}

void Tf_pedcli::avisar(Momento momento)
{
    if (!visor_->Activo()) return;
    // The number and total are taken from the boxes on screen, so the customer sees what the form
    // shows at that moment. PantallaPedido turns them and the event into the two display lines.
    const PantallaVisor p = PantallaPedido(momento, AAnsi(caja("N_PEDIDO")->text()), AAnsi(caja("TOTAL_EU")->text()));
    visor_->Mostrar(p.arriba, p.abajo);
}

// --- Lines ----------------------------------------------------------------------------

void Tf_pedcli::salirReferencia()
{
    // While the not-found notice is still up, leaving the box only brings the focus back, with no
    // second lookup.
    if (avisoReferencia()->isVisible()) {
        linea(RolLinea::Referencia)->setFocus();
        return;
    }
    // ocupado_ blocks re-entry: filling the line or raising a message can move the focus and so
    // call this again before the first pass has finished.
    if (!LineaEditando() || ocupado_) return;
    const QString texto = linea(RolLinea::Referencia)->text();
    if (texto.trimmed().isEmpty()) return;
    ocupado_ = true;
    // A scale label: the price it carries and the reference of its article code.
    const datamodel::EtiquetaBascula e = EtiquetaPedidoCliente(texto.toStdString());
    // True only if the text is a scale label and both fields were stored. Otherwise the lookup
    // below uses the typed text as an ordinary reference.
    const bool bascula = e.esEtiqueta && platform::guarded([&] {
                             det_.FieldByName("PVP").SetAsFloat(e.precio);
                             det_.FieldByName("REFERENCIA").SetAsString(e.referencia);
                         });
    // Description and price are always open on an order line.
    bloquearLinea(false);
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    // Starts as NoReferencia, so a lookup that ends without giving a result is handled as a
    // reference not found.
    ArticuloHallado hallado = ArticuloHallado::NoReferencia;
    platform::guarded([&] {
        const std::string referencia = bascula ? ::AllTrim(det_.FieldByName("REFERENCIA").AsString())
                                               : AAnsi(texto.trimmed());
        hallado = ArticuloDeReferencia(referencia);
        // The reference comes from the current TB_REFERENCIA row rather than from the typed text,
        // so nothing may move that table or TB_ARTICULOS between the lookup and this fill.
        if (hallado == ArticuloHallado::Hallado)
            LlenarLineaPedidoCliente(det_, cab_, dm.TB_ARTICULOS, dm.TB_REFERENCIA.FieldByName("REFERENCIA").AsString(),
                                     bascula, Menu().TiposIva);
    });
    // Cleared before the focus moves, so that leaving a box is handled normally again from here
    // on.
    ocupado_ = false;
    // There are three ways out: a found article moves on to the description, an unknown reference
    // raises the notice, and any other result returns to the reference for another try.
    if (hallado == ArticuloHallado::Hallado) linea(RolLinea::Descripcion)->setFocus();
    else if (hallado == ArticuloHallado::NoReferencia) avisoNoEncontrada();
    else linea(RolLinea::Referencia)->setFocus();
}

// The base's flag is ignored; the client table and the price mode are passed to the fill instead.
// The chosen article must be the current row of TB_ARTICULOS and TB_REFERENCIA when this is
// called.
void Tf_pedcli::llenarElegida(bool)
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    LlenarBusquedaPedidoCliente(det_, cab_, dm.TB_ARTICULOS, dm.TB_CLIENTES,
                                dm.TB_REFERENCIA.FieldByName("REFERENCIA").AsString(), Menu().TiposIva, Menu().ModoPrecios);
}

void Tf_pedcli::llenarDesdeArticulo(const std::string& referencia)
{
    // The false says the line does not come from a scale label, so no price has been set
    // beforehand.
    LlenarLineaPedidoCliente(det_, cab_, datamodel::DM_TABLAS->TB_ARTICULOS, referencia, false, Menu().TiposIva);
}

// Decides what happens to a line still being edited when a deletion starts: from the reference box
// it is saved first, from anywhere else its changes are dropped.
docmodel::LineaPendiente Tf_pedcli::pendienteAlBorrar(QObject* desde) const
{
    return desde == linea(RolLinea::Referencia) ? docmodel::LineaPendiente::Guardar : docmodel::LineaPendiente::Descartar;
}

// --- Browsing keys ----------------------------------------------------------------------

void Tf_pedcli::imprimir()
{
    // The options first, lines or none; browsing a stored order only, as the print checks.
    ImprimirConCliente(QStringLiteral("TB_PEDC_DET"), QStringLiteral("TB_PEDC_CAB"), OpcionesImpresion::Antes,
                       [&](report::RecordSource* lineas, report::RecordSource* cabecera, report::RecordSource* control,
                           report::RecordSource* cliente) -> std::unique_ptr<report::Report> {
                           // OpcionImpresion and DesgloseImpuestos are read when this lambda runs,
                           // after the options have been asked, so the report gets the current
                           // choice; copying them earlier would pass on the previous one. Any
                           // option other than 1 arrives as false.
                           return std::make_unique<Tprn_pedidocli>(lineas, cabecera, control, cliente, OpcionImpresion == 1,
                                                                   DesgloseImpuestos, Menu());
                       });
}

void Tf_pedcli::abrirCajon()
{
    // Trimmed first, so a setting of blanks counts as no port, just like "Nada".
    const std::string puerto = ::AllTrim(Menu().PtoTicket);
    if (puerto.empty() || puerto == "Nada") {
        MD()->MessageDlg(shell::textos_cajon::SinPuertoTicket(), platform::qt::mtInformation, platform::qt::mbOK);
    } else if (puerto.rfind("LPT", 0) == 0 && !listo(puerto)) {
        // Reached only for names that begin with "LPT" and are not ready. "LPT1" is checked this
        // way, while a name such as "COM1" or "USB" goes straight to AbrirCajon.
        datamodel::forms::TFError aviso(this);
        aviso.ErrorImpresora = false;  // the drawer's text
        aviso.exec();
    } else {
        shell::AbrirCajon(puerto);  // "USB" prints the one-dot page there
    }
}

void Tf_pedcli::keyPressEvent(QKeyEvent* e)
{
    // Shift is masked out, so Shift+F8 is treated as plain F8 and goes to the base like any key
    // without Ctrl or Alt.
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (m == Qt::NoModifier) {
        Tf_ppto::keyPressEvent(e);
        return;
    }
    // With Ctrl held only Ctrl+F8 acts, with Alt only Alt+F8.
    if (e->key() == Qt::Key_F8 && m == Qt::ControlModifier) consultarArticulos();
    else if (e->key() == Qt::Key_F8 && m == Qt::AltModifier && mantenerArticulos())
        platform::guarded([] { ReabrirArticulos(); });
    // Accepting even the combinations that did nothing keeps them from travelling on to the parent
    // widget.
    e->accept();
}

}  // namespace documents::forms
