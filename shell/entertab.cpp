#include "shell/entertab.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace shell {

bool EnterATab::CambiaEnter(const QObject* focus)
{
    const auto* edit = qobject_cast<const QLineEdit*>(focus);
    if (!edit || edit->property(kGuardaEnter).toBool()) return false;
    // The edit parts of spin, date and combo boxes belong to boxes that keep Enter.
    const QObject* owner = edit->parent();
    return !qobject_cast<const QAbstractSpinBox*>(owner) && !qobject_cast<const QComboBox*>(owner);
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
