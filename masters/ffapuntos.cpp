/*
 * Finds a client by card number, shows the balance with the points the sale earns, and adds them
 * on acceptance. A typed card and one chosen in the search both go through BuscarTarjeta(), which
 * moves the table to the client and calls Mostrar() or Erroneo(). Two things carry the result to
 * Aceptar(): the table's current record, which is the client, and the text of ED_ANADIR, which is
 * the number of points. The opener must set Importe, EurosPorTramo and PuntosPorTramo before a
 * card is looked up. Aceptar() closes the form, and closing the form closes the table.
 */
#include "masters/ffapuntos.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "datamodel/_func3.h"
#include "datamodel/fbusca1.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "masters/botones.h"
#include "masters/consultaprecio.h"
#include "masters/puntos.h"
#include "masters/puntosclientes.h"
#include "platform/core/exceptions.h"
#include "platform/core/money.h"
#include "platform/qt/messagebox.h"
#include "shell/fmenu.h"

namespace masters::forms {

using platform::qt::MD;

namespace {

const QString kErrorApertura = QStringLiteral("Se ha producido un Error :\rNo se puede abrir el fichero de Clientes.");

engine::TDvDbf& clientes() { return datamodel::DM_TABLAS->TEMP_CLIENTES; }

// Makes an output box: read only and out of the focus order, which leaves ED_TARJETA as the one
// box that takes typing.
QLineEdit* caja(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

}  // namespace

TF_APuntos::TF_APuntos(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("F_APuntos"));
    buildWidgets();
    buildLayout();
    buildConnections();
    try {
        engine::TDvDbf& t = clientes();
        if (!t.Active()) {
            t.SetHideDeletedRecs(true);
            t.Open();
        }
        // The card is looked up in the order of this tag, so a table that opens but lacks it
        // counts as not open, and the look-up, the search and the write are all skipped.
        abierta_ = t.Active() && t.SetOrderToTag("Datos_c3");
    } catch (...) {
        abierta_ = false;
    }
    if (!abierta_) MD()->MessageDlg(kErrorApertura, platform::qt::mtCustom, platform::qt::mbOK);
}

TF_APuntos::~TF_APuntos()
{
    // closeEvent() closes the table in the usual case and sets cerrada_; this covers a form
    // destroyed without being closed, and a data module already gone.
    if (!cerrada_ && datamodel::DM_TABLAS) platform::guarded([] { clientes().Close(); });
}

void TF_APuntos::buildWidgets()
{
    ED_TARJETA = new QLineEdit(this);
    ED_TARJETA->setObjectName(QStringLiteral("ED_TARJETA"));
    ED_TARJETA->setMaxLength(13);
    ED_CODIGO = caja(this, "ED_CODIGO");
    ED_NOMBRE = caja(this, "ED_NOMBRE");
    ED_NIF = caja(this, "ED_NIF");
    ED_PUNTOS = caja(this, "ED_PUNTOS");
    ED_ANADIR = caja(this, "ED_ANADIR");
    ED_RESTANTES = caja(this, "ED_RESTANTES");
    BTN_ACEPTAR = BotonTecla(this, "BTN_ACEPTAR", QStringLiteral("Pulsar (+) para aceptar"), true);
    BTN_SALIR = BotonTecla(this, "BTN_SALIR", QStringLiteral("Pulsar Escape [Esc] para abandonar"), true);
    BTN_BUSCAR = BotonTecla(this, "BTN_BUSCAR", QStringLiteral("Busqueda en el Fichero de Cliente"), true);
}

void TF_APuntos::buildLayout()
{
    auto* v = new QVBoxLayout(this);
    auto* datos = new QFormLayout;
    auto* tarjeta = new QHBoxLayout;
    tarjeta->addWidget(ED_TARJETA, 1);
    tarjeta->addWidget(BTN_BUSCAR);
    datos->addRow(QStringLiteral("Nº Tarjeta :"), tarjeta);
    datos->addRow(QStringLiteral("Código :"), ED_CODIGO);
    datos->addRow(QStringLiteral("Nombre :"), ED_NOMBRE);
    datos->addRow(QStringLiteral("C.I.F :"), ED_NIF);
    v->addLayout(datos);
    auto* puntos = new QFormLayout;
    puntos->addRow(QStringLiteral("Ptos acum. a la Fecha Actual"), ED_PUNTOS);
    puntos->addRow(QStringLiteral("Ptos. a Añadir"), ED_ANADIR);
    puntos->addRow(QStringLiteral("Ptos. Restantes"), ED_RESTANTES);
    v->addLayout(puntos);
    auto* botones = new QHBoxLayout;
    botones->addWidget(BTN_ACEPTAR);
    botones->addWidget(BTN_SALIR);
    v->addLayout(botones);
}

void TF_APuntos::buildConnections()
{
    ED_TARJETA->installEventFilter(this);
    connect(BTN_ACEPTAR, &QPushButton::clicked, this, &TF_APuntos::Aceptar);
    connect(BTN_SALIR, &QPushButton::clicked, this, &TF_APuntos::close);
    connect(BTN_BUSCAR, &QPushButton::clicked, this, &TF_APuntos::Busqueda);
}

void TF_APuntos::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    // The title is set here and not in the constructor because Importe is given between the two.
    // It is in ten-thousandths: 125000 stands for 12.5.
    setWindowTitle(QStringLiteral("Control de Puntos - Importe actual : ") +
                   QString::fromStdString(TextoPrecio(platform::Money::fromRaw(Importe).toDouble())));
    ED_TARJETA->setFocus();
}

void TF_APuntos::BuscarTarjeta(const QString& tarjeta)
{
    if (!abierta_) return;
    bool hallada = false;
    platform::guarded([&] { hallada = clientes().FindExact(tarjeta.toStdString()); });
    if (hallada) Mostrar();
    else Erroneo();
}

void TF_APuntos::Mostrar()
{
    engine::TDvDbf& t = clientes();
    // The table must stand on the client found. With 120 points held and 5 earned the boxes show
    // 120, 5 and 125; the 125 is for the eye only, since Aceptar() reads back just the 5.
    const std::int64_t actuales = t.FieldByName("PUNTOS").AsInteger();
    const std::int64_t ganados = PuntosGanados(Importe, EurosPorTramo, PuntosPorTramo);
    ED_TARJETA->setText(QString::fromStdString(::AllTrim(t.FieldByName("IDEM_PTOS").AsString())));
    ED_CODIGO->setText(QString::fromStdString(::AllTrim(t.FieldByName("CODIGO").AsString())));
    ED_NOMBRE->setText(QString::fromStdString(::AllTrim(t.FieldByName("NOMBRE").AsString())));
    ED_NIF->setText(QString::fromStdString(::AllTrim(t.FieldByName("NIF").AsString())));
    ED_PUNTOS->setText(QString::number(actuales));
    ED_ANADIR->setText(QString::number(ganados));
    ED_RESTANTES->setText(QString::number(actuales + ganados));
    ED_TARJETA->setFocus();
}

void TF_APuntos::Erroneo()
{
    MD()->MessageDlg(kClienteErroneo, platform::qt::mtCustom, platform::qt::mbOK);
    for (QLineEdit* e : {ED_TARJETA, ED_CODIGO, ED_NOMBRE, ED_NIF}) e->clear();
    // The 0 in ED_ANADIR matters: Aceptar() takes it as nothing to add, so points worked out for
    // an earlier client are not written after a failed look-up.
    for (QLineEdit* e : {ED_PUNTOS, ED_ANADIR, ED_RESTANTES}) e->setText(QStringLiteral("0"));
    ED_TARJETA->setFocus();
}

void TF_APuntos::Busqueda()
{
    if (!abierta_) return;
    if (clientes().IsEmpty()) {
        MD()->MessageDlg(kClientesVacia, platform::qt::mtCustom, platform::qt::mbOK);
        return;
    }
    const QString tarjeta = BuscarTarjetaCliente(this);
    if (tarjeta.isEmpty()) {
        Erroneo();
        return;
    }
    BuscarTarjeta(tarjeta);
}

void TF_APuntos::Aceptar()
{
    const QString anadir = ED_ANADIR->text().trimmed();
    // An empty box means no look-up yet, and 0 nothing to add; in both cases the form just closes.
    // SumarPuntos() gets no card, so it works on the record where the look-up left the table.
    if (abierta_ && !anadir.isEmpty() && anadir != QStringLiteral("0")) {
        if (!SumarPuntos(clientes(), anadir.toLongLong()))
            MD()->MessageDlg(kOperacionFallida, platform::qt::mtCustom, platform::qt::mbOK);
    }
    close();
}

void TF_APuntos::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();  // the look-up runs when the key is released
        return;
    }
    // KeypadModifier limits this to the plus of the numeric pad.
    if (e->key() == Qt::Key_Plus && (e->modifiers() & Qt::KeypadModifier)) {
        Aceptar();
        return;
    }
    if (e->key() == Qt::Key_F10) {
        Busqueda();
        return;
    }
    TFormBase::keyPressEvent(e);
}

void TF_APuntos::keyReleaseEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !ED_TARJETA->text().trimmed().isEmpty()) {
        BuscarTarjeta(ED_TARJETA->text());
        return;
    }
    TFormBase::keyReleaseEvent(e);
}

bool TF_APuntos::eventFilter(QObject* o, QEvent* e)
{
    if (o == ED_TARJETA && e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !k->isAutoRepeat()) {
            keyReleaseEvent(k);
            // Taken here, so the same release does not also travel up to the form and start a
            // second look-up.
            return true;
        }
    }
    if (o == ED_TARJETA && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Plus && (k->modifiers() & Qt::KeypadModifier)) {
            Aceptar();
            return true;
        }
        // The card box takes digits and Backspace; other printing keys are dropped.
        const QString t = k->text();
        // Backspace and the control combinations carry no printing character and pass; 7 passes as
        // a digit, A is swallowed.
        if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit()) return true;
    }
    return TFormBase::eventFilter(o, e);
}

bool TF_APuntos::recordBeingEdited() const
{
    return abierta_ && datamodel::DM_TABLAS && clientes().State() == platform::DataSetState::Edit;
}

void TF_APuntos::closeEvent(QCloseEvent* e)
{
    TFormBase::closeEvent(e);
    // A refused close leaves the table open for the form that stays on screen; cerrada_ keeps a
    // repeated close, and the destructor, from closing it again.
    if (!e->isAccepted() || cerrada_) return;
    cerrada_ = true;
    platform::guarded([] { clientes().Close(); });
}

}  // namespace masters::forms
