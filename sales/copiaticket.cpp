/*
 * Composes the texts in one pass from its three arguments, keeping no state between calls. A label
 * whose condition fails stays an empty string.
 */
#include "sales/copiaticket.h"

#include <cmath>

#include "datamodel/_func3.h"

namespace sales {

namespace {

// An empty text counts as blank too; a tab does not.
bool enBlanco(const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; }

}  // namespace

TTextosCopiaVentana TextosCopiaVentana(const TAjustesTicket& a, const TEmpresaTicket& e, const TDatosCopiaVentana& d)
{
    TTextosCopiaVentana t;
    t.fecha = d.fecha + (a.credito ? "  -  " : "  -   ") + d.hora;
    t.cliente = a.credito ? d.cliente : "CLIENTE DE CONTADO";
    // What was tendered and given back belongs to the sale being entered: a copy of an older
    // sale would otherwise show the last typed sale's amounts.
    if (d.enCurso && (d.entrega != 0 || d.entrega1 != 0))
        t.entrega = "      Entrega :      " + ::Str(static_cast<long double>(d.entrega) + d.entrega1, 11, 2);
    if (d.enCurso && !enBlanco(d.cambio)) t.devolucion = "   Devoluci\xf3n :      " + d.cambio;
    if (d.impDto != 0) t.descuento = "Dto. Incluido :      " + ::Str(static_cast<long double>(d.impDto), 11, 2);
    // Operators count from 1 and the names from 0: operator 20 reads index 19, while 0 or 21
    // leaves the label empty.
    if (d.operador >= 1 && d.operador <= 20) {
        const std::string nombre = ::AllTrim(e.empleados[static_cast<std::size_t>(d.operador - 1)]);
        if (!nombre.empty()) t.atendio = " LE ATENDIO " + nombre;
    }
    t.finales = a.finales;
    // Rounding comes before comparing: 29.99 gives 299900, short of a 300000 threshold.
    if (a.modoPuntos == "D" && std::llround(d.total * 10000.0) >= a.eurosPorTramo) {
        t.cupon = std::string(25, '*');
        // Overwrites the copy in `t`, so the settings keep their footers; 55000 prints as 5, the
        // division dropping the fraction.
        t.finales[3] = std::to_string(a.puntosPorTramo / 10000) + " % DTO. EN SU PROXIMA COMPRA.";
        t.finales[4] = "VALIDEZ " + a.diasValidezVale + " DIAS.";
    }
    t.cabecera1 = a.cabeceras[0];
    t.cabecera2 = a.cabeceras[1];
    return t;
}

}  // namespace sales
