/*
 * Shows one idle screen on the customer display per call and moves on to the next. Six configured
 * texts form three pairs, and the state remembers whose turn it is. The port is opened and closed
 * within the call; a failure turns the display off in the state, so later calls return early.
 */
#include "shell/visorreposo.h"

#include <QString>
#include <array>

#include "datamodel/_func3.h"
#include "platform/qt/lineaserie.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/puertos.h"
#include "shell/menustate.h"
#include "shell/visorprotocolo.h"

namespace shell {

namespace {

// How long the idle texts may take to leave before the display counts as failing.
constexpr int kEsperaEscrituraMs = 1000;

}  // namespace

const char* TextoErrorVisor()
{
    return "El puerto seleccionado para el visor está\rdando error de escritura. Vaya a parámetros\r y configurelo de "
           "nuevo.";
}

std::string CentrarVisor(const std::string& texto)
{
    const std::string t = ::AllTrim(texto);
    const int n = static_cast<int>(t.size());
    // A long text is returned trimmed but uncut.
    if (n >= 20) return t;
    // Half of the room left, rounded to even: 13 -> 6 (6.5), 11 -> 6 (5.5), 15 -> 8 (7.5).
    const int resto = 20 - n;
    int blancos = resto / 2;
    if (resto % 2 != 0 && blancos % 2 != 0) ++blancos;
    return std::string(static_cast<std::size_t>(blancos), ' ') + t;
}

void MostrarVisorReposo(TMenuState& estado, platform::qt::TLineaSerie& visor)
{
    std::array<std::string, 6> textos;
    for (std::size_t i = 0; i < textos.size(); ++i) textos[i] = CentrarVisor(estado.LineasVisor[i]);
    const std::string puerto = ::AllTrim(estado.PtoVisor);
    if (puerto.empty() || puerto == "Nada") return;

    // An index out of range starts again at pair 0, which keeps the positions below within the six
    // texts: pair 2 uses 4 and 5.
    const int par = estado.ParVisorReposo >= 0 && estado.ParVisorReposo < 3 ? estado.ParVisorReposo : 0;
    const std::string dispositivo = platform::qt::TablaPuertos(estado.DispositivosPuerto).Dispositivo(puerto);
    const std::string trama = TramaVisor(
        {{'A', textos[static_cast<std::size_t>(par) * 2]}, {'B', textos[static_cast<std::size_t>(par) * 2 + 1]}});
    // A port with no device counts as a failure, just like a refused opening.
    bool bien = !dispositivo.empty() && visor.Abrir(dispositivo);
    if (bien) bien = visor.Escribir(QByteArray(trama.data(), static_cast<qsizetype>(trama.size())), kEsperaEscrituraMs);
    visor.Cerrar();
    if (!bien) {
        // Off for the run: the configuration file keeps the port for the next start.
        estado.PtoVisor = "Nada";
        // The port is already off here, so a call made while the box is open returns at once and
        // does not add another box.
        platform::qt::MD()->MessageDlg(QString::fromUtf8(TextoErrorVisor()), platform::qt::mtInformation,
                                       platform::qt::mbOK);
        return;
    }
    // The turn advances only after a successful write: 0, 1, 2, then 0 again.
    estado.ParVisorReposo = par + 1 == 3 ? 0 : par + 1;
}

}  // namespace shell
