/*
 * Builds the credit screen's gift ticket as a single byte string. The settings are copied with
 * gift mode on, and the shared ticket pieces are joined in print order around a number block
 * written here, whose parts are switched by positions of the layout string. Nothing is sent to a
 * port: the caller gets the bytes.
 */
#include "sales/ticketregalo.h"

namespace sales {

namespace {

using namespace ticketraw;

const std::string kFin = "\r\n";
const std::string kSeparador = std::string(14, ' ') + std::string(12, '-') + std::string(14, ' ') + kFin;

std::string bytes(std::initializer_list<unsigned char> b) { return std::string(b.begin(), b.end()); }

// Red around the number block: only the selectors "0" and "1" of each sequence.
std::string rojoSi(const TAjustesTicket& a)
{
    // Position 20 is tested here and in rojoNo, so a layout without it puts neither sequence in
    // the ticket.
    if (!Si(a.config, 20)) return {};
    if (a.codigos.projo == "0") return bytes({0x1B, 0x34});
    if (a.codigos.projo == "1") return bytes({0x1B, 0x72, 0x01});
    return {};
}

std::string rojoNo(const TAjustesTicket& a)
{
    if (!Si(a.config, 20)) return {};
    if (a.codigos.qrojo == "0") return bytes({0x1B, 0x35});
    if (a.codigos.qrojo == "1") return bytes({0x1B, 0x72, 0x00});
    return {};
}

std::string numero(const TAjustesTicket& a, const TVentaTicket& v)
{
    std::string r;
    if (Si(a.config, 7)) r += kSeparador;
    r += rojoSi(a);
    // Whatever the sign of the total: a gift ticket is never a rectifying invoice.
    if (Si(a.config, 8)) r += "Fact. Simplificada : " + a.serie + "-" + std::to_string(v.numero) + kFin;
    if (Si(a.config, 9)) r += "Operador: " + std::to_string(v.operador) + kFin;
    if (Si(a.config, 10)) r += kSeparador;
    if (Si(a.config, 11)) r += v.fecha + kFin;
    if (Si(a.config, 12)) r += v.hora + kFin;
    r += rojoNo(a);
    if (Si(a.config, 13)) r += std::string(40, '-') + kFin;
    return r + Fuente(a);
}

}  // namespace

TPasadaTicket TicketRegaloCredito(const TAjustesTicket& a, const TEmpresaTicket& e, const TVentaTicket& v)
{
    // The caller's settings are const, so the mode goes on a copy. Each piece below that takes
    // settings must get `regalo`: given `a`, it would follow the caller's mode instead.
    TAjustesTicket regalo = a;
    regalo.regalo = true;
    TPasadaTicket p;
    p.bytes = Inicializa() + Negrita(regalo) + Cabeza(regalo, e, v) + numero(regalo, v) + Lineas(regalo, v) + kFin + kFin +
              Finales(regalo) + Atendio(regalo, e, v) + Cupon(regalo, v) + Final(regalo);
    return p;
}

}  // namespace sales
