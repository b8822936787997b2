/*
 * Builds the tariff form, collects its choices into a CambioTarifa and hands that to
 * AplicarTarifa. The position of a checked radio button is itself the value stored, so the order
 * of the captions is part of the logic. Btn_aceptarClick is the centre: it validates from the
 * choices to the bounds, and a refusal leaves the form open for another try. Once AplicarTarifa
 * has been called the form closes, and closeEvent releases the article and family tables, as it
 * also does when the user just leaves.
 */
#include "masters/mtarifa.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "masters/botones.h"
#include "masters/cambiotarifa.h"
#include "masters/menu.h"
#include "masters/precios.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "shell/entertab.h"

namespace masters::forms {

using datamodel::DM_TABLAS;
using platform::qt::MD;

namespace {
// Position of the checked button, or -1 when the group has none checked, which callers must handle
// before using it as an index.
template <std::size_t N> int elegido(const std::array<QRadioButton*, N>& items)
{
    for (std::size_t i = 0; i < N; ++i)
        if (items[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

// Fills the caller's array with the new buttons, which Qt destroys with the group. The captions
// must number at least N, since they are read by position. Object names carry the index, so the
// first range button is "rango_0".
template <std::size_t N> QGroupBox* grupo(QWidget* parent, const char* name, const QString& title,
                                          std::array<QRadioButton*, N>& items, const QStringList& captions)
{
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    auto* v = new QVBoxLayout(g);
    for (std::size_t i = 0; i < N; ++i) {
        items[i] = new QRadioButton(captions[static_cast<int>(i)], g);
        items[i]->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(i));
        v->addWidget(items[i]);
    }
    return g;
}

// Yields six captions, exactly the size of Tarifas; Bases appends the cost price, which therefore
// has index 6.
QStringList precios()
{
    QStringList l;
    for (int k = 0; k <= 5; ++k) l << QStringLiteral("Precio de Venta %1").arg(k);
    return l;
}
}  // namespace

TM_Tarifa::TM_Tarifa(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("M_Tarifa"));
    setWindowTitle(Menu().ModoPrecios == "C"
                       ? QStringLiteral("Modificación de los Precios de Venta al Público (Importes Imp. Inc.)")
                       : QStringLiteral("Modificación de los Precios de Venta al Público (Importes Netos)"));
    buildWidgets();
    buildLayout();
    buildConnections();
    // Checking a button from code emits no clicked signal, so the state for "all" (bounds hidden
    // and empty) has to be set by hand here.
    rangoElegido(0);
}

TM_Tarifa::~TM_Tarifa() = default;

void TM_Tarifa::buildWidgets()
{
    RadioGroup1 = grupo(this, "RadioGroup1", QStringLiteral("Tarifa a Modificar"), Tarifas, precios());
    RadioGroup2 = grupo(this, "RadioGroup2", QStringLiteral("Valor Inicial"), Bases,
                        precios() << QStringLiteral("Precio de Costo"));
    RadioGroup3 = grupo(this, "RadioGroup3", QStringLiteral("Tipo de Operación"), Operaciones,
                        {QStringLiteral("Aumentar Tarifa"), QStringLiteral("Disminuir  Tarifa")});
    rango = grupo(this, "rango", QStringLiteral("Rango /Selección"), Rangos,
                  {QStringLiteral("&Todos"), QStringLiteral("Por &Familias"), QStringLiteral("Por &Códigos"),
                   QStringLiteral("Por &Referencia Pr.")});
    // The only group that starts with a choice; the other three start with none, so the user must
    // pick each of them before the change can run.
    Rangos[0]->setChecked(true);
    Valor = new QLineEdit(this);
    Valor->setObjectName(QStringLiteral("Valor"));
    // The comma counts as a character: "2,5" and "100" fit, "12,5" does not.
    Valor->setMaxLength(3);
    pn_rango = new QWidget(this);
    pn_rango->setObjectName(QStringLiteral("pn_rango"));
    V_inicial = new QLineEdit(pn_rango);
    V_inicial->setObjectName(QStringLiteral("V_inicial"));
    v_final = new QLineEdit(pn_rango);
    v_final->setObjectName(QStringLiteral("v_final"));
    for (QLineEdit* e : {Valor, V_inicial, v_final}) e->setProperty(shell::kGuardaEnter, true);
    grealizado = new QProgressBar(this);
    grealizado->setObjectName(QStringLiteral("grealizado"));
    // A range of 0 to 0 would make Qt show its busy animation; 0 to 1 at value 0 is an empty bar
    // until the first progress call brings the real total.
    grealizado->setRange(0, 1);
    grealizado->setValue(0);
    grealizado->setTextVisible(true);
    btn_aceptar = BotonTecla(this, "btn_aceptar", QStringLiteral("&Comenzar"));
    btn_salir = BotonTecla(this, "btn_salir", QStringLiteral("&Salir"));
}

void TM_Tarifa::buildLayout()
{
    auto* bounds = new QHBoxLayout(pn_rango);
    bounds->addWidget(new QLabel(QStringLiteral("Desde :"), pn_rango));
    bounds->addWidget(V_inicial);
    bounds->addWidget(new QLabel(QStringLiteral("Hasta :"), pn_rango));
    bounds->addWidget(v_final);
    auto* percent = new QHBoxLayout;
    percent->addWidget(new QLabel(QStringLiteral("Porcentaje a aplicar :"), this));
    percent->addWidget(Valor);
    percent->addWidget(new QLabel(QStringLiteral("%"), this));
    auto* g = new QGridLayout;
    g->addWidget(RadioGroup1, 0, 0, 2, 1);
    g->addWidget(RadioGroup2, 0, 1, 2, 1);
    g->addWidget(RadioGroup3, 0, 2);
    g->addLayout(percent, 1, 2);
    g->addWidget(rango, 2, 0);
    g->addWidget(pn_rango, 2, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_aceptar);
    buttons->addWidget(btn_salir);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(grealizado);
    v->addLayout(buttons);
}

void TM_Tarifa::buildConnections()
{
    for (QGroupBox* g : {RadioGroup1, RadioGroup2, RadioGroup3})
        for (QRadioButton* r : g->findChildren<QRadioButton*>())
            connect(r, &QRadioButton::clicked, this, [this] { Valor->setFocus(); });
    for (int i = 0; i < 4; ++i) connect(Rangos[i], &QRadioButton::clicked, this, [this, i] { rangoElegido(i); });
    for (QLineEdit* e : {Valor, V_inicial, v_final}) e->installEventFilter(this);
    connect(btn_aceptar, &QPushButton::clicked, this, [this] { Btn_aceptarClick(); });
    connect(btn_salir, &QPushButton::clicked, this, [this] { Btn_salirClick(); });
}

// With no button checked, -1 becomes 0, the whole table.
int TM_Tarifa::rangoActual() const { return std::max(0, elegido(Rangos)); }

// Runs on every click of a range button, even the one already checked, and empties both bounds, so
// a value typed for one kind is never taken for another.
void TM_Tarifa::rangoElegido(int kind)
{
    // Maximum length by range kind: 3 characters for families, 6 for codes, 13 for references.
    // Entry 0 is not applied, as the boxes are hidden then.
    static const int kAnchos[] = {0, 3, 6, 13};
    pn_rango->setVisible(kind != 0);
    for (QLineEdit* e : {V_inicial, v_final}) {
        e->clear();
        if (kind != 0) e->setMaxLength(kAnchos[kind]);
    }
}

bool TM_Tarifa::eventFilter(QObject* watched, QEvent* e)
{
    // Digits, comma and Backspace only (a point becomes a comma), but any key for references.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || e->type() != QEvent::KeyPress || rangoActual() == 3) return TFormBase::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    // Backspace and the arrows give no printable text, and Ctrl or Alt combinations are shortcuts,
    // so these all go on to normal handling instead of being swallowed below.
    if (t.size() != 1 || !t.at(0).isPrint() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return TFormBase::eventFilter(watched, e);
    const QChar c = t.at(0);
    if (c == QLatin1Char('.')) {
        // Inserting through the box replaces any selection and respects its maximum length, as
        // typing would; returning true then keeps the point itself out.
        box->insert(QStringLiteral(","));
        return true;
    }
    // True swallows the key; false lets the box receive it.
    return !(c.isDigit() || c == QLatin1Char(','));
}

void TM_Tarifa::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        Btn_aceptarClick();
        return;
    }
    TFormBase::keyPressEvent(e);
}

void TM_Tarifa::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    Valor->setFocus();
}

// The focus moves after the message, so the user returns to the box to correct. Being void, it
// lets callers refuse and leave in a single return statement.
void TM_Tarifa::rechazar(const QString& text, QWidget* focus)
{
    MD()->MessageDlg(text, platform::qt::mtError, platform::qt::mbOK);
    if (focus) focus->setFocus();
}

void TM_Tarifa::Btn_aceptarClick()
{
    CambioTarifa c;
    c.tarifa = elegido(Tarifas);
    c.base = elegido(Bases);
    const int operacion = elegido(Operaciones);
    if (c.tarifa < 0)
        return rechazar(QStringLiteral("Tarifa no seleccionada :\rDebe seleccionar la Tarifa a Modificar."), Valor);
    if (c.base < 0) return rechazar(QStringLiteral("Tarifa no seleccionada :\rDebe seleccionar el Valor Inicial."), Valor);
    if (operacion < 0)
        return rechazar(QStringLiteral("Operación no seleccionada :\rDebe seleccionar el Tipo de Operación "
                                       "(Aumentar/Disminuir)."),
                        Valor);
    // The percentage is read before anything is opened: a text that is no number changes nothing.
    const std::optional<double> porcentaje = LeerNumero(AAnsi(Valor->text()));
    if (!porcentaje)
        return rechazar(QStringLiteral("Porcentaje incorrecto :\rEl Porcentaje a aplicar debe ser un número."), Valor);
    c.bajar = operacion == 1;
    c.porcentaje = *porcentaje;
    // The cast needs the enumerators of Rango to keep the order of the Rangos buttons.
    c.rango = static_cast<CambioTarifa::Rango>(rangoActual());
    c.conImpuestos = Menu().ModoPrecios == "C";
    // An empty bound takes its default, written back into the box so that the user sees the limits
    // used. With "all" the bounds are not read.
    if (c.rango != CambioTarifa::Rango::Todos) {
        if (V_inicial->text().isEmpty()) V_inicial->setText(QString::fromStdString(DesdePorDefecto()));
        if (v_final->text().isEmpty()) v_final->setText(QString::fromStdString(HastaPorDefecto(c.rango)));
        c.desde = AAnsi(V_inicial->text());
        c.hasta = AAnsi(v_final->text());
    }
    // Three outcomes: no value when the bounds cannot be compared as numbers, true when Desde is
    // above Hasta, false when the range can be used.
    const std::optional<bool> invertido = RangoInvertido(c);
    if (!invertido)
        return rechazar(QStringLiteral("Valor incorrecto :\rEl valor Inicial (Desde) y el Final (Hasta) deben ser "
                                       "números."),
                        V_inicial);
    if (*invertido)
        return rechazar(QStringLiteral("Valor incorrecto :\rEl valor Inicial (Desde) no puede ser mayor que el "
                                       "Final (Hasta)."),
                        V_inicial);
    btn_aceptar->setEnabled(false);
    const bool hecho = AplicarTarifa(
        c, DM_TABLAS->TB_ARTICULOS, DM_TABLAS->TB_FAMILIAS, [](long long tipo) { return TasaIva(tipo).toDouble(); },
        [this](int hechos, int total) {
            // The maximum is set when the total first arrives and again only if it changes; a
            // total of 0 is skipped, which would otherwise start the busy animation.
            if (total > 0 && grealizado->maximum() != total) grealizado->setRange(0, total);
            grealizado->setValue(hechos);
        });
    if (!hecho)
        MD()->MessageDlg(QStringLiteral("Error de Bloqueo :\rLos ficheros no se pueden abrir en modo exclusivo.\r"
                                        "Algún usuario esta trabajando con la aplicación."),
                         platform::qt::mtError, platform::qt::mbOK);
    close();
}

// Each step has its own guard, so that trouble closing the articles need not keep the families
// open. Exclusive mode is switched off last, once the article table is closed: the table object
// belongs to DM_TABLAS and outlives this form, so the setting would otherwise remain for its next
// opening.
void TM_Tarifa::cerrarTablas()
{
    engine::TDvDbf& a = DM_TABLAS->TB_ARTICULOS;
    engine::TDvDbf& f = DM_TABLAS->TB_FAMILIAS;
    platform::guarded([&] { a.Close(); });
    platform::guarded([&] { f.Close(); });
    platform::guarded([&] { a.SetExclusive(false); });
}

void TM_Tarifa::closeEvent(QCloseEvent* e)
{
    cerrarTablas();
    TFormBase::closeEvent(e);
}

}  // namespace masters::forms
