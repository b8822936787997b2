#pragma once
// Sheet rows of new articles for the import's tests, as the sheet check passes them: the
// references `prefijo` + 0, 1, ..., a 21 % rate, a net sale price of 2 and the stock
// `stock(i)` of each row.
#include <functional>
#include <string>
#include <vector>

#include "masters/importacionxls.h"

namespace masterstest {

inline std::vector<masters::ArticuloXls> FilasNuevas(int cuantas, const std::string& prefijo, const std::string& descripcion,
                                                     const std::function<double(int)>& stock)
{
    std::vector<masters::ArticuloXls> filas;
    for (int i = 0; i < cuantas; ++i) {
        masters::ArticuloXls a;
        a.fila = i + 2;
        a.referencia = prefijo + std::to_string(i);
        a.descripcion = descripcion;
        a.tasa = platform::Money::fromDouble(21);
        a.pvp = platform::Money::fromDouble(2);
        a.impuestos = 'N';
        a.stock = platform::Money::fromDouble(stock(i));
        filas.push_back(a);
    }
    return filas;
}

}  // namespace masterstest
