/*
 * Turns two typed bounds into a filter expression, or into the reason there is none. Defecto gives
 * the text that stands in for an empty bound; Seleccionar then parses both bounds, checks their
 * order and writes the condition. TramoDe derives a seek key and a closing condition from the same
 * numeric or date bounds, and IgualA adds one more equality to a filter already built. Nothing is
 * kept between calls, and a number or date that does not read comes back as a state or an empty
 * optional.
 */
#include "reports/tiposeleccion.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/filtertext.h"
#include "platform/core/exceptions.h"
#include "platform/core/values.h"

namespace reports {

namespace {

bool esNumero(TipoSeleccion tipo) { return tipo == TipoSeleccion::Codigo || tipo == TipoSeleccion::Familia; }

std::optional<platform::DateTime> fecha(const std::string& texto)
{
    platform::DateTime d;
    if (!platform::tryStrToDate(texto, d)) return std::nullopt;
    return d;
}

Seleccion erronea(const std::string& mensaje) { return {Seleccion::Erronea, {}, mensaje}; }

std::string rango(const std::string& campo, const std::string& desde, const std::string& hasta)
{
    return campo + ">=" + desde + " .AND. " + campo + "<=" + hasta;
}

// The engine orders a field's trailing blanks after a shorter bound ("PEREZ   " > 'PEREZ'),
// so the upper bound is compared with the field's text without them: a name equal to
// "Hasta" is in the range.
std::string rangoDeTexto(const std::string& campo, const std::string& desde, const std::string& hasta)
{
    return campo + ">=" + desde + " .AND. RTRIM(" + campo + ")<=" + hasta;
}

}  // namespace

std::optional<std::int64_t> Entero(const std::string& texto)
{
    try {
        const std::int64_t v = platform::strToInt(texto);
        // A number beyond 32 bits is refused like a text that is no number: "2147483647" is taken,
        // "2147483648" gives none.
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return v;
    } catch (const platform::EConvertError&) {
        return std::nullopt;
    }
}

// The escapes are Windows-1252 bytes. Each ends at the next character that is not a hexadecimal
// digit, so a letter from a to f right after one would be read as part of it.
std::string NoEsEntero(const std::string& texto) { return "'" + texto + "' no es un n\xFAmero entero v\xE1lido"; }

Medidas MedidasDe(TipoSeleccion tipo)
{
    switch (tipo) {
    case TipoSeleccion::Codigo:
    case TipoSeleccion::Familia: return {87, 7};
    case TipoSeleccion::Nombre: return {416, 50};
    case TipoSeleccion::Referencia: return {120, 15};
    case TipoSeleccion::Fecha: return {87, 10};
    }
    return {87, 50};
}

std::string Defecto(TipoSeleccion tipo, bool hasta, platform::DateTime fechaTrabajo)
{
    switch (tipo) {
    case TipoSeleccion::Codigo:
    case TipoSeleccion::Familia: return hasta ? "9999999" : "0";
    case TipoSeleccion::Nombre: return hasta ? std::string(50, 'Z') : "A";
    // The empty lower bound sorts before any other text, so it can never make the range reversed.
    case TipoSeleccion::Referencia: return hasta ? std::string(13, 'z') : std::string();
    case TipoSeleccion::Fecha: return platform::dateToStr(fechaTrabajo);
    }
    return {};
}

Seleccion Seleccionar(TipoSeleccion tipo, const std::string& campo, const std::string& desde, const std::string& hasta)
{
    if (esNumero(tipo)) {
        // Both bounds are parsed before either is judged, and the loop reports the lower one
        // first: "x" and "y" give the message for 'x'. It must run before the comparison, which
        // dereferences both.
        const auto a = Entero(desde), b = Entero(hasta);
        for (const auto* t : {&desde, &hasta})
            if (!Entero(*t)) return erronea(NoEsEntero(*t));
        // Compared as numbers, "10" to "9" is reversed, though as texts "10" comes first. Equal
        // bounds pass and select that single value.
        if (*a > *b) return {Seleccion::Invertida, {}, {}};
        return {Seleccion::Valida,
                rango(campo, engine::FilterNumberLiteral(static_cast<double>(*a), 0),
                      engine::FilterNumberLiteral(static_cast<double>(*b), 0)),
                {}};
    }
    if (tipo == TipoSeleccion::Fecha) {
        const auto a = fecha(desde), b = fecha(hasta);
        for (const auto* t : {&desde, &hasta})
            if (!fecha(*t)) return erronea("'" + *t + "' no es una fecha v\xE1lida");
        if (a->value > b->value) return {Seleccion::Invertida, {}, {}};
        return {Seleccion::Valida, rango(campo, engine::FilterDateLiteral(*a), engine::FilterDateLiteral(*b)), {}};
    }
    // Texts: std::string compares its bytes unsigned, the shorter prefix first.
    if (desde.compare(hasta) > 0) return {Seleccion::Invertida, {}, {}};
    // A text may have no literal the filter can hold. Either bound failing gives Erronea with the
    // engine's message, before the literals are dereferenced.
    const auto a = engine::FilterTextLiteral(desde), b = engine::FilterTextLiteral(hasta);
    if (!a || !b) return erronea(engine::FilterTextRefusedMessage());
    return {Seleccion::Valida, rangoDeTexto(campo, *a, *b), {}};
}

std::optional<Tramo> TramoDe(TipoSeleccion tipo, const std::string& campo, const std::string& desde,
                             const std::string& hasta)
{
    if (esNumero(tipo)) {
        const auto a = Entero(desde), b = Entero(hasta);
        if (!a || !b) return std::nullopt;
        // The key is rewritten from the parsed value, so "007" seeks "7". The order of the bounds
        // is not checked here; Seleccionar is what detects a reversed range.
        return Tramo{std::to_string(*a), campo + "<=" + engine::FilterNumberLiteral(static_cast<double>(*b), 0)};
    }
    if (tipo == TipoSeleccion::Fecha) {
        const auto a = fecha(desde), b = fecha(hasta);
        if (!a || !b) return std::nullopt;
        return Tramo{platform::dateToStr(*a), campo + "<=" + engine::FilterDateLiteral(*b)};
    }
    return std::nullopt;
}

Seleccion IgualA(const std::string& filtro, const std::string& campo, const std::string& texto)
{
    const auto n = Entero(texto);
    if (!n) return erronea(NoEsEntero(texto));
    // `filtro` must already hold a condition, because " .AND. " is added without looking: "A>=1"
    // with field B and "5" becomes "A>=1 .AND. B =" and the literal of 5.
    return {
        Seleccion::Valida, filtro + " .AND. " + campo + " =" + engine::FilterNumberLiteral(static_cast<double>(*n), 0), {}};
}

}  // namespace reports
