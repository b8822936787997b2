/*
 * Looks up an article's price from a typed or scanned reference and shows it in the window and on
 * the pole display, with any offer running on the working date. Enter or Tab starts the search,
 * which goes from the reference table to the article table and leaves the latter on the article
 * found. The print key then uses that record. The tables are opened by the constructor and closed
 * when the window closes or is destroyed, whichever comes first.
 */
#include "masters/fbarticulo.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "datamodel/_func3.h"
#include "datamodel/lectora.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "masters/consultaprecio.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/puertoraw.h"
#include "platform/qt/puertos.h"
#include "shell/fmenu.h"

namespace masters::forms {

using platform::qt::MD;

namespace {

const QString kErrorApertura = QStringLiteral("Se ha producido un Error :\rNo se puede abrir el Fichero de Articulos.");
const QString kNoExiste = QStringLiteral("NO EXISTE ESA REFERENCIA EN LA BASE DE DATOS");
const QString kPrecioError = QStringLiteral("!ERROR¡ ");
const QString kSinOferta = QStringLiteral("Artículo sin Oferta");
const QString kPuertoNoDefinido = QStringLiteral(
    "Puerto Impresora no definido :\rVaya  a la opción del menu utilidades/parametros y seleccione\rel puerto por el "
    "que opera la Impresora de Ticket.");
const QString kErrorImpresora = QStringLiteral(
    "Error de Impresora :\rNo se puede imprimir el Ticket. Compruebe que la impresora de\rTicket este conectada, "
    "encendida y que el puerto seleccionado\rsea el correcto.");
constexpr int kLargoReferencia = 15;
// The display's write time-out: the counter does not wait on a display that takes nothing.
constexpr int kEsperaVisorMs = 100;

datamodel::TDM_TABLAS& dm() { return *datamodel::DM_TABLAS; }
QString texto(const std::string& ansi) { return QString::fromStdString(ansi); }
// A seek whose failure was already shown counts as not found.
bool buscar(engine::TDvDbf& t, const std::string& clave)
{
    try {
        return t.FindExact(clave);
    } catch (...) {
        platform::handleException(std::current_exception());
        return false;
    }
}

}  // namespace

// The main menu must exist, since its reference is kept for the settings. The widgets are created
// before sinOferta and the table opening touch them. When the tables do not open the window still
// appears, but abiertas_ makes searching and article printing return at once.
TFB_Articulo::TFB_Articulo(QWidget* parent) : TFormBase(parent), menu_(*shell::fMenu), visor_(platform::qt::Flujo::Ninguno)
{
    setObjectName(QStringLiteral("FB_Articulo"));
    buildWidgets();
    buildLayout();
    buildConnections();
    setWindowTitle(PrecioConImpuesto() ? QStringLiteral(" Búsqueda Provisional de Artículos (Imp.Incluido.)")
                                       : QStringLiteral(" Búsqueda Provisional de Artículos (Precio Neto)"));
    sinOferta();
    abiertas_ = abrirTablas();
    if (!abiertas_) MD()->MessageDlg(kErrorApertura, platform::qt::mtError, platform::qt::mbOK);
    ED_REFERENCIA->setFocus();
}

TFB_Articulo::~TFB_Articulo()
{
    // Covers a window destroyed without an accepted close; after one, cerradas_ makes this call do
    // nothing.
    cerrarTablas();
    visor_.Cerrar();
}

void TFB_Articulo::buildWidgets()
{
    ED_REFERENCIA = new QLineEdit(this);
    ED_REFERENCIA->setObjectName(QStringLiteral("ED_REFERENCIA"));
    ED_REFERENCIA->setMaxLength(kLargoReferencia);
    ED_REFERENCIA->setToolTip(QStringLiteral("Introduzca la Referencia del Articulo a Consultar"));
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    LB_DESCRIPCION = label("LB_DESCRIPCION");
    LB_PRECIO = label("LB_PRECIO");
    LB_OFERTA = label("LB_OFERTA");
    LB_PRECIO_OFERTA = label("LB_PRECIO_OFERTA");
    LB_AYUDA = label("LB_AYUDA");
    LB_AYUDA->setText(QStringLiteral("Salir ->[ESCAPE]          Imp. Art. -> [F11]          Salto linea ->[F12]"));
}

void TFB_Articulo::buildLayout()
{
    auto* v = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Referencia...:"), this));
    fila->addWidget(ED_REFERENCIA, 1);
    v->addLayout(fila);
    v->addWidget(LB_DESCRIPCION);
    v->addWidget(LB_PRECIO);
    v->addWidget(LB_OFERTA);
    v->addWidget(LB_PRECIO_OFERTA);
    v->addStretch(1);
    v->addWidget(LB_AYUDA);
    setFixedWidth(560);
}

// The filter lets the form see the box's focus changes and keys before the box handles them, Tab
// among them.
void TFB_Articulo::buildConnections() { ED_REFERENCIA->installEventFilter(this); }

bool TFB_Articulo::abrirTablas()
{
    try {
        for (engine::TDvDbf* t : {&dm().TEMP_ARTICULOS, &dm().TEMP_REFERENCIA}) {
            // A table found open is used as it stands; only its order is set below.
            if (!t->Active()) {
                t->SetHideDeletedRecs(true);
                t->Open();
            }
        }
        // Buscar depends on these orders: it seeks articles by the code and references by the text
        // of the box.
        dm().TEMP_ARTICULOS.SetOrderToTag("datos_a1");
        dm().TEMP_REFERENCIA.SetOrderToTag("datos_2");
    } catch (...) {
        return false;
    }
    // Checked as well as the exception, so a table left shut without raising also counts as a
    // failure.
    return dm().TEMP_ARTICULOS.Active() && dm().TEMP_REFERENCIA.Active();
}

void TFB_Articulo::cerrarTablas()
{
    // Runs once, and does nothing when the data module is already gone, because dm() would then
    // dereference a null pointer.
    if (cerradas_ || !datamodel::DM_TABLAS) return;
    cerradas_ = true;
    for (engine::TDvDbf* t : {&dm().TEMP_ARTICULOS, &dm().TEMP_REFERENCIA}) platform::guarded([t] { t->Close(); });
}

// Chooses between the price fields with tax and the net ones, for the normal price and the offer
// alike.
bool TFB_Articulo::PrecioConImpuesto() const { return menu_.ModoPrecios == "C"; }

void TFB_Articulo::sinOferta()
{
    LB_OFERTA->setText(kSinOferta);
    LB_PRECIO_OFERTA->clear();
    // Takes back the room of the offer's lines, which Buscar gives again when there is an offer.
    setFixedHeight(kAltoSinOferta);
}

// Finds the article in two steps: the reference gives a CODIGO, and that code finds the article
// with its description, prices and offer dates.
void TFB_Articulo::Buscar()
{
    if (!abiertas_) return;
    engine::TDvDbf& refs = dm().TEMP_REFERENCIA;
    engine::TDvDbf& arts = dm().TEMP_ARTICULOS;
    const bool hallada = buscar(refs, ED_REFERENCIA->text().toStdString());
    // Returns before EnviarVisor, so the pole display is sent nothing for an unknown reference.
    // The emptied box is ready for the next one.
    if (!hallada) {
        ED_REFERENCIA->clear();
        LB_DESCRIPCION->setText(kNoExiste);
        LB_PRECIO->setText(kPrecioError);
        return;
    }
    // A reference whose article is gone leaves the previous article on screen.
    if (buscar(arts, refs.FieldByName("CODIGO").AsString())) {
        const double precio = arts.FieldByName(PrecioConImpuesto() ? "PVP0_EU" : "PVP_EU").AsFloat();
        LB_DESCRIPCION->setText(texto(arts.FieldByName("DESCRIPCIO").AsString()));
        LB_PRECIO->setText(texto(TextoPrecio(precio)));
        // The normal price comes first; a running offer replaces it below, so the display is sent
        // the offer price.
        precioVisor_ = precio;
    }
    sinOferta();
    platform::Field& inicio = arts.FieldByName("OF_INICIO");
    platform::Field& fin = arts.FieldByName("OF_FINAL");
    // The null tests come before the dates are read, as OfertaVigente expects both to be set.
    if (!arts.IsEmpty() && !inicio.IsNull() && !fin.IsNull() &&
        OfertaVigente(inicio.AsDateTime(), fin.AsDateTime(), menu_.FechaTrabajo)) {
        const double oferta = arts.FieldByName(PrecioConImpuesto() ? "OF_PVPI" : "OF_PVP").AsFloat();
        setFixedHeight(kAltoConOferta);
        LB_OFERTA->setText(QStringLiteral("Artículo en Oferta desde el ") + texto(platform::dateToStr(inicio.AsDateTime())) +
                           QStringLiteral(" hasta el ") + texto(platform::dateToStr(fin.AsDateTime())));
        LB_PRECIO_OFERTA->setText(texto(TextoPrecio(oferta)));
        precioVisor_ = oferta;
    }
    EnviarVisor();
}

void TFB_Articulo::EnviarVisor()
{
    const std::string puerto = ::AllTrim(menu_.PtoVisor);
    if (puerto.empty() || puerto == "Nada") return;
    // Display errors are silent: the line is closed and the next lookup opens it again.
    visor_.Cerrar();
    // Looked up on every send, so a port changed in the settings is used from the next search on.
    const std::string dispositivo = platform::qt::TablaPuertos(menu_.DispositivosPuerto).Dispositivo(puerto);
    const std::string trama = TramaPrecio(precioVisor_);
    // Each step is tried only if the one before it worked: no device name means no opening, and no
    // opening means no writing.
    const bool bien = !dispositivo.empty() && visor_.Abrir(dispositivo) &&
                      visor_.Escribir(QByteArray(trama.data(), static_cast<qsizetype>(trama.size())), kEsperaVisorMs);
    if (!bien) visor_.Cerrar();
}

bool TFB_Articulo::EscribirTicket(const std::string& bytes)
{
    const std::string puerto = ::AllTrim(menu_.PtoTicket);
    if (puerto.empty() || puerto == "Nada") {
        MD()->MessageDlg(kPuertoNoDefinido, platform::qt::mtError, platform::qt::mbOK);
        return false;
    }
    const std::string dispositivo = platform::qt::TablaPuertos(menu_.DispositivosPuerto).Dispositivo(puerto);
    // Opened and closed within this call, so the printer's port is not held between tickets.
    platform::qt::TPuertoRaw ticket;
    bool bien = !dispositivo.empty() && ticket.Abrir(dispositivo) && ticket.Escribir(bytes);
    // Cerrar stands first so that it is called even after a failed write; a failure in closing
    // counts as a failed ticket too.
    bien = ticket.Cerrar() && bien;
    if (!bien) MD()->MessageDlg(kErrorImpresora, platform::qt::mtError, platform::qt::mbOK);
    return bien;
}

void TFB_Articulo::onPrint()
{
    if (!abiertas_) return;
    engine::TDvDbf& arts = dm().TEMP_ARTICULOS;
    // What is printed is the record on which the article table stands, not the text in the box, so
    // an empty table has nothing to print.
    if (arts.IsEmpty()) return;
    const double precio = arts.FieldByName(PrecioConImpuesto() ? "PVP0_EU" : "PVP_EU").AsFloat();
    EscribirTicket(LineaTicketArticulo(arts.FieldByName("DESCRIPCIO").AsString(), precio));
}

// Needs no article, so it works even when the tables did not open.
void TFB_Articulo::onDrawer() { EscribirTicket(SaltoLineasTicket()); }

// QLineEdit passes Enter on to its parent, so the key pressed in the box arrives here. It is
// accepted without calling the base class, whose own handling of Enter is thus skipped.
void TFB_Articulo::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Buscar();
        e->accept();
        return;
    }
    TFormBase::keyPressEvent(e);
}

bool TFB_Articulo::eventFilter(QObject* o, QEvent* e)
{
    if (o != ED_REFERENCIA) return TFormBase::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn) {
        const auto razon = static_cast<QFocusEvent*>(e)->reason();
        // Coming back from a message box or another window is not entering the box.
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
            // Entering the box starts a new query: the old reference and offer go, while the
            // description and price stay until the next search.
            ED_REFERENCIA->clear();
            sinOferta();
        }
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString separador = datamodel::PrefijoLectora(menu_.OpcionesGenerales);
        // The scanner's separator never reaches the box.
        if (!k->text().isEmpty() && !separador.isEmpty() && separador.contains(k->text())) return true;
        // Tab is caught here because Qt uses it to move the focus. The event is not consumed, so
        // the focus still moves on after the search.
        if (k->key() == Qt::Key_Tab) Buscar();
    }
    return TFormBase::eventFilter(o, e);
}

void TFB_Articulo::closeEvent(QCloseEvent* e)
{
    TFormBase::closeEvent(e);
    // Only an accepted close shuts the tables; if the base class refuses it, the window goes on
    // working with them open.
    if (e->isAccepted()) cerrarTablas();
}

}  // namespace masters::forms
