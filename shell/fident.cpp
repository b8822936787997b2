/*
 * Runs the modal dialog that asks for the work date, stores a valid one in the shared menu state
 * and has its folders created. The text in the date field is the single source: the calendar
 * writes its pick back into the field as text, and Aceptar parses only that text. The calendar is
 * a panel inside the dialog that opens on request and hides when a day is picked or the focus
 * leaves it. AbrirFechaTrabajo wraps the dialog and reloads the year's record once it has gone.
 */
#include "shell/fident.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "shell/carpetasinicio.h"
#include "shell/ejercicio.h"
#include "shell/fechatrabajo.h"

namespace shell {

namespace forms {

namespace {

// Built with the same formatter as the calendar's pick in diaElegido, so both write the field in
// one format.
QString hoyTexto()
{
    const QDate d = QDate::currentDate();
    return QString::fromStdString(TextoFechaTrabajo(platform::encodeDate(d.year(), d.month(), d.day())));
}

// Counts the widget itself as inside. A null widget, which Qt reports when no control has the
// focus, gives false and so counts as outside. The walk up the parents is needed because the focus
// lands on child widgets of the calendar, not on the calendar itself.
bool dentroDe(const QWidget* w, const QWidget* padre)
{
    for (; w; w = w->parentWidget())
        if (w == padre) return true;
    return false;
}

}  // namespace

TFident::TFident(TMenuState& state, QWidget* parent) : TFormBase(parent), state_(state)
{
    setObjectName(QStringLiteral("TFident"));
    setWindowTitle(QStringLiteral("   * * *  Vendaro  * * * "));
    crearControles();
    colocarControles();
    conectarControles();
}

void TFident::crearControles()
{
    Fecha = new QLineEdit(this);
    Fecha->setObjectName(QStringLiteral("Fecha"));
    Fecha->setMaxLength(10);
    // Digits and "/" only; Backspace is not text and always passes.
    Fecha->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]*")), Fecha));
    Fecha->setStyleSheet(QStringLiteral("background-color: #FFFBF0"));  // cream
    btn_calendario = new QPushButton(QStringLiteral("..."), this);
    btn_calendario->setObjectName(QStringLiteral("btn_calendario"));
    btn_calendario->setToolTip(QStringLiteral("Activar el Calendario en la Pantalla"));
    btn_aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    btn_aceptar->setObjectName(QStringLiteral("btn_aceptar"));
    btn_aceptar->setToolTip(QStringLiteral("Aceptamos la Fecha introducida y volvemos a la aplicación"));
    btn_salir = new QPushButton(QStringLiteral("&Salir"), this);
    btn_salir->setObjectName(QStringLiteral("btn_salir"));
    btn_salir->setToolTip(QStringLiteral("Abandonar este módulo"));
    // Enter is handled in keyPressEvent; an auto-default button in a dialog would answer it too.
    for (QPushButton* b : {btn_calendario, btn_aceptar, btn_salir}) b->setAutoDefault(false);
    imagen_ = new QLabel(this);
    imagen_->setObjectName(QStringLiteral("Image1"));
    v_calendario = new QCalendarWidget(this);
    v_calendario->setObjectName(QStringLiteral("v_calendario"));
    v_calendario->hide();
}

void TFident::colocarControles()
{
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Fecha Trabajo"), this));
    fila->addWidget(Fecha);
    fila->addWidget(btn_calendario);
    auto* botones = new QHBoxLayout;
    botones->addWidget(btn_aceptar);
    botones->addWidget(btn_salir);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(imagen_);
    todo->addLayout(fila);
    todo->addWidget(v_calendario);
    todo->addLayout(botones);
    // Enter in the date field moves on to the accept button.
    setTabOrder(Fecha, btn_aceptar);
    setTabOrder(btn_aceptar, btn_salir);
    setTabOrder(btn_salir, btn_calendario);
}

void TFident::conectarControles()
{
    connect(btn_aceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(btn_salir, &QPushButton::clicked, this, [this] { close(); });
    connect(btn_calendario, &QPushButton::clicked, this, [this] { MostrarCalendario(); });
    connect(v_calendario, &QCalendarWidget::activated, this, [this](QDate d) { diaElegido(d); });
    // This signal covers the whole application, so focoCambiado also hears of moves that have
    // nothing to do with the calendar and must filter them.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* a, QWidget* b) { focoCambiado(a, b); });
}

// The field starts on today's date, not on the work date held in state_; that one is shown only
// after Aceptar refuses a text.
void TFident::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    Fecha->setText(hoyTexto());
    Fecha->setFocus();
}

// The form sees the keys first: Enter that reaches it accepts, F10 in the date field opens
// the calendar, Esc leaves.
void TFident::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (dentroDe(focusWidget(), v_calendario)) break;  // the calendar's own Enter picks the day
        Aceptar();
        return;
    case Qt::Key_F10:
        // F10 is consumed wherever the focus is, but opens the calendar only from the date field.
        if (focusWidget() == Fecha) MostrarCalendario();
        return;
    default: break;
    }
    TFormBase::keyPressEvent(e);
}

void TFident::MostrarCalendario()
{
    // A text that does not parse leaves the calendar on its previous selection, and it opens all
    // the same.
    if (const auto f = LeerFechaTrabajo(Fecha->text().toStdString())) {
        int y = 0, m = 0, d = 0;
        platform::decodeDate(*f, y, m, d);
        v_calendario->setSelectedDate(QDate(y, m, d));
    }
    // Shown before it is focused, because a hidden widget cannot take the focus; without the focus
    // inside, focoCambiado would never see it leave.
    v_calendario->show();
    v_calendario->setFocus();
}

// Reached by a double click or Enter on a day, not by moving the selection. It changes only the
// text; the work date itself waits for Aceptar.
void TFident::diaElegido(const QDate& dia)
{
    Fecha->setText(QString::fromStdString(TextoFechaTrabajo(platform::encodeDate(dia.year(), dia.month(), dia.day()))));
    ocultarCalendario();
}

void TFident::focoCambiado(QWidget* antes, QWidget* ahora)
{
    if (ocultando_ || !v_calendario->isVisible()) return;
    // Both ends are checked, so moving between the calendar's own controls, say from the days to
    // the year, keeps it open.
    if (dentroDe(antes, v_calendario) && !dentroDe(ahora, v_calendario)) ocultarCalendario();
}

// Hiding the panel while it holds the focus makes Qt move the focus, which calls focoCambiado
// again; the flag stops that call from starting a second hide inside this one.
void TFident::ocultarCalendario()
{
    ocultando_ = true;
    v_calendario->hide();
    Fecha->setFocus();
    ocultando_ = false;
}

void TFident::Aceptar()
{
    using platform::qt::MD;
    const auto fecha = LeerFechaTrabajo(Fecha->text().toStdString());
    if (!fecha) {
        MD()->MessageDlg(QString::fromStdString(FechaIncorrectaText()), platform::qt::mtError, platform::qt::mbOK);
        Fecha->setText(QString::fromStdString(TextoFechaTrabajo(state_.FechaTrabajo)));
        Fecha->setFocus();
        return;
    }
    // Set before the folders are made, since CrearCarpetasFecha is given only state_ to work from.
    PonerFechaTrabajo(state_, *fecha);
    // A folder that cannot be made is reported and the dialog stays open; the date set
    // above keeps its new value.
    bool hecho = false;
    // hecho turns true only in the last statement, so an exception on the way leaves it false. A
    // true result from CrearCarpetasFecha is no failure: it adds a warning and the dialog still
    // closes.
    platform::guarded([&] {
        if (CrearCarpetasFecha(state_))
            MD()->MessageDlg(QString::fromStdString(AvisoNuevoAnoText()), platform::qt::mtWarning, platform::qt::mbOK);
        hecho = true;
    });
    if (hecho) accept();
}

}  // namespace forms

// The reload is needed even after leaving with Salir, because an earlier Aceptar may have changed
// the date and then failed on the folders. The dialog is local to the try block, so it is
// destroyed before either reload.
void AbrirFechaTrabajo(TMenuState& state, QWidget* parent)
{
    try {
        forms::TFident dialogo(state, parent);
        dialogo.exec();
    } catch (...) {
        RecargarEjercicio(state, false);
        throw;
    }
    RecargarEjercicio(state, false);
}

}  // namespace shell
