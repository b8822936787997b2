/*
 * Chooses where a raw ticket goes and writes its passes there. ElegirPuertoTicket turns the
 * setting into a road and, for a port, a device name; EnviarPasada opens such a device for one
 * pass and closes it again. The messages are shown here, and the caller sees just the road or
 * false.
 */
#include "sales/ticketpuerto.h"

#include "datamodel/_func3.h"
#include "datamodel/u_error.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/puertoraw.h"
#include "platform/qt/puertos.h"

namespace sales {

namespace {

void informar(const QString& texto)
{
    platform::qt::MD()->MessageDlg(texto, platform::qt::mtInformation, platform::qt::mbOK);
}

std::string recorteDerecho(const std::string& t)
{
    const auto fin = t.find_last_not_of(' ');
    return fin == std::string::npos ? std::string() : t.substr(0, fin + 1);
}

}  // namespace

namespace textos_ticket {
QString PuertoNoDefinido(bool credito)
{
    if (credito)
        return QStringLiteral(
            "Puerto Impresora no definido : \rVaya  a la opción del menu utilidades/parametros \ry seleccione el "
            "puerto por el que opera la Impresora de Tickets.");
    return QStringLiteral(
        "Puerto Impresora no definido : \rVaya  a la opción del menú utilidades/paramétros \ry seleccione el puerto "
        "por el que opera la Impresora de Ticket.");
}
QString ErrorImpresora()
{
    return QStringLiteral(
        "Error de Impresora : \rCompruebe que la impresora de Tickets este \rconectada, encendida y que el puerto "
        "seleccionado\rsea el correcto.");
}
}  // namespace textos_ticket

TPuertoTicket ElegirPuertoTicket(const std::string& ptoTicket, bool credito, const platform::qt::TablaPuertos& puertos,
                                 bool avisar, bool comprobarListo)
{
    TPuertoTicket r;
    const std::string puerto = credito ? ::AllTrim(ptoTicket) : recorteDerecho(ptoTicket);
    if (puerto.empty() || puerto == "Nada") {
        if (avisar) informar(textos_ticket::PuertoNoDefinido(credito));
        return r;
    }
    if (puerto.substr(0, 3) == "USB") {
        r.ruta = TRutaTicket::Usb;
        return r;
    }
    // The port table holds the names without blanks; a name it does not hold is never
    // written as a file of that name.
    const std::string dispositivo = puertos.Dispositivo(::AllTrim(puerto));
    if (dispositivo.empty()) {
        // Shown even with `avisar` false: that flag silences a port left unset, not a name the
        // table lacks.
        informar(textos_ticket::PuertoNoDefinido(credito));
        return r;
    }
    const std::string tipo = puerto.substr(0, 3);
    // Only names beginning with LPT or COM are asked whether they are ready; other names in the
    // table go straight to Puerto.
    if (comprobarListo && (tipo == "LPT" || tipo == "COM") && !IsPrinter(puerto)) {
        datamodel::forms::TFError aviso;
        aviso.ErrorImpresora = true;
        aviso.exec();
        return r;
    }
    r.ruta = TRutaTicket::Puerto;
    r.dispositivo = dispositivo;
    return r;
}

bool EnviarPasada(const std::string& dispositivo, const TPasadaTicket& pasada)
{
    platform::qt::TPuertoRaw puerto;
    bool bien = puerto.Abrir(dispositivo);
    // An empty pass, such as the totals of a sale replaced by its voucher, opens and closes the
    // port but writes nothing.
    if (bien && !pasada.bytes.empty()) bien = puerto.Escribir(BytesPuerto(pasada));
    // Cerrar stands first so that && cannot skip it after a failed open or write. A pass with
    // `fallo` has its bytes sent like any other, and still returns false.
    bien = puerto.Cerrar() && bien && !pasada.fallo;
    if (!bien) informar(textos_ticket::ErrorImpresora());
    return bien;
}

}  // namespace sales
