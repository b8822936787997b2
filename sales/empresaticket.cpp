/*
 * Copies the shop's heading fields by name from the table's current record into a returned struct,
 * without opening the table or moving its position.
 */
#include "sales/empresaticket.h"

#include <string>

#include "engine/udvfds.h"

namespace sales {

TEmpresaTicket EmpresaTicket(engine::TDvDbf& control)
{
    auto texto = [&](const char* campo) { return control.FieldByName(campo).AsString(); };
    TEmpresaTicket e;
    e.empresa = texto("EMPRESA");
    e.domicilio = texto("DOMICILIO");
    e.poblacion = texto("POBLACION");
    e.provincia = texto("PROVINCIA");
    e.cif = texto("CIF");
    e.codPostal = control.FieldByName("COD_POSTAL").AsInteger();
    e.telefono = control.FieldByName("TELEFONO").AsInteger();
    // Fields count from one, slots from zero: `empleados[0]` takes EMP1, and the array's size sets
    // the last EMP field read.
    for (std::size_t i = 0; i < e.empleados.size(); ++i) e.empleados[i] = texto(("EMP" + std::to_string(i + 1)).c_str());
    return e;
}

}  // namespace sales
