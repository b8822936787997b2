// The sale ticket of both sale screens on the ticket port: the shown sale read into the
// ticket builder's pieces and each pass sent through the port sink. With "USB" as the port
// F9 prints the Windows ticket (f_venta_ticketwin.cpp) instead.
#include <QTime>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/qt/puertos.h"
#include "sales/f_venta.h"
#include "sales/ticketpuerto.h"

namespace sales::forms {

namespace {

std::string ansi(const std::string& utf8) { return platform::utf8ToAnsi(utf8); }

std::string campo(engine::TDvDbf& t, const char* nombre) { return t.FieldByName(nombre).AsString(); }
double numero(engine::TDvDbf& t, const char* nombre) { return t.FieldByName(nombre).AsFloat(); }

// The name of payment method `codigo`: "EFECTIVO" for none or a code not found.
std::string metodo(engine::TDvDbf& fpagos, std::int64_t codigo)
{
    if (codigo == 0 || !fpagos.Active()) return "EFECTIVO";
    if (!fpagos.FindExact(std::to_string(codigo))) return "EFECTIVO";
    return fpagos.FieldByName("FPAGO").AsString();
}

}  // namespace

int TfVenta::LineasVisibles()
{
    if (!cab_.Active() || cab_.IsEmpty() || !det_.Active()) return 0;
    FiltroDetalles();
    return det_.GetFilteredCount();
}

bool TfVenta::DatosTicket(TAjustesTicket& a, TEmpresaTicket& e, TVentaTicket& v)
{
    a.credito = !tipo_.EsContado();
    a.config = configTicket_.toStdString();
    a.config.resize(21, ' ');
    a.opciones = menu_.OpcionesGenerales.Texto();
    const auto& c = menu_.CodigosImpresora;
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
    if (!control.Active() || !control.FindExact(std::to_string(menu_.AnoTrabajo))) return false;
    e.empresa = campo(control, "EMPRESA");
    e.domicilio = campo(control, "DOMICILIO");
    e.poblacion = campo(control, "POBLACION");
    e.provincia = campo(control, "PROVINCIA");
    e.cif = campo(control, "CIF");
    e.codPostal = control.FieldByName("COD_POSTAL").AsInteger();
    e.telefono = control.FieldByName("TELEFONO").AsInteger();
    for (std::size_t i = 0; i < e.empleados.size(); ++i)
        e.empleados[i] = campo(control, ("EMP" + std::to_string(i + 1)).c_str());

    v.numero = cab_.FieldByName("N_ALBARAN").AsInteger();
    v.fecha = platform::formatDateTime("dd/mm/yyyy", cab_.FieldByName("FECHA").AsDateTime());
    v.hora = QTime::currentTime().toString(QStringLiteral("hh:mm")).toStdString();
    v.operador = static_cast<int>(cab_.FieldByName("OPERADOR").AsInteger());
    v.total = numero(cab_, "TOTAL_EU");
    v.impDto = numero(cab_, "IMP_DTO");
    for (std::size_t n = 0; n < 4; ++n) {
        v.netos[n] = numero(cab_, ("NETO" + std::to_string(n + 1) + "_EU").c_str());
        v.ivas[n] = numero(cab_, ("IVA" + std::to_string(n + 1) + "_EU").c_str());
    }
    if (a.credito) v.cliente = campo(cab_, "D_NOMBRE");
    v.conPago = v.numero == ventaEnCurso_;
    if (v.conPago) {
        engine::TDvDbf& fpagos = dm_.TB_FPAGOS;
        // The amounts as the payment panel left them in the header.
        v.pago.entrega = {::Str(numero(cab_, "ENTREGA"), 0, 2), numero(cab_, "ENTREGA"),
                          metodo(fpagos, cab_.FieldByName("FCOBRO").AsInteger())};
        v.pago.entrega1 = {::Str(numero(cab_, "ENTREGA1"), 0, 2), numero(cab_, "ENTREGA1"),
                           metodo(fpagos, cab_.FieldByName("FCOBRO1").AsInteger())};
        v.pago.cambio = importeCambio_;
    }

    RecorrerLineas([&] {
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

void TfVenta::ImprimirPasadas(bool cabecera, bool totales, bool copia)
{
    const bool credito = !tipo_.EsContado();
    const platform::qt::TablaPuertos puertos(menu_.DispositivosPuerto);
    const TPuertoTicket puerto = ElegirPuertoTicket(menu_.PtoTicket, credito, puertos, false, false);
    if (puerto.ruta != TRutaTicket::Puerto) return;
    TAjustesTicket a;
    TEmpresaTicket e;
    TVentaTicket v;
    bool datos = false;
    // A table that fails under the reads is told to the cashier, and nothing is printed.
    platform::guarded([&] { datos = DatosTicket(a, e, v); });
    if (!datos) return;
    a.copia = copia;
    if (credito) {
        EnviarPasada(puerto.dispositivo, vales_->ConVale(TicketCompleto(a, e, v), a, v));
        return;
    }
    if (cabecera) EnviarPasada(puerto.dispositivo, vales_->ConVale(CabeceraTicket(a, e, v), a, v));
    // The totals pass runs after a failed head pass too, as the finishing of a sale does.
    if (totales && !ValeEnLugarDeLineas(a, v)) EnviarPasada(puerto.dispositivo, TotalesTicket(a, e, v));
}

void TfVenta::ImprimirCabeceraTicket() { ImprimirPasadas(true, false); }

void TfVenta::ImprimirTotalesTicket() { ImprimirPasadas(false, true); }

void TfVenta::Btn_Imprimir_tClick()
{
    modoRegalo_ = false;
    const bool credito = !tipo_.EsContado();
    const platform::qt::TablaPuertos puertos(menu_.DispositivosPuerto);
    const TPuertoTicket puerto = ElegirPuertoTicket(menu_.PtoTicket, credito, puertos);
    if (puerto.ruta == TRutaTicket::Usb) {
        // A sale printed as a return voucher goes there as the voucher.
        bool vale = false;
        platform::guarded([&] { vale = vales_->Debido(); });
        if (vale) {
            vales_->EnVentana();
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
    platform::guarded([&] { lineas = LineasVisibles(); });
    if (lineas == 0) return;
    ImprimirPasadas(true, true);
}

}  // namespace sales::forms
