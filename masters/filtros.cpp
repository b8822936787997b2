/*
 * Judges each key press before the box sees it: a filter installs itself on the box, which also
 * owns it, and answers true to swallow the key or false to let it through. Two filters can also
 * replace a key: they swallow the original and send another to the same box, with `sending_`
 * raised meanwhile so that the replacement passes without being judged again.
 */
#include "masters/filtros.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace masters::forms {

namespace {
// Ctrl+A, Ctrl+C and the like select or copy; they type nothing into the box.
bool ordenDeEdicion(const QKeyEvent* k) { return k->modifiers() & (Qt::ControlModifier | Qt::AltModifier); }
}  // namespace

TFiltroTeclas::TFiltroTeclas(QLineEdit* box, QString letras, std::function<bool()> activo)
    : QObject(box), letras_(std::move(letras)), activo_(std::move(activo))
{
    box->installEventFilter(this);
}

const QString& TFiltroTeclas::Digitos()
{
    static const QString d = QStringLiteral("0123456789");
    return d;
}

const QString& TFiltroTeclas::Fecha()
{
    static const QString d = QStringLiteral("0123456789/");
    return d;
}

bool TFiltroTeclas::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress || sending_ || (activo_ && !activo_())) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Backspace || ordenDeEdicion(k)) return false;
    const QString text = k->text();
    // Enter, Tab and Esc carry a control character as their text, so testing for empty text alone
    // would drop them.
    if (text.isEmpty() || !text.at(0).isPrint()) return false;  // types nothing
    const QChar c = text.at(0);
    if (letras_.contains(c)) return false;
    const QChar upper = c.toUpper();
    // With "SN" let through, a typed "s" is swallowed and "S" sent in its place; an "x" matches in
    // neither case and is just dropped.
    if (upper != c && letras_.contains(upper)) {
        // Shown upper case: the box gets the same key typing the capital.
        QKeyEvent capital(QEvent::KeyPress, k->key(), k->modifiers(), QString(upper), k->isAutoRepeat(), k->count());
        // sendEvent delivers before it returns, so the flag covers exactly the nested pass through
        // this filter.
        sending_ = true;
        QCoreApplication::sendEvent(watched, &capital);
        sending_ = false;
    }
    return true;
}

TFiltroImporte::TFiltroImporte(QLineEdit* box, bool coma, std::function<bool()> activo)
    : QObject(box), coma_(coma), activo_(std::move(activo))
{
    box->installEventFilter(this);
}

bool TFiltroImporte::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress || sending_ || (activo_ && !activo_())) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const QString text = k->text();
    if (k->key() == Qt::Key_Backspace || ordenDeEdicion(k) || text.isEmpty() || !text.at(0).isPrint()) return false;
    const QChar c = text.at(0);
    if (c.isDigit() || c == QLatin1Char('-') || (coma_ && c == QLatin1Char(','))) return false;
    // Typing 12.5 gives "12,5"; with `coma_` false the point is dropped and the box holds "125".
    if (coma_ && c == QLatin1Char('.')) {
        QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, k->modifiers(), QStringLiteral(","), k->isAutoRepeat(), k->count());
        sending_ = true;
        QCoreApplication::sendEvent(watched, &comma);
        sending_ = false;
    }
    return true;
}

TFiltroExcluye::TFiltroExcluye(QLineEdit* box, std::function<QString()> excluidas)
    : QObject(box), excluidas_(std::move(excluidas))
{
    box->installEventFilter(this);
}

bool TFiltroExcluye::eventFilter(QObject*, QEvent* e)
{
    if (e->type() != QEvent::KeyPress || ordenDeEdicion(static_cast<QKeyEvent*>(e))) return false;
    const QString text = static_cast<QKeyEvent*>(e)->text();
    // The set is asked for at each key, so it may change during the box's life; an empty one drops
    // nothing.
    return !text.isEmpty() && excluidas_().contains(text.at(0));
}

TLimiteCaracteres::TLimiteCaracteres(QLineEdit* box, int count) : QObject(box), box_(box), count_(count)
{
    box->installEventFilter(this);
}

bool TLimiteCaracteres::eventFilter(QObject*, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return false;
    const QString text = static_cast<QKeyEvent*>(e)->text();
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    // Selected text is about to be replaced, so it does not count: with a limit of 5, a full box
    // with 2 characters selected counts 3 and takes the key.
    return box_->text().size() - box_->selectedText().size() >= count_;
}

}  // namespace masters::forms
