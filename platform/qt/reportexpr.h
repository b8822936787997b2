#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/money.h"

namespace report {

// Reads a field by its name as written ("CANTIDAD", "TB_CDTO_DET.PVP"); nothing when no
// source has it.
using FieldResolver = std::function<std::optional<double>(const QString& name)>;

// Arithmetic on fields and numbers (+ - * /, unary minus, parentheses) with sum(...)
// aggregates, computed in the fixed-point money type. Names are case-insensitive and may be
// qualified with their table's name.
class Expression {
public:
    Expression();
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    // Compiles the text; on a syntax error the expression is empty and error() tells why.
    bool compile(const QString& text);
    const QString& text() const { return text_; }
    const QString& error() const { return error_; }
    bool isEmpty() const { return !root_; }
    bool hasAggregates() const { return !sums_.empty(); }
    // The field name when the whole text is one name, for group keys and plain bindings.
    QString singleName() const;

    // Value on the current record; a missing field counts as 0 and a division by zero gives 0.
    platform::Money evaluate(const FieldResolver& fields) const;
    // Adds the current record to every sum(...) of the expression.
    void accumulate(const FieldResolver& fields);
    void resetAggregates();

    struct Node;

private:
    QString text_;
    QString error_;
    std::unique_ptr<Node> root_;
    std::vector<Node*> sums_;
};

}  // namespace report
