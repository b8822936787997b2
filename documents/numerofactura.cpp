/*
 * Chooses between two invoice captions by one option letter, and tells the caller whether the
 * number still has to be shown apart.
 */
#include "documents/numerofactura.h"
#include "datamodel/opciones.h"

#include "platform/qt/reportformat.h"

namespace documents {

TNumeroFactura NumeroFactura(const shell::TMenuState& menu, const report::RecordSource* factura)
{
    if (menu.OpcionesGenerales.En(datamodel::Opcion::Perfil) != 'L') return {QStringLiteral("Factura nº"), true};
    // Without a factura the number is empty and the date invalid.
    const QString numero = factura ? factura->text(QStringLiteral("C_FACTURA")).trimmed() : QString();
    const QDate fecha = factura ? factura->date(QStringLiteral("FECHA")) : QDate();
    return {QStringLiteral("Factura nº : A/") + numero + u'/' + report::formatDate(fecha, QStringLiteral("yy ")), false};
}

}  // namespace documents
