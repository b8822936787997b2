// The main window's keys (seen before the focused control's own handling) and its closing:
// the leave question and the optional power-off.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/qt/messagebox.h"
#include "shell/fmenu.h"
#include "shell/menutabla.h"
#include "shell/programas.h"

namespace shell {

namespace {
constexpr const char* kTitulo = "VENDARO_LOCAL";

bool preguntar(const char* texto)
{
    return platform::qt::MD()->MessageCaption(QString::fromUtf8(texto), QString::fromUtf8(kTitulo),
                                              platform::qt::mtConfirmation,
                                              platform::qt::mbYes | platform::qt::mbNo) == platform::qt::mrYes;
}
}  // namespace

bool TfMenu::subBotonConFoco() const
{
    // The window's own focus: the sub-button focused last, even while another window is active.
    for (QPushButton* b : sbtn_)
        if (focusWidget() == b) return true;
    return false;
}

bool TfMenu::eventFilter(QObject* watched, QEvent* event)
{
    // The version label hides its panel as the picture beside it does.
    if (event->type() == QEvent::MouseButtonPress && watched == static_cast<QObject*>(version_)) {
        Image2Click();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this) return false;
    return teclaPrevia(static_cast<QKeyEvent*>(event));
}

// True when the key was the window's own and goes no further.
bool TfMenu::teclaPrevia(QKeyEvent* k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (k->key() == Qt::Key_C && mods == Qt::ControlModifier) {
        BTN_CAJAClick();
        return true;
    }
    if (k->key() == Qt::Key_I && mods == (Qt::ControlModifier | Qt::AltModifier)) {
        ImportacionXLS();
        return true;
    }
    if (k->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        if (!subBotonConFoco()) {
            close();
        } else if (Seccion >= 1 && Seccion <= kSeccionInformacion) {
            seccionBoton(Seccion)->setFocus();
        }
        return true;
    }
    return false;
}

void TfMenu::closeEvent(QCloseEvent* e)
{
    if (!preguntar("¿Desea Abandonar la aplicación?.")) {
        e->ignore();
        return;
    }
    if (OpcionesGenerales.Si(Opcion::Apagar) && preguntar("Desea apagar el equipo?.")) {
        std::string motivo;
        if (!ApagarEquipo(motivo))
            platform::qt::MD()->MessageCaption(
                QStringLiteral("No se ha podido apagar el equipo.\r") + QString::fromStdString(motivo),
                QString::fromUtf8(kTitulo), platform::qt::mtError, platform::qt::mbOK);
    }
    timer1_->stop();
    timer2_->stop();
    e->accept();
}

}  // namespace shell
