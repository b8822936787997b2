/*
 * Joins the trimmed town and the formatted date into one string; a null source contributes an
 * empty QString or an invalid QDate instead of being dereferenced.
 */
#include "documents/lineafecha.h"

#include "platform/qt/reportformat.h"

namespace documents {

QString LineaFecha(const report::RecordSource* control, const report::RecordSource* cabecera)
{
    const QString poblacion = control ? control->text(QStringLiteral("POBLACION")).trimmed() : QString();
    const QDate fecha = cabecera ? cabecera->date(QStringLiteral("FECHA")) : QDate();
    return poblacion + report::formatDate(fecha, QStringLiteral("\" a \"dddd, d \" de \"mmmm  \" de \" yyyy "));
}

}  // namespace documents
