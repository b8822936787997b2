#include "shell/espera.h"

#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace shell {

namespace {
std::function<void(int)>& hook()
{
    static std::function<void(int)> h;
    return h;
}

// Timers and paints go on; keys and clicks wait in the queue until the wait is over.
void esperaReal(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
}  // namespace

void EsperaVisible(QWidget* widget, int ms)
{
    if (widget) widget->repaint();
    if (hook()) hook()(ms);
    else esperaReal(ms);
}

void SetEsperaHook(std::function<void(int ms)> h) { hook() = std::move(h); }

}  // namespace shell
