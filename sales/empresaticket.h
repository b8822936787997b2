#pragma once
// The shop as its tickets and vouchers head it: the work year's control record read into the
// ticket layouts' own terms (texts in the Windows code page, as the record holds them).
#include "sales/ticketraw.h"

namespace engine {
class TDvDbf;
}

namespace sales {

// The current record of `control` (the caller has sought the work year).
TEmpresaTicket EmpresaTicket(engine::TDvDbf& control);

}  // namespace sales
