#pragma once
// The twelve monthly sums and the total of the client and supplier statistics: one party's
// records (a stretch of the party's tag) or every record of a table, each amount into the
// month of its FECHA. The table is opened with its deleted records hidden and closed again,
// with its condition cleared, however the walk ends.
#include <array>
#include <cstdint>

#include "platform/core/money.h"

namespace engine {
class TDvDbf;
}

namespace statistics {

struct SumasMensuales {
    std::array<platform::Money, 12> meses{};  // January first
    platform::Money total;
};

// The records of party `codigo` in `tabla`: the tag `tag` made current, the code sought
// and the WHILE condition `campo` = code, `importe` of each summed.
SumasMensuales SumarParte(engine::TDvDbf& tabla, const char* tag, const char* campo, std::int64_t codigo,
                          const char* importe);
// Every record of `tabla` in the order of `tag`.
SumasMensuales SumarTodo(engine::TDvDbf& tabla, const char* tag, const char* importe);

}  // namespace statistics
