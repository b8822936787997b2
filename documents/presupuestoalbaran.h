#pragma once
// Turning the current quote into a credit delivery note of the same client: a new note
// header (numbered by the data module), one note line per quote line in the quote's line
// order, numbered 1..n, each posted through the data module's credit-line rules (prices of
// the note's client, stock taken out), and the note's header totalled from the lines it
// got. The note charges what was quoted: each line keeps its discount (percent and per
// unit) and the header the quote's discount, taken off each tax slot of the lines as the
// quote takes it off its own. The quote is posted again keeping the number of the note
// made of it (N_ALBARANB), so a second conversion can be asked about.
//
// Every line's article is checked before anything is written, so a quote whose article
// has gone makes no note at all. An error after that (a lock another desktop keeps, a full
// disk) stops the copy at that line: the note keeps the lines written before it, totalled
// from them, and the caller is told the note and the line. The note tables are opened for
// the conversion when closed and closed again on every path.
#include <cstdint>
#include <functional>
#include <string>

namespace datamodel {
class TDM_TABLAS;
}
namespace engine {
class TDvDbf;
}

namespace documents {

struct ConversionPresupuesto {
    enum class Resultado { Hecho, SinLineas, ArticuloInexistente, ErrorCabecera, ErrorLinea };
    Resultado resultado = Resultado::Hecho;
    std::int64_t albaran = 0;  // the note's number, when one was made
    std::int64_t linea = 0;    // the quote line at fault (its N_LINEA), or the note line that failed
    std::string referencia;    // that line's reference (ANSI)
    std::string motivo;        // the engine's message of an error
};

// The quote header's field that keeps the number of the last note made of it (0: never
// converted).
inline constexpr const char* kAlbaranDelPresupuesto = "N_ALBARANB";

// `dm`: TB_PRE_CAB on the quote, TB_PRE_DET showing its lines (WHILE range), TB_ARTICULOS
// and TB_CLIENTES open. The counter of the next quote line is left as it was.
ConversionPresupuesto PasarPresupuestoAlbaran(datamodel::TDM_TABLAS& dm);

// The same from another document of the same shape (a client order): `cab` on it, `det`
// showing its lines. `anotar`, when given, writes into the document's header (in edit)
// what it keeps of the note made, before the header is posted again.
ConversionPresupuesto PasarDocumentoAlbaran(datamodel::TDM_TABLAS& dm, engine::TDvDbf& cab, engine::TDvDbf& det,
                                            const std::function<void(std::int64_t albaran)>& anotar);

}  // namespace documents
