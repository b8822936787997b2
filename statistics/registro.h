#pragma once
namespace statistics {
// The statistics chooser under the main window's ESTADISTICAS section, first sub-button;
// the client and supplier monthly statistics (CLIENTES 4, PROVEEDORES 4 and 5) and the
// article movement tracking (MOVIMIENTOS 8).
void RegisterForms();
}  // namespace statistics
