/*
 * Lets the user take points off a client's balance in two modes. In normal mode the data panel is
 * disabled and F10 asks for a card, finds the client and switches to discount mode; there each
 * change in the box recomputes the remaining balance, and F5 or F6 leads back to normal mode. The
 * flag descuento_ holds the mode and abiertas_ tells whether the tables can be used, and the
 * handlers test them before touching a record. The tables are closed once, on an accepted close or
 * in the destructor, with cerradas_ as the guard.
 */
#include "masters/ffpuntos.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "masters/botones.h"
#include "masters/filtros.h"
#include "masters/puntosclientes.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"

namespace masters::forms {

using platform::qt::MD;

namespace {

const QString kErrorApertura = QStringLiteral("Se ha producido un Error :\rNo se puede abrir el fichero de Clientes.");

// A function and not a stored reference, so DM_TABLAS is read at the time of each call and not
// while the program's globals are being initialised.
engine::TDvDbf& clientes() { return datamodel::DM_TABLAS->TB_CLIENTES; }
engine::TDvDbf& fpagos() { return datamodel::DM_TABLAS->TB_FPAGOS; }

QString campo(const char* nombre) { return QString::fromStdString(::AllTrim(clientes().FieldByName(nombre).AsString())); }

}  // namespace

TF_Puntos::TF_Puntos(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("F_Puntos"));
    setWindowTitle(QStringLiteral(" Control de Puntos - Clientes"));
    buildWidgets();
    buildLayout();
    buildConnections();
    ED_DESCONTAR->clear();
    // The text signal is already connected, but abiertas_ is still false, so Restantes returns
    // without reading a table that may not be open yet.
    ED_RESTANTES->setText(QStringLiteral("0"));
    try {
        for (engine::TDvDbf* t : {&fpagos(), &clientes()}) {
            // A table that is already open is left as it is; the setting for deleted records is
            // made before Open and only on tables opened here.
            if (!t->Active()) {
                t->SetHideDeletedRecs(true);
                t->Open();
            }
        }
        // The order by tag Datos_c3 counts as part of opening, because onSearch looks the card up
        // with FindExact in that order. If the tag cannot be set, the form behaves as if the table
        // were closed.
        abiertas_ = fpagos().Active() && clientes().Active() && clientes().SetOrderToTag("Datos_c3");
    } catch (...) {
        // The form is still built after a failure, but with this flag false onSearch and Restantes
        // do nothing, so discount mode cannot be entered.
        abiertas_ = false;
    }
    // Normal writes the status label, so it has to run before the error text is put there.
    Normal();
    if (!abiertas_) {
        MD()->MessageDlg(kErrorApertura, platform::qt::mtCustom, platform::qt::mbOK);
        StatusDerecha->setText(QStringLiteral(" Error: Tabla cerrada"));
    }
}

TF_Puntos::~TF_Puntos() { cerrarTablas(); }

void TF_Puntos::buildWidgets()
{
    PN_DATOS = new QWidget(this);
    PN_DATOS->setObjectName(QStringLiteral("PN_DATOS"));
    auto caja = [this](const char* name) {
        auto* e = new QLineEdit(PN_DATOS);
        e->setObjectName(QString::fromLatin1(name));
        // The boxes show data only; without focus they are also skipped by the Tab key, which
        // leaves ED_DESCONTAR as the one box to type in.
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    ED_CODIGO = caja("ED_CODIGO");
    ED_NOMBRE = caja("ED_NOMBRE");
    ED_DPTO = caja("ED_DPTO");
    ED_DOMICILIO = caja("ED_DOMICILIO");
    ED_LOCALIDAD = caja("ED_LOCALIDAD");
    ED_TELEFONO = caja("ED_TELEFONO");
    ED_FAX = caja("ED_FAX");
    ED_NIF = caja("ED_NIF");
    ED_CODPOSTAL = caja("ED_CODPOSTAL");
    ED_PROVINCIA = caja("ED_PROVINCIA");
    ED_TARJETA = caja("ED_TARJETA");
    ED_PUNTOS = caja("ED_PUNTOS");
    ED_RESTANTES = caja("ED_RESTANTES");
    ED_DESCONTAR = new QLineEdit(PN_DATOS);
    ED_DESCONTAR->setObjectName(QStringLiteral("ED_DESCONTAR"));
    // The minus sign is allowed so that a negative discount can add points: -20 raises a balance
    // of 100 to 120.
    new TFiltroTeclas(ED_DESCONTAR, TFiltroTeclas::Digitos() + QStringLiteral("-"));
    BTN_F5 = BotonTecla(this, "BTN_F5", QStringLiteral("[F5] Aceptar"), true);
    BTN_F6 = BotonTecla(this, "BTN_F6", QStringLiteral("[F6] Cancelar"), true);
    BTN_F10 = BotonTecla(this, "BTN_F10", QStringLiteral("[F10] Buscar"), true);
    BTN_ESC = BotonTecla(this, "BTN_ESC", QStringLiteral("[Esc] Salir"), true);
    StatusDerecha = new QLabel(this);
    StatusDerecha->setObjectName(QStringLiteral("StatusDerecha"));
}

void TF_Puntos::buildLayout()
{
    auto* datos = new QFormLayout(PN_DATOS);
    datos->addRow(QStringLiteral("Código :"), ED_CODIGO);
    datos->addRow(QStringLiteral("Nombre :"), ED_NOMBRE);
    datos->addRow(QStringLiteral("Dpto :"), ED_DPTO);
    datos->addRow(QStringLiteral("Domicilio :"), ED_DOMICILIO);
    datos->addRow(QStringLiteral("Localidad :"), ED_LOCALIDAD);
    datos->addRow(QStringLiteral("Teléfono :"), ED_TELEFONO);
    datos->addRow(QStringLiteral("Fax :"), ED_FAX);
    datos->addRow(QStringLiteral("C.I.F :"), ED_NIF);
    datos->addRow(QStringLiteral("Cod.Postal :"), ED_CODPOSTAL);
    datos->addRow(QStringLiteral("Provincia :"), ED_PROVINCIA);
    datos->addRow(QStringLiteral("Nº Tarjeta Puntos :"), ED_TARJETA);
    datos->addRow(QStringLiteral("Ptos acum. a la Fecha Actual"), ED_PUNTOS);
    datos->addRow(QStringLiteral("Ptos. a Descontar"), ED_DESCONTAR);
    datos->addRow(QStringLiteral("Ptos. Restantes"), ED_RESTANTES);
    auto* v = new QVBoxLayout(this);
    v->addWidget(PN_DATOS);
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {BTN_F5, BTN_F6, BTN_F10, BTN_ESC}) botones->addWidget(b);
    v->addLayout(botones);
    v->addWidget(StatusDerecha);
}

void TF_Puntos::buildConnections()
{
    connect(ED_DESCONTAR, &QLineEdit::textChanged, this, &TF_Puntos::Restantes);
    connect(BTN_F5, &QPushButton::clicked, this, &TF_Puntos::onAccept);
    connect(BTN_F6, &QPushButton::clicked, this, &TF_Puntos::onCancel);
    connect(BTN_F10, &QPushButton::clicked, this, &TF_Puntos::onSearch);
    connect(BTN_ESC, &QPushButton::clicked, this, &TF_Puntos::close);
}

void TF_Puntos::Normal()
{
    // The boxes are not cleared, so the last client stays on view, greyed out, until the next
    // search.
    descuento_ = false;
    StatusDerecha->setText(QStringLiteral(" Fichero en Modo Normal"));
    PN_DATOS->setEnabled(false);
    BTN_F10->setVisible(true);
    BTN_F5->setVisible(false);
    BTN_F6->setVisible(false);
}

void TF_Puntos::Descuento()
{
    descuento_ = true;
    StatusDerecha->setText(QStringLiteral(" Fichero en Modo Descuento de Puntos"));
    PN_DATOS->setEnabled(true);
    BTN_F10->setVisible(false);
    BTN_F5->setVisible(true);
    BTN_F6->setVisible(true);
    // The focus comes last because a widget inside a disabled panel cannot take it.
    ED_DESCONTAR->setFocus();
}

void TF_Puntos::Mostrar()
{
    ED_CODIGO->setText(campo("CODIGO"));
    ED_NOMBRE->setText(campo("NOMBRE"));
    ED_DPTO->setText(campo("DPTO"));
    ED_DOMICILIO->setText(campo("DOMICILIO"));
    ED_LOCALIDAD->setText(campo("LOCALIDAD"));
    ED_TELEFONO->setText(campo("TELEFONO"));
    ED_FAX->setText(campo("FAX"));
    ED_NIF->setText(campo("NIF"));
    ED_CODPOSTAL->setText(campo("CODPOSTAL"));
    ED_PROVINCIA->setText(campo("PROVINCIA"));
    ED_TARJETA->setText(campo("IDEM_PTOS"));
    ED_PUNTOS->setText(QString::number(clientes().FieldByName("PUNTOS").AsInteger()));
}

void TF_Puntos::Restantes()
{
    // An empty box leaves the balance as it is; a lone "-" is a number still being typed.
    const QString t = ED_DESCONTAR->text().trimmed();
    if (t == QStringLiteral("-") || !abiertas_) return;
    bool numero = false;
    // The conversion fails for an empty box, for text such as "5-" and for a number too large, and
    // the plain balance is then shown. With 120 points, "30" shows 90, "-30" shows 150 and ""
    // shows 120.
    const qlonglong puntos = t.toLongLong(&numero);
    const qlonglong saldo = clientes().IsEmpty() ? 0 : clientes().FieldByName("PUNTOS").AsInteger();
    ED_RESTANTES->setText(QString::number(numero ? saldo - puntos : saldo));
}

void TF_Puntos::onSearch()
{
    if (descuento_ || !abiertas_) return;
    ED_DESCONTAR->clear();
    // This must follow the clear, since clearing typed text fires Restantes, which would put the
    // balance of the previous client in this box.
    ED_RESTANTES->setText(QStringLiteral("0"));
    if (clientes().IsEmpty()) {
        MD()->MessageDlg(kClientesVacia, platform::qt::mtCustom, platform::qt::mbOK);
        return;
    }
    const QString tarjeta = BuscarTarjetaCliente(this);
    bool hallada = false;
    // An empty card, an exception and a card without a client all leave hallada false and end in
    // the same message.
    if (!tarjeta.isEmpty()) platform::guarded([&] { hallada = clientes().FindExact(tarjeta.toStdString()); });
    if (!hallada) {
        MD()->MessageDlg(kClienteErroneo, platform::qt::mtCustom, platform::qt::mbOK);
        return;
    }
    Mostrar();
    // The discount box was cleared while another record was current, so the balance has to be
    // worked out again for the client just found.
    Restantes();
    Descuento();
}

void TF_Puntos::onAccept()
{
    if (!descuento_) return;
    bool numero = false;
    const qlonglong puntos = ED_DESCONTAR->text().trimmed().toLongLong(&numero);
    // The typed number is a discount, so its sign is turned: 30 typed adds -30. Without a number
    // nothing is written and the mode simply ends.
    if (numero && !SumarPuntos(clientes(), -puntos))
        MD()->MessageDlg(kOperacionFallida, platform::qt::mtCustom, platform::qt::mbOK);
    // Read back from the table even after a failed write, so the box shows the balance the record
    // has and not the one expected.
    if (numero) ED_PUNTOS->setText(QString::number(clientes().FieldByName("PUNTOS").AsInteger()));
    Normal();
}

void TF_Puntos::onCancel()
{
    if (descuento_) Normal();
}

bool TF_Puntos::recordBeingEdited() const
{
    // The flags are tested first so that the state of a table is not asked for once this form has
    // closed it or when it never opened.
    if (!abiertas_ || cerradas_) return false;
    const platform::DataSetState s = clientes().State();
    return platform::isEditState(s);
}

void TF_Puntos::cerrarTablas()
{
    // The close event and the destructor both come here, so the second call must do nothing; the
    // data module may also be gone by the time the form is destroyed.
    if (cerradas_ || !datamodel::DM_TABLAS) return;
    cerradas_ = true;
    // Each Close has its own guard, so a failure on one table does not keep the other open.
    for (engine::TDvDbf* t : {&clientes(), &fpagos()}) platform::guarded([t] { t->Close(); });
}

void TF_Puntos::closeEvent(QCloseEvent* e)
{
    // The base decides first whether the form may close. If it refuses, the form stays on screen
    // and still needs its tables.
    TFormBase::closeEvent(e);
    if (e->isAccepted()) cerrarTablas();
}

}  // namespace masters::forms
