/*
 * Sorts one key press over the box into four outcomes by ordered tests, where the first match
 * wins; it changes nothing itself.
 */
#include "purchasing/tecleovalor.h"

namespace purchasing {

TeclaValor TecleoValor(int tecla, Qt::KeyboardModifiers mods, const QString& texto, const QString& valor)
{
    const bool ctrl = mods & Qt::ControlModifier;
    if (tecla == Qt::Key_Up || tecla == Qt::Key_Down || (ctrl && tecla == Qt::Key_Delete)) return TeclaValor::Parada;
    const QString t = texto.toUpper();
    if (t == QStringLiteral("S") || t == QStringLiteral("N")) return TeclaValor::Marca;
    // Shift+Tab does not count as going on, and with "S" in the box even Enter falls through to
    // Sigue.
    const bool avanza = tecla == Qt::Key_Return || tecla == Qt::Key_Enter ||
                        (tecla == Qt::Key_Tab && mods == Qt::NoModifier);
    if (avanza && valor.compare(QStringLiteral("N"), Qt::CaseInsensitive) == 0) return TeclaValor::Pasa;
    return !avanza && !t.isEmpty() && t.at(0).isPrint() ? TeclaValor::Parada : TeclaValor::Sigue;
}

}  // namespace purchasing
