#include "engine/hooks.h"

namespace engine {

ExpressionHooks& Expressions()
{
    static ExpressionHooks h;
    return h;
}

void ClearHookTables() { Expressions() = ExpressionHooks{}; }

}  // namespace engine
