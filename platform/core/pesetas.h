#pragma once
// Amounts in euros shown also in the former currency: whole pesetas at the fixed rate of
// 166.386, worked out in exact decimal so that a count of coins gives the same pesetas on
// every screen and ticket.
#include <cstdint>

#include "platform/core/money.h"

namespace platform {

// The amount times 166.386, rounded to the nearest whole peseta, halves to even.
std::int64_t EurosAPesetas(Money euros);

}  // namespace platform
