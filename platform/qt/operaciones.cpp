// The application's operations marked from the event loop (see operaciones.h).
#include "platform/qt/operaciones.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QVariant>

#include "platform/core/events.h"

namespace platform::qt {

namespace {

class Marcador : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Timer: platform::beginOperation(); break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void MarcarOperaciones()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->property("vendaro_operaciones").toBool()) return;
    app->setProperty("vendaro_operaciones", true);
    app->installEventFilter(new Marcador(app));
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(app->thread()))
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, app, [] { platform::beginOperation(); });
}

}  // namespace platform::qt
