/*
 * Decides which row of a key table handles a key press. atender walks the rows in the order they
 * were added, coincide tests box, key and modifiers, and the row's act has the last word. The free
 * functions build rows whose act always takes the key. Rows store the box name as a bare pointer,
 * so that text must outlive the table.
 */
#include "documents/tablateclas.h"

#include <cstring>

#include <QKeyEvent>
#include <QWidget>

namespace documents::forms {

namespace {
bool esEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
}  // namespace

void TablaTeclas::agregar(std::vector<Tecla> filas)
{
    for (Tecla& t : filas) filas_.push_back(std::move(t));
}

bool TablaTeclas::coincide(const Tecla& t, QObject* caja, const QKeyEvent& k) const
{
    if (t.caja == nullptr) {
        // Without a panel, rows that name no box never match.
        if (!panel_ || !panel_->isAncestorOf(qobject_cast<QWidget*>(caja))) return false;
    } else if (std::strcmp(t.caja, Tecla::kFormulario) != 0 && caja->objectName() != QLatin1String(t.caja)) {
        // The marker is compared by its text, not its address: the sanitized build gives an
        // inline constant one address per library.
        return false;
    }
    const Qt::KeyboardModifiers mods = Modificadores(k);
    if (t.tecla == 0) return true;  // every key
    if (t.tecla == Tecla::kEnter) return esEnter(k.key());
    if (t.tecla == Tecla::kEnterTab) return esEnter(k.key()) || k.key() == Qt::Key_Tab;
    // Must come before the bit test: Modificadores keeps just three modifiers, so the full mask
    // could never be matched there.
    if (t.mods == Tecla::kCualquiera) return k.key() == t.tecla;
    // A row without modifiers refuses Ctrl but accepts Shift and Alt. A row with modifiers allows
    // extra ones, so a Ctrl row also takes Ctrl+Shift; put the stricter row first.
    return k.key() == t.tecla && (t.mods == Qt::NoModifier ? !(mods & Qt::ControlModifier) : (mods & t.mods) == t.mods);
}

bool TablaTeclas::atender(QObject* caja, const QKeyEvent& k) const
{
    // An act must not add rows to this table, since growing the vector would invalidate the loop.
    for (const Tecla& t : filas_)
        if (coincide(t, caja, k) && t.acto(caja)) return true;
    return false;
}

Tecla TeclaActo(const char* caja, int tecla, std::function<void()> acto)
{
    return TeclaActo(caja, tecla, Qt::NoModifier, std::move(acto));
}

Tecla TeclaActo(const char* caja, int tecla, Qt::KeyboardModifiers mods, std::function<void()> acto)
{
    return {caja, tecla, mods, [acto = std::move(acto)](QObject*) {
                acto();
                return true;
            }};
}

Tecla TeclaVentana(int tecla, std::function<void()> acto)
{
    return TeclaVentana(tecla, Tecla::kCualquiera, std::move(acto));
}

Tecla TeclaVentana(int tecla, Qt::KeyboardModifiers mods, std::function<void()> acto)
{
    return TeclaActo(Tecla::kFormulario, tecla, mods, std::move(acto));
}

Qt::KeyboardModifiers Modificadores(const QKeyEvent& k, bool ctrlMayusComoCtrlAlt)
{
    const Qt::KeyboardModifiers mods = k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    const bool f = k.key() >= Qt::Key_F1 && k.key() <= Qt::Key_F12;
    // The match is exact: Ctrl+Shift+F5 becomes Ctrl+Alt, while Ctrl+Alt+Shift+F5 is returned
    // unchanged.
    if (ctrlMayusComoCtrlAlt && f && mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return Qt::ControlModifier | Qt::AltModifier;
    return mods;
}

}  // namespace documents::forms
