/*
 * Turns one stored option character into prefix text.
 */
#include "datamodel/lectora.h"

namespace datamodel {

QString PrefijoLectora(const TOpciones& opciones)
{
    // With under 27 characters stored, En gives '\0', so no prefix.
    const char separador = opciones.En(Opcion::SeparadorLectora);
    return separador == '1' ? QStringLiteral("Ww") : separador == '2' ? QStringLiteral("|") : QString();
}

}  // namespace datamodel
