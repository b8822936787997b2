/*
 * Builds the two texts of an order's display screen and sends them over a serial line opened on
 * first use. Every send goes through one private method, which does nothing while no display is
 * configured. The menu state is held by reference and read again at each send, so it must outlive
 * the object.
 */
#include "documents/visorpedido.h"

#include "datamodel/_func3.h"
#include "platform/qt/puertos.h"
#include "shell/menustate.h"
#include "shell/visorprotocolo.h"

namespace documents {

namespace {
constexpr int kEsperaMs = 100;  // the bytes of one screen leave well within it at 9600 baud
}

PantallaVisor PantallaPedido(docmodel::Momento momento, const std::string& numero, const std::string& total)
{
    const std::string totalOperacion = "TOTAL OP->" + ::AllTrim(total);
    switch (momento) {
    case docmodel::Momento::Nuevo: return {"NUEVO PEDIDO:" + numero, totalOperacion};
    case docmodel::Momento::Anulando: return {"ANULANDO PED. :" + numero, totalOperacion};
    case docmodel::Momento::Modificando: return {"MODIFICANDO PED.:" + numero, totalOperacion};
    // Leaves the switch for the return below, which serves any other value as well.
    case docmodel::Momento::Linea: break;
    }
    return {"PED.CLIENTE :" + numero, "IMPORTE -> " + total};
}

TVisorPedido::TVisorPedido(const shell::TMenuState& menu) : menu_(menu), linea_(platform::qt::Flujo::Ninguno) {}

TVisorPedido::~TVisorPedido() { linea_.Cerrar(); }

bool TVisorPedido::Activo() const
{
    const std::string puerto = ::AllTrim(menu_.PtoVisor);
    return !puerto.empty() && puerto != "Nada";
}

void TVisorPedido::escribir(const std::string& bytes)
{
    if (!Activo()) return;
    bool bien = linea_.Abierta();
    if (!bien) {
        const std::string dispositivo =
            platform::qt::TablaPuertos(menu_.DispositivosPuerto).Dispositivo(::AllTrim(menu_.PtoVisor));
        bien = !dispositivo.empty() && linea_.Abrir(dispositivo);
    }
    bien = bien && linea_.Escribir(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), kEsperaMs);
    if (!bien) linea_.Cerrar();
}

void TVisorPedido::Mostrar(const std::string& arriba, const std::string& abajo)
{
    escribir(shell::TramaVisor({{'A', arriba}, {'B', abajo}}));
}

void TVisorPedido::Cerrar()
{
    // The clearing goes out first, and may itself open a closed line; the close after it also
    // covers a display unset in the meantime.
    escribir(shell::TramaBorradoVisor());
    linea_.Cerrar();
}

}  // namespace documents
