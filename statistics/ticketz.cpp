/*
 * Builds the summary ticket of a work table by walking it once and letting a callback format each
 * record; DatosTicketZ is that same walk with a row made of units, description and amount. The
 * table must already be open and is left at its end, not on the record it stood on.
 */
#include "statistics/ticketz.h"

#include "datamodel/_func3.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"

namespace statistics {

QString ImprimirLineaTicket(double unidades, const std::string& descripcion, double importe)
{
    // The widths add up to the 40 of the rule: 6 + 1 + 24 + 9. The description is cut before the
    // conversion to UTF-8, where an accented letter takes more than one byte and would upset the
    // count.
    return QString::fromStdString(::Str(unidades, 6, 2) + " ") +
           QString::fromStdString(platform::ansiToUtf8(::PadR(descripcion, 24))) +
           QString::fromStdString(::Str(importe, 9, 2));
}

cash::TicketDatos DatosTicketZ(engine::TDvDbf& tabla, const QString& titulo, const QString& total)
{
    return DatosTicket(tabla, titulo, total, [](engine::TDvDbf& t) {
        return ImprimirLineaTicket(t.FieldByName("UDS_CTDO").AsFloat() + t.FieldByName("UDS_CDTO").AsFloat(),
                                   t.FieldByName("DESCRIPCIO").AsString(), t.FieldByName("TT_EU").AsFloat());
    });
}

cash::TicketDatos DatosTicket(engine::TDvDbf& tabla, const QString& titulo, const QString& total, const FilaTicket& fila)
{
    const QString raya(40, u'-');
    cash::TicketDatos d;
    d.lineas.push_back({QString(9, u' ') + titulo});
    d.lineas.push_back({raya});
    tabla.DisableControls();
    try {
        for (tabla.First(); !tabla.Eof(); tabla.Next()) d.lineas.push_back({fila(tabla)});
    } catch (...) {
        // Without this, an error in a row would leave the table's controls disabled.
        tabla.EnableControls();
        throw;
    }
    tabla.EnableControls();
    d.lineas.push_back({raya});
    d.lineas.push_back({total});
    for (int i = 0; i < 7; ++i) d.lineas.push_back({});
    return d;
}

}  // namespace statistics
