#pragma once
// The payments of one sale as the summaries grouped by payment method list them: one row
// per payment that is not zero, each carrying the part of the sale paid with its method, so
// that the rows of a sale add up to what it came to. No tables here: the work-table copy
// hands each header in and asks the caller for the kind of a method.
#include <vector>

#include "cash/sumascaja.h"
#include "platform/core/money.h"

namespace reports {

struct FilaPago {
    int fcobro;               // the payment's method code
    platform::Money importe;  // the part of the sale paid with it
    bool compartida;          // the sale was paid with two methods ("*" in SITUACION)
};

// A sale paid with one method carries its total when more was handed over (the customer got
// change), else the payment itself. Paid with two: each row its own payment; when they
// together exceed the total, the change (cash::Cambio) comes off the cash payment (a method
// of kind "S", or code 0, the first payment tried first), else off the second payment, and
// what a payment cannot give up comes off the other one. A sale with both payments zero
// gives no row.
std::vector<FilaPago> PagosDeVenta(const cash::Venta& venta, const cash::KindOf& kindOf);

}  // namespace reports
