/*
 * Supplies the pieces shared by the ticket reports: a font setter, the printer and picture setup,
 * and the two company rows. LineasDeContacto reads the control record and leaves the wording to
 * LineaTelefonos and LineaPostal, which work from plain values and touch no report.
 */
#include "documents/piezasticket.h"

#include <cmath>

#include "documents/imagenes.h"
#include "documents/impresora.h"

namespace documents::forms {

report::TextElement& LetraTicket(report::TextElement& e, double puntos, bool negrita)
{
    e.font.family = QStringLiteral("MS Sans Serif");
    e.font.size = puntos;
    e.font.bold = negrita;
    e.autoSize = false;
    return e;
}

void PrepararTicket(report::Report& r, report::ImageElement& logo, const TEntorno& entorno)
{
    // The result of the load switches the whole band, so without the picture no blank space is
    // left at the top.
    r.pageHeader().enabled = CargarImagen(logo, entorno.carpetaPrograma, QStringLiteral("ven_ticket.jpg"));
    AsignarImpresora(r, entorno.menu.IdxImpresoraTicket);
}

void LineasDeContacto(report::RecordSource& control, report::Label& provincia, report::Label& telefonos)
{
    telefonos.caption = LineaTelefonos(std::llround(control.number(QStringLiteral("TELEFONO"))),
                                       std::llround(control.number(QStringLiteral("FAX"))));
    provincia.caption = LineaPostal(std::llround(control.number(QStringLiteral("COD_POSTAL"))),
                                    control.text(QStringLiteral("PROVINCIA")));
}

QString LineaPostal(std::int64_t codigoPostal, const QString& provincia)
{
    QString cp = QString::number(codigoPostal);
    // Stored as a number, a code loses its leading zero: 8001 becomes "08001", while 28001 stays
    // as it is.
    if (cp.size() == 4) cp.prepend(u'0');
    return cp + QStringLiteral(" - ") + provincia.trimmed();
}

QString LineaTelefonos(std::int64_t telefono, std::int64_t fax)
{
    const QString t = telefono ? QString::number(telefono) : QString();
    const QString f = fax ? QString::number(fax) : QString();
    if (!t.isEmpty() && !f.isEmpty()) return t + QStringLiteral("  /  ") + f;
    // With both numbers 0 this returns the empty `f`, so the row prints blank.
    return t.isEmpty() ? f : t;
}

}  // namespace documents::forms
