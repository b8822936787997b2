/*
 * Extends a range's filter text with stock and supplier conditions.
 */
#include "reports/filtrostock.h"

#include "engine/filtertext.h"

namespace reports {

// The brackets hold an .OR. inside `filtro` together; without them the minimum test would bind to
// its last part alone.
std::string BajoMinimo(const std::string& filtro) { return "(" + filtro + ") .AND. EXISTENCIA <= STOCK_M"; }

Seleccion DelProveedor(const std::string& filtro, const std::string& codigo) { return IgualA(filtro, "PROVEEDOR", codigo); }

// Both comparisons are strict: stock equal to `umbral` is in neither Mayor nor Menor.
std::string ConStock(const std::string& filtro, CondicionStock condicion, int umbral)
{
    const std::string valor = engine::FilterNumberLiteral(umbral, 0);
    switch (condicion) {
    case CondicionStock::Mayor: return filtro + " .AND. EXISTENCIA >" + valor;
    case CondicionStock::Menor: return filtro + " .AND. EXISTENCIA <" + valor;
    case CondicionStock::Todos: break;
    }
    return filtro;
}

}  // namespace reports
