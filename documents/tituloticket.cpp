/*
 * Turns two header texts into a fixed band height in millimetres, trimming them first so that only
 * spaces count as blank.
 */
#include "documents/tituloticket.h"

namespace documents {

double AlturaTituloTicket(const QString& cabecera1, const QString& cabecera2, double diseno)
{
    const bool uno = !cabecera1.trimmed().isEmpty();
    const bool dos = !cabecera2.trimmed().isEmpty();
    if (!uno && !dos) return 39.6;
    if (uno && !dos) return 44.1;
    if (uno && dos) return 49.2;
    return diseno;
}

}  // namespace documents
