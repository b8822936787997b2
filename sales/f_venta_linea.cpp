// The line panel of a sale being entered: the quantity, then a reference, a bar code or a
// scale label; the article found is copied into the line and priced as the cashier will
// be charged, then the line is posted (the data module's line rules price, value and take
// the stock) and a new empty line waits. The line's discount, deleting a line and moving
// between the sale's lines are here too.
#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "datamodel/bleeper.h"
#include "datamodel/cajadato.h"
#include "datamodel/camposlinea.h"
#include "datamodel/cantidadlinea.h"
#include "datamodel/cdbedit.h"
#include "datamodel/lectora.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "docmodel/lineasencurso.h"
#include "documents/busquedaarticulo.h"
#include "documents/piezaslinea.h"
#include "engine/udvfds.h"
#include "platform/core/dataset.h"
#include "platform/core/exceptions.h"
#include "platform/core/values.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"
#include "sales/anchocaja.h"
#include "sales/avisosonoro.h"
#include "sales/borradolinea.h"
#include "sales/descuentooperador.h"
#include "sales/f_venta.h"
#include "sales/filaoferta.h"
#include "sales/focoventa.h"
#include "sales/precioventa.h"
#include "sales/referenciatecleada.h"
#include "sales/teclaescrita.h"
#include "sales/tecleonumero.h"
#include "shell/menustate.h"

namespace sales::forms {

using platform::DataSetState;
using platform::qt::MD;
using shell::Opcion;

namespace {

constexpr datamodel::forms::TColor kConFoco = 0xCCFFFF;  // $FFFFCC: light cyan-yellow
constexpr datamodel::forms::TColor kSinFoco = datamodel::forms::clWhite;
constexpr datamodel::forms::TColor kBloqueado = 0xF0F0F0;  // button face
constexpr unsigned short kTonoRechazo = 600;               // a key the quantity does not take

// The same key with another character, sent to the same box.
void enviarComo(QObject* w, QKeyEvent* e, QChar c)
{
    QKeyEvent otra(QEvent::KeyPress, e->key(), e->modifiers(), QString(c));
    QApplication::sendEvent(w, &otra);
}

}  // namespace

// --- Controls -----------------------------------------------------------------------------

void TfVenta::CrearControlesLinea()
{
    // The stock figures: coloured labels.
    auto rotulo = [](QWidget* padre, const char* nombre, const char* color) {
        auto* l = new QLabel(padre);
        l->setObjectName(QLatin1String(nombre));
        l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(color)));
        return l;
    };
    stock_ = new QFrame(panelLinea_);
    stock_->setObjectName(QStringLiteral("imagen_stock"));
    stockMinimo_ = rotulo(stock_, "lb_m", "navy");
    existencia_ = rotulo(stock_, "lb_s", "red");
    auto* stock = new QHBoxLayout(stock_);
    stock->setContentsMargins(0, 0, 0, 0);
    stock->addWidget(stockMinimo_);
    stock->addWidget(existencia_);
    // The stock figures come and go with each scan: they keep their place in the line so
    // the boxes beside them are not laid out and drawn again every time.
    for (QLabel* l : {stockMinimo_, existencia_}) AnchoMinimo(l, {QStringLiteral("-99.999,99")});
    stock_->setFixedWidth(stock_->sizeHint().width());
    QSizePolicy sp = stock_->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    stock_->setSizePolicy(sp);
    stock_->hide();
    panelLinea_->layout()->addWidget(stock_);
    referencia_->setToolTip(QStringLiteral("[F10] Búscamos un artículo existente / [Ins] Añadimos un artículo nuevo"));
    descuentoLinea_->SetMaxLength(3);
    // Each box as wide as the longest value of its field; the description takes the rest.
    const std::pair<QLineEdit*, QStringList> anchos[] = {
        {cantidad_, {QStringLiteral("-99,999"), QStringLiteral("9999,99")}},
        {referencia_, {QStringLiteral("8410000000017")}},
        {precio_, {QStringLiteral("999.999,999")}},
        {descuentoLinea_, {QStringLiteral("-99")}},
        {importe_, {QStringLiteral("99.999.999,99")}},
    };
    for (const auto& [caja, muestras] : anchos) AnchoJusto(caja, muestras);
    descripcion_->setMinimumWidth(cantidad_->minimumWidth());
    for (QPushButton* b : {btnBascula_, boton(tipo_.botonBuscar)})
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("  F10  ")) + 12);
    // Only the quantity and the reference are typed at first.
    bloquearLinea(true);
    datamodel::forms::SoloLectura(importe_);
    for (datamodel::forms::TCDBEdit* e : {cantidad_, referencia_, descripcion_, precio_, importe_}) {
        e->Con_foco = kConFoco;
        e->Sin_foco = kSinFoco;
        e->AplicarColores();
    }
    descuentoVenta_->AplicarColores();
    DescuentoBloqueado(true);
}

void TfVenta::ConectarLinea()
{
    AlEntrarYSalir(
        operador_, [this] { OPERADOREnter(); }, [this] { OPERADORExit(); });
    if (cliente_) AlEntrarYSalir(cliente_, {}, [this] { CLIENTEExit(); });
    AlEntrarYSalir(
        cantidad_, [this] { EntrarCantidad(); }, [this] { SalirCantidad(); });
    AlEntrarYSalir(
        referencia_, [this] { EntrarReferencia(); }, [this] { SalirReferencia(); });
    AlEntrarYSalir(descripcion_, [this] { exigirReferencia(); }, {});
    AlEntrarYSalir(
        precio_, [this] { exigirReferencia(); }, [this] { SalirPrecio(); });
    AlEntrarYSalir(
        descuentoLinea_, [this] { EntrarDescuentoLinea(); }, [this] { SalirDescuentoLinea(); });
    AlEntrarYSalir(
        descuentoVenta_, [this] { DTOEnter(); }, [this] { DTOExit(); });
    // Offer lines stand out in red in the grid; "*" is its last column.
    rejilla_->setItemDelegate(new TFilaOferta(6, rejilla_));
}

void TfVenta::AlEntrarYSalir(datamodel::forms::TCDBEdit* e, std::function<void()> entrada, std::function<void()> salida)
{
    connect(e, &datamodel::forms::TCDBEdit::enter, this, [this, e, entrada] {
        if (!EntraEnCaja(razonFoco_, enManejador_ > 0, enfocado_ == e)) return;
        enfocado_ = e;
        Manejando m(enManejador_);
        if (entrada) platform::guarded([&] { entrada(); });
    });
    connect(e, &datamodel::forms::TCDBEdit::exit, this, [this, e, salida] {
        if (!SaleDeCaja(razonFoco_, enfocado_ == e)) return;
        enfocado_ = nullptr;
        Manejando m(enManejador_);
        if (!salida) return;
        try {
            salida();
        } catch (...) {
            platform::handleException(std::current_exception());
            // A leaving that failed (a post refused) keeps the cashier in the field.
            if (modoVenta_ != Modo::Consulta) e->setFocus();
        }
    });
}

// --- Keys ---------------------------------------------------------------------------------

bool TfVenta::SoloCifras(QKeyEvent* e, bool signo) { return Tecleado(nullptr, e, TecleoEntero, signo); }

bool TfVenta::Tecleado(QObject* w, QKeyEvent* e, Tecleo (*regla)(QChar, bool), bool opcion)
{
    if (!Escribe(e)) return false;
    switch (regla(e->text().at(0), opcion)) {
    case Tecleo::Escribe: return false;
    case Tecleo::Descarta: break;
    case Tecleo::Coma: enviarComo(w, e, QLatin1Char(',')); break;
    case Tecleo::Rechazo: Bleep(kTonoRechazo, 100); break;
    }
    return true;
}

bool TfVenta::Mayusculas(QWidget* w, QKeyEvent* e)
{
    if (!Escribe(e) || e->text() == e->text().toUpper()) return false;
    enviarComo(w, e, e->text().toUpper().at(0));
    return true;
}

bool TfVenta::CantidadKeyPress(QKeyEvent* e)
{
    // The bar-code reader's prefix: the code that follows goes to the reference.
    if (Escribe(e) && datamodel::PrefijoLectora(menu_.OpcionesGenerales).contains(e->text().at(0))) {
        dispositivos_->OlvidarCantidad();
        referencia_->setFocus();
        return true;
    }
    return Tecleado(cantidad_, e, TecleoNumero, menu_.OpcionesGenerales.Si(Opcion::DecimalesCantidad));
}

bool TfVenta::ReferenciaKeyPress(QKeyEvent* e)
{
    if (!Escribe(e)) return false;
    if (datamodel::PrefijoLectora(menu_.OpcionesGenerales).contains(e->text().at(0))) return true;
    // References are kept in capitals.
    return Mayusculas(referencia_, e);
}

// --- Quantity -----------------------------------------------------------------------------

void TfVenta::EntrarCantidad()
{
    calendario_->hide();
    PararSonido();
    cantidad_->selectAll();
    dispositivos_->OlvidarCantidad();
    bloquearLinea(true);
    descuentoLinea_->setReadOnly(true);
    descuentoLinea_->setFocusPolicy(Qt::NoFocus);
}

void TfVenta::SalirCantidad()
{
    if (ventaCancelada_ || modoVenta_ == Modo::Consulta) return;
    QWidget* siguiente = QApplication::focusWidget();
    if (siguiente && !siguiente->isVisible()) {
        cantidad_->setFocus();
        return;
    }
    ComprobarCantidadLeida();
}

// --- Reference ----------------------------------------------------------------------------

void TfVenta::EntrarReferencia()
{
    stock_->hide();
    referencia_->SetColorTexto(QColor());
    bloquearLinea(true);
    if (DT_DET.State() == DataSetState::Browse && !det_.IsEmpty()) det_.Edit();
    if (!platform::isEditState(DT_DET.State())) return;
    platform::Field& cantidad = det_.FieldByName("CANTIDAD");
    if (cantidad.AsFloat() == 0) cantidad.SetAsFloat(1);
    // A weight to the gram becomes what the line keeps before it is priced.
    const double guardable = datamodel::CantidadDeLinea(cantidad.AsFloat());
    if (guardable != cantidad.AsFloat()) cantidad.SetAsFloat(guardable);
}

void TfVenta::SalirReferencia()
{
    if (!avisoReferencia_->isHidden()) {
        referencia_->setFocus();
        return;
    }
    if (QApplication::focusWidget() == cantidad_) return;
    if (!platform::isEditState(DT_DET.State())) return;
    platform::Field& referencia = det_.FieldByName("REFERENCIA");
    const ReferenciaLeida leida = LeerReferenciaTecleada(
        referencia.AsString(), platform::utf8ToAnsi(referencia_->text().toStdString()),
        {menu_.BasculaActivada == "S", menu_.OpcionesGenerales.En(Opcion::PreciosFijos), tipo_.preciosLibresSalvoS,
         tipo_.recorteSoloFinal});
    if (leida.paso == PasoReferencia::Vacia) {
        referencia_->setFocus();
        return;
    }
    if (leida.paso == PasoReferencia::NoExiste) {
        NoExiste();
        return;
    }
    lineaEtiqueta_ = leida.etiqueta;
    if (leida.etiqueta) {
        det_.FieldByName("PVP").SetAsFloat(leida.precio);
        referencia.SetAsString(leida.buscar);
    }
    if (leida.lineaAbierta) bloquearLinea(false);

    const documents::ArticuloHallado hallado = documents::ArticuloDeReferencia(leida.buscar);
    if (hallado == documents::ArticuloHallado::NoReferencia) {
        NoExiste();
        return;
    }
    // A reference whose article is gone: the line stays as typed and the focus moves on.
    if (hallado == documents::ArticuloHallado::SinArticulo) return;
    engine::TDvDbf& articulos = dm_.TB_ARTICULOS;
    ArticuloEnLinea(articulos, dm_.TB_REFERENCIA.FieldByName("REFERENCIA").AsString());
    MostrarStock(articulos);

    PrecioLinea(articulos, {lineaEtiqueta_, true}, PasoPrecio::Completo, 1000);

    if (!descripcion_->isReadOnly()) descripcion_->setFocus();
    else if (!descuentoLinea_->isReadOnly()) descuentoLinea_->setFocus();
    else CompletarLinea();
}

void TfVenta::NoExiste()
{
    MostrarEncima(avisoReferencia_, rejilla_, true);
    avisoReferencia_->repaint();
    SonarAviso(menu_.SonidoAviso, 900, 10);
    det_.FieldByName("REFERENCIA").SetAsString("");
    lineaEtiqueta_ = false;
    bloquearLinea(true);
    referencia_->clear();
    referencia_->setFocus();
}

void TfVenta::PararSonido()
{
    if (!menu_.SonidoAviso.empty()) PararAviso();
}

// --- Pricing ------------------------------------------------------------------------------

datamodel::DocumentoPrecio TfVenta::DocumentoVenta() const
{
    datamodel::DocumentoPrecio d;
    d.clase = tipo_.EsContado() ? datamodel::ClaseLinea::Contado : datamodel::ClaseLinea::Credito;
    d.fecha = cab_.FieldByName("FECHA").AsDateTime().value;
    d.tarifa = tipo_.conCliente ? cab_.FieldByName("TARIFA").AsInteger() : 0;
    d.exento = ClienteExento();
    d.modoPrecios = menu_.ModoPrecios;
    d.tiposIva = menu_.TiposIva;
    d.preciosDelArticulo = menu_.OpcionesGenerales.Si(Opcion::PreciosFijos);
    return d;
}

void TfVenta::PrecioLinea(engine::TDvDbf& a, datamodel::EleccionArticulo como, PasoPrecio paso, int frecuenciaOferta)
{
    const datamodel::DocumentoPrecio d = DocumentoVenta();
    const datamodel::PreciosArticulo articulo = datamodel::LeerPreciosArticulo(a);
    const datamodel::LineaPrecio antes = datamodel::LeerLineaPrecio(det_);
    datamodel::LineaPrecio linea = antes;
    const bool oferta = PrecioDeVenta(linea, articulo, d, como, paso);
    // A client's own tariff replaces a label's price: the line is no label line any more.
    if (d.tarifa >= 1 && d.tarifa <= 5) lineaEtiqueta_ = false;
    datamodel::EscribirLineaPrecio(det_, antes, linea);
    if (oferta) {
        SonarAviso(menu_.SonidoAviso, frecuenciaOferta, 1);
        referencia_->SetColorTexto(Qt::red);
    }
}

void TfVenta::ValorarLineaActual(bool descuento)
{
    engine::TDvDbf& a = dm_.TB_ARTICULOS;
    if (!a.FindExact(std::to_string(det_.FieldByName("CODIGO").AsInteger()))) return;
    const datamodel::DocumentoPrecio d = DocumentoVenta();
    const datamodel::LineaPrecio antes = datamodel::LeerLineaPrecio(det_);
    datamodel::LineaPrecio linea = antes;
    if (descuento) datamodel::DescuentoPorUnidad(linea, d);
    datamodel::ValorarLinea(linea, datamodel::LeerPreciosArticulo(a), d);
    datamodel::EscribirLineaPrecio(det_, antes, linea);
}

// --- Completing a line --------------------------------------------------------------------

void TfVenta::CompletarLinea()
{
    // A new line whose write fails after the dataset took it (its stock could not move)
    // is taken out of the table again by the data module: the cashier gets it back as
    // typed, so the screen shows only stored lines and the next Enter stores this one, once.
    // The grid and the boxes are told once, when the new line is ready: each step on its
    // own would have them read and redraw the sale's lines again, at every scan.
    docmodel::PasarReponiendo(
        det_,
        [&] {
            datamodel::campos::SinControles(det_, [&] {
                datamodel::campos::SinControles(cab_, [&] {
                    if (platform::isEditState(DT_DET.State())) det_.Post();
                    FiltroTrasLinea();
                    if (CabeceraEditando()) TotalesDelModulo();
                    VisorImporte();
                    FiltroTrasLinea();
                    lineaEtiqueta_ = false;
                    det_.Append();
                });
            });
        },
        [this] { return dm_.LineaNuevaRetirada(); });
    cantidad_->setFocus();
}

// --- Description, price, discount ---------------------------------------------------------

void TfVenta::SalirPrecio()
{
    if (modoVenta_ == Modo::Consulta || !platform::isEditState(DT_DET.State())) return;
    if (QApplication::focusWidget() == descripcion_) return;  // back to the description
    if (!descuentoLinea_->isReadOnly()) {
        descuentoLinea_->setFocus();
        return;
    }
    // A price typed by hand is valued as the line will be stored.
    ValorarLineaActual(det_.FieldByName("DTO").AsFloat() != 0);
    CompletarLinea();
}

void TfVenta::descuento()
{
    if (platform::isEditState(DT_CAB.State())) DescuentoBloqueado(false);
}

void TfVenta::DescuentoBloqueado(bool bloqueado)
{
    descuentoLinea_->Con_foco = bloqueado ? kBloqueado : kConFoco;
    descuentoLinea_->Sin_foco = bloqueado ? kBloqueado : kSinFoco;
    bloquearDescuentoLinea(bloqueado, datamodel::forms::colorFromTColor(kBloqueado));
}

void TfVenta::EntrarDescuentoLinea()
{
    // A locked discount is passed over: the line is complete.
    if (descuentoLinea_->isReadOnly() && platform::isEditState(DT_DET.State())) CompletarLinea();
}

void TfVenta::SalirDescuentoLinea()
{
    if (modoVenta_ == Modo::Consulta || !platform::isEditState(DT_DET.State())) return;
    platform::Field& dto = det_.FieldByName("DTO");
    const double permitido = DescuentoPermitido(dto.AsFloat(), menu_.Restringido, menu_.DtoMaximoOperador);
    if (permitido != dto.AsFloat()) dto.SetAsFloat(permitido);
    ValorarLineaActual(true);
    DescuentoBloqueado(true);
    CompletarLinea();
}

// --- Deleting and moving ------------------------------------------------------------------

void TfVenta::BorrarLinea(bool desdeReferencia)
{
    const QString articulo =
        QString::fromStdString(platform::ansiToUtf8(det_.FieldByName("DESCRIPCIO").AsString())).trimmed();
    if (!MD()->Confirm(PreguntaBorradoLinea(desdeReferencia, tipo_.articuloAlBorrar, articulo))) return;
    try {
        const PasosBorrado pasos = PasosBorradoLinea(desdeReferencia, tipo_.borradoGuardaLinea, DT_DET.State());
        if (pasos.guardar) det_.Post();
        if (pasos.cancelar) det_.Cancel();
        if (pasos.borrar) det_.Delete();
        FiltroDetalles();
        if (CabeceraEditando()) TotalizarLineas();
        FiltroDetalles();
        VisorImporte();
        if (!desdeReferencia) {
            if (det_.GetFilteredCount() > 0 && !det_.IsEmpty()) det_.Edit();
            else det_.Append();
        }
    } catch (...) {  // errors of a line's deletion are ignored: the lines stay as the engine left them
    }
    cantidad_->setFocus();
}

void TfVenta::MoverLinea(int tecla, bool desdeReferencia)
{
    // Counted as stored: a new line alone in the sale stays being typed.
    if (det_.GetFilteredCount() == 0) return;
    // The new line's row in the grid: giving it up lands on the row next to it, whichever
    // way the grid shows it (the newest line first).
    const int trasNueva = rejilla_->currentIndex().row() <= 0 ? -2 : 2;
    if (!docmodel::MoverLinea(det_, tecla == Qt::Key_Up ? -1 : 1, trasNueva)) return;
    // The cash screen's reference box keeps the article's stock shown.
    if (!(desdeReferencia && tipo_.referenciaDejaSoloNueva)) stock_->hide();
    if (!panelLinea_->isHidden()) cantidad_->setFocus();
}

}  // namespace sales::forms
