/*
 * Picks an act through a chain of tests where the first match wins, so their order is the
 * priority: browsing comes first and, for Esc, the payment panel comes before the focused box.
 */
#include "sales/gestosalida.h"

namespace sales {

ActoSalida ActoDeSalida(GestoSalida gesto, const EstadoSalida& e)
{
    const bool escape = gesto == GestoSalida::Escape;
    if (e.consulta) return ActoSalida::Cerrar;
    if (escape && e.cobro) return ActoSalida::Cobro;
    if (e.foco == RolFoco::Referencia && e.aviso) return escape ? ActoSalida::QuitarAviso : ActoSalida::CallarAviso;
    if (!escape && e.foco == RolFoco::DescuentoVenta) return ActoSalida::SalirDescuento;
    const bool enLinea = e.foco == RolFoco::Referencia || e.foco == RolFoco::Linea;
    // Referencia with the notice has already returned, so the notice matters here only for Linea,
    // which then falls through to ending line entry.
    if (enLinea && !e.aviso) return ActoSalida::ACantidad;
    if (escape && e.foco == RolFoco::Operador) return ActoSalida::Abandonar;
    // Line entry ends only while a sale is entered and its payment is not shown.
    if (!e.edicion || e.cobro) return ActoSalida::Nada;
    if (!escape) return ActoSalida::CancelarYTerminar;
    return e.foco == RolFoco::DescuentoVenta ? ActoSalida::Descartar : ActoSalida::DescartarYTerminar;
}

}  // namespace sales
