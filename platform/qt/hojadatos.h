#pragma once
// A sheet as the program holds it once read: each cell empty, a number or a text, within
// the bounds below, and the outcome of a reading. The readers of each workbook format fill
// it; the callers read it.
#include <QString>
#include <cstddef>
#include <vector>

namespace platform::qt {

struct Celda {
    enum class Tipo { Vacia, Numero, Texto };
    Tipo tipo = Tipo::Vacia;
    double numero = 0;
    QString texto;
};

// The bounds of a sheet the program reads: Excel's own rows and columns, and a cap on the
// cells and on the bytes of the workbook's parts, so a hostile file cannot take the memory.
inline constexpr int kMaxFilasHoja = 1048576;
inline constexpr int kMaxColumnasHoja = 16384;
inline constexpr std::size_t kMaxCeldasHoja = 4000000;
inline constexpr std::size_t kMaxBytesParteLibro = 256u * 1024 * 1024;

class HojaCalculo {
public:
    // Rows and columns counted from 1. Past the bounds, false and nothing is stored.
    bool Poner(int fila, int columna, Celda celda);
    // An empty cell for anything never set.
    const Celda& En(int fila, int columna) const;
    // The text the cell shows: a whole number without decimals, others with a decimal comma.
    QString Texto(int fila, int columna) const;
    // The last row with a cell that is not empty; 0 for an empty sheet.
    int UltimaFila() const { return ultimaFila_; }

private:
    std::vector<std::vector<Celda>> filas_;
    std::size_t celdas_ = 0;
    int ultimaFila_ = 0;
};

// A number as a cell shows it.
QString TextoNumero(double valor);

enum class ErrorHoja {
    Ninguno,
    SinArchivo,  // the file cannot be opened
    NoEsLibro,   // neither an .xls nor an .xlsx workbook
    Danado,      // a workbook whose parts or cells cannot be read
    ConClave,    // protected by a password (encrypted)
    Excesivo,    // a part, the sheet or its cells beyond the limits
};

struct LecturaHoja {
    ErrorHoja error = ErrorHoja::Ninguno;
    HojaCalculo hoja;
};

}  // namespace platform::qt
