/*
 * Takes the payment of a sale in boxes bound to the sales header, so what is typed reaches `cab_`
 * and the leaving steps work from its fields. Leaving a code box settles the method and its name;
 * leaving an amount computes the change, and the last amount also opens or drops the pending
 * collection. GuardarPendiente later acts on the state those steps left: the change,
 * `pendienteCubierto_`, the open record and the client box. Key handling and the checks on
 * unreadable amounts stand in front of these steps, so that a wrong text is stopped before the
 * header takes it.
 */
#include "sales/cobroventa.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "datamodel/cajadato.h"
#include "datamodel/cdbedit.h"
#include "datamodel/fbusca1.h"
#include "datamodel/udatos.h"
#include "documents/busquedaarticulo.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/dataset.h"
#include "platform/core/decimaltext.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbtext.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/reportformat.h"
#include "sales/anchocaja.h"
#include "sales/pendiente.h"
#include "sales/teclaescrita.h"
#include "shell/menustate.h"

namespace sales::forms {

using shell::Opcion;

namespace {

const QString kEfectivo = QStringLiteral("PAGO EN  EFECTIVO");

// A point typed into an amount becomes the decimal comma (Backspace and the moving keys
// are no characters and pass).
bool puntoEnComa(QWidget* w, QKeyEvent* e)
{
    // The comma is sent to the same box as a new key press and the point is used up. If that press
    // comes through here again it carries a comma, fails this test and goes on to the box, so
    // there is no loop.
    if (!Escribe(e) || e->text().at(0) != QLatin1Char('.')) return false;
    QKeyEvent coma(QEvent::KeyPress, e->key(), e->modifiers(), QStringLiteral(","));
    QApplication::sendEvent(w, &coma);
    return true;
}

// The pending amount takes only digits, the comma and the sign.
bool filtroImporte(QWidget* w, QKeyEvent* e)
{
    if (puntoEnComa(w, e)) return true;
    if (!Escribe(e)) return false;
    const QChar c = e->text().at(0);
    // True means the key is swallowed: "a" gives true and is dropped, "5" gives false and reaches
    // the box.
    return !(c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('-'));
}

// A tendered amount as the cashier typed it reads as a number: a sign, digits and the
// decimal comma. A blank box is none.
bool leeImporte(const QString& texto)
{
    // "12,50", ",5" and "-3," read as numbers; "4O", "1.000" and a lone "-" do not. The point is
    // refused even between thousands, since only the comma is a decimal mark here.
    static const QRegularExpression numero(QStringLiteral("^[-+]?([0-9]+(,[0-9]*)?|,[0-9]+)$"));
    const QString t = texto.trimmed();
    return t.isEmpty() || numero.match(t).hasMatch();
}

QString sinBlancosFinales(const std::string& ansi)
{
    QString t = QString::fromStdString(platform::ansiToUtf8(ansi));
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    return t;
}

QString importeEnCaja(double v) { return QString::fromStdString(platform::roundedCommaText(v, 2)); }

// The amount the cashier left in the pending box; the record's own when it reads as none.
double importeDeCaja(const QString& texto, double siNo)
{
    QString t = texto.trimmed();
    // The points must go before the comma is turned into one: "1.234,50" becomes "1234,50" and
    // then "1234.50", read as 1234.5. An empty text or a lone "-" fails the conversion and gives
    // `siNo`.
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : siNo;
}

}  // namespace

// The menu state, tables, header and data source are kept as references, so they must outlive this
// object. The panel's controls are plain pointers that stay the screen's.
CobroVenta::CobroVenta(shell::TMenuState& menu, bool contado, datamodel::TDM_TABLAS& dm, engine::TDvDbf& cabecera,
                       platform::DataSource& dtCab, const PanelCobro& panel, PantallaCobro pantalla, QWidget* padre)
    : QObject(padre),
      menu_(menu),
      contado_(contado),
      dm_(dm),
      cab_(cabecera),
      dtCab_(dtCab),
      pantalla_(std::move(pantalla)),
      padre_(padre),
      panelCobro_(panel.panel),
      pendienteCliente_(panel.pendienteCliente),
      pendienteImporte_(panel.pendienteImporte),
      btnPendiente_(panel.btnPendiente),
      btnImpagados_(panel.btnImpagados)
{
    Crear();
}

// Defined here, where TPendienteVenta is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
CobroVenta::~CobroVenta() = default;

// --- Creation -------------------------------------------------------------------------------

void CobroVenta::Crear()
{
    using datamodel::forms::TCDBEdit;
    // These three helpers make each control a child of the panel, so the widget tree deletes it
    // and this class never does.
    auto etiqueta = [this](const char* nombre, const QString& texto) {
        auto* l = new QLabel(texto, panelCobro_);
        l->setObjectName(QLatin1String(nombre));
        return l;
    };
    auto caja = [this](const char* nombre, const char* campo) {
        return datamodel::forms::CajaDato(panelCobro_, &dtCab_, nombre, campo);
    };
    auto boton = [this](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, panelCobro_);
        b->setObjectName(QLatin1String(nombre));
        // Inside a QDialog a push button is auto-default and Enter could press it; here Enter
        // belongs to EnterEnCobro.
        b->setAutoDefault(false);
        return b;
    };
    lb_total_ = etiqueta("lb_total", QStringLiteral("TOTAL VENTA "));
    totalCobro_ = new platform::qt::TDBText(panelCobro_);
    totalCobro_->setObjectName(QStringLiteral("TTVENTA"));
    totalCobro_->SetDataSource(&dtCab_);
    totalCobro_->SetDataField("TOTAL_EU");
    lb_fpag_ = etiqueta("lb_fpag", QStringLiteral("F.PAGO"));
    formaPago_ = caja("FCOBRO", "FCOBRO");
    btnBuscarFormaPago_ = boton("btn_buscaFpag", QStringLiteral("F10"));
    nombreFormaPago_ = etiqueta("lb_fpago", QString());
    entrega_ = caja("entrega", "ENTREGA");
    lb_fpag1_ = etiqueta("lb_fpag1", QStringLiteral("F.PAGO"));
    formaPago2_ = caja("FCOBRO1", "FCOBRO1");
    btnBuscarFormaPago2_ = boton("btn_buscaFpag1", QStringLiteral("F10"));
    nombreFormaPago2_ = etiqueta("lb_fpago1", QString());
    entrega2_ = caja("entrega1", "ENTREGA1");
    lb_devolucion_ = etiqueta("lb_devolucion", QStringLiteral("DEVOLUCIÓN "));
    cambio_ = etiqueta("cambio", QString());
    cambio_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btnFin_ = boton("btn_fin", QStringLiteral("&Finaliza Venta"));
    btnFin_->setToolTip(QStringLiteral("Finalizar la Operacion/Venta Actual"));
    btnPendiente_->setToolTip(btnFin_->toolTip());
    // The second finishing button is the panel's last stop.
    btnPendiente_->setFocusPolicy(Qt::StrongFocus);
    // With no focus policy, a click on a search button leaves the focus where it was, so a code
    // box is not left, and its exit step not run, just because the picker was opened.
    for (QPushButton* b : {btnBuscarFormaPago_, btnBuscarFormaPago2_}) b->setFocusPolicy(Qt::NoFocus);
    // On the credit screen both boxes only show: the client comes from the header's D_NOMBRE and
    // the amount from the pending record, and GuardarPendiente does not read the amount box there.
    if (!contado_) {
        pendienteCliente_->setReadOnly(true);
        pendienteImporte_->setReadOnly(true);
    }
    pendiente_ = std::make_unique<TPendienteVenta>(dm_.TB_IMPAGADOS);
    // The layout and the connections use the controls made above, so these two calls come after
    // all of them.
    DisponerCobro();
    ConectarCobro();
}

void CobroVenta::DisponerCobro()
{
    // The controls were created on the panel; adding them to this frame's grid makes them children
    // of the frame, so hiding or deleting the frame takes them along.
    auto* marco = new QFrame(panelCobro_);
    marco->setObjectName(QStringLiteral("pn_cobro"));
    rejillaCobro_ = new QGridLayout(marco);
    rejillaCobro_->addWidget(lb_total_, 0, 0);
    rejillaCobro_->addWidget(totalCobro_, 0, 1, 1, 3);
    rejillaCobro_->addWidget(lb_fpag_, 1, 0);
    rejillaCobro_->addWidget(formaPago_, 1, 1);
    rejillaCobro_->addWidget(btnBuscarFormaPago_, 1, 2);
    rejillaCobro_->addWidget(nombreFormaPago_, 1, 3);
    rejillaCobro_->addWidget(entrega_, 1, 4);
    rejillaCobro_->addWidget(lb_fpag1_, 2, 0);
    rejillaCobro_->addWidget(formaPago2_, 2, 1);
    rejillaCobro_->addWidget(btnBuscarFormaPago2_, 2, 2);
    rejillaCobro_->addWidget(nombreFormaPago2_, 2, 3);
    rejillaCobro_->addWidget(entrega2_, 2, 4);
    rejillaCobro_->addWidget(
        new QLabel(QStringLiteral("Debe indicar las Cantidad entregadas para cada forma de Cobro"), marco), 3, 0, 1, 7);
    // The screen must hand over a panel that already has a box layout and, inside it, a vertical
    // layout named "pn_botones_cobro" holding `btnPendiente_`. The finish button goes in just
    // before that one.
    auto* pago = qobject_cast<QBoxLayout*>(panelCobro_->layout());
    pago->insertWidget(0, marco, 1);
    auto* botones = panelCobro_->findChild<QVBoxLayout*>(QStringLiteral("pn_botones_cobro"));
    botones->insertWidget(botones->indexOf(btnPendiente_), btnFin_);
    // Each box as wide as the longest value it shows; the total large and bold.
    const QStringList importe{QStringLiteral("-99.999,99")};
    for (datamodel::forms::TCDBEdit* caja : {entrega_, entrega2_}) AnchoMinimo(caja, importe);
    for (datamodel::forms::TCDBEdit* caja : {formaPago_, formaPago2_}) AnchoJusto(caja, {QStringLiteral("999")});
    AnchoMinimo(pendienteImporte_, importe);
    AnchoMinimo(cambio_, importe);
    totalCobro_->setStyleSheet(QStringLiteral("color: navy; font-size: 24px; font-weight: bold;"));
    AnchoMinimo(totalCobro_, importe);
    for (QLabel* nombre : {nombreFormaPago_, nombreFormaPago2_}) AnchoMinimo(nombre, {kEfectivo});
    FormasDeCobro();
    QWidget* const orden[] = {formaPago_,        entrega_,          formaPago2_, entrega2_,
                              pendienteCliente_, pendienteImporte_, btnFin_,     btnPendiente_};
    // Each pair links a control to the one before it, which chains the whole list. EnterEnCobro
    // walks the same list, so a change of order must be made in both places or Tab and Enter will
    // part ways.
    for (std::size_t i = 1; i < std::size(orden); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);
}

void CobroVenta::FormasDeCobro()
{
    // One payment method a sale: the second's row goes and the change stands beside the
    // first amount; two: the change stands beside the second.
    const bool uno = menu_.FormasCobroVenta == "1";
    // Runs at creation and again at each opening, so a changed setting takes effect with the next
    // sale. Both branches must therefore undo each other: what is hidden for one method is shown
    // again for two.
    for (QWidget* w :
         std::initializer_list<QWidget*>{lb_fpag1_, btnBuscarFormaPago2_, nombreFormaPago2_, formaPago2_, entrega2_})
        w->setVisible(!uno);
    formaPago2_->setFocusPolicy(uno ? Qt::NoFocus : Qt::StrongFocus);
    const int fila = uno ? 1 : 2;
    // Adding a widget that is already in the grid moves it, so a repeated call leaves one label
    // and one amount, on row 1 for a single method and on row 2 for two.
    rejillaCobro_->addWidget(lb_devolucion_, fila, 5);
    rejillaCobro_->addWidget(cambio_, fila, 6);
}

void CobroVenta::ConectarCobro()
{
    auto al = [this](QPushButton* b, std::function<void()> handler) {
        // Every click runs through the screen's `enManejador`, like the screen's own handlers.
        // With `this` as the context the connection ends when this object does, so the captured
        // pointer is not used afterwards.
        connect(b, &QPushButton::clicked, this,
                [this, handler] { pantalla_.enManejador([&] { platform::guarded(handler); }); });
    };
    al(btnBuscarFormaPago_, [this] { BuscarFormaPago(formaPago_); });
    al(btnBuscarFormaPago2_, [this] { BuscarFormaPago(formaPago2_); });
    al(btnFin_, [this] { pantalla_.finalizar(); });
    al(btnPendiente_, [this] { pantalla_.finalizar(); });
    if (btnImpagados_) al(btnImpagados_, [this] { BuscarClientePendiente(); });
}

// --- Opening ---------------------------------------------------------------------------------

void CobroVenta::Abrir()
{
    // Only the label is emptied; `importeCambio_` keeps its value until CalcularCambio or
    // PonerImporteCambio sets it. The covered mark is reset below so that the previous sale's
    // payment cannot make this one delete a record.
    cambio_->clear();
    FormasDeCobro();
    pendienteCubierto_ = false;
    pendienteCliente_->setEnabled(false);
    pendienteImporte_->setEnabled(false);
}

void CobroVenta::Enfocar() { formaPago_->setFocus(); }

// --- Payment-method code boxes ------------------------------------------------------------------

void CobroVenta::FCOBROEnter() { CodigoEntrada(formaPago_, nombreFormaPago_); }
void CobroVenta::FCOBRO1Enter() { CodigoEntrada(formaPago2_, nombreFormaPago2_); }
void CobroVenta::FCOBROExit() { CodigoSalida(formaPago_, nombreFormaPago_, "INCREMENTA"); }
void CobroVenta::FCOBRO1Exit() { CodigoSalida(formaPago2_, nombreFormaPago2_, "INCREMENT1"); }

void CobroVenta::CodigoEntrada(datamodel::forms::TCDBEdit* box, QLabel* nombre)
{
    box->selectAll();
    // The field is found through the box's own DataField, so one method serves both codes. Code 0
    // is cash and is named without a search; a code that is not found leaves the label as it was.
    const std::int64_t codigo = cab_.FieldByName(box->DataField()).AsInteger();
    if (codigo == 0) {
        nombre->setText(kEfectivo);
        return;
    }
    engine::TDvDbf& fpagos = dm_.TB_FPAGOS;
    if (fpagos.Active() && fpagos.FindExact(std::to_string(codigo)))
        nombre->setText(sinBlancosFinales(fpagos.FieldByName("FPAGO").AsString()));
}

void CobroVenta::CodigoSalida(datamodel::forms::TCDBEdit* box, QLabel* nombre, const char* incrementa)
{
    // Nothing is written unless the panel is showing and the header is in an edit state, so a box
    // that loses the focus because the panel closes changes nothing.
    if (panelCobro_->isHidden() || !platform::isEditState(dtCab_.State())) return;
    platform::Field& campo = cab_.FieldByName(box->DataField());
    if (box->text().trimmed().isEmpty()) campo.SetAsInteger(0);
    // The code is read from the field, not from the box, so typed text must have reached the
    // header by now; EscapeEnCobro calls UpdateRecord first for this reason. Only a blank box is
    // handled here, as 0, which means cash.
    const std::int64_t codigo = campo.AsInteger();
    if (codigo == 0) {
        cab_.FieldByName(incrementa).SetAsString("S");
        nombre->setText(kEfectivo);
        return;
    }
    engine::TDvDbf& fpagos = dm_.TB_FPAGOS;
    if (!fpagos.Active()) return;
    if (fpagos.FindExact(std::to_string(codigo))) {
        nombre->setText(sinBlancosFinales(fpagos.FieldByName("FPAGO").AsString()));
        cab_.FieldByName(incrementa).SetAsString(fpagos.FieldByName("INCREMENTA").AsString());
        return;
    }
    // An unknown code does not stay in the sale: it falls back to 0 with the "S" that cash gets,
    // and only the label tells the cashier. A closed table, by contrast, left the code untouched
    // above.
    campo.SetAsInteger(0);
    cab_.FieldByName(incrementa).SetAsString("S");
    nombre->setText(contado_ ? QStringLiteral("Sin registrar") : QStringLiteral("Sin Registrar"));
}

void CobroVenta::BuscarFormaPago(datamodel::forms::TCDBEdit* box)
{
    const QString codigo = pantalla_.elegirFormaPago();
    if (codigo.isEmpty()) return;
    // As if typed: the header takes it when the box is left.
    if (dtCab_.State() == platform::DataSetState::Browse) return;
    box->setText(codigo);
    // Text set by code does not count as typing, so the link is told of the change; otherwise the
    // header could keep the old code when the box is left.
    box->Link().Modify();
    box->setFocus();
}

// --- Amount boxes ----------------------------------------------------------------------------------

void CobroVenta::entregaEnter() { entrega_->selectAll(); }
void CobroVenta::entrega1Enter() { entrega2_->selectAll(); }

QString CobroVenta::TextoCambio() const { return cambio_->text(); }

void CobroVenta::CalcularCambio()
{
    // A blank amount is none.
    if (entrega_->text().trimmed().isEmpty()) cab_.FieldByName("ENTREGA").SetAsFloat(0);
    if (entrega2_->text().trimmed().isEmpty()) cab_.FieldByName("ENTREGA1").SetAsFloat(0);
    // Both amounts come from the header, which is why blank boxes were written as 0 first. The
    // result is a whole number of ten-thousandths: 35000 is shown as 3.5 with two decimals.
    importeCambio_ = CambioDeVenta(cab_.FieldByName("ENTREGA").AsFloat(), cab_.FieldByName("ENTREGA1").AsFloat(),
                                   cab_.FieldByName("TOTAL_EU").AsFloat());
    cambio_->setText(report::formatSpec(QStringLiteral("%8.2n"), static_cast<double>(importeCambio_) / 10000.0));
}

void CobroVenta::ENTREGAExit()
{
    if (panelCobro_->isHidden() || !platform::isEditState(dtCab_.State())) return;
    // With one method this is the last amount, so the second amount's step runs here and does the
    // change, the pending section and the display once. With two, the pending section waits until
    // the second amount is left.
    if (menu_.FormasCobroVenta == "1") {
        ENTREGA1Exit();
        return;
    }
    CalcularCambio();
    pantalla_.visorCobro();
}

void CobroVenta::ENTREGA1Exit()
{
    if (panelCobro_->isHidden() || !platform::isEditState(dtCab_.State())) return;
    CalcularCambio();
    if (menu_.OpcionesGenerales.Si(Opcion::Impagados)) AbrirPendiente();
    pantalla_.visorCobro();
}

std::string CobroVenta::ClaveDePendiente()
{
    // The year is that of the sale's own date, not of the work date. AbrirPendiente and
    // GuardarPendiente both build the key here, so they reach the same record as long as the
    // sale's date and number do not change between them.
    int ano = 0, mes = 0, dia = 0;
    platform::decodeDate(cab_.FieldByName("FECHA").AsDateTime(), ano, mes, dia);
    return ClavePendiente(contado_ ? "CT " : "CR ", ano, cab_.FieldByName("N_ALBARAN").AsInteger());
}

void CobroVenta::AbrirPendiente()
{
    if (!contado_) pendienteCliente_->clear();
    if (VentaCubierta(importeCambio_, MenosTotal(cab_.FieldByName("TOTAL_EU").AsFloat()))) {
        // Paid: a record opened by an earlier amount step goes, and the finish deletes one
        // stored before, so that no debt stands against a paid sale.
        pendienteCubierto_ = true;
        pendiente_->Descartar();
        pendienteImporte_->clear();
        pendienteCliente_->setEnabled(false);
        pendienteImporte_->setEnabled(false);
        btnFin_->setFocus();
        return;
    }
    pendienteCubierto_ = false;
    if (!dm_.TB_IMPAGADOS.Active()) return;
    // A shortfall is a negative change, so the sign is turned and the scale removed: -50000 goes
    // in as 5.0 still owed.
    const bool hallado = pendiente_->Abrir(ClaveDePendiente(), -static_cast<double>(importeCambio_) / 10000.0);
    // On the cash screen a name already typed is replaced only when a stored record was found, so
    // going back to correct an amount does not lose it.
    if (!contado_) pendienteCliente_->setText(sinBlancosFinales(cab_.FieldByName("D_NOMBRE").AsString()));
    else if (hallado) pendienteCliente_->setText(sinBlancosFinales(pendiente_->Cliente()));
    pendienteImporte_->setText(importeEnCaja(pendiente_->Pendiente()));
    // The pending section takes the client (typed on the cash screen, the sale's on the
    // credit screen).
    pendienteCliente_->show();
    pendienteImporte_->show();
    // A disabled box cannot take the focus, so both are enabled before the client box is given it.
    pendienteCliente_->setEnabled(true);
    pendienteImporte_->setEnabled(true);
    pendienteCliente_->setFocus();
}

void CobroVenta::BuscarClientePendiente()
{
    datamodel::forms::TFBusca1 busca(padre_);
    busca.setObjectName(QStringLiteral("FBusca_Pte"));
    // The name goes in as the file holds it, padding and all.
    documents::ElegirCliente(busca, QStringLiteral("Búsqueda en el Fichero de Clientes"), QStringLiteral("NOMBRE"));
    // Leaving the search without a choice keeps the name that was in the box.
    if (busca.Registro.isEmpty()) return;
    pendienteCliente_->setText(busca.Registro.first());
}

// --- Keys ----------------------------------------------------------------------------------------

bool CobroVenta::TeclaEnCobro(QWidget* w, QKeyEvent* e)
{
    if (panelCobro_->isHidden()) return false;
    if (w == formaPago_ || w == formaPago2_) {
        // The picker key is tested before the filters; the casts here and below hold because `w`
        // has just been compared with the boxes themselves.
        if (e->key() == Qt::Key_F10) {
            BuscarFormaPago(static_cast<datamodel::forms::TCDBEdit*>(w));
            return true;
        }
        if (contado_) return filtroImporte(w, e);
        return Escribe(e) && !e->text().at(0).isDigit();
    }
    if (w == entrega_ || w == entrega2_) {
        // Whatever is typed shows: a letter dropped on the way would change the amount
        // unseen ("4O" read as 4). Leaving by Tab asks for a number first.
        const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
        if (tab && !EntregaLegible(static_cast<datamodel::forms::TCDBEdit*>(w))) return true;
        return puntoEnComa(w, e);
    }
    if (w == pendienteImporte_) return filtroImporte(w, e);
    if (w == pendienteCliente_ && e->key() == Qt::Key_F10) {
        BuscarClientePendiente();
        return true;
    }
    return false;
}

bool CobroVenta::EnterEnCobro()
{
    if (panelCobro_->isHidden()) return false;
    QWidget* foco = QApplication::focusWidget();
    if ((foco == entrega_ || foco == entrega2_) && !EntregaLegible(static_cast<datamodel::forms::TCDBEdit*>(foco)))
        return true;
    if (foco == btnFin_ || foco == btnPendiente_) {
        // click() goes through the same connection as the mouse, so the finish runs inside the
        // screen's handler either way.
        static_cast<QPushButton*>(foco)->click();
        return true;
    }
    QWidget* const orden[] = {formaPago_,        entrega_,          formaPago2_, entrega2_,
                              pendienteCliente_, pendienteImporte_, btnFin_,     btnPendiente_};
    QWidget* const* fin = std::end(orden);
    QWidget* const* aqui = std::find(std::begin(orden), fin, foco);
    // With the focus outside the list the key is left to the screen. Past this point Enter is used
    // up even if no later control can take the focus.
    if (aqui == fin) return false;
    // Hidden, disabled and no-focus controls are passed over. With one method and the pending
    // section closed, Enter in the first amount skips the second method's two boxes and the two
    // pending boxes and lands on the finish button.
    for (QWidget* const* p = aqui + 1; p != fin; ++p) {
        QWidget* w = *p;
        if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return true;
}

bool CobroVenta::EscapeEnCobro()
{
    QWidget* foco = QApplication::focusWidget();
    // Esc in the pending section does nothing: the sale is finished with its buttons.
    if (foco != formaPago_ && foco != entrega_ && foco != formaPago2_ && foco != entrega2_) return false;
    // Both amounts are checked before anything is written, so an unreadable one stops Esc with the
    // header unchanged by this call.
    if (!EntregasLegibles()) return false;
    // Every box's typed text into the header, then each box's leaving in the panel's order.
    if (platform::isEditState(dtCab_.State())) cab_.UpdateRecord();
    // The focus has not moved, so the leaving steps are called by hand. Each code comes before its
    // amount, and the last amount's step must close the series because it settles the change and
    // the pending section.
    FCOBROExit();
    ENTREGAExit();
    // With one method ENTREGAExit has already run the second amount's step; calling it again would
    // repeat the pending section and the display.
    if (menu_.FormasCobroVenta != "1") {
        FCOBRO1Exit();
        ENTREGA1Exit();
    }
    return true;
}

// --- An amount that does not read as a number -------------------------------------------

bool CobroVenta::EntregaLegible(datamodel::forms::TCDBEdit* caja)
{
    // A hidden second amount counts as readable, otherwise a text left in it could block the
    // finish with a box the cashier cannot see.
    if (caja->isHidden() || leeImporte(caja->text())) return true;
    caja->setFocus();
    caja->selectAll();
    platform::qt::MD()->MessageDlg(
        QStringLiteral("El importe entregado \"%1\" no es un número.\rTeclee solo cifras y la coma decimal (con el "
                       "signo menos delante en una devolución).")
            .arg(caja->text().trimmed()),
        platform::qt::mtWarning, platform::qt::mbOK);
    // The notice took the focus while it was open, so the box is focused and selected once more,
    // ready to be overtyped.
    caja->setFocus();
    caja->selectAll();
    return false;
}

// The second amount is not looked at when the first fails, so the cashier gets one notice at a
// time.
bool CobroVenta::EntregasLegibles() { return EntregaLegible(entrega_) && EntregaLegible(entrega2_); }

bool CobroVenta::RetenerEntrega(QObject* caja, Qt::FocusReason razon)
{
    if (!panelCobro_ || panelCobro_->isHidden() || (caja != entrega_ && caja != entrega2_)) return false;
    auto* box = static_cast<datamodel::forms::TCDBEdit*>(caja);
    if (leeImporte(box->text())) return false;
    // A window in front (the notice itself) takes the focus for a while: nothing more.
    if (razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason) return true;
    QPointer<datamodel::forms::TCDBEdit> p(box);
    // The notice waits until the present focus change is over, since opening a window in the
    // middle of it would move the focus again. The box is held by a QPointer because it may be
    // destroyed before the timer fires.
    QTimer::singleShot(0, this, [this, p] {
        // Already brought back (a key or the finish refused it first), or the panel gone.
        if (!p || QApplication::focusWidget() == p || panelCobro_->isHidden()) return;
        pantalla_.enManejador([&] { EntregaLegible(p); });
    });
    return true;
}

// --- The pending collection at the finish ---------------------------------------------

void CobroVenta::GuardarPendiente()
{
    if (!menu_.OpcionesGenerales.Si(Opcion::Impagados) || !dm_.TB_IMPAGADOS.Active()) return;
    // A sale of another day than the work date leaves its pending record alone.
    if (cab_.FieldByName("FECHA").AsDateTime() != menu_.FechaTrabajo) {
        pendiente_->Descartar();
        return;
    }
    const double total = cab_.FieldByName("TOTAL_EU").AsFloat();
    const std::string clave = ClaveDePendiente();
    // This test must come before the one for an open record: AbrirPendiente discarded the record
    // when it found the sale paid, so only the mark tells that one stored earlier has to be
    // deleted. It is cleared at once so that a second call does not delete again.
    if (pendienteCubierto_) {
        pendiente_->Borrar(clave);
        pendienteCubierto_ = false;
        return;
    }
    // No open record means that no amount step left a debt on this sale, so there is nothing to
    // store.
    if (!pendiente_->Abierto()) return;
    if (total == 0) {
        // Nothing to collect on a sale of no amount; one stored earlier goes too.
        if (pendiente_->Existente()) pendiente_->Borrar(clave);
        else pendiente_->Descartar();
        return;
    }
    const QString cliente = pendienteCliente_->text();
    if (cliente.trimmed().isEmpty()) {
        // An unpaid remainder with nobody to collect it from is not recorded.
        pendiente_->Descartar();
        return;
    }
    // The cashier may correct the amount only on the cash screen: "12,30" is stored as 12.3, while
    // a blank or unreadable box keeps the amount the record already had.
    if (contado_) pendiente_->PonerPendiente(importeDeCaja(pendienteImporte_->text(), pendiente_->Pendiente()));
    int ano = 0, mes = 0, dia = 0;
    platform::decodeDate(cab_.FieldByName("FECHA").AsDateTime(), ano, mes, dia);
    TDatosPendiente d;
    // Type, year and number must be the same three values that ClaveDePendiente puts in the key,
    // or the record's fields would disagree with the key it is found by.
    d.tipo = contado_ ? "CT " : "CR ";
    d.numero = cab_.FieldByName("N_ALBARAN").AsInteger();
    d.ano = ano;
    d.fecha = cab_.FieldByName("FECHA").AsDateTime();
    d.total = total;
    pendiente_->Guardar(d, platform::utf8ToAnsi(cliente.toStdString()));
    // AbrirPendiente does not clear this box on the cash screen, so without this the next sale
    // would open with the last client's name in it.
    pendienteCliente_->clear();
}

}  // namespace sales::forms
