#include "statistics/ticketz.h"

#include "datamodel/_func3.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"

namespace statistics {

QString ImprimirLineaTicket(double unidades, const std::string& descripcion, double importe)
{
    return QString::fromStdString(::Str(unidades, 6, 2) + " ") +
           QString::fromStdString(platform::ansiToUtf8(::PadR(descripcion, 24))) +
           QString::fromStdString(::Str(importe, 9, 2));
}

cash::TicketDatos DatosTicketZ(engine::TDvDbf& tabla, const QString& titulo, const QString& total)
{
    const QString raya(40, u'-');
    cash::TicketDatos d;
    d.lineas.push_back({QString(9, u' ') + titulo});
    d.lineas.push_back({raya});
    tabla.DisableControls();
    try {
        for (tabla.First(); !tabla.Eof(); tabla.Next())
            d.lineas.push_back(
                {ImprimirLineaTicket(tabla.FieldByName("UDS_CTDO").AsFloat() + tabla.FieldByName("UDS_CDTO").AsFloat(),
                                     tabla.FieldByName("DESCRIPCIO").AsString(), tabla.FieldByName("TT_EU").AsFloat())});
    } catch (...) {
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
