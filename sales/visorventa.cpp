/*
 * Composes the text frames for the pole display of a sale and pushes them out of the configured
 * port. The `visor` functions only build bytes through shell::TramaVisor, and Escribir then
 * delivers one finished frame. The settings are held by reference and read again at each write, so
 * a port changed in them applies from the next frame, and they must outlive this object.
 */
#include "sales/visorventa.h"

#include <QByteArray>

#include "datamodel/_func3.h"
#include "platform/core/values.h"
#include "platform/qt/puertos.h"
#include "shell/menustate.h"
#include "shell/visorprotocolo.h"

namespace sales {

namespace {

// The display's write time-out on the sale screens.
constexpr int kEsperaEscrituraMs = 100;

}  // namespace

TVisorVenta::TVisorVenta(const shell::TMenuState& menu) : menu_(menu), linea_(platform::qt::Flujo::XonXoff) {}

bool TVisorVenta::Activo() const
{
    const std::string puerto = ::AllTrim(menu_.PtoVisor);
    return !puerto.empty() && puerto != "Nada";
}

void TVisorVenta::Escribir(const std::string& trama)
{
    if (!Activo()) return;
    // The setting holds a port name, which the table turns into a device; an empty result means
    // there is nothing to open.
    const std::string dispositivo =
        platform::qt::TablaPuertos(menu_.DispositivosPuerto).Dispositivo(::AllTrim(menu_.PtoVisor));
    // The counter goes on whatever the display does: a failure is left for the next write.
    if (!dispositivo.empty() && linea_.Abrir(dispositivo))
        linea_.Escribir(QByteArray(trama.data(), static_cast<qsizetype>(trama.size())), kEsperaEscrituraMs);
    // Reached after a failed open or write too, so the port is not held between frames.
    linea_.Cerrar();
}

namespace visor {

// 1234.5 gives "1.234,50".
std::string TextoTotal(double total) { return platform::formatFloat("##,###,##0.00", total); }

std::string Saludo(const std::string& fecha) { return shell::TramaVisor({{'A', "FACTURA"}, {'B', fecha}}); }

std::string Importe(bool contado, const std::string& numero, const std::string& total)
{
    if (contado) return shell::TramaVisor({{'A', "FACTURA :" + numero}, {'B', "IMPORTE :" + total}});
    return shell::TramaVisor({{'A', "OP.PERSON. :" + numero}, {'B', "IMPORTE -> " + total}});
}

std::string Cobro(bool contado, const std::string& numero, const std::string& total, const std::string& entregado,
                  const std::string& cambio)
{
    if (contado) return shell::TramaVisor({{'A', "TOTAL :" + total}, {'B', "E:" + entregado + "/D:" + cambio}});
    // A credit payment puts two 'A' entries, number and total, before the 'B' one; the cash frame
    // leaves the number out.
    return shell::TramaVisor(
        {{'A', "OP.PERSON. :" + numero}, {'A', "TOTAL :" + total}, {'B', "E :" + entregado + "/D :" + cambio}});
}

std::string Operacion(bool contado, int tipo, const std::string& numero, const std::string& total)
{
    // Whatever is not 1 gets the wording of a change.
    const bool nueva = tipo == 1;
    if (contado) return shell::TramaVisor({{'A', (nueva ? "NUEVA VENTA :" : "MODIFICA VENTA :") + numero}});
    return shell::TramaVisor(
        {{'A', (nueva ? "NUEVA VENTA :" : "MODIFICANDO OP :") + numero}, {'B', "TOTAL OP->" + ::AllTrim(total)}});
}

std::string Borrado() { return shell::TramaBorradoVisor(); }

}  // namespace visor

}  // namespace sales
