#pragma once
// The operations with third parties: for the ticket invoices and for the delivery-note
// invoices of the work year, every client whose invoices' amounts (IMPORTE_EU) add up to more
// than a threshold, with the sums of its amounts and of its totals (TOTAL_EU). Each table is
// read whole in the order of its tag DATOS_2 (by client), deleted invoices hidden, so the
// invoices of one client are adjacent and a client has at most one entry per table.
//
// The closing total of a table is the sum of the listed clients' total sums, every invoice of
// each listed client included. The tax number is what the invoices' calculated CIF holds,
// the NIF of the invoice's client in the clients' table, which is opened for the run. Sums
// are kept in fixed point with four decimals.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/money.h"

namespace datamodel {
class TDM_TABLAS;
}

namespace reports {

struct Cliente347 {
    std::int64_t codigo = 0;
    std::string cif, nombre;  // ANSI, as the engine holds them; the name as stored on the invoice
    platform::Money importe, total;
};

struct Relacion347 {
    std::vector<Cliente347> clientes;  // in client order
    platform::Money total;             // of the listed clients' totals
};

struct Modelo347 {
    Relacion347 tickets;    // TB_FAC_CTDO
    Relacion347 albaranes;  // TB_FAC_CDTO
};

// Both lists for amounts strictly above `umbral`. The tables this opens are closed again.
// Throws platform::Exception when a table cannot be read.
Modelo347 Calcular347(datamodel::TDM_TABLAS& dm, platform::Money umbral);

}  // namespace reports
