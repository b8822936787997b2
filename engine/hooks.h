#pragma once
// The entry points through which the work-area layer reaches the layers above it
// (expression compiler, index, memo, virtual files). Each layer registers its entries when
// the engine starts; the work-area layer calls only through these slots.
#include <string>

namespace engine {

struct CompiledExpr;  // defined by the expression compiler

struct ExpressionHooks {
    CompiledExpr* (*compile)(const std::string& text) = nullptr;  // AssignExpr; none on failure
    void (*release)(CompiledExpr*& expr) = nullptr;               // FreeExpr
    const void* (*evaluate)(CompiledExpr* expr) = nullptr;        // Evaluate: the result location
    std::string (*text)(const CompiledExpr* expr) = nullptr;      // ExpressionText
    const void* (*evaluateCurrentKey)() = nullptr;                // EvaluateCurrentKey
    char (*resultType)(const CompiledExpr* expr) = nullptr;       // 'C', 'N', 'D', 'L' or 'M'
    bool present = false;                                         // parser present
};

ExpressionHooks& Expressions();

// Empties every hook table (engine start-up).
void ClearHookTables();

}  // namespace engine
