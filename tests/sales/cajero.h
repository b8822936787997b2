#pragma once
// What the cashier sees of a sale screen, as the cashier tests check it: a new sale opened
// by keys, a panel drawn whole and above everything else, and boxes and labels whose text
// fits the room they are given.
#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>

#include "platform/core/events.h"
#include "platform/qt/appstyle.h"
#include "tests/sales/surtido.h"

namespace salestest {

// The tones the screen sounds while this lives, by frequency (sound off in the tests).
struct Tonos {
    std::vector<unsigned> oidos;
    Tonos()
    {
        platform::setBeepHook([this](unsigned f, int) { oidos.push_back(f); });
    }
    ~Tonos() { platform::setBeepHook(nullptr); }
    Tonos(const Tonos&) = delete;
    Tonos& operator=(const Tonos&) = delete;
};

// The look the program gives itself at start (style, font, style sheet): the screens are
// measured as the cashier sees them.
inline void EstiloDelPrograma() { platform::qt::applyApplicationStyle(*qApp); }

// F2 and the operator (the settings' own); on the credit screen the cash client 0.
inline void NuevaVenta(TfVenta& v)
{
    QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
    if (QApplication::focusWidget() == static_cast<QWidget*>(pv::operador(v))) Teclear(QString());
    if (pv::cliente(v)) {
        pv::cliente(v)->selectAll();
        Teclear(QStringLiteral("0"));
    }
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
}

// A panel of the screen shown at a size that holds its text, every point of it showing the
// panel itself (no other control drawn over it).
inline bool PanelEncima(TfVenta& v, QWidget* panel, QString& porque)
{
    QCoreApplication::processEvents();
    if (!panel->isVisible()) return porque = QStringLiteral("hidden"), false;
    const QRect g(panel->mapTo(&v, QPoint(0, 0)), panel->size());
    if (g.width() <= 0 || g.height() <= 0) return porque = QStringLiteral("empty geometry"), false;
    if (!v.rect().contains(g)) return porque = QStringLiteral("outside the window"), false;
    const QSize minimo = panel->minimumSizeHint();
    if (g.width() < minimo.width() || g.height() < minimo.height())
        return porque = QStringLiteral("smaller than its content"), false;
    for (QLabel* l : panel->findChildren<QLabel*>()) {
        const QRect texto = l->fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft, l->text());
        if (texto.width() > l->contentsRect().width() || texto.height() > l->contentsRect().height())
            return porque = QStringLiteral("text cut: ") + l->text(), false;
    }
    for (const QPoint p : {g.center(), g.topLeft() + QPoint(3, 3), g.bottomRight() - QPoint(3, 3),
                           QPoint(g.left() + 3, g.bottom() - 3), QPoint(g.right() - 3, g.top() + 3)}) {
        QWidget* arriba = v.childAt(p);
        if (arriba != panel && !panel->isAncestorOf(arriba))
            return porque = QStringLiteral("covered by ") + (arriba ? arriba->objectName() : QStringLiteral("nothing")),
                   false;
    }
    return true;
}

// The room a line edit gives its text: its contents less the style's frame, the text
// margins and the two pixels each side that a line edit keeps.
inline int SitioTexto(const QLineEdit& e)
{
    QStyleOptionFrame o;
    o.initFrom(&e);
    o.rect = e.rect();
    o.lineWidth = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, &e) : 0;
    o.midLineWidth = 0;
    o.state |= QStyle::State_Sunken;
    const QRect r = e.style()->subElementRect(QStyle::SE_LineEditContents, &o, &e);
    const QMargins tm = e.textMargins();
    return r.width() - tm.left() - tm.right() - 4;
}

inline int SitioTexto(const QLabel& l) { return l.contentsRect().width() - 2 * std::max(0, l.margin()); }

// Every visible line edit and one-line label of the screen whose text, or the longest value
// given for it by name, does not fit: "name: text (needs / has)".
inline QStringList Recortados(TfVenta& v, const std::map<QString, QString>& masLargos)
{
    QCoreApplication::processEvents();
    QStringList malos;
    auto mira = [&](QWidget* w, const QString& texto, int sitio) {
        if (texto.isEmpty() || texto.contains(QLatin1Char('\n'))) return;
        const int hace = w->fontMetrics().horizontalAdvance(texto);
        if (hace > sitio)
            malos << QStringLiteral("%1: \"%2\" (%3 / %4 in %5, min %6)")
                         .arg(w->objectName(), texto)
                         .arg(hace)
                         .arg(sitio)
                         .arg(w->width())
                         .arg(w->minimumWidth());
    };
    for (QLineEdit* e : v.findChildren<QLineEdit*>()) {
        if (!e->isVisible()) continue;
        mira(e, e->text(), SitioTexto(*e));
        if (auto m = masLargos.find(e->objectName()); m != masLargos.end()) mira(e, m->second, SitioTexto(*e));
    }
    for (QLabel* l : v.findChildren<QLabel*>()) {
        if (!l->isVisible() || l->wordWrap() || qobject_cast<QLineEdit*>(l->parentWidget())) continue;
        mira(l, l->text(), SitioTexto(*l));
        if (auto m = masLargos.find(l->objectName()); m != masLargos.end()) mira(l, m->second, SitioTexto(*l));
    }
    return malos;
}

// The line grid's rows top first, each as its reference ("" for the line being typed).
inline QStringList FilasDeLaRejilla(TfVenta& v)
{
    QStringList refs;
    QAbstractItemModel* m = pv::rejilla(v)->model();
    for (int r = 0; r < m->rowCount(); ++r) refs << m->index(r, 1).data().toString().trimmed();
    return refs;
}

// A picture of the screen for a person to look at, when VENDARO_CAPTURAS names a folder.
inline void Captura(TfVenta& v, const QString& nombre)
{
    const QByteArray carpeta = qgetenv("VENDARO_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QCoreApplication::processEvents();
    v.grab().save(QString::fromLocal8Bit(carpeta) + QLatin1Char('/') + nombre + QStringLiteral(".png"));
}

}  // namespace salestest
