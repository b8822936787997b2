// The return voucher on the sale screens: the body after the ticket's head on the ticket
// port, the voucher on the Windows ticket printer, and the "Dev." button that inverts the
// voucher option for one print.
#include "datamodel/_func3.h"
#include "datamodel/prn_tk_varios.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbcontrol.h"
#include "platform/qt/reportdataset.h"
#include "sales/f_venta.h"
#include "sales/impresionticketwin.h"
#include "sales/valedevolucion.h"
#include "shell/menustate.h"

namespace sales::forms {

namespace {

constexpr int kOpcionVales = static_cast<int>(shell::Opcion::ValeDevolucion);

// The voucher texts as the settings hold them, in the Windows code page.
TTextosVale textosVale(const shell::TMenuState& menu)
{
    TTextosVale t;
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = platform::utf8ToAnsi(menu.TextosVale[i]);
    return t;
}

// Puts one position of the option string back when the print that changed it ends, however
// it ends.
class OpcionRestaurada {
public:
    OpcionRestaurada(shell::TOpciones& opciones, int pos) : opciones_(opciones), pos_(pos), antes_(opciones.En(pos)) {}
    ~OpcionRestaurada()
    {
        if (antes_ != '\0') opciones_.Poner(pos_, antes_);
    }
    char Antes() const { return antes_; }
    OpcionRestaurada(const OpcionRestaurada&) = delete;
    OpcionRestaurada& operator=(const OpcionRestaurada&) = delete;

private:
    shell::TOpciones& opciones_;
    int pos_;
    char antes_;
};

// The lines' last label lies about 101 mm down the band.
constexpr double kAltoVale = 101.0;

}  // namespace

TPasadaTicket TfVenta::ImprimirValeDevolucion(const TAjustesTicket& a, double total) const
{
    return ValeDevolucion(a, textosVale(menu_), total);
}

TPasadaTicket TfVenta::ConVale(TPasadaTicket cabecera, const TAjustesTicket& a, const TVentaTicket& v)
{
    if (!ValeEnLugarDeLineas(a, v) || cabecera.fallo) return cabecera;
    const TPasadaTicket vale = ImprimirValeDevolucion(a, v.total);
    cabecera.bytes += vale.bytes;
    cabecera.fallo = vale.fallo;
    return cabecera;
}

bool TfVenta::ValeDebido()
{
    if (menu_.OpcionesGenerales.En(kOpcionVales) != 'S') return false;
    return cab_.Active() && !cab_.IsEmpty() && cab_.FieldByName("TOTAL_EU").AsFloat() < 0;
}

void TfVenta::ValeEnVentana()
{
    const int registro = cab_.RecNo();
    platform::guarded([&] { ImprimirValeInforme(); });
    platform::guarded([&] {
        if (registro > 0 && cab_.Active()) cab_.Go(registro);
    });
}

void TfVenta::ImprimirValeInforme()
{
    const bool credito = !tipo_.EsContado();
    engine::TDvDbf& control = dm_.TB_CONTROL;
    if (!control.Active()) control.Open();
    // Without the work year's record there is no shop to head the voucher with.
    if (!ControlDelAno()) return;
    report::DataSetSource fuente(control);
    datamodel::forms::TPRN_TICKET_VARIOS vale(&fuente);
    const std::string idx = ::AllTrim(menu_.IdxImpresoraTicket);
    if (idx != "-1") vale.printerIndex = static_cast<int>(platform::strToInt(idx));

    TEmpresaTicket e;
    e.empresa = control.FieldByName("EMPRESA").AsString();
    e.domicilio = control.FieldByName("DOMICILIO").AsString();
    e.poblacion = control.FieldByName("POBLACION").AsString();
    e.provincia = control.FieldByName("PROVINCIA").AsString();
    e.codPostal = control.FieldByName("COD_POSTAL").AsInteger();
    TValeVentana v;
    v.credito = credito;
    v.serie = platform::utf8ToAnsi(credito ? menu_.SerieFA : menu_.SerieFS);
    v.numero = cab_.FieldByName("N_ALBARAN").AsInteger();
    v.fecha = platform::formatDateTime("dd/mm/yyyy", cab_.FieldByName("FECHA").AsDateTime());
    v.total = cab_.FieldByName("TOTAL_EU").AsFloat();
    const auto lineas = LineasValeVentana(v, e, textosVale(menu_));
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        vale.linea[i]->caption = platform::qt::dbcontrol::fromAnsi(lineas[i]);
        vale.linea[i]->align = report::Align::Center;
    }
    // Tall enough for all 24 lines: the amount and the conditions stand below the head.
    vale.QRBand1.height = kAltoVale;
    ImprimirTicketWin(vale);
}

void TfVenta::btn_devClick()
{
    OpcionRestaurada guarda(menu_.OpcionesGenerales, kOpcionVales);
    menu_.OpcionesGenerales.Poner(kOpcionVales, guarda.Antes() == 'S' ? 'N' : 'S');
    Btn_Imprimir_tClick();
}

}  // namespace sales::forms
