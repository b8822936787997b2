#pragma once
// The ways of selecting a range on the print-selection forms, and the one routine that turns
// the two typed bounds into a filter: defaults for empty bounds, the range check and the
// expression. Bounds are written into the expression through engine/filtertext (numbers and
// dates from their parsed value, texts as a literal of the text as typed), so nothing typed
// can change what the filter does. Texts are ANSI (Windows-1252), as the engine holds them.
#include <cstdint>
#include <optional>
#include <string>

#include "datamodel/recorridotabla.h"
#include "platform/core/values.h"

namespace reports {

enum class TipoSeleccion {
    Codigo,      // whole numbers, "0" .. "9999999"
    Nombre,      // texts, "A" .. fifty capital Z
    Familia,     // whole numbers, as codes
    Referencia,  // texts, empty .. thirteen lower-case z
    Fecha,       // dates, the work date on both sides
};

// Width of a bound in pixels and its maximum length in characters.
struct Medidas {
    int ancho;
    int longitud;
};
Medidas MedidasDe(TipoSeleccion tipo);

// What an empty bound becomes (`hasta`: the upper one); the date kind takes the work date.
std::string Defecto(TipoSeleccion tipo, bool hasta, platform::DateTime fechaTrabajo);

// The outcome of a range: a filter, a reversed range (the member tells it with its own
// message) or a bound that cannot be used (`mensaje` says why, in ANSI).
struct Seleccion {
    enum Estado { Valida, Invertida, Erronea } estado = Valida;
    std::string filtro;
    std::string mensaje;
};

// A typed whole number as the platform reads it (blanks round the digits allowed, 32 bits);
// none when the text is not one, and the message that says so (ANSI).
std::optional<std::int64_t> Entero(const std::string& texto);
std::string NoEsEntero(const std::string& texto);

// `campo` >= Desde .AND. `campo` <= Hasta for the bounds as they stand in the boxes (their
// defaults already in). Whole numbers are read as the platform's 32-bit integers; texts
// compare byte by byte in the Windows code page, a prefix first.
Seleccion Seleccionar(TipoSeleccion tipo, const std::string& campo, const std::string& desde, const std::string& hasta);

// The stretch of an order's tag that a range of numbers or dates covers, for walks that read
// only it: the key to seek (as the tag's seeks take it) and the WHILE condition that ends the
// walk past the upper bound (ANSI). None for other kinds, or bounds that do not read.
using Tramo = datamodel::Tramo;
std::optional<Tramo> TramoDe(TipoSeleccion tipo, const std::string& campo, const std::string& desde,
                             const std::string& hasta);

// `filtro` .AND. `campo` = the whole number typed in `texto` (read as Entero reads it); an
// Erronea outcome when the text is not one.
Seleccion IgualA(const std::string& filtro, const std::string& campo, const std::string& texto);

}  // namespace reports
