#pragma once
// The check of sale headers against their lines: a header whose total differs from the
// sum of its lines by more than the tolerance, either way, and a line whose header is
// missing. The report is a list of memo lines (ANSI text).
#include <functional>
#include <string>
#include <vector>

#include "engine/udvfds.h"

namespace shell {

// The gauge of one pass: its maximum, then a step per record.
struct MarcadorRevision {
    std::function<void(int maximo)> maximo;
    std::function<void()> paso;
};

struct TextosRevision {
    std::string cabecera;     // "* Ticket nº " / "* Albaran N º "
    std::string sinCabecera;  // "* Ticket  nº " / "* Albarán  nº "
};
const TextosRevision& TextosContado();
const TextosRevision& TextosCredito();

// The headers of `cabeceras` with the lines of `lineas` bound to each through a scroll
// link and a WHILE range; the link and the range are gone at the end.
void RevisarCabeceras(engine::TDvDbf& cabeceras, engine::TDvDbf& lineas, int tolerancia, const TextosRevision& textos,
                      std::vector<std::string>& memo, const MarcadorRevision& marcador);

// Every line of `lineas` (opened again with no range) sought among the headers.
void RevisarLineas(engine::TDvDbf& cabeceras, engine::TDvDbf& lineas, const TextosRevision& textos,
                   std::vector<std::string>& memo, const MarcadorRevision& marcador);

// An amount as the report writes it: shortest decimal form, decimal comma (12,5; 100).
std::string ImporteRevision(double valor);

}  // namespace shell
