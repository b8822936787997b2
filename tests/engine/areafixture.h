#pragma once
// Shared set-up of the work-area tests: a scratch folder with small tables made by the
// tests, helpers that fill the typed buffer and append, and a small stand-in for the
// expression compiler that understands conditions on one field ("CODIGO='B'", "NUM>=3",
// "NUM<>2"), registered through the same hook table as the real one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvndx.h"
#include "engine/dvutils.h"
#include "engine/hooks.h"
#include "engine/navigate.h"
#include "engine/reclocks.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "tests/support/testsupport.h"

namespace areatest {

// One condition of the form FIELD op value, op one of = <> < > <= >=, value a number or
// a text in single quotes; held where the engine expects a compiled expression.
struct FakeCondition {
    std::string field;
    std::string op;
    std::string text;
    double number = 0;
    bool isText = false;
    std::int32_t result = 0;
};

inline engine::CompiledExpr* fakeCompile(const std::string& source)
{
    static const char* const kOps[] = {"<>", "<=", ">=", "=", "<", ">"};
    for (const char* op : kOps) {
        const std::size_t at = source.find(op);
        if (at == std::string::npos) continue;
        auto* c = new FakeCondition;
        c->field = source.substr(0, at);
        c->op = op;
        std::string value = source.substr(at + std::strlen(op));
        if (!value.empty() && value.front() == '\'') {
            c->isText = true;
            c->text = value.substr(1, value.size() - 2);
        } else {
            c->number = std::stod(value);
        }
        return reinterpret_cast<engine::CompiledExpr*>(c);
    }
    engine::SetError(356, "Syntax error [AssignExpr]");
    return nullptr;
}

template <class T> bool compareWith(const T& a, const T& b, const std::string& op)
{
    if (op == "=") return a == b;
    if (op == "<>") return a != b;
    if (op == "<") return a < b;
    if (op == ">") return a > b;
    if (op == "<=") return a <= b;
    return a >= b;
}

inline const void* fakeEvaluate(engine::CompiledExpr* expr)
{
    auto* c = reinterpret_cast<FakeCondition*>(expr);
    const int n = engine::FieldNo(c->field);
    const std::uint8_t* slot = engine::FieldAddress(n);
    bool holds = false;
    if (c->isText) {
        holds = compareWith(engine::TrimTrailing(engine::SlotText(slot)), c->text, c->op);
    } else {
        const double v = engine::FieldDec(n) > 0 ? engine::SlotDouble(slot) : engine::SlotInt(slot);
        holds = compareWith(v, c->number, c->op);
    }
    c->result = holds ? 1 : 0;
    return &c->result;
}

inline void installFakeCompiler()
{
    engine::ExpressionHooks& h = engine::Expressions();
    h.compile = fakeCompile;
    h.release = [](engine::CompiledExpr*& e) {
        delete reinterpret_cast<FakeCondition*>(e);
        e = nullptr;
    };
    h.evaluate = fakeEvaluate;
    h.resultType = [](const engine::CompiledExpr*) { return 'L'; };
    h.present = true;
}

// The table of most tests: CODIGO C(6), NUM N(4,0), PRECIO N(8,2).
inline std::vector<engine::TDbfField> defaultFields()
{
    std::vector<engine::TDbfField> f(3);
    f[0].name = "CODIGO", f[0].type = 'C', f[0].length = 6;
    f[1].name = "NUM", f[1].type = 'N', f[1].length = 4;
    f[2].name = "PRECIO", f[2].type = 'N', f[2].length = 8, f[2].decimals = 2;
    return f;
}

// The default fields and a memo field NOTAS.
inline std::vector<engine::TDbfField> memoFields()
{
    std::vector<engine::TDbfField> f = defaultFields();
    engine::TDbfField memo;
    memo.name = "NOTAS", memo.type = 'M', memo.length = 10;
    f.push_back(memo);
    return f;
}

class AreaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::EngineStartup();
        engine::SetImmediateErrors(false);
        // Writes as a fresh process makes them, whatever a test run before this one left.
        engine::SetFlushOnWriteState(false);
        engine::SetIndexFlushState(false);
        engine::SetAnsiTables(false);
        engine::SetOpenModeOverride(-1);
        installFakeCompiler();
    }
    void TearDown() override
    {
        engine::CloseAllAreas();
        engine::SetRaiseMode(false);
        engine::SetImmediateErrors(false);
        engine::ClearHookTables();
    }

    std::string createTable(const std::string& name, std::vector<engine::TDbfField> fields = defaultFields())
    {
        engine::TDbfTable t;
        engine::CreateDbf(t, dir.file(name), fields);
        EXPECT_EQ(engine::ErrorCode(), 0) << engine::LastErrorText();
        return dir.file(name);
    }

    // Opens a table into area `area`.
    void open(int area, const std::string& path, bool exclusive = false, const std::string& alias = {})
    {
        engine::Select(area);
        engine::UseRequest r;
        r.path = path;
        r.exclusive = exclusive;
        r.alias = alias;
        engine::Use(r);
    }

    static void setText(int field, const std::string& text)
    {
        engine::SetSlotText(engine::FieldAddress(field), text, static_cast<std::size_t>(engine::FieldLen(field)));
    }
    static void setInt(int field, std::int32_t v) { engine::SetSlotInt(engine::FieldAddress(field), v); }
    static std::string text(int field) { return engine::TrimTrailing(engine::SlotText(engine::FieldAddress(field))); }
    static std::int32_t intValue(int field) { return engine::SlotInt(engine::FieldAddress(field)); }

    // Appends one record to the current (exclusive or append-locked) table.
    static void add(const std::string& code, std::int32_t num, bool deleted = false)
    {
        engine::ClearRecord();
        setText(1, code);
        setInt(2, num);
        engine::FieldAddress(0)[0] = deleted ? 1 : 0;
        engine::Append();
        EXPECT_EQ(engine::ErrorCode(), 0) << engine::LastErrorText();
    }

    // Creates `name` with records (code, num, deleted) and leaves it closed.
    std::string tableWith(const std::string& name, const std::vector<std::tuple<std::string, int, bool>>& rows)
    {
        const std::string path = createTable(name);
        open(1, path, true);
        for (const auto& [code, num, del] : rows) add(code, num, del);
        engine::CloseArea();
        return path;
    }

    static std::string detail() { return engine::TakeErrorDetail(); }

    // The records of tag i of the current area in key order.
    static std::vector<std::int32_t> walkTag(int i)
    {
        engine::Set_Order_To(i);
        std::vector<std::int32_t> out;
        engine::GoTop();
        while (!engine::dEOF() && out.size() < 1000000) {
            out.push_back(engine::RecNo());
            engine::Skip(1);
        }
        return out;
    }

    testsupport::ScratchDir dir;
};

}  // namespace areatest
