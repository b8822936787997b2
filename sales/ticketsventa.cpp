/*
 * Prints the shown sale in three forms (ticket, copy and gift ticket) by one of two routes chosen
 * from the port setting. On the ticket port, DatosTicket gathers settings, control record, header
 * and lines into plain structures, the writers turn them into bytes and EnviarPasada sends them.
 * On a Windows printer, the ticket is built from rows, while the copy and the gift ticket are
 * layouts bound to the open tables. Both routes share the record positions of those tables and the
 * gift mode flag, so the lines filter, the control record and the flag must be set before the data
 * is read.
 */
#include "sales/ticketsventa.h"

#include <optional>

#include <QTime>
#include <memory>

#include "datamodel/_func3.h"
#include "datamodel/opciones.h"
#include "datamodel/udatos.h"
#include "documents/entorno.h"
#include "documents/fuentestablas.h"
#include "documents/prn_tk_ctdo.h"
#include "documents/prn_tk_ctdo_r.h"
#include "documents/prn_tk_varios2.h"
#include "documents/tituloticket.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbcontrol.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/puertos.h"
#include "platform/qt/reportdataset.h"
#include "platform/qt/reportformat.h"
#include "sales/copiaticket.h"
#include "sales/empresaticket.h"
#include "sales/filasticketwin.h"
#include "sales/impresionticketwin.h"
#include "sales/ticketpuerto.h"
#include "sales/ticketregalo.h"
#include "sales/valesventa.h"
#include "shell/fmenu.h"
#include "shell/menustate.h"

namespace sales::forms {

namespace {

std::string ansi(const std::string& utf8) { return platform::utf8ToAnsi(utf8); }

std::string campo(engine::TDvDbf& t, const char* nombre) { return t.FieldByName(nombre).AsString(); }
double numero(engine::TDvDbf& t, const char* nombre) { return t.FieldByName(nombre).AsFloat(); }

// The name of payment method `codigo`: "EFECTIVO" for none or a code not found.
std::string metodo(engine::TDvDbf& fpagos, std::int64_t codigo)
{
    // The order of the tests matters: a closed table is never searched. A successful search leaves
    // the payment methods table on the record found, and the name is read from there.
    if (codigo == 0 || !fpagos.Active()) return "EFECTIVO";
    if (!fpagos.FindExact(std::to_string(codigo))) return "EFECTIVO";
    return fpagos.FieldByName("FPAGO").AsString();
}

QString texto(engine::TDvDbf& t, const char* nombre)
{
    return QString::fromStdString(platform::ansiToUtf8(t.FieldByName(nombre).AsString()));
}
// For texts of the settings, which are UTF-8 already. Table fields are ANSI and go through
// texto(): swapping the two would garble accented letters.
QString ajuste(const std::string& utf8) { return QString::fromStdString(utf8); }

QString texto(const std::string& ansi) { return platform::qt::dbcontrol::fromAnsi(ansi); }

// The shop's price mode: "C" prints the gross columns, any other mode the net ones.
void Columnas(documents::forms::TPRN_TICKET_CTDO& copia, const std::string& modoPrecios)
{
    const bool bruto = modoPrecios == "C";
    copia.IMPORTE->field = bruto ? QStringLiteral("IMPORTE") : QStringLiteral("IMPORTEN");
    copia.IMPORTE2->field = bruto ? QStringLiteral("PVP") : QStringLiteral("PVPN");
    // The price after discount follows the same choice as the two columns above. With PVP 10.00
    // and DTO_EU 1.50 the gross mode prints 8.50; the net mode takes the discount from PVPN.
    copia.IMPORTE1->setExpression(bruto ? QStringLiteral("(PVP - DTO_EU)") : QStringLiteral("(PVPN - DTO_EU)"));
}

void Etiquetas(documents::forms::TPRN_TICKET_CTDO& copia, const TTextosCopiaVentana& t)
{
    copia.LB_FEC->caption = texto(t.fecha);
    copia.lb_cliente->caption = texto(t.cliente);
    copia.qr_final_n(1).caption = texto(t.entrega);
    copia.qr_final_n(2).caption = texto(t.devolucion);
    copia.qr_final2a->caption = texto(t.descuento);
    copia.qr_final_n(3).caption = texto(t.atendio);
    // Labels 1 to 3 are taken by the delivery, return and attendant texts set above, so the footer
    // texts start at 4: finales[0] goes to label 4, finales[1] to label 5.
    for (std::size_t i = 0; i < t.finales.size(); ++i)
        copia.qr_final_n(static_cast<int>(i) + 4).caption = texto(t.finales[i]);
    copia.qr_final6a->caption = texto(t.cupon);
    copia.qr_cabecera1->caption = texto(t.cabecera1);
    copia.qr_cabecera2->caption = texto(t.cabecera2);
    // Comes after the two header captions are set, because the height is worked out from them and
    // from the band's present height.
    copia.QRBand1->height = documents::AlturaTituloTicket(copia.qr_cabecera1->caption, copia.qr_cabecera2->caption,
                                                          copia.QRBand1->height);
}

// Gift mode on while it lives.
struct Regalo {
    // Holds a reference to the flag, which must outlive this object. The destructor sets the flag
    // to false instead of restoring its former value, so two of these must not be nested: the
    // inner one would end gift mode for the outer one. Copying is barred for the same reason.
    explicit Regalo(bool& modo) : modo_(modo) { modo_ = true; }
    ~Regalo() { modo_ = false; }
    Regalo(const Regalo&) = delete;
    Regalo& operator=(const Regalo&) = delete;
    bool& modo_;
};

}  // namespace

// The settings, tables and vouchers are kept by reference and must outlive this object; the
// screen's callbacks are moved in. The layout string starts empty and is filled by
// TomarConfiguracion.
TicketsVenta::TicketsVenta(shell::TMenuState& menu, bool contado, datamodel::TDM_TABLAS& dm, engine::TDvDbf& cabecera,
                           engine::TDvDbf& lineas, ValesVenta& vales, PantallaTicket pantalla)
    : menu_(menu), contado_(contado), dm_(dm), cab_(cabecera), det_(lineas), vales_(vales), pantalla_(std::move(pantalla))
{
}

// A snapshot of the first 21 characters: a later change of the setting does not reach the ticket
// port writers until this is called again.
void TicketsVenta::TomarConfiguracion() { configTicket_ = QString::fromStdString(menu_.ConfigImpresion).left(21); }

// --- The ticket on the ticket port ------------------------------------------------------

int TicketsVenta::LineasVisibles()
{
    // The three tests come before the filter and the count, so neither is run on a closed table.
    // The filter has to precede the count, or lines of another sale could be counted.
    if (!cab_.Active() || cab_.IsEmpty() || !det_.Active()) return 0;
    pantalla_.filtroDetalles();
    return det_.GetFilteredCount();
}

// Fills the three structures for the ticket port writers and for the Windows copy. Lines are
// appended to `v`, so the caller must pass a fresh one. On success the control table is left on
// the work year's record. Reads can throw, so callers run this under guarded().
bool TicketsVenta::DatosTicket(TAjustesTicket& a, TEmpresaTicket& e, TVentaTicket& v)
{
    a.credito = !contado_;
    a.config = configTicket_.toStdString();
    // A layout shorter than 21 characters, or one not yet taken, is filled with blanks so that the
    // positions the writers test exist.
    a.config.resize(21, ' ');
    a.opciones = menu_.OpcionesGenerales.Texto();
    const auto& c = menu_.CodigosImpresora;
    // Filled by position: this order must match the field order of the codes structure. Element 0
    // of the settings is not taken.
    a.codigos = {c[1], c[2], c[3], c[4], c[5]};
    for (std::size_t i = 0; i < a.cabeceras.size(); ++i) a.cabeceras[i] = ansi(menu_.CabecerasTicket[i]);
    for (std::size_t i = 0; i < a.finales.size(); ++i) a.finales[i] = ansi(menu_.FinalesTicket[i]);
    a.mostrarDtos = menu_.MostrarDtos == "S";
    a.modoPrecios = menu_.ModoPrecios;
    a.modoPuntos = menu_.ModoPuntos;
    a.puntosPorTramo = menu_.PuntosPorTramo;
    a.eurosPorTramo = menu_.EurosPorTramo;
    a.diasValidezVale = ansi(menu_.DiasValidezVale);
    a.serie = ansi(a.credito ? menu_.SerieFA : menu_.SerieFS);
    a.tiposIva = menu_.TiposIva;
    a.regalo = modoRegalo_;

    engine::TDvDbf& control = dm_.TB_CONTROL;
    // Tested before any field of the control record or the sale is read. On false, `a` is already
    // filled but `e` and `v` are untouched, so the caller must drop all three.
    if (!control.Active() || !control.FindExact(std::to_string(menu_.AnoTrabajo))) return false;
    e = EmpresaTicket(control);

    v.numero = cab_.FieldByName("N_ALBARAN").AsInteger();
    v.fecha = platform::formatDateTime("dd/mm/yyyy", cab_.FieldByName("FECHA").AsDateTime());
    // The clock at the time of printing, not the sale's stored HORA: a sale of 10:15 printed again
    // at 18:40 carries 18:40. The Windows ticket, copy and gift ticket read HORA instead.
    v.hora = QTime::currentTime().toString(QStringLiteral("hh:mm")).toStdString();
    v.operador = static_cast<int>(cab_.FieldByName("OPERADOR").AsInteger());
    v.total = numero(cab_, "TOTAL_EU");
    v.impDto = numero(cab_, "IMP_DTO");
    // The index counts from 0 and the columns from 1: n = 0 reads NETO1_EU and IVA1_EU, n = 3
    // reads NETO4_EU and IVA4_EU.
    for (std::size_t n = 0; n < 4; ++n) {
        v.netos[n] = numero(cab_, ("NETO" + std::to_string(n + 1) + "_EU").c_str());
        v.ivas[n] = numero(cab_, ("IVA" + std::to_string(n + 1) + "_EU").c_str());
    }
    if (a.credito) v.cliente = campo(cab_, "D_NOMBRE");
    // An older sale shown again fails this comparison and keeps its payment data at the defaults,
    // so the change of another sale is not attached to it.
    v.conPago = v.numero == pantalla_.ventaEnCurso();
    if (v.conPago) {
        engine::TDvDbf& fpagos = dm_.TB_FPAGOS;
        // The amounts as the payment panel left them in the header.
        v.pago.entrega = {::Str(numero(cab_, "ENTREGA"), 0, 2), numero(cab_, "ENTREGA"),
                          metodo(fpagos, cab_.FieldByName("FCOBRO").AsInteger())};
        v.pago.entrega1 = {::Str(numero(cab_, "ENTREGA1"), 0, 2), numero(cab_, "ENTREGA1"),
                           metodo(fpagos, cab_.FieldByName("FCOBRO1").AsInteger())};
        // Stays a whole number scaled by 10,000: a change of 2.50 is 25000 here. The Windows
        // ticket and the copy divide it before formatting, so a change of scale has to be made in
        // all these places.
        v.pago.cambio = pantalla_.importeCambio();
    }

    // The callback reads det_ at whatever record the walk has reached, so each round must copy its
    // values out before the table moves on.
    pantalla_.recorrerLineas([&] {
        TLineaTicket l;
        l.descripcion = campo(det_, "DESCRIPCIO");
        l.referencia = campo(det_, "REFERENCIA");
        l.cantidad = numero(det_, "CANTIDAD");
        l.pvp = numero(det_, "PVP");
        l.pvpn = numero(det_, "PVPN");
        l.dtoEu = numero(det_, "DTO_EU");
        l.importe = numero(det_, "IMPORTE");
        l.importen = numero(det_, "IMPORTEN");
        v.lineas.push_back(l);
    });
    return true;
}

// Shared by the sale ticket, the copy and the cash gift ticket. On the credit screen `cabecera`
// and `totales` have no effect, since the whole ticket is one pass. On the cash screen they choose
// the passes, and a call for both reads the data once.
void TicketsVenta::ImprimirPasadas(bool cabecera, bool totales, bool copia)
{
    const bool credito = !contado_;
    const platform::qt::TablaPuertos puertos(menu_.DispositivosPuerto);
    // The port is chosen again here because the head and totals methods come straight to this
    // point, without going through PuertoTicket first.
    const TPuertoTicket puerto = ElegirPuertoTicket(menu_.PtoTicket, credito, puertos, false, false);
    // The Windows printer route ends here too: it is handled by the callers, and a head or totals
    // call with "USB" as the port sends nothing.
    if (puerto.ruta != TRutaTicket::Puerto) return;
    TAjustesTicket a;
    TEmpresaTicket e;
    TVentaTicket v;
    bool datos = false;
    // A table that fails under the reads is told to the cashier, and nothing is printed.
    platform::guarded([&] { datos = DatosTicket(a, e, v); });
    if (!datos) return;
    // Set after the data is read, since DatosTicket does not fill this flag; the writers receive
    // it with the rest of the settings.
    a.copia = copia;
    if (credito) {
        EnviarPasada(puerto.dispositivo, vales_.ConVale(TicketCompleto(a, e, v), a, v));
        return;
    }
    // The head pass goes through ConVale and the totals pass does not. When ValeEnLugarDeLineas
    // holds for the sale, the totals pass is left out, so what ConVale returned is all that is
    // sent.
    if (cabecera) EnviarPasada(puerto.dispositivo, vales_.ConVale(CabeceraTicket(a, e, v), a, v));
    // The totals pass runs after a failed head pass too, as the finishing of a sale does.
    if (totales && !ValeEnLugarDeLineas(a, v)) EnviarPasada(puerto.dispositivo, TotalesTicket(a, e, v));
}

TPuertoTicket TicketsVenta::PuertoTicket() const
{
    const platform::qt::TablaPuertos puertos(menu_.DispositivosPuerto);
    return ElegirPuertoTicket(menu_.PtoTicket, !contado_, puertos);
}

// Unlike Imprimir, this and the totals method neither count the lines nor clear gift mode: they
// print with the state they find.
void TicketsVenta::ImprimirCabeceraTicket() { ImprimirPasadas(true, false); }

void TicketsVenta::ImprimirTotalesTicket() { ImprimirPasadas(false, true); }

void TicketsVenta::Imprimir()
{
    // Cleared before any data is gathered, because DatosTicket copies the flag into the settings
    // that the writers follow.
    modoRegalo_ = false;
    const TPuertoTicket puerto = PuertoTicket();
    if (puerto.ruta == TRutaTicket::Usb) {
        // A sale printed as a return voucher goes there as the voucher.
        bool vale = false;
        // If the check throws, `vale` stays false and the ordinary ticket is printed.
        platform::guarded([&] { vale = vales_.Debido(); });
        if (vale) {
            vales_.EnVentana();
            return;
        }
        // The layout's walk may move the header: the shown sale stays the one shown.
        const int registro = cab_.RecNo();
        TicketWin();
        platform::guarded([&] {
            if (registro > 0 && cab_.Active()) cab_.Go(registro);
        });
        return;
    }
    if (puerto.ruta != TRutaTicket::Puerto) return;
    int lineas = 0;
    // Does two jobs: it puts the filter on the shown sale's lines for the walk in DatosTicket, and
    // it stops an empty ticket. A failure inside leaves the count at 0 and ends the print as well.
    platform::guarded([&] { lineas = LineasVisibles(); });
    if (lineas == 0) return;
    ImprimirPasadas(true, true);
}

// --- The ticket on a Windows ticket printer ---------------------------------------------

documents::TEntorno TicketsVenta::EntornoTicket() const
{
    // The main menu's folder is used when the menu exists; with a null menu pointer the folder
    // comes from the settings.
    return {menu_, QString::fromStdString(shell::fMenu ? shell::fMenu->CarpetaPrograma : menu_.DirAplicacion)};
}

bool TicketsVenta::ControlDelAno()
{
    // More than a test: a successful search leaves the table on the work year's record, and
    // DatosTicketWin and OperadorTicket then read their fields from that position.
    engine::TDvDbf& control = dm_.TB_CONTROL;
    return control.Active() && control.FindExact(std::to_string(menu_.AnoTrabajo));
}

// `caja` names a box of the payment panel, while `importe` and `metodo` name header columns; the
// three must belong to the same payment. A stored amount of 3.5 gives the text "3.50", whereas a
// typed one is kept exactly as entered.
TEntregaTicketWin TicketsVenta::EntregaWin(const char* caja, const char* importe, const char* metodo)
{
    TEntregaTicketWin e;
    // The box as typed while the payment panel has it; otherwise the amount it left stored.
    if (const std::optional<QString> tecleado = pantalla_.entregaTecleada(caja)) e.texto = *tecleado;
    else e.texto = report::formatMask(cab_.FieldByName(importe).AsFloat(), QStringLiteral("0.00"));
    e.fcobro = cab_.FieldByName(metodo).AsInteger();
    engine::TDvDbf& fpagos = dm_.TB_FPAGOS;
    // Here a missing method is reported by leaving metodoHallado unset, unlike metodo(), which
    // answers "EFECTIVO". Code 0 is not looked up.
    if (e.fcobro != 0 && fpagos.Active() && fpagos.FindExact(std::to_string(e.fcobro))) {
        e.metodoHallado = true;
        e.metodo = texto(fpagos, "FPAGO");
    }
    return e;
}

// The counterpart of DatosTicket for the Windows printer: texts become Unicode instead of ANSI,
// and the time is the stored one. It appends to d.lineas, so it needs a fresh structure. A rule
// changed in one of the two methods usually has to be weighed in the other.
bool TicketsVenta::DatosTicketWin(TDatosTicketWin& d)
{
    d.credito = !contado_;
    d.serie = ajuste(d.credito ? menu_.SerieFA : menu_.SerieFS);
    d.opciones = menu_.OpcionesGenerales.Texto();
    d.modoPrecios = menu_.ModoPrecios;
    d.modoPuntos = menu_.ModoPuntos;
    d.puntosPorTramo = menu_.PuntosPorTramo;
    d.eurosPorTramo = menu_.EurosPorTramo;
    d.diasValidezVale = ajuste(menu_.DiasValidezVale);
    d.tiposIva = menu_.TiposIva;
    for (std::size_t i = 0; i < d.cabeceras.size(); ++i) d.cabeceras[i] = ajuste(menu_.CabecerasTicket[i]);
    for (std::size_t i = 0; i < d.finales.size(); ++i) d.finales[i] = ajuste(menu_.FinalesTicket[i]);

    // Must come before the reads below: EmpresaTicket and the FAX field take their values from the
    // record this call leaves current.
    if (!ControlDelAno()) return false;
    engine::TDvDbf& control = dm_.TB_CONTROL;
    const TEmpresaTicket e = EmpresaTicket(control);
    auto utf8 = [](const std::string& ansi) { return QString::fromStdString(platform::ansiToUtf8(ansi)); };
    d.empresa = utf8(e.empresa);
    d.domicilio = utf8(e.domicilio);
    d.provincia = utf8(e.provincia);
    d.cif = utf8(e.cif);
    d.codPostal = e.codPostal;
    d.telefono = e.telefono;
    d.fax = control.FieldByName("FAX").AsInteger();
    for (std::size_t i = 0; i < d.empleados.size(); ++i) d.empleados[i] = utf8(e.empleados[i]);

    d.cAlbaran = texto(cab_, "C_ALBARAN");
    d.fecha = QString::fromStdString(platform::formatDateTime("dd/mm/yyyy", cab_.FieldByName("FECHA").AsDateTime()));
    d.hora = texto(cab_, "HORA");
    if (d.credito) d.cliente = texto(cab_, "D_NOMBRE");
    d.operador = static_cast<int>(cab_.FieldByName("OPERADOR").AsInteger());
    d.total = cab_.FieldByName("TOTAL_EU").AsFloat();
    for (std::size_t n = 0; n < 4; ++n) {
        d.netos[n] = cab_.FieldByName(("NETO" + std::to_string(n + 1) + "_EU").c_str()).AsFloat();
        d.ivas[n] = cab_.FieldByName(("IVA" + std::to_string(n + 1) + "_EU").c_str()).AsFloat();
    }
    // The tendered amounts and the change belong to the sale being entered, not to an older
    // sale shown again.
    d.conPago = cab_.FieldByName("N_ALBARAN").AsInteger() == pantalla_.ventaEnCurso();
    if (d.conPago) {
        d.entrega = EntregaWin("entrega", "ENTREGA", "FCOBRO");
        d.entrega1 = EntregaWin("entrega1", "ENTREGA1", "FCOBRO1");
        // A label that is empty or all blanks counts as not shown, and the change is then worked
        // out from the scaled amount: 25000 / 10000 = 2.50.
        if (const QString cambio = pantalla_.cambioMostrado(); !cambio.trimmed().isEmpty()) d.cambio = cambio;
        else d.cambio = report::formatMask(static_cast<double>(pantalla_.importeCambio()) / 10000.0, QStringLiteral("0.00"));
    }

    // Applied here because the Windows route does not pass through LineasVisibles, which does it
    // for the ticket port.
    pantalla_.filtroDetalles();
    pantalla_.recorrerLineas([&] {
        TLineaTicketWin l;
        l.descripcion = texto(det_, "DESCRIPCIO");
        l.cantidad = det_.FieldByName("CANTIDAD").AsFloat();
        l.pvp = det_.FieldByName("PVP").AsFloat();
        l.pvpn = det_.FieldByName("PVPN").AsFloat();
        l.dtoEu = det_.FieldByName("DTO_EU").AsFloat();
        l.importe = det_.FieldByName("IMPORTE").AsFloat();
        l.importen = det_.FieldByName("IMPORTEN").AsFloat();
        d.lineas.push_back(l);
    });
    return true;
}

// Works in three steps: read the data, turn it into rows, hand the rows to the layout. A failed
// read or a missing control record ends it before any layout is created.
void TicketsVenta::TicketWin()
{
    TDatosTicketWin d;
    bool datos = false;
    platform::guarded([&] { datos = DatosTicketWin(d); });
    if (!datos) return;
    const TFilasTicketWin f = FilasTicketWin(d);
    // A sale without lines prints nothing.
    if (!f.imprimir) return;
    std::unique_ptr<documents::forms::TPRN_TICKET_VARIOS2> t;
    platform::guarded([&] {
        t = std::make_unique<documents::forms::TPRN_TICKET_VARIOS2>(EntornoTicket());
        t->LineaActual = 0;
        t->title = f.titulo;
        // The layout must have at least as many header labels as there are header rows, since the
        // loop is bounded by the rows alone.
        for (std::size_t i = 0; i < f.cabecera.size(); ++i) t->lb_cab[i]->caption = f.cabecera[i];
        t->ListaArticulos = f.columna1;
        t->ListaCantidades = f.columna2;
        t->ListaPrecios = f.columna3;
        t->ListaTotales = f.columna4;
        t->ListaEstilos = f.estilos;
    });
    if (t) ImprimirTicketWin(*t);
}

// --- Ticket copies ------------------------------------------------------------------------

void TicketsVenta::ImprimirCopia()
{
    // A copy always prints its prices and amounts.
    modoRegalo_ = false;
    const bool credito = !contado_;
    const TPuertoTicket puerto = PuertoTicket();
    if (puerto.ruta == TRutaTicket::Usb) {
        // The shown sale's header and lines are read as they stand: a negative sale gets its
        // full copy too.
        platform::guarded([&] { ImprimirCopiaVentana(); });
        return;
    }
    if (puerto.ruta != TRutaTicket::Puerto) return;
    int lineas = 0;
    platform::guarded([&] { lineas = LineasVisibles(); });
    if (lineas == 0) return;
    if (credito) {
        // The last argument marks the pass as a copy. The first two make no difference on the
        // credit screen.
        ImprimirPasadas(true, true, true);
        return;
    }
    // Each of the two calls reads the sale afresh and sends its own pass, so the second does not
    // depend on data left by the first.
    ImprimirCabeceraCopia();
    // The end is written also when the head could not be.
    ImprimirTotalesCopia();
}

void TicketsVenta::ImprimirCabeceraCopia() { ImprimirPasadas(true, false, true); }

void TicketsVenta::ImprimirTotalesCopia() { ImprimirPasadas(false, true, true); }

// Amounts, date and operator come from the ticket data already read, so both agree; the time comes
// from the header. The client's name is taken from the screen's box and turned back to ANSI, as
// the copy's texts are converted from ANSI when they reach the labels.
TDatosCopiaVentana TicketsVenta::DatosCopiaVentana(const TVentaTicket& v)
{
    TDatosCopiaVentana d;
    d.fecha = v.fecha;
    d.hora = cab_.FieldByName("HORA").AsString();
    if (!contado_) d.cliente = platform::utf8ToAnsi(pantalla_.nombreCliente().toStdString());
    d.enCurso = v.conPago;
    // Delivering 20.00 with a scaled change of 25000 formats 2.5 as the change. With both amounts
    // at 0, or for an older sale, the change field keeps its default.
    if (d.enCurso) {
        d.entrega = v.pago.entrega.importe;
        d.entrega1 = v.pago.entrega1.importe;
        // The change label shows the change once the payment was taken.
        if (d.entrega != 0 || d.entrega1 != 0)
            d.cambio = ticketraw::Importe8(static_cast<double>(pantalla_.importeCambio()) / 10000.0);
    }
    d.impDto = v.impDto;
    d.total = v.total;
    d.operador = v.operador;
    return d;
}

void TicketsVenta::ImprimirCopiaVentana()
{
    TAjustesTicket a;
    TEmpresaTicket e;
    TVentaTicket v;
    // Opened first because DatosTicket answers false for a closed table and the copy would not
    // print. There is no guard in this method: the caller's guarded() catches a failed open.
    if (!dm_.TB_CONTROL.Active()) dm_.TB_CONTROL.Open();
    if (!DatosTicket(a, e, v)) return;
    const TTextosCopiaVentana t = TextosCopiaVentana(a, e, DatosCopiaVentana(v));

    // The layout gets pointers to these three sources. They are declared before it so that they
    // are destroyed after it.
    report::DataSetSource lineas(det_);
    report::DataSetSource cabecera(cab_);
    report::DataSetSource control(dm_.TB_CONTROL);
    documents::forms::TPRN_TICKET_CTDO copia(&lineas, &cabecera, &control, documents::EntornoDelMenu());
    const std::string idx = ::AllTrim(menu_.IdxImpresoraTicket);
    // "-1" leaves the layout's printer as it is; other values are converted to a printer number.
    if (idx != "-1") copia.printerIndex = static_cast<int>(platform::strToInt(idx));
    copia.EsContado = contado_ ? 1 : 0;
    // With the decimals option a quantity of 1.5 prints as 1.50; without it the mask has no
    // decimal places.
    copia.QRDBText1->mask = datamodel::TOpciones(a.opciones).Si(datamodel::Opcion::DecimalesCantidad)
                                ? QStringLiteral("###0.00")
                                : QStringLiteral("######0");
    Columnas(copia, menu_.ModoPrecios);
    Etiquetas(copia, t);

    // The layout walks the lines (the grid does not follow it); they start again from the
    // first afterwards, as the screen shows them.
    ImprimirTicketWin(copia);
    det_.First();
}

// --- The gift ticket: gift mode lasts for this print only, however it ends ----------------

void TicketsVenta::ImprimirRegalo()
{
    // Must stand before the first read, since DatosTicket copies the flag. As a local object it
    // ends gift mode on each return below and also when an exception leaves the method.
    const Regalo regalo(modoRegalo_);
    const bool credito = !contado_;
    const TPuertoTicket puerto = PuertoTicket();
    if (puerto.ruta == TRutaTicket::Usb) {
        RegaloWin();
        return;
    }
    if (puerto.ruta != TRutaTicket::Puerto) return;
    int lineas = 0;
    platform::guarded([&] { lineas = LineasVisibles(); });
    if (lineas == 0) return;
    if (!credito) {
        // The cash sale ticket's two passes, changed by gift mode only.
        ImprimirPasadas(true, true);
        return;
    }
    TAjustesTicket a;
    TEmpresaTicket e;
    TVentaTicket v;
    bool datos = false;
    // LineasVisibles has just filtered the lines that this read walks. The writer turns gift mode
    // on in its own copy of the settings, so the credit ticket does not hang on the flag alone.
    platform::guarded([&] { datos = DatosTicket(a, e, v); });
    if (datos) EnviarPasada(puerto.dispositivo, TicketRegaloCredito(a, e, v));
}

QString TicketsVenta::OperadorTicket()
{
    // The control table must already be on the work year's record, which RegaloWin sees to.
    // Operator 3 reads field EMP3; 0 and 21 give an empty name before any field name is built.
    const std::int64_t operador = cab_.FieldByName("OPERADOR").AsInteger();
    if (operador < 1 || operador > 20) return {};
    const std::string nombre = dm_.TB_CONTROL.FieldByName(("EMP" + std::to_string(operador)).c_str()).AsString();
    return QString::fromStdString(platform::ansiToUtf8(nombre));
}

void TicketsVenta::RegaloWin()
{
    const bool credito = !contado_;
    // Declared before the layout so that it is destroyed after it: the layout is bound to the
    // sources this object supplies.
    std::unique_ptr<documents::TFuentesTablas> tablas;
    std::unique_ptr<documents::forms::TPRN_TICKET_CTDO_R> t;
    platform::guarded([&] {
        // Leaves the lambda, not the method: the layout pointer stays null and the test after the
        // block ends the print.
        if (!ControlDelAno()) return;
        pantalla_.filtroDetalles();
        tablas = std::make_unique<documents::TFuentesTablas>(dm_, credito);
        const documents::TFuentesVenta f = tablas->fuentes();
        t = std::make_unique<documents::forms::TPRN_TICKET_CTDO_R>(f.lineas, f.cabecera, f.control, EntornoTicket());
        t->EsContado = credito ? 0 : 1;
        t->CANTIDAD->mask = menu_.OpcionesGenerales.En(datamodel::Opcion::DecimalesCantidad) == 'S'
                                ? QStringLiteral("###0.00")
                                : QStringLiteral("######0");
        t->lb_cliente->caption = credito ? pantalla_.nombreCliente() : QStringLiteral("CLIENTE DE CONTADO");
        t->LB_FEC->caption = QString::fromStdString(
                                 platform::formatDateTime("dd/mm/yyyy", cab_.FieldByName("FECHA").AsDateTime())) +
                             (credito ? QStringLiteral("  -  ") : QStringLiteral(" -  ")) +
                             QString::fromStdString(platform::ansiToUtf8(cab_.FieldByName("HORA").AsString()));
        t->TextosDelMenu(OperadorTicket());
        // The height is worked out from the first two header texts of the settings, the same
        // measure the copy takes from its captions.
        t->QRBand1->height = documents::AlturaTituloTicket(QString::fromStdString(menu_.CabecerasTicket[0]),
                                                           QString::fromStdString(menu_.CabecerasTicket[1]),
                                                           t->QRBand1->height);
    });
    if (!t) return;
    ImprimirTicketWin(*t);
    // The layout walked the lines: the grid goes back to the first one.
    platform::guarded([&] {
        if (det_.Active()) det_.First();
    });
}

}  // namespace sales::forms
