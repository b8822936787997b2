#pragma once
// Puts the listing and label forms into the main window's registry: the client and
// supplier listings and address labels (sub-buttons 2 and 3 of CLIENTES and PROVEEDORES;
// the main window starts the label program instead of the label forms when it is there),
// the article listings and labels of ARTÍCULOS, and the labels of the import lines that the
// wholesaler import asks for.
namespace reports {

void RegisterForms();

}  // namespace reports
