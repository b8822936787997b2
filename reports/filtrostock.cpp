#include "reports/filtrostock.h"

#include "engine/filtertext.h"

namespace reports {

std::string BajoMinimo(const std::string& filtro) { return "(" + filtro + ") .AND. EXISTENCIA <= STOCK_M"; }

Seleccion DelProveedor(const std::string& filtro, const std::string& codigo)
{
    const auto n = Entero(codigo);
    if (!n) return {Seleccion::Erronea, {}, NoEsEntero(codigo)};
    return {Seleccion::Valida, filtro + " .AND. PROVEEDOR =" + engine::FilterNumberLiteral(static_cast<double>(*n), 0), {}};
}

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
