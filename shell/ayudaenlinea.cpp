/*
 * Switches tool-tips off by installing one application-wide event filter and on again by deleting
 * it; the guarded pointer to the filter is the only state.
 */
#include "shell/ayudaenlinea.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace shell {

namespace {

// Swallows every tool-tip request before any widget sees it.
class SinAyuda : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::ToolTip; }
};

QPointer<SinAyuda> g_filtro;

}  // namespace

void AyudaEnLinea(bool activada)
{
    if (activada) {
        // Destroying the filter uninstalls it and clears the QPointer.
        delete g_filtro.data();
        return;
    }
    // A repeated "off" must not add a second filter.
    if (g_filtro || !qApp) return;
    g_filtro = new SinAyuda(qApp);
    qApp->installEventFilter(g_filtro);
}

bool AyudaEnLineaActivada() { return g_filtro.isNull(); }

}  // namespace shell
