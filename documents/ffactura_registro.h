#pragma once
// The invoicing forms in the main window's registry (section FACTURAS: the cash tickets'
// invoices first, the delivery notes' second) and as the opener the sale screens call
// to show and print the invoice they have just made.
namespace documents {

void RegistrarFacturacion();

}  // namespace documents
