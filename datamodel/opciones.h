#pragma once
// The option string: 30 one-character switches of this terminal, position 1 first. Readers
// test one position; a position past the stored length holds no character and reads as
// neither "S" nor "N".
#include <string>

namespace datamodel {

enum class Opcion : int {
    OperadorFijo = 1,
    PreciosFijos = 2,
    Busqueda = 3,  // "R" reference first, "A" description first
    Apagar = 4,
    Perfil = 5,  // " ", "B", "L", "M"
    Impagados = 6,
    DecimalesCantidad = 7,
    ImpresionAutomatica = 8,
    AperturaCajon = 9,
    FacturacionDirecta = 10,
    Trimestres = 11,
    ReferenciasMultiples = 12,
    Impuesto = 13,  // "P", "I", "C", "N"
    TallasColores = 14,
    DesgloseIva = 15,
    Rutas = 16,
    ValeDevolucion = 17,
    EanPrincipal = 18,
    AyudaEnLinea = 19,
    CopiaDiaria = 20,
    Operador = 22,  // two positions, 22 and 23
    EanSecundaria = 24,
    Moneda = 26,
    SeparadorLectora = 27,  // "-", "1" ("W"), "2" ("|")
    DescripcionCompleta = 28,
};

inline constexpr int kOpcionesLongitud = 30;
inline constexpr const char* kOpcionesPorDefecto = "SSRN NNNNNNSPNNNNSSSS00SS0----";

// The stored option string with the positions it lacks taken from the default string: a
// shorter string would leave those positions as zero characters, read as neither yes nor
// no (an operator logged in would be kept as two NUL bytes).
inline std::string CompletarOpciones(const std::string& text)
{
    const std::string corta = text.substr(0, kOpcionesLongitud);
    return corta + std::string(kOpcionesPorDefecto).substr(corta.size());
}

class TOpciones {
public:
    TOpciones() = default;
    // Takes at most the first 30 characters; a shorter text keeps its length.
    explicit TOpciones(const std::string& text) { Asignar(text); }

    void Asignar(const std::string& text) { text_ = text.substr(0, kOpcionesLongitud); }
    const std::string& Texto() const { return text_; }

    // Character at position pos (1-based); '\0' past the stored length.
    char En(int pos) const { return pos >= 1 && pos <= static_cast<int>(text_.size()) ? text_[pos - 1] : '\0'; }
    char En(Opcion o) const { return En(static_cast<int>(o)); }
    bool Si(Opcion o) const { return En(o) == 'S'; }
    // Writes one position of a run-time copy; past the stored length nothing is written.
    void Poner(int pos, char c)
    {
        if (pos >= 1 && pos <= static_cast<int>(text_.size())) text_[pos - 1] = c;
    }
    void Poner(Opcion o, char c) { Poner(static_cast<int>(o), c); }

    // OperadorActual: positions 22 and 23 as stored ("00" to "10").
    std::string OperadorActual() const { return std::string{En(22)} + En(23); }
    // Two digits with a leading "0" ("7" -> "07").
    void SetOperadorActual(int numero)
    {
        Poner(22, static_cast<char>('0' + (numero / 10) % 10));
        Poner(23, static_cast<char>('0' + numero % 10));
    }

private:
    std::string text_;
};

// The currency word of option 26: "0" " Euros", "1" " Dolares", "2" " Pesos", "3" " Colon",
// "4" " Pesos", "5" " CVEsc"; false for any other value (the caller then writes no word).
inline bool PalabraMoneda(char opcion, std::string& palabra)
{
    static constexpr const char* kPalabras[6] = {" Euros", " Dolares", " Pesos", " Colon", " Pesos", " CVEsc"};
    if (opcion < '0' || opcion > '5') return false;
    palabra = kPalabras[opcion - '0'];
    return true;
}

}  // namespace datamodel
