/*
 * Measures the widgets of a shown window and reports, as lines of text, what does not fit.
 * Recortes is the way in: it compares the window's frame with the screen, then walks the visible
 * children, leaves out the inner parts of composite controls, and hands each control to the check
 * for its type. The checks append to one shared list, so an empty result means nothing was found.
 * Sizes are read as they stand at the call, so the window must be shown and its layouts settled
 * first.
 */
#include "tests/shell/encaje.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

namespace shelltest {

namespace {

// Longest boxes judged by their field's width; longer ones scroll their text as it is typed.
constexpr int kAnchoCampoJuzgado = 20;
// Rows of a grid or list looked at.
constexpr int kFilasMiradas = 200;

// Names a control in a message by its object name, or its class when it has none, plus up to 40
// characters of its caption on one line. An unnamed push button reading Aceptar comes out as
// QPushButton "Aceptar".
QString nombre(const QWidget* w)
{
    QString n = w->objectName();
    if (n.isEmpty()) n = QString::fromLatin1(w->metaObject()->className());
    QString t;
    if (const auto* l = qobject_cast<const QLabel*>(w)) t = l->text();
    else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) t = b->text();
    else if (const auto* g = qobject_cast<const QGroupBox*>(w)) t = g->title();
    if (!t.isEmpty())
        n += QStringLiteral(" \"") + t.left(40).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('"');
    return n;
}

// Gives a caption as it is drawn, without the marks for shortcut keys: "&Guardar && salir" becomes
// "Guardar & salir".
QString sinAtajo(QString t)
{
    // Doubled ampersands are set aside as \x01 first; the removal of single ones would otherwise
    // take them too.
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return t;
}

// The width of the widest line, since line breaks stack text instead of lengthening it. Empty text
// gives 0.
int anchoTexto(const QFontMetrics& fm, const QString& t)
{
    int ancho = 0;
    for (const QString& linea : t.split(QLatin1Char('\n'))) ancho = std::max(ancho, fm.horizontalAdvance(linea));
    return ancho;
}

// A control inside a scrolling area's content is reached by scrolling: its place is judged
// against the content, not the area's window.
bool enContenidoDesplazable(const QWidget* w, const QWidget* ventana)
{
    // The climb starts at the parent, so a viewport does not count as its own content.
    for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return true;
    return false;
}

// Parts of composite controls that are judged through the control itself.
bool parteDeOtro(const QWidget* w)
{
    // Only ancestors are looked at, so a combo box is still judged itself while the edit box
    // inside it is passed over.
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p))
            return true;
        // Cells and editors of a grid or list, and its headers, live in the view.
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
    }
    return qobject_cast<const QScrollBar*>(w) != nullptr;
}

// The first panel the control sticks out of, up to the window or a scrolling content.
QString cortadoPor(const QWidget* w, const QWidget* ventana)
{
    // Starts in the control's own coordinates and is moved by one child position per level, so it
    // is always in the coordinates of the panel it is compared with. A button 100 px wide at x 250
    // covers 250 to 349 and sticks out of a panel 300 px wide, which ends at 299.
    QRect r = w->rect();
    const QWidget* hijo = w;
    for (const QWidget* p = w->parentWidget(); p; hijo = p, p = p->parentWidget()) {
        // The content widget has been compared by now; its viewport is not, because content larger
        // than the viewport is normal.
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            break;
        r.translate(hijo->pos());
        if (!p->rect().contains(r)) return nombre(p);
        if (p == ventana) break;
    }
    return {};
}

// A wrapped label is judged by the height its text takes at the present width; any other by the
// width and height of its size hint. One pixel of slack is allowed: 31 px wanted in 30 passes, 32
// is reported.
void juzgarEtiqueta(const QLabel* l, QStringList& f)
{
    if (l->text().isEmpty() || !l->pixmap().isNull()) return;
    if (l->wordWrap()) {
        if (l->heightForWidth(l->width()) > l->height() + 1)
            f << nombre(l) + QStringLiteral(": its lines need %1 px of height, it has %2")
                                 .arg(l->heightForWidth(l->width()))
                                 .arg(l->height());
        return;
    }
    const QSize quiere = l->sizeHint();
    if (quiere.width() > l->width() + 1 || quiere.height() > l->height() + 1)
        f << nombre(l) + QStringLiteral(": its text needs %1x%2, it has %3x%4")
                             .arg(quiere.width())
                             .arg(quiere.height())
                             .arg(l->width())
                             .arg(l->height());
}

void juzgarBoton(const QAbstractButton* b, QStringList& f)
{
    const QString t = sinAtajo(b->text());
    if (t.isEmpty()) return;
    int quiere = 0;
    if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
        // The indicator takes room beside the text, so the style's own hint is used.
        quiere = b->sizeHint().width();
    } else {
        // Text and icon are added up here because a push button's size hint can include a style
        // minimum wider than its caption. A 60 px caption with a 16 px icon asks for 60 + 8 + 16 +
        // 4 = 88, so a width of 87 passes and 86 is reported.
        quiere = anchoTexto(b->fontMetrics(), t) + 8;
        if (!b->icon().isNull()) quiere += b->iconSize().width() + 4;
    }
    if (quiere > b->width() + 1)
        f << nombre(b) + QStringLiteral(": its caption needs %1 px, it has %2").arg(quiere).arg(b->width());
}

void juzgarCaja(const QLineEdit* e, QStringList& f)
{
    QString valor = e->displayText();
    QString mayor;
    // A row of zeros stands for the longest value: a limit of 6 is measured as 000000. Boxes with
    // a longer limit, or that mask their text, are measured only by what they display now.
    if (e->maxLength() <= kAnchoCampoJuzgado && e->echoMode() == QLineEdit::Normal)
        mayor = QString(e->maxLength(), QLatin1Char('0'));
    const QFontMetrics fm = e->fontMetrics();
    const int quiere = std::max(anchoTexto(fm, valor), anchoTexto(fm, mayor)) + 8;
    if (quiere > e->width() + 1)
        f << nombre(e) + QStringLiteral(": its value of %1 characters needs %2 px, it has %3")
                             .arg(std::max(valor.size(), mayor.size()))
                             .arg(quiere)
                             .arg(e->width());
}

// Every entry is measured, not just the chosen one, and the widest is named in the message.
void juzgarLista(const QComboBox* c, QStringList& f)
{
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    // The style is asked for the text field alone, without the frame and arrow, and that depends
    // on whether the list is editable.
    const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    int quiere = 0;
    QString mayor;
    for (int i = 0; i < c->count(); ++i) {
        const int a = c->fontMetrics().horizontalAdvance(c->itemText(i));
        if (a > quiere) {
            quiere = a;
            mayor = c->itemText(i);
        }
    }
    // There is no pixel of slack here: in a field of 100 px an entry of 96 passes and one of 97 is
    // reported.
    if (quiere + 4 > campo.width())
        f << nombre(c) +
                 QStringLiteral(": its entry \"%1\" needs %2 px, it shows %3").arg(mayor).arg(quiere + 4).arg(campo.width());
}

void juzgarNumero(const QAbstractSpinBox* s, QStringList& f)
{
    // A spin box works out its hint from the texts at the ends of its range, so the value shown
    // now does not matter.
    const QSize quiere = s->sizeHint();
    if (quiere.width() > s->width() + 1)
        f << nombre(s) + QStringLiteral(": its longest value needs %1 px, it has %2").arg(quiere.width()).arg(s->width());
}

void juzgarGrupo(const QGroupBox* g, QStringList& f)
{
    const int quiere = anchoTexto(g->fontMetrics(), sinAtajo(g->title())) + 16;
    // Without the test for an empty title, the 16 px margin alone would report a narrow untitled
    // box.
    if (!g->title().isEmpty() && quiere > g->width() + 1)
        f << nombre(g) + QStringLiteral(": its title needs %1 px, it has %2").arg(quiere).arg(g->width());
}

// Takes the widest of each column's title and its cells' display texts. Only the first
// kFilasMiradas rows are read, so a wider value further down is not seen.
void juzgarRejilla(const QTableView* t, QStringList& f)
{
    const QAbstractItemModel* m = t->model();
    if (!m) return;
    const QHeaderView* cabecera = t->horizontalHeader();
    const QFontMetrics fmCelda = t->fontMetrics();
    const QFontMetrics fmCabecera = cabecera->fontMetrics();
    // The room the style draws a title and a cell's text with: the header's margin on each
    // side of a title, the item view's text margin on each side of a cell's text.
    const int margenTitulo = 2 * t->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecera);
    // A focus margin of 2 px, for example, gives 2 * (2 + 1) = 6 px for both sides together.
    const int margenCelda = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
    const int filas = std::min(m->rowCount(), kFilasMiradas);
    for (int col = 0; col < m->columnCount(); ++col) {
        if (t->isColumnHidden(col)) continue;
        const int tiene = t->columnWidth(col);
        if (tiene <= 0) continue;
        const QString titulo = m->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
        QString peor = titulo;
        // With the header hidden the title takes no room, and the cells alone decide.
        int quiere = cabecera->isVisible() ? anchoTexto(fmCabecera, titulo) + margenTitulo : 0;
        for (int fila = 0; fila < filas; ++fila) {
            const QString v = m->data(m->index(fila, col), Qt::DisplayRole).toString();
            const int a = anchoTexto(fmCelda, v) + margenCelda;
            if (a > quiere) {
                quiere = a;
                peor = v;
            }
        }
        if (quiere > tiene + 1)
            f << nombre(t) + QStringLiteral(": column \"%1\" needs %2 px for \"%3\", it has %4")
                                 .arg(titulo)
                                 .arg(quiere)
                                 .arg(peor)
                                 .arg(tiene);
    }
}

// A row of page tabs wider than its control scrolls with its arrows (and Ctrl+Tab); without
// them the last tabs would be out of reach.
void juzgarPestanas(const QTabWidget* t, QStringList& f)
{
    const int quiere = t->tabBar()->sizeHint().width();
    if (quiere > t->width() + 1 && !t->usesScrollButtons())
        f << nombre(t) + QStringLiteral(": its page tabs need %1 px, it has %2").arg(quiere).arg(t->width());
}

}  // namespace

// The three rectangles are in screen coordinates, while the children's positions are relative to
// `ventana`. Pages that are not current hold no visible widgets, so a caller must switch pages and
// call again to cover them.
QStringList Recortes(QWidget* ventana, const QRect& cliente, const QRect& marco, const QRect& pantalla)
{
    QStringList f;
    if (!pantalla.contains(marco))
        f << QStringLiteral("the window (%1x%2 at %3,%4 with its frame) is off the %5x%6 screen")
                 .arg(marco.width())
                 .arg(marco.height())
                 .arg(marco.x())
                 .arg(marco.y())
                 .arg(pantalla.width())
                 .arg(pantalla.height());
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        // findChildren goes down through all levels, so it also returns child windows and what
        // they hold; these belong to another window and are left out.
        if (!w->isVisible() || w->isWindow() || w->window() != ventana || parteDeOtro(w)) continue;
        const bool desplazable = enContenidoDesplazable(w, ventana);
        const bool control = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                             qobject_cast<QAbstractItemView*>(w) || qobject_cast<QGroupBox*>(w);
        // Plain panels have no text to measure; of what is not a control, only a tab widget is
        // looked at, for its row of tabs.
        if (!control) {
            if (const auto* t = qobject_cast<QTabWidget*>(w)) juzgarPestanas(t, f);
            continue;
        }
        // Being cut and being too small are separate faults, so one control can give both lines.
        if (const QString p = cortadoPor(w, ventana); !p.isEmpty()) f << nombre(w) + QStringLiteral(": cut by ") + p;
        if (const auto* l = qobject_cast<QLabel*>(w)) juzgarEtiqueta(l, f);
        else if (const auto* b = qobject_cast<QAbstractButton*>(w)) juzgarBoton(b, f);
        else if (const auto* e = qobject_cast<QLineEdit*>(w)) juzgarCaja(e, f);
        else if (const auto* c = qobject_cast<QComboBox*>(w)) juzgarLista(c, f);
        else if (const auto* s = qobject_cast<QAbstractSpinBox*>(w)) juzgarNumero(s, f);
        else if (const auto* g = qobject_cast<QGroupBox*>(w)) juzgarGrupo(g, f);
        else if (const auto* t = qobject_cast<QTableView*>(w)) juzgarRejilla(t, f);
        // Buttons on the screen, unless a scrolling area brings them there.
        if ((qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)) && !desplazable) {
            // The position inside the window plus the client area's corner gives the position on
            // the screen. With the client at 100,80, a button 90 px wide at x 650 covers 750 to
            // 839, past the edge of a screen 800 px wide.
            const QRect r(cliente.topLeft() + w->mapTo(ventana, QPoint(0, 0)), w->size());
            if (!pantalla.contains(r)) f << nombre(w) + QStringLiteral(": off the screen at %1,%2").arg(r.x()).arg(r.y());
        }
    }
    return f;
}

}  // namespace shelltest
