/*
 * Opens the cash drawer, either by writing a kick sequence to a port or by printing a page through
 * a Windows printer. BotonCajonMenu checks the ticket port first and then joins the common path,
 * AbrirCajon, which picks between the page (ImprimirApertura) and the port write (patear). The
 * shorter AbrirCajon fills in the code, ports and printer from the running program. Failures end
 * in a message to the user, not in a result for the caller.
 */
#include "shell/cajon.h"

#include <array>
#include <memory>

#include "datamodel/_func3.h"
#include "datamodel/prn_aperturas.h"
#include "datamodel/u_error.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_settings.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/puertoraw.h"
#include "platform/qt/puertos.h"
#include "platform/qt/reportdataset.h"
#include "shell/fmenu.h"
#include "shell/preferencias.h"

namespace shell {

namespace {

// An initializer_list does not own its bytes: they last as long as the object initialised with
// them, here the static table.
struct Patada {
    const char* codigo;
    std::initializer_list<unsigned char> bytes;
};

const std::array<Patada, 14>& patadas()
{
    static const std::array<Patada, 14> t = {{
        {"0", {0x1B, 0x70, 0x00, 0x3C, 0xF0}},
        {"1", {0x1B, 0x70, 0x00, 0x19, 0xFA}},
        {"2", {0x1B, 0x70, 0x01, 0x19, 0xFA}},
        {"3", {0x1B, 0x50, 0x00, 0x64, 0xFA}},
        {"4", {0x1B, 0x70, 0x00, 0x32, 0x32}},
        {"5", {0x1B, 0x70, 0x01, 0x32, 0x32}},
        {"6", {0x1B, 0x0B, 0xCC, 0x50, 0xFC, 0x32}},
        {"7", {0x1B, 0x70, 0x30, 0x32, 0x32}},
        {"8", {0x1B, 0x70, 0x31, 0x32, 0x32}},
        {"9", {0x1B, 0x07, 0x00, 0x0A, 0x64}},
        {"10", {0x1B, 0x07, 0x01, 0x0A, 0x64}},
        {"11", {0x1B, 0x70, 0x30, 0xC8, 0x64}},
        {"12", {0x1B, 0x70, 0x30, 0x37, 0x79}},
        {"13", {0x1B, 0x70, 0x00, 0x40, 0x41}},
    }};
    return t;
}

// Holds the replacement set by SetImpresionCajon; while it is empty, pages go through their own
// print().
ImpresionCajon& impresion()
{
    static ImpresionCajon f;
    return f;
}

void informar(const QString& texto)
{
    platform::qt::MD()->MessageDlg(texto, platform::qt::mtInformation, platform::qt::mbOK);
}

// The kick written to a port of the table; the printer error on any failure.
void patear(const std::string& dispositivo, const std::string& codigo)
{
    platform::qt::TPuertoRaw puerto;
    const std::string secuencia = SecuenciaCajon(codigo);
    bool bien = puerto.Abrir(dispositivo);
    // An unknown code gives an empty sequence, and then not even the CR LF is sent. Code "1" sends
    // its 5 bytes plus 2, 7 in all.
    if (bien && !secuencia.empty()) bien = puerto.Escribir(secuencia + "\r\n");
    // Cerrar stands first in the && so that it runs even after a failed open or write; a failed
    // close counts as a printer error as well.
    bien = puerto.Cerrar() && bien;
    if (!bien) informar(textos_cajon::ErrorImpresora());
}

}  // namespace

namespace textos_cajon {
QString PuertoNoDefinido()
{
    return QStringLiteral(
        "Puerto Impresora no definido:\rNo ha definido el puerto del Cajón.\rVaya  a la opción del menú "
        "utilidades/parámetros \ry seleccione el puerto por el que opera la Impresora de Facturas Simplificadas");
}
QString ErrorImpresora()
{
    return QStringLiteral(
        "Error de Impresora:\rNo se puede acceder a la impresora:\r\rCompruebe que la impresora de Ticket este "
        "\rconectada, encendida y que el puerto seleccionado\rsea el correcto.");
}
QString SinPuertoTicket()
{
    return QStringLiteral(
        "Puerto Impresora no definido : \rVaya  a la opción del menu utilidades/parametros \ry seleccione el puerto por "
        "el que opera la Impresora de Ticket.");
}
}  // namespace textos_cajon

std::string SecuenciaCajon(const std::string& codigo)
{
    // Codes are compared as text, so "01" matches nothing. The string is built from a byte range,
    // which keeps the zero bytes inside a sequence; building it from a C string would cut it at
    // the first one.
    for (const Patada& p : patadas())
        if (codigo == p.codigo) return std::string(p.bytes.begin(), p.bytes.end());
    return {};
}

void SetImpresionCajon(ImpresionCajon imprimir) { impresion() = std::move(imprimir); }

void ImprimirApertura(const std::string& idxImpresora)
{
    // The page is made on the work year's control record when the table is free to be
    // opened here; a table another form holds open is left where it stands.
    datamodel::TDM_TABLAS* dm = datamodel::DM_TABLAS;
    // Set only when the table was opened here, so it also tells the end of the function whether
    // there is a table to close. While it is null the page is made without a data source.
    engine::TDvDbf* control = nullptr;
    if (dm && !dm->TB_CONTROL.Active()) {
        platform::guarded([&] {
            dm->TB_CONTROL.Open();
            if (dm->TB_CONTROL.Active()) {
                // Assigned before the search, so the table opened here is already marked for
                // closing whatever the search does.
                control = &dm->TB_CONTROL;
                const int ano = MenuSettings().AnoTrabajo();
                control->FindExact(std::to_string(ano));
            }
        });
    }
    QString error;
    bool impresa = false;
    bool reportada = false;
    try {
        // Declared before the page, which receives a bare pointer to it, so it is destroyed after
        // the page. Both are gone before the table is closed.
        std::unique_ptr<report::DataSetSource> fuente;
        if (control) fuente = std::make_unique<report::DataSetSource>(*control);
        datamodel::forms::Tprn_apertura pagina(fuente.get());
        const auto n = platform::strToInt(idxImpresora);
        // "2" selects printer 2; -1 leaves the page's own printer index untouched.
        if (n != -1) pagina.printerIndex = static_cast<int>(n);
        impresa = impresion() ? impresion()(pagina, &error) : pagina.print(&error);
    } catch (...) {
        platform::handleException(std::current_exception());
        // The exception has already been handed to the handler; this stops a second message for
        // the same failure.
        reportada = true;
    }
    if (control) platform::guarded([&] { control->Close(); });
    // A print that fails without an exception shows its own error text, or the general printer
    // error when it gave none.
    if (!impresa && !reportada) informar(error.isEmpty() ? textos_cajon::ErrorImpresora() : error);
}

void AbrirCajon(const std::string& puerto, const std::string& codigo, const platform::qt::TablaPuertos& puertos,
                const std::string& idxImpresora)
{
    // Compared exactly and silently ignored, whereas BotonCajonMenu reports the same setting as a
    // missing port.
    if (puerto == "Nada") return;
    if (::AllTrim(puerto) == "USB") {
        ImprimirApertura(idxImpresora);
        return;
    }
    const std::string dispositivo = puertos.Dispositivo(puerto);
    if (dispositivo.empty()) {
        informar(textos_cajon::PuertoNoDefinido());
        return;
    }
    patear(dispositivo, codigo);
}

void AbrirCajon(const std::string& puerto)
{
    // Without preferences the code is empty, so a port is opened and closed with nothing sent.
    const std::string codigo = Preferencias ? Preferencias->CodigoCajon : std::string();
    const TMenuState* estado = fMenu;
    // Without a main window the table is built from an empty map and the printer is "-1".
    const platform::qt::TablaPuertos puertos(estado ? estado->DispositivosPuerto : std::map<std::string, std::string>{});
    AbrirCajon(puerto, codigo, puertos, estado ? estado->IdxImpresoraTicket : std::string("-1"));
}

void BotonCajonMenu(const TMenuState& estado)
{
    const std::string puerto = ::AllTrim(estado.PtoTicket);
    if (puerto.empty() || puerto == "Nada") {
        informar(textos_cajon::PuertoNoDefinido());
        return;
    }
    const std::string codigo = Preferencias ? Preferencias->CodigoCajon : std::string();
    const platform::qt::TablaPuertos puertos(estado.DispositivosPuerto);
    if (puerto == "USB") {
        ImprimirApertura(estado.IdxImpresoraTicket);
        return;
    }
    // "LPT1" and "COM10" both reduce to their first three letters. Only these kinds are tested for
    // readiness, and one that fails shows the error form and gets no kick.
    const std::string tipo = puerto.substr(0, 3);
    if ((tipo == "LPT" || tipo == "COM") && !IsPrinter(puerto)) {
        datamodel::forms::TFError aviso;
        aviso.ErrorImpresora = true;
        aviso.exec();
        return;
    }
    AbrirCajon(estado.PtoTicket, codigo, puertos, estado.IdxImpresoraTicket);
}

}  // namespace shell
