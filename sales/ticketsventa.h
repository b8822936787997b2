#pragma once
// The sale tickets as a part of the sale screen: the shown sale's ticket on the ticket port
// (one pass on the credit screen, the head and the totals passes on the cash screen) or on a
// Windows ticket printer ("USB" as the port), its copy for a customer, and its gift ticket.
// The part reads the shown sale's header and lines, the control record and the payment
// methods, and what the screen tells it of the sale being entered; it writes no table.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "documents/entorno.h"
#include "sales/filasticketwin.h"
#include "sales/ticketpuerto.h"
#include "sales/ticketraw.h"

namespace datamodel {
class TDM_TABLAS;
}
namespace engine {
class TDvDbf;
}
namespace shell {
struct TMenuState;
}
namespace sales {
struct TDatosCopiaVentana;
}

namespace sales::forms {

class ValesVenta;

// What the tickets read from the screen.
struct PantallaTicket {
    // Keeps the lines table on the shown sale's lines.
    std::function<void()> filtroDetalles;
    // Calls its argument on each line of the shown sale, the grid not redrawn meanwhile.
    std::function<void(const std::function<void()>&)> recorrerLineas;
    // The number of the sale being entered or modified: only its ticket shows the payment.
    std::function<std::int64_t()> ventaEnCurso;
    // The change of the sale being finished, x 10,000.
    std::function<std::int64_t()> importeCambio;
    // An amount box of the payment panel ("entrega", "entrega1") as typed, while the panel
    // has it; nothing otherwise.
    std::function<std::optional<QString>(const char* caja)> entregaTecleada;
    // The change as its label shows it (empty before the payment panel has one).
    std::function<QString()> cambioMostrado;
    // The credit screen's client name as its box shows it.
    std::function<QString()> nombreCliente;
};

class TicketsVenta {
public:
    TicketsVenta(shell::TMenuState& menu, bool contado, datamodel::TDM_TABLAS& dm, engine::TDvDbf& cabecera,
                 engine::TDvDbf& lineas, ValesVenta& vales, PantallaTicket pantalla);

    // The ticket layout of the settings, taken when the screen is made and when it is shown.
    void TomarConfiguracion();
    // Gift mode of the ticket writers: on only while a gift ticket prints.
    bool ModoRegalo() const { return modoRegalo_; }

    // F9 and its button: the shown sale's ticket, in one pass on the credit screen and in
    // its two passes on the cash screen; "USB" prints the Windows ticket, or the return
    // voucher for a sale printed as one.
    void Imprimir();
    // Cash screen: the head, number block and lines (when the header discount is left and
    // by F9), then the tax block, totals, payment, footer and cut (at the finish and by F9).
    void ImprimirCabeceraTicket();
    void ImprimirTotalesTicket();
    // The shown sale's ticket as rows of the 76 mm sale ticket layout, printed straight on
    // the ticket printer.
    void TicketWin();
    // The shown sale's ticket printed again for a customer (credit Alt+F9, cash Ctrl+Alt+F9):
    // the copy's own number title, head, footer and tax lines, its payment only for the sale
    // in progress, never a return voucher.
    void ImprimirCopia();
    // F8 and its button: the shown sale's gift ticket on the ticket port or the Windows
    // ticket printer.
    void ImprimirRegalo();

    // The shown sale's lines (its lines filtered first); 0 without a sale or lines table.
    int LineasVisibles();
    // TB_CONTROL on the work year's record; false when it is not there.
    bool ControlDelAno();

private:
    // The program's settings and folder for the ticket layouts.
    documents::TEntorno EntornoTicket() const;
    // The shown sale's ticket pieces from the settings, the control record and the tables;
    // false when the work year's record is not there.
    bool DatosTicket(TAjustesTicket& a, TEmpresaTicket& e, TVentaTicket& v);
    void ImprimirPasadas(bool cabecera, bool totales, bool copia = false);
    // The ticket port the settings name, the cashier told when there is none.
    TPuertoTicket PuertoTicket() const;
    bool DatosTicketWin(TDatosTicketWin& d);
    TEntregaTicketWin EntregaWin(const char* caja, const char* importe, const char* metodo);
    // Cash screen: the copy's head and lines, then its end, each with its own port opening.
    void ImprimirCabeceraCopia();
    void ImprimirTotalesCopia();
    // The copy on the Windows ticket printer, on the copy layout bound to the sale's tables.
    void ImprimirCopiaVentana();
    // What the Windows copy takes from the screen besides the ticket's data.
    TDatosCopiaVentana DatosCopiaVentana(const TVentaTicket& v);
    // The gift layout on the Windows ticket printer.
    void RegaloWin();
    // The name of the shown sale's operator in the control record (empty for 0 or past 20).
    QString OperadorTicket();

    shell::TMenuState& menu_;
    bool contado_;
    datamodel::TDM_TABLAS& dm_;
    engine::TDvDbf& cab_;
    engine::TDvDbf& det_;
    ValesVenta& vales_;
    PantallaTicket pantalla_;
    QString configTicket_;
    bool modoRegalo_ = false;
};

}  // namespace sales::forms
