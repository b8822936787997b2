/*
 * Compiles a small arithmetic language into a tree of nodes and computes it in Money. compile()
 * runs a recursive-descent parser in which expr() handles + and -, term() * and /, and factor()
 * operands, signs, parentheses and sum(...). The tree owns its nodes through root_, while sums_
 * holds plain pointers to its Sum nodes. For a running total, call resetAggregates() at the start,
 * accumulate() once for each record, then evaluate(), which reads the totals without adding to
 * them.
 */
#include "platform/qt/reportexpr.h"

namespace report {

using platform::Money;

// Neg and Sum use a as their one operand; the binary kinds use a and b. number belongs to Number
// and name to Field.
struct Expression::Node {
    enum Kind { Number, Field, Neg, Add, Sub, Mul, Div, Sum } kind = Number;
    Money number;
    QString name;
    std::unique_ptr<Node> a, b;
    Money total;  // Sum: what has been added so far
};

namespace {

class Parser {
public:
    Parser(const QString& text, std::vector<Expression::Node*>& sums) : s_(text), sums_(sums) {}

    std::unique_ptr<Expression::Node> parse(QString& error)
    {
        auto n = expr();
        skip();
        // expr() stops at the first character it cannot use, so anything left is an error: "2 3"
        // parses the 2 and reports position 3.
        if (!failed_ && i_ < s_.size()) fail(QStringLiteral("texto sobrante en la posición %1").arg(i_ + 1));
        if (failed_) {
            error = error_;
            return nullptr;
        }
        return n;
    }

private:
    using P = std::unique_ptr<Expression::Node>;

    void skip()
    {
        while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
    }
    void fail(const QString& why)
    {
        // The first reason is kept, since callers unwinding from it may fail again, as
        // closeParen() can after a bad operand.
        if (!failed_) error_ = why;
        failed_ = true;
    }
    static P make(Expression::Node::Kind k, P a = nullptr, P b = nullptr)
    {
        auto n = std::make_unique<Expression::Node>();
        n->kind = k;
        n->a = std::move(a);
        n->b = std::move(b);
        return n;
    }

    // operand (op operand)*, left to right, for the two operators of one precedence level.
    P chain(P (Parser::*operand)(), QChar op1, Expression::Node::Kind kind1, QChar op2, Expression::Node::Kind kind2)
    {
        P left = (this->*operand)();
        for (;;) {
            skip();
            if (failed_ || i_ >= s_.size()) return left;
            QChar c = s_[i_];
            if (c != op1 && c != op2) return left;
            ++i_;
            // The tree so far becomes the left child, which makes the operators left-associative:
            // 10-4-3 is (10-4)-3 = 3, not 9.
            left = make(c == op1 ? kind1 : kind2, std::move(left), (this->*operand)());
        }
    }

    P expr() { return chain(&Parser::term, u'+', Expression::Node::Add, u'-', Expression::Node::Sub); }
    P term() { return chain(&Parser::factor, u'*', Expression::Node::Mul, u'/', Expression::Node::Div); }

    P factor()
    {
        skip();
        if (failed_) return nullptr;
        if (i_ >= s_.size()) {
            fail(QStringLiteral("falta un operando al final"));
            return nullptr;
        }
        QChar c = s_[i_];
        if (c == u'-') {
            ++i_;
            // The sign takes just the next factor, so -A*B is (-A)*B, and 2*-3 is valid.
            return make(Expression::Node::Neg, factor());
        }
        if (c == u'+') {
            ++i_;
            return factor();
        }
        if (c == u'(') {
            ++i_;
            P inner = expr();
            closeParen();
            return inner;
        }
        if (c.isDigit() || c == u'.') {
            int start = i_;
            while (i_ < s_.size() && (s_[i_].isDigit() || s_[i_] == u'.')) ++i_;
            bool ok = false;
            // The scan takes a whole run of digits and points, so "1.2.3" arrives in one piece and
            // is refused here.
            double v = s_.mid(start, i_ - start).toDouble(&ok);
            if (!ok) fail(QStringLiteral("número no válido en la posición %1").arg(start + 1));
            P n = make(Expression::Node::Number);
            n->number = Money::fromDouble(v);
            return n;
        }
        if (c.isLetter() || c == u'_') {
            int start = i_;
            while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == u'_' || s_[i_] == u'.')) ++i_;
            QString name = s_.mid(start, i_ - start);
            skip();
            if (i_ < s_.size() && s_[i_] == u'(') {
                if (name.compare(QStringLiteral("sum"), Qt::CaseInsensitive) != 0) {
                    fail(QStringLiteral("función desconocida: %1").arg(name));
                    return nullptr;
                }
                ++i_;
                P n = make(Expression::Node::Sum, expr());
                closeParen();
                // Added after its operand is parsed, so an inner sum stands before the outer one
                // and accumulate() updates it first.
                sums_.push_back(n.get());
                return n;
            }
            P n = make(Expression::Node::Field);
            n->name = name;
            return n;
        }
        fail(QStringLiteral("carácter no esperado '%1' en la posición %2").arg(c).arg(i_ + 1));
        return nullptr;
    }

    void closeParen()
    {
        skip();
        if (i_ < s_.size() && s_[i_] == u')') ++i_;
        else fail(QStringLiteral("falta un paréntesis de cierre"));
    }

    const QString& s_;
    std::vector<Expression::Node*>& sums_;
    int i_ = 0;
    bool failed_ = false;
    QString error_;
};

Money eval(const Expression::Node* n, const FieldResolver& fields)
{
    if (!n) return Money();
    switch (n->kind) {
    case Expression::Node::Number: return n->number;
    case Expression::Node::Field: {
        // An empty resolver is allowed and makes each field count as 0.
        std::optional<double> v = fields ? fields(n->name) : std::nullopt;
        return v ? Money::fromDouble(*v) : Money();
    }
    case Expression::Node::Neg: return -eval(n->a.get(), fields);
    case Expression::Node::Add: return eval(n->a.get(), fields) + eval(n->b.get(), fields);
    case Expression::Node::Sub: return eval(n->a.get(), fields) - eval(n->b.get(), fields);
    case Expression::Node::Mul: return eval(n->a.get(), fields) * eval(n->b.get(), fields);
    case Expression::Node::Div: return eval(n->a.get(), fields).divide(eval(n->b.get(), fields));
    // The operand is not evaluated here: the total comes from accumulate().
    case Expression::Node::Sum: return n->total;
    }
    return Money();
}

}  // namespace

// Defined here because the header only declares Node, and unique_ptr needs the complete type to
// delete it. A move leaves the nodes at their addresses, so the pointers in sums_ stay valid.
Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

bool Expression::compile(const QString& text)
{
    text_ = text;
    error_.clear();
    sums_.clear();
    root_.reset();
    // Blank text is no error: the expression stays empty and evaluates to 0.
    if (text.trimmed().isEmpty()) return true;
    Parser p(text, sums_);
    root_ = p.parse(error_);
    // The failed parse has destroyed its nodes, so pointers collected before the error, as in
    // "sum(A)+", would dangle.
    if (!root_) sums_.clear();
    return error_.isEmpty();
}

QString Expression::singleName() const { return root_ && root_->kind == Node::Field ? root_->name : QString(); }

Money Expression::evaluate(const FieldResolver& fields) const { return eval(root_.get(), fields); }

void Expression::accumulate(const FieldResolver& fields)
{
    for (Node* s : sums_) s->total += eval(s->a.get(), fields);
}

void Expression::resetAggregates()
{
    for (Node* s : sums_) s->total = Money();
}

}  // namespace report
