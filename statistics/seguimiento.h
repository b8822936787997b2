#pragma once
// The article movement tracking without its window: the filters that pick one article's
// lines (by reference or by code, the sales limited to one day or to the days up to a date),
// every typed value written through engine/filtertext; the three line tables of the year
// and the receipt headers set up as the tracking form's own components; and the nine sums
// of the lines its filters let through.
#include <array>
#include <optional>
#include <string>

#include "platform/core/money.h"
#include "platform/core/values.h"

namespace engine {
class TDvDbf;
}

namespace statistics {

enum class LimiteFechas { Ninguno, Dia, Hasta };

struct PeticionSeguimiento {
    std::string referencia;  // as typed, blanks kept; used when it holds more than blanks
    std::string codigo;      // as typed; used when the reference is blank
    LimiteFechas limite = LimiteFechas::Ninguno;
    platform::DateTime dia, hasta;
};

struct FiltrosSeguimiento {
    std::string compras;  // goods-receipt lines: they carry no date of their own
    std::string ventas;   // cash-sale and credit-sale lines
};

// The filters of the request, or none with the message that tells the user why (no
// article, a reference that cannot be searched for, a code that is not a whole number), in
// UTF-8.
std::optional<FiltrosSeguimiento> FiltrosDe(const PeticionSeguimiento& p, std::string& mensaje);

// The three pages, in the order the sums are kept.
enum Pagina { kTickets = 0, kAlbaranes = 1, kCompras = 2 };

struct SumasMovimientos {
    std::array<platform::Money, 3> unidades{}, neto{}, total{};
};

// The lines each table's filter lets through, from its first record: CANTIDAD, the net and
// the total (IMPORTEN and IMPORTE of the sales; CANTIDAD times COSTO_EU and times COSTOI_EU
// of the receipts), each value rounded to four decimals before it is added.
SumasMovimientos SumarMovimientos(engine::TDvDbf& compras, engine::TDvDbf& tickets, engine::TDvDbf& albaranes);

// The receipt lines ("datos_pd.dbf") with the calculated fields tcosto and tcostoi and, from
// the header of their N_ALBARAN in `cabeceras`, FECHA, PROVEEDOR (the header's C_PROVEEDO)
// and CPROVEEDOR (its PROVEEDOR).
void ConfigurarLineasCompra(engine::TDvDbf& lineas, engine::TDvDbf& cabeceras);
// Another component declared as the data module declares `componente`.
void ConfigurarComoModulo(engine::TDvDbf& tabla, const char* componente);
// CANTIDAD's formats by option 7 ("S": with decimals), set when the receipt lines open.
void FormatosCantidad(engine::TDvDbf& lineas, const std::string& opcionesGenerales);

// The message of a code that is not a whole number.
const char* CodigoNoValidoText();
// The message when neither a reference nor a code was given.
const char* NingunArticuloText();

}  // namespace statistics
