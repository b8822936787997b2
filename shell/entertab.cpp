#include "shell/entertab.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>

namespace shell {

namespace {

// A box typed over a grid's cell: Enter there posts the cell, so the box lives inside the
// grid (its viewport), as the grids' own cell editors do.
bool SobreRejilla(const QWidget* edit)
{
    for (const QWidget* w = edit->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(w)) return true;
        if (w->isWindow()) break;
    }
    return false;
}

// The platform's file and input dialogs accept with Enter in their boxes (the name typed
// in a file dialog opens that file).
bool DialogoQueAcepta(const QWidget* edit)
{
    const QWidget* ventana = edit->window();
    return qobject_cast<const QFileDialog*>(ventana) || qobject_cast<const QInputDialog*>(ventana);
}

}  // namespace

bool EnterATab::CambiaEnter(const QObject* focus)
{
    const auto* edit = qobject_cast<const QLineEdit*>(focus);
    if (!edit || edit->property(kGuardaEnter).toBool()) return false;
    // The edit parts of spin, date and combo boxes belong to boxes that keep Enter.
    const QObject* owner = edit->parent();
    if (qobject_cast<const QAbstractSpinBox*>(owner) || qobject_cast<const QComboBox*>(owner)) return false;
    return !SobreRejilla(edit) && !DialogoQueAcepta(edit);
}

bool EnterATab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // The key reaches the focused box first and then its parents; only the first counts.
    if (watched != QApplication::focusWidget() || !CambiaEnter(watched)) return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, mods, QStringLiteral("\t"), key->isAutoRepeat());
    QCoreApplication::sendEvent(watched, &tab);
    return true;
}

void InstalarEnterATab()
{
    static EnterATab* filtro = nullptr;
    if (filtro) return;
    filtro = new EnterATab(qApp);
    qApp->installEventFilter(filtro);
}

}  // namespace shell
