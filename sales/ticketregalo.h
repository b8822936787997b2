#pragma once
// The gift ticket of the credit screen on the ticket port: its own writer, on the pieces of
// the sale ticket. The shop's head and header texts, the number block (always the simplified
// invoice's title, with the operator), the lines with their references and no price, the
// footer texts, the attendant, the coupon when due and the cut; no amount anywhere. Red is
// switched only around the number block and only for the first two selectors. The cash
// screen's gift ticket is its sale ticket's two passes in gift mode.
#include "sales/ticketraw.h"

namespace sales {

// `a` with `credito` on and the credit series; the bytes of the whole ticket, in one pass.
TPasadaTicket TicketRegaloCredito(const TAjustesTicket& a, const TEmpresaTicket& e, const TVentaTicket& v);

}  // namespace sales
