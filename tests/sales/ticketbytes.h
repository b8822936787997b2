#pragma once
// What the tests of the ticket port's bytes build their cases on: the rows (filas.h), an
// option string, the three pieces of a ticket, and the shop whose heading every case prints.
#include <initializer_list>
#include <string>
#include <utility>

#include "sales/ticketraw.h"
#include "tests/sales/filas.h"

namespace salestest {

// An option string with every position "N" but those given.
inline std::string opciones(std::initializer_list<std::pair<int, char>> pos)
{
    std::string o(30, 'N');
    for (auto [p, c] : pos) o[static_cast<std::size_t>(p - 1)] = c;
    return o;
}

struct Caso {
    sales::TAjustesTicket a;
    sales::TEmpresaTicket e;
    sales::TVentaTicket v;
};

// The shop of the cases, Ferretería López of Alcalá (Madrid), whose operator 3 is `empleado3`.
inline sales::TEmpresaTicket EmpresaLopez(const std::string& empleado3)
{
    sales::TEmpresaTicket e;
    e.empresa = "FERRETERIA LOPEZ";
    e.domicilio = "C/ Mayor, 5";
    e.poblacion = "Alcal\xe1";
    e.codPostal = 28001;
    e.provincia = "MADRID";
    e.telefono = 915551234;
    e.cif = "B12345678";
    e.empleados[2] = empleado3;
    return e;
}

// That shop's heading on the port, every switch of it on.
inline const std::string kEmpresaLopez = L("            FERRETERIA LOPEZ") + L("              C/ Mayor, 5") +
                                         L("                 Alcal\xa0") + L("              28001 MADRID") +
                                         L("             Tlf:  915551234") + L("             CIF:  B12345678");

}  // namespace salestest
