#pragma once
// The accountant's per-day summary: the sales of a period summed day by day into two work
// tables of the chosen year's folder, "datos_z1.dbf" from the cash-sale headers
// ("datos_cc.dbf") and "datos_z2.dbf" from the delivery-note headers ("datos_dc.dbf"), one
// record per day with sales: the day, the four net bases and four taxes, the total base and
// the total. Deleted headers are not summed. Sums are kept in fixed point and stored with the
// two decimals of their fields.
//
// Between desktops (two files in the shared year folder, scratch): each file is missing, or
// holds the days of the last summary of any desktop, or is being rebuilt by one. A summary
// removes the .dbf and .mdx and writes the new days into a file it holds alone, then the
// form opens it shared with its tag built; the last summary wins. A desktop that dies while
// writing leaves a file with part of the days, or without its index: the next summary
// removes both and starts again. An old file that cannot be removed stops the summary with
// a message instead of adding days to it, and so does a day's sum wider than its field,
// before anything is removed.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "datamodel/udatos_schema.h"
#include "platform/core/values.h"

namespace reports {

// A summary that cannot be made, with the text the user is shown (UTF-8).
class ErrorResumenDias : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Periodo {
    platform::DateTime desde, hasta;
};
// "Año Completo" (0) or quarter 1 .. 4 of year `ano`.
Periodo PeriodoTrimestre(int ano, int trimestre);
// The whole year ("Todos", 0) or month 1 .. 12, to its last day.
Periodo PeriodoMes(int ano, int mes);

// dirDatos/ano: the chosen year's folder.
std::string CarpetaAno(const std::string& dirDatos, int ano);

enum class VentasDia { Contado, Credito };
// The sale headers' file read for each kind, and the work table written from it.
const char* FicheroVentas(VentasDia tipo);  // "datos_cc.dbf", "datos_dc.dbf"
const char* FicheroDias(VentasDia tipo);    // "datos_z1.dbf", "datos_z2.dbf"
// The work table: FECHA, NETO1_EU .. NETO4_EU, IVA1_EU .. IVA4_EU, TTBASE_EU, TOTAL_EU (N 9,2),
// OEM, tag DATOS_1 on fecha (unique); `componente` names it ("temp_z1").
datamodel::TableDecl DeclaracionDias(VentasDia tipo, const char* componente);

// Rebuilds the work table of `tipo` in `carpeta` from its headers for the period. Throws
// ErrorResumenDias when the folder or the headers' file is missing, an old work file cannot
// be removed or a day's sum does not fit its field; platform::Exception for an engine error.
// Returns the number of days written.
int ResumirDias(const std::string& carpeta, VentasDia tipo, const Periodo& periodo);

}  // namespace reports
