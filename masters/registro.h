#pragma once
// Puts the master forms into the main window's registry: articles and families under ARTÍCULOS,
// suppliers under PROVEEDORES, clients and payment methods under CLIENTES.
namespace masters {

void RegisterForms();

}  // namespace masters
