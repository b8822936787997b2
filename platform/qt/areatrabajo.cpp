#include "platform/qt/areatrabajo.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace platform::qt {

namespace {

// Room for the title bar and borders the window manager adds round a window, with a little
// to spare (managers and themes differ), and where the window's own area starts inside it.
constexpr int kMarcoAncho = 8;
constexpr int kMarcoAlto = 36;
constexpr int kTitulo = 24;

class Limite : public QObject {
public:
    explicit Limite(QObject* parent) : QObject(parent) {}
    QRect area;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isWindow()) return false;
        const Qt::WindowType tipo = w->windowType();
        if (tipo == Qt::Popup || tipo == Qt::ToolTip || tipo == Qt::Desktop || tipo == Qt::SubWindow) return false;
        // The window that fills the area is already where it belongs.
        if (w->geometry() == area) return false;
        const bool marco = !w->windowFlags().testFlag(Qt::FramelessWindowHint);
        const QSize libre = area.size() - (marco ? QSize(kMarcoAncho, kMarcoAlto) : QSize());
        if (w->width() > libre.width() || w->height() > libre.height()) {
            w->setMaximumSize(w->maximumSize().boundedTo(libre));
            w->resize(w->size().boundedTo(libre));
        }
        // Centred with its frame. The window is placed by its own area, below the room kept for
        // the title bar: the manager keeps a window's own area where it is asked for and builds
        // its frame round it, framed already or not. What Qt knows of the frame is not used: at
        // the first showing the window is not framed yet, and later what Qt read of the frame
        // may be one from before the manager had finished it.
        const QSize conMarco = w->size() + (marco ? QSize(kMarcoAncho, kMarcoAlto) : QSize());
        QPoint p(area.left() + std::max(0, (area.width() - conMarco.width()) / 2),
                 area.top() + std::max(0, (area.height() - conMarco.height()) / 2));
        if (marco) p += QPoint(kMarcoAncho / 2, kTitulo);
        w->setGeometry(QRect(p, w->size()));
        return false;
    }
};

}  // namespace

QRect AreaCentrada(QSize tamano)
{
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    const QRect libre = pantalla ? pantalla->availableGeometry() : QRect(QPoint(0, 0), tamano);
    QRect r(QPoint(0, 0), tamano.boundedTo(libre.size()));
    r.moveCenter(libre.center());
    return r;
}

namespace {
Limite* limite = nullptr;
}  // namespace

bool VentanasLimitadas() { return limite != nullptr; }

void LimitarVentanas(const QRect& area)
{
    if (!limite) {
        limite = new Limite(qApp);
        qApp->installEventFilter(limite);
    }
    limite->area = area;
}

}  // namespace platform::qt
