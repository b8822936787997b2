#pragma once
// The filter of the till-payments listing from the bounds the user typed: by supplier
// (codes) or by date, and all payments, the paid ones or the pending ones. Every bound is
// parsed first and the filter written from the parsed value, so nothing typed reaches the
// filter as it stands; a bound that is not a code or a date is refused with its message.
#include <optional>
#include <string>

#include "platform/core/values.h"

namespace purchasing {

enum class SeleccionPor { Proveedor, Fecha };
enum class PagosListados { Todos, Realizados, Pendientes };

struct FiltroPagos {
    std::string filtro;   // the filter of TB_PAGOS; empty when refused
    std::string mensaje;  // the refusal ("\r" a line break); empty when accepted
    bool ok() const { return mensaje.empty(); }
};

// `desde`, `hasta`: the bounds as typed. Blank supplier bounds read "0" and "9999999";
// blank date bounds read the work date.
FiltroPagos FiltroSeleccion(SeleccionPor por, PagosListados que, const std::string& desde, const std::string& hasta,
                            platform::DateTime fechaTrabajo);

// A date written dd/mm/yyyy (one-digit day and month allowed) that names a real day.
std::optional<platform::DateTime> FechaEscrita(const std::string& texto);

// Texts shown to the user.
namespace textos_seleccion {
const char* ProveedorMayor();  // the lower supplier above the upper one
const char* FechaMayor();
const char* ProveedorNoValido(bool inicial);
const char* FechaNoValida(bool inicial);
}  // namespace textos_seleccion

}  // namespace purchasing
