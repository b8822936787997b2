/*
 * Keeps one process-wide instance of each hook table, built on first use; ClearHookTables assigns
 * fresh default tables, so it must run before the layers register.
 */
#include "engine/hooks.h"

namespace engine {

ExpressionHooks& Expressions()
{
    static ExpressionHooks h;
    return h;
}

IndexHooks& Indexes()
{
    static IndexHooks h;
    return h;
}

MemoHooks& Memos()
{
    static MemoHooks h;
    return h;
}

AreaCommandHooks& AreaCommands()
{
    static AreaCommandHooks h;
    return h;
}

void ClearHookTables()
{
    Expressions() = ExpressionHooks{};
    Indexes() = IndexHooks{};
    Memos() = MemoHooks{};
    AreaCommands() = AreaCommandHooks{};
}

}  // namespace engine
