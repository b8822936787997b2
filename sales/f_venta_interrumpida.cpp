// A sale a till left half-done: the till writes each line as it is sold and the header's
// totals only when the sale is finished, so a till that dies in between (power cut, a
// killed program) leaves a stored sale whose lines and stock are there and whose header
// still holds the totals of before. The screen that next shows that sale while browsing
// works its header out again from its lines with the data module's totals, stores it and
// says which sale it put right; a sale left with nothing tendered is offered its payment.
#include <QTimer>

#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/core/dataset.h"
#include "platform/core/events.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "sales/f_venta.h"
#include "sales/preguntano.h"
#include "sales/ventaguardada.h"
#include "shell/menustate.h"

namespace sales::forms {

void TfVenta::RevisarVentaMostrada()
{
    // Only a stored sale shown while browsing; the header is never written from inside
    // the move that showed it.
    if (modoVenta_ != Modo::Consulta || revisionPendiente_) return;
    revisionPendiente_ = true;
    AplazarRevision();
}

void TfVenta::AplazarRevision()
{
    QTimer::singleShot(0, this, [this] {
        // The engine is not re-entrant: inside one of its waits the check waits its turn.
        if (platform::insideWaitMessages()) {
            AplazarRevision();
            return;
        }
        CorregirVentaMostrada();
        revisionPendiente_ = false;
    });
}

void TfVenta::CorregirVentaMostrada()
{
    if (!Navegando() || modoVenta_ != Modo::Consulta || cab_.IsEmpty()) return;
    const std::int64_t numero = cab_.FieldByName("N_ALBARAN").AsInteger();
    bool corregida = false;
    corrigiendo_ = true;
    platform::guarded([&] { corregida = (dm_.*tipo_.corregirTotales)(); });
    corrigiendo_ = false;
    if (!corregida) return;
    // The till died before the payment: the header holds nothing tendered, as a sale paid
    // with nothing. The cashier is offered the payment now, and told the way to it later.
    double total = 0;
    bool sinCobro = false;
    platform::guarded([&] {
        total = cab_.FieldByName("TOTAL_EU").AsFloat();
        sinCobro = VentaSinCobro(cab_);
    });
    const QString aviso = AvisoVentaInterrumpida(numero, sinCobro, total, menu_.*(tipo_.ultimaVenta) == numero);
    if (!sinCobro) {
        platform::qt::MD()->MessageDlg(aviso, platform::qt::mtWarning, platform::qt::mbOK);
        // The notice came by itself, not from a key: the screen takes the keyboard back.
        activateWindow();
        return;
    }
    // The notice comes by itself: Enter, pressed by habit, only closes it, as it did before
    // the offer; the payment is taken when it is chosen.
    const bool cobrar = PreguntaNo(this, aviso);
    activateWindow();
    if (!cobrar || !Navegando() || modoVenta_ != Modo::Consulta) return;
    // The way F4 takes on a stored sale: the payment panel on the sale as it stands.
    PonerModo(Modo::Modifica);
    mcobros();
}

void TfVenta::MarcarVentaEnCurso()
{
    if (corrigiendo_) return;
    if (!CabeceraEditando()) {
        marca_.Soltar();
        return;
    }
    // A new header has its number from the moment it is made; it is stored, with no line
    // yet, before its first line is sold.
    marca_.Tomar(cab_.DbfFileName(), cab_.FieldByName("N_ALBARAN").AsInteger());
}

}  // namespace sales::forms
