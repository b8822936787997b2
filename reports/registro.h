#pragma once
// Puts the listing and label forms into the main window's registry: the client and
// supplier listings and address labels (sub-buttons 2 and 3 of CLIENTES and PROVEEDORES;
// the main window starts the label program instead of the label forms when it is there),
// the article listings and labels of ARTÍCULOS, the labels of the import lines that the
// wholesaler import asks for, the sales summaries of the movements listing chooser and the
// pending delivery notes of the automatic invoicing form; and the invoice listings, the
// operations with third parties and the accountant's per-day summary of FACTURAS.
namespace reports {

void RegisterForms();

}  // namespace reports
