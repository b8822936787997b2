#pragma once
// The sheet the import's kill sweep imports, shared by its probe and its test: known
// references (KNOWN1 and KNOWN2, stock 3 each in the test's shop) and new ones, one of
// them twice (made by its first row, its stock added by its second), every row with a
// stock of its own so that a row added twice or lost shows in the sums.
#include <map>
#include <string>
#include <vector>

#include "masters/importacionxls.h"

namespace masterstest {

inline std::vector<masters::ArticuloXls> HojaBarrido()
{
    struct Fila {
        const char* referencia;
        const char* descripcion;
        long stock;
    };
    const Fila filas[] = {{"KNOWN1", "", 5},  {"NUEVO1", "NUEVO UNO", 7},  {"NUEVO2", "NUEVO DOS", 11},
                          {"KNOWN2", "", 13}, {"NUEVO1", "NUEVO UNO", 17}, {"NUEVO3", "NUEVO TRES", 19},
                          {"KNOWN1", "", 23}};
    std::vector<masters::ArticuloXls> v;
    int fila = 1;
    for (const Fila& f : filas) {
        masters::ArticuloXls a;
        a.fila = ++fila;
        a.referencia = f.referencia;
        a.descripcion = f.descripcion;
        a.tasa = platform::Money::fromDouble(21);
        a.costo = platform::Money::fromDouble(1.5 + fila);
        a.pvp = platform::Money::fromDouble(3.0 + fila);
        a.stock = platform::Money::fromDouble(static_cast<double>(f.stock));
        a.impuestos = 'N';
        v.push_back(a);
    }
    return v;
}

// Each reference's stock once the sheet is added ("Añadir") to the shop, every row once.
inline std::map<std::string, double> ExistenciasBarrido()
{
    return {{"KNOWN1", 3 + 5 + 23}, {"KNOWN2", 3 + 13}, {"NUEVO1", 7 + 17}, {"NUEVO2", 11}, {"NUEVO3", 19}};
}

}  // namespace masterstest
