#include "datamodel/etiquetabascula.h"

#include <array>
#include <cstdint>

namespace datamodel {

namespace {

struct Formato {
    const char* prefijo;
    std::size_t codigo;     // characters of the article code after the prefix
    std::size_t decimales;  // characters after the three of whole euros
};

constexpr std::array<Formato, 3> kFormatos{{{"11111", 2, 2}, {"26933", 2, 3}, {"250000", 1, 2}}};

// The characters [desde, desde + cuantos) of the text, fewer when it is shorter.
std::string trozo(const std::string& texto, std::size_t desde, std::size_t cuantos)
{
    return desde < texto.size() ? texto.substr(desde, cuantos) : std::string();
}

bool soloDigitos(const std::string& s)
{
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

EtiquetaBascula LeerEtiquetaBascula(const std::string& texto)
{
    EtiquetaBascula e;
    for (const Formato& f : kFormatos) {
        const std::string prefijo = f.prefijo;
        if (texto.compare(0, prefijo.size(), prefijo) != 0) continue;
        e.esEtiqueta = true;
        const std::size_t p = prefijo.size();
        e.referencia = "#" + trozo(texto, p, f.codigo);
        const std::string euros = trozo(texto, p + f.codigo, 3);
        const std::string fraccion = trozo(texto, p + f.codigo + 3, f.decimales);
        // A label cut short keeps the digits it has ("012" + "5" is 12,5); a price with
        // anything but digits, or without whole euros, is no price.
        e.precioValido = !euros.empty() && soloDigitos(euros) && soloDigitos(fraccion);
        if (!e.precioValido) return e;
        std::int64_t escala = 1;
        std::int64_t decimales = 0;
        for (char c : fraccion) {
            decimales = decimales * 10 + (c - '0');
            escala *= 10;
        }
        e.precio = static_cast<double>(std::stoll(euros)) + static_cast<double>(decimales) / static_cast<double>(escala);
        return e;
    }
    return e;
}

}  // namespace datamodel
