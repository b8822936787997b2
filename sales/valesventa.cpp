#include "sales/valesventa.h"

#include "datamodel/_func3.h"
#include "datamodel/prn_tk_varios.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbcontrol.h"
#include "platform/qt/reportdataset.h"
#include "sales/empresaticket.h"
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

ValesVenta::ValesVenta(shell::TMenuState& menu, bool credito, engine::TDvDbf& cabecera, engine::TDvDbf& control,
                       std::function<bool()> controlDelAno)
    : menu_(menu), credito_(credito), cab_(cabecera), control_(control), controlDelAno_(std::move(controlDelAno))
{
}

TPasadaTicket ValesVenta::ConVale(TPasadaTicket cabecera, const TAjustesTicket& a, const TVentaTicket& v) const
{
    if (!ValeEnLugarDeLineas(a, v) || cabecera.fallo) return cabecera;
    const TPasadaTicket vale = ValeDevolucion(a, textosVale(menu_), v.total);
    cabecera.bytes += vale.bytes;
    cabecera.fallo = vale.fallo;
    return cabecera;
}

bool ValesVenta::Debido() const
{
    if (menu_.OpcionesGenerales.En(kOpcionVales) != 'S') return false;
    return cab_.Active() && !cab_.IsEmpty() && cab_.FieldByName("TOTAL_EU").AsFloat() < 0;
}

void ValesVenta::EnVentana()
{
    const int registro = cab_.RecNo();
    platform::guarded([&] { ImprimirInforme(); });
    platform::guarded([&] {
        if (registro > 0 && cab_.Active()) cab_.Go(registro);
    });
}

void ValesVenta::ImprimirInforme()
{
    if (!control_.Active()) control_.Open();
    // Without the work year's record there is no shop to head the voucher with.
    if (!controlDelAno_()) return;
    report::DataSetSource fuente(control_);
    datamodel::forms::TPRN_TICKET_VARIOS vale(&fuente);
    const std::string idx = ::AllTrim(menu_.IdxImpresoraTicket);
    if (idx != "-1") vale.printerIndex = static_cast<int>(platform::strToInt(idx));

    const TEmpresaTicket e = EmpresaTicket(control_);
    TValeVentana v;
    v.credito = credito_;
    v.serie = platform::utf8ToAnsi(credito_ ? menu_.SerieFA : menu_.SerieFS);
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

void ValesVenta::Invertido(const std::function<void()>& imprimirTicket)
{
    OpcionRestaurada guarda(menu_.OpcionesGenerales, kOpcionVales);
    menu_.OpcionesGenerales.Poner(kOpcionVales, guarda.Antes() == 'S' ? 'N' : 'S');
    imprimirTicket();
}

}  // namespace sales::forms
