/*
 * Sorts one character at a time, without looking at what the box holds.
 */
#include "sales/tecleonumero.h"

namespace sales {

Tecleo TecleoEntero(QChar c, bool signo)
{
    return c.isDigit() || (signo && c == QLatin1Char('-')) ? Tecleo::Escribe : Tecleo::Descarta;
}

Tecleo TecleoNumero(QChar c, bool decimales)
{
    const bool separador = c == QLatin1Char('.') || c == QLatin1Char(',');
    // Tested before the point's own rule, so in whole units it never becomes a comma.
    if (!decimales && separador) return Tecleo::Rechazo;
    if (c == QLatin1Char('.')) return Tecleo::Coma;
    return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char(',') ? Tecleo::Escribe : Tecleo::Descarta;
}

}  // namespace sales
