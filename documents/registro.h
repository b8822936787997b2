#pragma once
// Puts the sale-document forms into the main window's registry: the pending collections
// under CONTROL CAJA, the invoicing forms and the automatic invoicing under FACTURAS, and
// the invoices' print command where the invoicing forms find it, and the quotes under
// MOVIMIENTOS.
#include <string>

namespace documents {

void RegisterForms();

// The pending collections opened by a sale screen: only `cliente`'s records at first.
void AbrirCobrosPendientes(const std::string& cliente);

}  // namespace documents
