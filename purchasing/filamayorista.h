#pragma once
// The rows a wholesaler's file gives, before any of them reaches the work table: each
// layout's reader turns a file into these, checked one by one, so a file with one line
// that cannot be booked is refused whole and the work table is never left half filled.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "purchasing/rechazomayorista.h"

namespace purchasing {

// One delivery line as a layout reads it (ANSI text, as the work table holds it).
struct FilaMayorista {
    std::string albaran;
    std::int64_t linea = 0;
    std::string referencia;
    std::string descripcio;
    std::int64_t cantidad = 0;  // whole units
    double costoi = 0;          // unit cost with tax
    double costo = 0;           // net unit cost
    int iva = 0;                // tax type 1-4, 0 when the line's rate matched none
};

// How the count text of the form ends for a layout.
enum class TextoRecuento { Albaranes, AlbaranesAcento, UnAlbaran };

struct LecturaMayorista {
    std::vector<FilaMayorista> filas;
    std::string fecha;  // FechaFichero: dd/mm/yyyy, or as the layout gives it
    TextoRecuento recuento = TextoRecuento::Albaranes;
    // The own layout's file is one delivery: the list holds the first row's number only.
    bool unSoloAlbaran = false;
    // How many lines the file held (the progress text counts against it).
    std::size_t lineasFichero = 0;
};

// What the readers take from the program's settings.
struct AjustesLectura {
    std::array<std::int64_t, 4> tiposIva{};  // the work year's rates, ten-thousandths (21 % = 210000)
    bool recargo = false;                    // AplicaRecargo is "S"
    std::string fechaTrabajo;                // dd/mm/yyyy
    int beneficio = 0;                       // the margin box
};

// Why a reading that gave no row is refused, naming the file `ruta`: it is empty, or how
// many of its lines the layout's selection left out.
std::string SinLineasDeAlbaran(const LecturaMayorista& lectura, const std::string& ruta);

// The tax type whose rate is `tasa` percent: types tried 1 to 4, the last that matches
// wins; 0 when none does.
int TipoDeTasa(const AjustesLectura& ajustes, std::int64_t tasaPorCiento);
// The rate of tax type 1-4 in percent as a value (0 for any other type).
double TasaDeTipo(const AjustesLectura& ajustes, int tipo);

// The cost with tax from the net one for the rates 21, 10 and 4 %, cent rounded; 0 for any
// other rate (the layouts that give no cost with tax for it).
double CostoConIva(double neto, double tasa);

// Whether the row can be written and booked as it stands: its texts fit their fields and
// hold no value a filter could not quote, its numbers fit theirs (with the margin price
// the line completion will give). Raises LineaErronea for line `lineaFichero` otherwise.
void ComprobarFila(const FilaMayorista& fila, const AjustesLectura& ajustes, std::size_t lineaFichero);

// "dd/mm/yyyy" from day, month and year texts (a two-digit year is 20yy); raises
// LineaErronea when they do not make a date.
std::string FechaDeTextos(const std::string& dia, const std::string& mes, const std::string& ano, std::size_t linea);

}  // namespace purchasing
