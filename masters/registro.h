#pragma once
// Puts the master forms into the main window's registry: articles and families under ARTÍCULOS,
// suppliers under PROVEEDORES, clients and payment methods under CLIENTES, the tariff change
// under UTILIDADES.
namespace masters {

void RegisterForms();

inline constexpr int kSeccionClientes = 3;
// Spending points and the points list under CLIENTES.
inline constexpr int kControlPuntos = 6;
inline constexpr int kResumenPuntos = 7;
// The forms other screens open from a key of their own, registered past the sections'
// eight sub-buttons: the points a sale earns (the sale screens' points key) and the price
// check (the article key of the sale, purchase, quote and order screens).
inline constexpr int kSeccionArticulos = 1;
inline constexpr int kConsultaPrecio = 9;
inline constexpr int kPuntosVenta = 9;
void RegisterCounterForms();

}  // namespace masters
