/*
 * Prints a summary ticket by the route that the configured port text selects. TicketResumen is the
 * entry: with no port it shows a message, with a "USB" port it prints a Windows layout or shows a
 * preview, and with other ports it writes raw bytes to the device. The MiembroTicket builders hold
 * what differs between tickets, such as accepted ports, messages, heading and drawer, and
 * TicketResumen branches on those values alone. For the raw route BytesTicket joins the control
 * sequences, the optional company heading read by LeerEmpresa and the converted lines into one
 * string, so everything is composed before the single write.
 */
#include "cash/ticketresumen.h"

#include <cmath>
#include <memory>

#include "cash/prn_ticket_varios3.h"
#include "datamodel/_func3.h"
#include "datamodel/prn_tk_varios.h"
#include "datamodel/qrprev.h"
#include "datamodel/u_error.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/core/values.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/puertoraw.h"
#include "platform/qt/puertos.h"
#include "platform/qt/reportdataset.h"
#include "shell/ansioem.h"
#include "shell/cajon.h"
#include "shell/menustate.h"
#include "shell/preferencias.h"

namespace cash {

namespace {

const std::string kCrLf = "\r\n";

// One function shared by the whole program, empty until SetImpresionTicket fills it. While it is
// empty, imprimirDiseno lets the layout print itself.
ImpresionTicket& impresion()
{
    static ImpresionTicket f;
    return f;
}

// Building from the range keeps zero bytes, which some cut and colour sequences contain; a
// conversion from a C string would stop at the first one.
std::string bytes(std::initializer_list<unsigned char> b) { return std::string(b.begin(), b.end()); }

// Text passes from UTF-8 to the Windows code page and then to the OEM one. Values read from a
// table skip the first step, as lineaCentrada and BytesCabecera do.
std::string oem(const QString& texto) { return shell::AnsiAOem(platform::utf8ToAnsi(texto.toStdString())); }

// Blanks before a centred text: (ancho - L) / 2, halves to even, none for a text as wide.
std::string sangria(int ancho, std::size_t largo)
{
    // The cast keeps the subtraction signed; unsigned, a text longer than the width would wrap to
    // a huge count instead of giving no blanks.
    const int resto = ancho - static_cast<int>(largo);
    if (resto <= 0) return {};
    // With a width of 40, a text of 33 leaves 7, and 3.5 becomes 4 blanks; a text of 35 leaves 5,
    // and 2.5 becomes 2. This relies on the default rounding mode.
    return std::string(static_cast<std::size_t>(std::nearbyint(resto / 2.0)), ' ');
}

std::string lineaCentrada(const std::string& valor)
{
    // Converted and trimmed before it is measured, so the centring counts the bytes that are
    // really sent. A text of 6 gets 17 blanks.
    const std::string t = ::AllTrim(shell::AnsiAOem(valor));
    return sangria(40, t.size()) + t + kCrLf;
}

void informar(const QString& texto, const QString& titulo, bool aviso = false)
{
    const auto tipo = aviso ? platform::qt::mtWarning : platform::qt::mtError;
    if (titulo.isEmpty()) platform::qt::MD()->MessageDlg(texto, tipo, platform::qt::mbOK);
    else platform::qt::MD()->MessageCaption(texto, titulo, tipo, platform::qt::mbOK);
}

void impresoraNoPreparada()
{
    datamodel::forms::TFError aviso;
    aviso.ErrorImpresora = true;
    aviso.exec();
}

// Says whether the member writes raw bytes to this type of port. "USB" never gets this far,
// because TicketResumen returns before asking, which is why the last two cases can share an
// answer.
bool tipoEscrito(PuertosTicket puertos, const std::string& tipo)
{
    switch (puertos) {
    case PuertosTicket::LptYCom: return tipo == "LPT" || tipo == "COM";
    case PuertosTicket::SoloLpt: return tipo == "LPT";
    case PuertosTicket::TodosMenosUsb:
    case PuertosTicket::Todos: return true;
    }
    return false;
}

// Chooses the ports whose readiness is tested before anything else. "COM" is tested only for
// members of LPT and COM; for the wider sets it goes straight to the later opening.
bool pruebaPreparada(PuertosTicket puertos, const std::string& tipo)
{
    return tipo == "LPT" || (puertos == PuertosTicket::LptYCom && tipo == "COM");
}

ResultadoTicket imprimirDiseno(const TicketDatos& datos, const shell::TMenuState& estado)
{
    QString error;
    bool impreso = false;
    try {
        auto diseno = std::make_unique<forms::TPRN_TICKET_VARIOS3>();
        const std::string idx = ::AllTrim(estado.IdxImpresoraTicket);
        // An empty index or "-1" leaves the printer the layout already has. The conversion is
        // inside the try, so an exception from it ends as a layout failure.
        if (!idx.empty() && idx != "-1") diseno->printerIndex = static_cast<int>(platform::strToInt(idx));
        // Each row adds one text to all three lists, so the columns stay level even where a cell
        // is empty.
        for (const FilaTicket& f : datos.filas) {
            diseno->lista_det_a << f[0];
            diseno->lista_det_a1 << f[1];
            diseno->lista_det_a2 << f[2];
        }
        diseno->label_titulo->caption = datos.titulo;
        diseno->label_titulo1->caption = datos.titulo1;
        impreso = impresion() ? impresion()(*diseno, &error) : diseno->print(&error);
    } catch (...) {
        // The exception is reported here and not passed on; the caller learns of it only through
        // the result.
        platform::handleException(std::current_exception());
        return ResultadoTicket::FalloDiseno;
    }
    // A print that fails without throwing may bring its own message; the general printer text
    // stands in when it brings none.
    if (!impreso) {
        informar(error.isEmpty() ? textos_ticket::ErrorImpresoraE() : error, {});
        return ResultadoTicket::FalloDiseno;
    }
    return ResultadoTicket::Diseno;
}

// The free-text ticket in the print preview, over the control table (its data set): the
// table is opened for it when closed and left as it was found, so a form that keeps it open
// for its company head still finds it open afterwards.
ResultadoTicket previsualizarVarios(const TicketDatos& datos, double alto)
{
    datamodel::TDM_TABLAS* dm = datamodel::DM_TABLAS;
    if (!dm) return ResultadoTicket::FalloDiseno;
    engine::TDvDbf& control = dm->TB_CONTROL;
    const bool abierta = control.Active();
    bool hecho = false;
    try {
        if (!abierta) {
            control.SetHideDeletedRecs(true);
            control.Open();
        }
        // Declared before the ticket, which is given its address, so that it is destroyed after
        // it.
        report::DataSetSource fuente(control);
        datamodel::forms::TPRN_TICKET_VARIOS ticket(&fuente);
        // The entries go to the layout's lines by position, so there must be no more of them than
        // ticket.linea has places.
        for (std::size_t i = 0; i < datos.varios.size(); ++i) {
            ticket.linea[i]->caption = datos.varios[i].texto;
            if (datos.varios[i].centrada) ticket.linea[i]->align = report::Align::Center;
        }
        ticket.QRBand1.height = alto;
        datamodel::forms::TQRStandardPreview::ShowModal(ticket);
        // Reached only when the preview has returned without throwing; otherwise the result is a
        // layout failure.
        hecho = true;
    } catch (...) {
        platform::handleException(std::current_exception());
    }
    if (!abierta) platform::guarded([&] { control.Close(); });
    return hecho ? ResultadoTicket::Diseno : ResultadoTicket::FalloDiseno;
}

// A member without a layout of its own on a Windows ticket printer: its lines, one per band,
// in the first column of the 76 mm layout (the heading lines first).
TicketDatos enUnaColumna(const TicketDatos& d)
{
    TicketDatos t;
    // The euro sign joins the text here as a Unicode character, "12,50" becoming "12,50 €",
    // whereas BytesLinea adds it as a raw byte. The other two columns stay empty.
    for (const auto* lineas : {&d.cabeceras, &d.lineas})
        for (const LineaTicket& l : *lineas)
            t.filas.push_back({l.euro ? l.texto + QStringLiteral(" €") : l.texto, QString(), QString()});
    t.filas.push_back({});
    return t;
}

}  // namespace

namespace textos_ticket {
// In these messages each \r is a line break of the dialog. Several differ only in wording or in
// where they break, and each member names the one it shows.
QString SinPuertoA()
{
    return QStringLiteral(
        "No ha definido el puerto de Impresora:\r\rVaya  a la opción del menu utilidades/parametros \ry seleccione "
        "el puerto por el que opera la Impresora de Ticket.");
}
QString ErrorImpresoraD()
{
    return QStringLiteral(
        "Error de Impresora :\rCompruebe que la impresora de Ticket este conectada, encendida\ry que el puerto "
        "seleccionado sea el correcto.");
}
QString ErrorImpresoraE()
{
    return QStringLiteral(
        "Error de Impresora : \rCompruebe que la impresora de Tickets este \rconectada, encendida y que el puerto "
        "seleccionado\rsea el correcto.");
}
QString TituloErrorImpresora() { return QStringLiteral("Error de Impresora"); }
QString SinPuertoB()
{
    return QStringLiteral(
        "Puerto Impresora no definido :\rVaya  a la opción del menu utilidades/parametros y seleccione\rel puerto por "
        "el que opera la Impresora de Ticket.");
}
QString SinPuertoC()
{
    return QStringLiteral(
        "Puerto Impresora no definido :\rVaya  a la opción del menú utilidades/parametros \ry seleccione el puerto por "
        "el que opera la Impresora de Ticket.");
}
QString ErrorImpresoraF()
{
    return QStringLiteral(
        "Error de Impresora :\rNo se puede imprimir el Ticket. Compruebe que la impresora de\rTicket este conectada, "
        "encendida y que el puerto seleccionado\rsea el correcto.");
}
}  // namespace textos_ticket

// Both LPT and COM are accepted, and both are tested for readiness before writing.
MiembroTicket MiembroResumenCaja()
{
    MiembroTicket m;
    m.puertos = PuertosTicket::LptYCom;
    m.sinPuerto = textos_ticket::SinPuertoA();
    m.tituloSinPuerto = textos_ticket::TituloErrorImpresora();
    m.falloEscritura = textos_ticket::ErrorImpresoraE();
    return m;
}

MiembroTicket MiembroRecuentoCaja()
{
    MiembroTicket m = MiembroResumenCaja();
    // With no text of its own a failed write falls back to ErrorImpresoraE in TicketResumen, the
    // same message the summary ticket names outright.
    m.falloEscritura.clear();
    m.abrirCajon = true;
    return m;
}

MiembroTicket MiembroResumenArticulos()
{
    MiembroTicket m;
    m.puertos = PuertosTicket::Todos;
    m.cabecera = true;
    m.sinPuerto = textos_ticket::ErrorImpresoraD();
    // A missing port shows the printer error text, as a warning rather than an error.
    m.sinPuertoAviso = true;
    return m;
}

MiembroTicket MiembroCajaFechas()
{
    MiembroTicket m;
    m.puertos = PuertosTicket::TodosMenosUsb;
    m.enfasis = true;
    m.sinPuerto = textos_ticket::SinPuertoB();
    m.falloEscritura = textos_ticket::ErrorImpresoraF();
    return m;
}

MiembroTicket MiembroImpuestosFechas()
{
    MiembroTicket m;
    m.puertos = PuertosTicket::TodosMenosUsb;
    m.cabecera = true;
    m.sinPuerto = textos_ticket::SinPuertoC();
    m.falloEscritura = textos_ticket::ErrorImpresoraD();
    // A height above 0 sends a "USB" port to the preview, which takes its lines from datos.varios
    // and not from datos.filas.
    m.altoVarios = 64.2;
    return m;
}

MiembroTicket MiembroVendedoresFechas()
{
    MiembroTicket m;
    m.puertos = PuertosTicket::TodosMenosUsb;
    m.enfasis = true;
    m.corteConLinea = true;
    m.sinPuerto = textos_ticket::SinPuertoC();
    m.falloEscritura = textos_ticket::ErrorImpresoraD();
    // A device that cannot be opened then shows the write failure text instead of the printer
    // dialog.
    m.aperturaComoFallo = true;
    m.altoVarios = 71.4;
    return m;
}

SelectoresTicket Selectores(const shell::TMenuState& estado)
{
    const auto& c = estado.CodigosImpresora;
    // The five values are matched to the fields of SelectoresTicket by position, so the order here
    // must follow their declaration.
    return {c[1], c[2], c[3], c[4], c[5]};
}

std::string SecuenciaInicio() { return bytes({0x1B, 0x40}); }

// Selectors "0" and "1" each choose a sequence, followed by a line break; any other value sends
// nothing at all, not even the break. The colour sequences follow the same choice without a break.
std::string SecuenciaEnfasis(const std::string& negrita)
{
    if (negrita == "0") return bytes({0x1B, 0x45}) + kCrLf;
    if (negrita == "1") return bytes({0x1B, 0x21, 0x08}) + kCrLf;
    return {};
}

std::string SecuenciaColor(const std::string& projo)
{
    if (projo == "0") return bytes({0x1B, 0x34});
    if (projo == "1") return bytes({0x1B, 0x72, 0x01});
    return {};
}

std::string SecuenciaSinColor(const std::string& qrojo)
{
    if (qrojo == "0") return bytes({0x1B, 0x35});
    if (qrojo == "1") return bytes({0x1B, 0x72, 0x00});
    return {};
}

std::string SecuenciaFuente(const std::string& fuente) { return fuente == "1" ? bytes({0x1B, 0x4D}) : std::string(); }

std::string SecuenciaCorte(const std::string& corte, char maximo, bool conLinea)
{
    static const std::string cortes[] = {bytes({0x1B, 0x69}),
                                         bytes({0x1B, 0x6D}),
                                         bytes({0x1B, 0x6E}),
                                         bytes({0x1D, 0x56, 0x30}),
                                         bytes({0x1D, 0x56, 0x31}),
                                         bytes({0x1D, 0x56, 0x41, 0x00}),
                                         bytes({0x1D, 0x56, 0x42, 0x00})};
    // The selector is a single digit used as an index, so "3" takes the fourth entry, while "",
    // "12" or a digit above maximo gives no cut and no line break. maximo must not exceed '6', the
    // last entry of the table.
    if (corte.size() != 1 || corte[0] < '0' || corte[0] > maximo) return {};
    return cortes[corte[0] - '0'] + (conLinea ? kCrLf : std::string());
}

std::string BytesLinea(const LineaTicket& linea)
{
    // The byte 0x80 is added after the conversion so that it reaches the printer unchanged.
    return oem(linea.texto) + (linea.euro ? std::string(" \x80") : std::string()) + kCrLf;
}

std::string BytesCabecera(const DatosEmpresa& e)
{
    std::string t;
    // A blank field is left out whole, so it makes no empty line in the heading.
    for (const std::string* v : {&e.empresa, &e.domicilio, &e.poblacion})
        if (!::AllTrim(*v).empty()) t += lineaCentrada(*v);
    if (!::AllTrim(e.provincia).empty()) {
        const std::string provincia = ::AllTrim(shell::AnsiAOem(e.provincia));
        char cp[16];
        // The code is padded to five places, 8001 becoming " 8001". The province is centred in 35
        // columns, so one of 6 letters gets 14 blanks (14.5 to even), then the code, a space and
        // the name.
        std::snprintf(cp, sizeof cp, "%5d", e.codPostal);
        t += sangria(35, provincia.size()) + cp + " " + provincia + kCrLf;
    }
    // The tax identifier too: no text reaches the printer in the Windows code page.
    if (!::AllTrim(e.cif).empty()) t += "             CIF:  " + ::AllTrim(shell::AnsiAOem(e.cif)) + kCrLf;
    // The closing blank line is added even when every field was empty.
    return t + kCrLf;
}

std::string BytesTicket(const MiembroTicket& m, const TicketDatos& d, const SelectoresTicket& s, const DatosEmpresa* empresa)
{
    // The order matters: the emphasis and colour sequences come before the headings, the colour
    // end and font before the detail lines, and the cut after all the text.
    std::string t = SecuenciaInicio();
    if (m.cabecera && empresa) t += BytesCabecera(*empresa);
    if (m.enfasis) t += SecuenciaEnfasis(s.negrita) + SecuenciaColor(s.projo);
    for (const LineaTicket& l : d.cabeceras) t += BytesLinea(l);
    if (m.enfasis) t += SecuenciaSinColor(s.qrojo) + SecuenciaFuente(s.fuente);
    for (const LineaTicket& l : d.lineas) t += BytesLinea(l);
    return t + SecuenciaCorte(s.corte, m.corteMaximo, m.corteConLinea);
}

bool LeerEmpresa(int ano, DatosEmpresa& e)
{
    datamodel::TDM_TABLAS* dm = datamodel::DM_TABLAS;
    if (!dm) return false;
    engine::TDvDbf& c = dm->TB_CONTROL;
    // Opened here only when it is closed, and closed again then, also when reading fails.
    const bool abierta = c.Active();
    if (!abierta) c.Open();
    bool hallada = false;
    try {
        // The record is looked up by the year written as text. When there is none, e keeps what it
        // held and the result is false.
        if (c.FindExact(std::to_string(ano))) {
            e.empresa = c.FieldByName("EMPRESA").AsString();
            e.domicilio = c.FieldByName("DOMICILIO").AsString();
            e.poblacion = c.FieldByName("POBLACION").AsString();
            e.provincia = c.FieldByName("PROVINCIA").AsString();
            e.cif = c.FieldByName("CIF").AsString();
            e.codPostal = static_cast<int>(c.FieldByName("COD_POSTAL").AsInteger());
            hallada = true;
        }
    } catch (...) {
        if (!abierta) platform::guarded([&] { c.Close(); });
        throw;
    }
    // Outside the try, so an exception from this close reaches the caller without a second attempt
    // to close.
    if (!abierta) c.Close();
    return hallada;
}

QString Importe(double valor, int ancho, int decimales)
{
    // With 2 decimals the mask is "#,##0.00", so 1234.5 takes 8 characters and a width of 10 puts
    // 2 blanks in front. A text wider than ancho is not cut.
    const std::string mascara = decimales > 0 ? "#,##0." + std::string(static_cast<std::size_t>(decimales), '0') : "#,##0";
    const QString t = QString::fromStdString(platform::formatFloat(mascara, valor));
    return t.rightJustified(ancho, u' ');
}

// Passing an empty function gives the printing back to the layout.
void SetImpresionTicket(ImpresionTicket imprimir) { impresion() = std::move(imprimir); }

ResultadoTicket TicketResumen(const MiembroTicket& m, const TicketDatos& d, const shell::TMenuState& estado)
{
    const std::string recortado = ::AllTrim(estado.PtoTicket);
    if (recortado.empty() || recortado == "Nada") {
        informar(m.sinPuerto, m.tituloSinPuerto, m.sinPuertoAviso);
        return ResultadoTicket::SinPuerto;
    }
    // "LPT1" gives "LPT". The comparisons are case-sensitive, so the port text must be in
    // capitals.
    const std::string tipo = recortado.substr(0, 3);
    if (tipo == "USB") {
        if (m.altoVarios > 0) return previsualizarVarios(d, m.altoVarios);
        return imprimirDiseno(m.puertos == PuertosTicket::Todos ? enUnaColumna(d) : d, estado);
    }
    const platform::qt::TablaPuertos puertos(estado.DispositivosPuerto);
    const std::string dispositivo = puertos.Dispositivo(estado.PtoTicket);
    // The readiness of a port here: the system says it is there and its device opens; a
    // printer switched off or unplugged gets the printer dialog and nothing is written.
    platform::qt::TPuertoRaw puerto;
    if (pruebaPreparada(m.puertos, tipo)) {
        // The checks run in this order and stop at the first that fails, so the device is opened
        // only when the earlier ones pass. Once opened here it stays open for the write below.
        if (!IsPrinter(recortado) || dispositivo.empty() || !puerto.Abrir(dispositivo)) {
            impresoraNoPreparada();
            return ResultadoTicket::NoPreparada;
        }
    }
    // A port the member does not write to ends without a message; only the result tells the
    // caller.
    if (!tipoEscrito(m.puertos, tipo)) return ResultadoTicket::NoEscrito;
    if (!puerto.Abierto() && (dispositivo.empty() || !puerto.Abrir(dispositivo))) {
        if (m.aperturaComoFallo) {
            informar(m.falloEscritura, {});
            return ResultadoTicket::FalloEscritura;
        }
        impresoraNoPreparada();
        return ResultadoTicket::NoPreparada;
    }
    DatosEmpresa empresa;
    // A year without a control record does not stop the ticket; it is printed without the company
    // heading.
    const bool conEmpresa = m.cabecera && LeerEmpresa(estado.AnoTrabajo, empresa);
    const bool escrito = puerto.Escribir(BytesTicket(m, d, Selectores(estado), conEmpresa ? &empresa : nullptr));
    // The port is closed even after a failed write, and a failed close counts as a failed ticket,
    // so both results are kept before they are judged.
    const bool cerrado = puerto.Cerrar();
    if (!(escrito && cerrado)) {
        informar(m.falloEscritura.isEmpty() ? textos_ticket::ErrorImpresoraE() : m.falloEscritura, {});
        return ResultadoTicket::FalloEscritura;
    }
    // Reached only after a complete write and with the port already closed, since AbrirCajon is
    // given the port by name and not this open device.
    if (m.abrirCajon) {
        // Without loaded preferences the drawer call receives an empty code.
        const std::string codigo = shell::Preferencias ? shell::Preferencias->CodigoCajon : std::string();
        shell::AbrirCajon(estado.PtoTicket, codigo, puertos, estado.IdxImpresoraTicket);
    }
    return ResultadoTicket::Impreso;
}

}  // namespace cash
