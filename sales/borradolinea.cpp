/*
 * Words the question put before a line is deleted and works out, from plain values, which steps
 * the caller must then run; neither function touches a table.
 */
#include "sales/borradolinea.h"

namespace sales {

QString PreguntaBorradoLinea(bool desdeReferencia, const QString& palabraReferencia, const QString& articulo)
{
    const QString palabra = desdeReferencia ? palabraReferencia : QStringLiteral("Articulo");
    return QStringLiteral("Esta seguro de Borrar el %1 : \r").arg(palabra) + articulo + QStringLiteral("\rAviso de Borrado");
}

PasosBorrado PasosBorradoLinea(bool desdeReferencia, bool guardaLinea, platform::DataSetState estado)
{
    const bool guarda = desdeReferencia || guardaLinea;
    const bool nueva = estado == platform::DataSetState::Insert;
    // A new line that is not stored gives {false, true, false}: cancelling drops it, and a delete
    // would hit another line.
    return {guarda && platform::isEditState(estado), !guarda, guarda || !nueva};
}

}  // namespace sales
