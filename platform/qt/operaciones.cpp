// The application's operations marked from the event loop (see operaciones.h).
#include "platform/qt/operaciones.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <QVariant>

#include "platform/core/diskfull.h"
#include "platform/core/events.h"

namespace platform::qt {

namespace {

// The loop running in the calling thread; a modal box or form shown with exec() runs one
// deeper than the loop that showed it.
int profundidad()
{
    QThread* hilo = QThread::currentThread();
    return hilo ? hilo->loopLevel() : 0;
}

class Marcador : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A full disk an earlier action met is not the cause of this one's error.
            platform::userActionAt(profundidad());
            platform::beginOperation();
            break;
        case QEvent::ShortcutOverride:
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
    platform::setLoopDepthHook(&profundidad);
    app->installEventFilter(new Marcador(app));
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(app->thread()))
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, app, [] { platform::beginOperation(); });
}

}  // namespace platform::qt
