#pragma once
// The lines of the sale a till is entering, as its totals walk read them, kept from one
// scan to the next: a new line adds its amounts to them instead of the whole sale being
// read again from the lines table, which on a network folder is a round trip per read.
//
// What stands behind them is the lines table's change counter (engine/semaphore.h). The
// walk that read them ended on a counter read with nobody inside; every write section
// of any desktop moves the counter by one, and this process counts its own sections
// (two per section: its beginning and its end). So the lines stand while the counter has
// moved exactly as this process's own sections moved it, each of which is accounted for:
//
//   kept after a walk        counter C, own sections W
//   a new line posted here   its one section: counter C+1, own W+2; the line goes in
//                            front (the main tag lists a sale's last line first)
//   any other write          own sections moved by anything else, or the counter by
//                            another desktop: the next totals walk the sale again
//
// A desktop's death leaves nothing here: the kept lines are this process's memory, and
// a dead writer's section is taken over by somebody who counts a change, which the next
// check sees. The counter has 65,535 values: a kept state is confirmed only within
// kConfirmMs of its last confirmation, so the counter cannot have gone round meanwhile.
//
// The sums round at each addition, so a walk's order decides the last digit of a tie:
// the kept lines are summed again in the walk's order, never added on at the end, and
// the totals come out exactly as a full walk gives them.
#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/totalesdocumento.h"
#include "engine/udvfds.h"

namespace datamodel {

struct LineaSumada {
    std::string documento;    // the line's document number field, as stored
    std::int32_t numero = 0;  // N_LINEA
    LineaTotal total;
};

class SumasLineas {
public:
    static constexpr std::uint64_t kConfirmMs = 10000;

    // What a walk of `lineas` read, in its order, for the walk's range and switches
    // (`rango`: the WHILE range and the order, which decide what a walk covers). Kept only
    // when the counter was read with nobody inside at the walk's end.
    void Guardar(engine::TDvDbf& lineas, std::string rango, bool descuento, std::vector<LineaSumada> leidas);

    // The lines kept for this walk, when nobody wrote the table since they were read or
    // last confirmed (one read of the counter); nullptr otherwise.
    const std::vector<LineaSumada>* Vigentes(engine::TDvDbf& lineas, const std::string& rango, bool descuento);

    // A new line this process has just written on `lineas` (the post's one write
    // section): put in front of the kept lines when it is the only write since they were
    // kept and it belongs in front of them; the kept lines are dropped otherwise.
    void Anadir(engine::TDvDbf& lineas, const LineaSumada& nueva);

    void Olvidar() { valido_ = false; }

    // The sums of kept or read lines, in their order.
    static SumasVenta Sumar(const std::vector<LineaSumada>& lineas);

private:
    bool Confirmada(const engine::TDvFileDataSet::ChangeMark& marca) const;

    bool valido_ = false;
    const engine::TDvDbf* tabla_ = nullptr;
    std::string rango_;
    bool descuento_ = false;
    std::vector<LineaSumada> lineas_;
    std::uint16_t contador_ = 0;
    std::uint64_t propias_ = 0;
    std::uint64_t confirmada_ = 0;  // tick of the last confirmation
};

}  // namespace datamodel
