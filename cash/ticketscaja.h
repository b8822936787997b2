#pragma once
// What the daily cash form's two tickets say: the day's summary "RESUMEN DE CAJA" and the
// drawer count "Recuento Efectivo Caja", as port lines and as rows of the 76 mm layout.
#include <QString>
#include <array>
#include <utility>
#include <vector>

#include "cash/ticketresumen.h"
#include "platform/core/money.h"

namespace engine {
class TDvDbf;
}

namespace cash {

// The amounts of a day's cash record that the summary prints.
struct ImportesCaja {
    double contado = 0, credito = 0, pCobro = 0, cobrado = 0, pagos = 0, cambio = 0, caja = 0;
    double conta = 0, otros = 0, efectivo = 0, devSal = 0, devEnt = 0, real = 0;
};
// The current record of the cash table.
ImportesCaja LeerImportes(engine::TDvDbf& caja);
// The payment-method table of the day, in method-code order: name and amount.
std::vector<std::pair<QString, double>> LeerFormasPago(engine::TDvDbf& tempFp);

// `vales`: return vouchers are in use (the returns line says so).
TicketDatos TicketResumenCaja(const ImportesCaja& i, const std::vector<std::pair<QString, double>>& formas, bool vales,
                              const QString& fecha);
// `cuentas`: the texts of the fifteen count boxes, from the 1 cent coin up.
TicketDatos TicketRecuento(const std::array<QString, 15>& cuentas, platform::Money total, const QString& fecha);

}  // namespace cash
