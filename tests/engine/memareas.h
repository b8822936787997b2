#pragma once
// In-memory work areas for the expression tests: tables built from field
// lists, records held as bytes, served to the expression layer through ExprAreaAccess.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvparser.h"
#include "engine/startup.h"

namespace testexpr {

struct MemArea {
    std::string alias;
    engine::TDbfTable table;
    std::vector<std::vector<std::uint8_t>> records;  // record bytes, delete flag first
    std::vector<std::uint8_t> values;                // typed buffer of a virtual area
    std::map<std::int32_t, std::vector<std::string>> memos;
};

class MemAreas : public engine::ExprAreaAccess {
public:
    int current = 0;

    MemAreas() { engine::SetExprAreaAccess(this); }
    ~MemAreas() override { engine::SetExprAreaAccess(nullptr); }

    // Opens a table of the given fields (name, type, length, decimals) in area n and
    // makes it current.
    MemArea& open(int n, const std::string& alias, const std::vector<engine::TDbfField>& fields)
    {
        auto area = std::make_unique<MemArea>();
        area->alias = alias;
        engine::TDbfTable& t = area->table;
        t.fields = fields;
        std::uint16_t offset = 1;
        for (auto& f : t.fields) {
            f.offset = offset;
            offset = static_cast<std::uint16_t>(offset + f.length);
        }
        t.recordLength = offset;
        t.fieldCount = static_cast<std::uint8_t>(t.fields.size());
        t.state = engine::DbfState::Open;
        t.record.assign(offset, ' ');
        areas_[n] = std::move(area);
        current = n;
        return *areas_[n];
    }

    // Appends a record from one text per field (C left-aligned, N right-aligned, others
    // as given, all padded or cut to the field's length) and makes it the current one.
    void append(int n, const std::vector<std::string>& values, bool deleted = false)
    {
        MemArea& a = *areas_.at(n);
        std::vector<std::uint8_t> rec(a.table.recordLength, ' ');
        rec[0] = deleted ? '*' : ' ';
        for (std::size_t i = 0; i < values.size() && i < a.table.fields.size(); ++i) {
            const engine::TDbfField& f = a.table.fields[i];
            std::string v = values[i];
            if (v.size() > f.length) v.resize(f.length);
            const std::size_t pad = f.length - v.size();
            if (f.type == 'N' || f.type == 'F' || f.type == 'M') v.insert(0, pad, ' ');
            else v.append(pad, ' ');
            std::copy(v.begin(), v.end(), rec.begin() + f.offset);
        }
        a.records.push_back(rec);
        a.table.recordCount = static_cast<std::int32_t>(a.records.size());
        go(n, a.table.recordCount);
    }

    void go(int n, std::int32_t recno)
    {
        MemArea& a = *areas_.at(n);
        a.table.currentRecord = recno;
        a.table.record = a.records.at(static_cast<std::size_t>(recno - 1));
    }

    MemArea& area(int n) { return *areas_.at(n); }

    int CurrentArea() const override { return current; }
    std::string Alias(int n) const override
    {
        auto it = areas_.find(n);
        return it == areas_.end() ? std::string() : it->second->alias;
    }
    const engine::TDbfTable* Table(int n) const override
    {
        auto it = areas_.find(n);
        return it == areas_.end() ? nullptr : &it->second->table;
    }
    const std::uint8_t* RecordBuffer(int n) const override
    {
        const MemArea& a = *areas_.at(n);
        return a.table.isVirtual ? a.values.data() : a.table.record.data();
    }
    std::int32_t RecordNumber(int n) const override { return areas_.at(n)->table.currentRecord; }
    std::vector<std::string> MemoLines(int n, std::int32_t block) override
    {
        memoReads.push_back({n, block});
        const MemArea& a = *areas_.at(n);
        auto it = a.memos.find(block);
        return it == a.memos.end() ? std::vector<std::string>{} : it->second;
    }

    std::vector<std::pair<int, std::int32_t>> memoReads;

private:
    std::map<int, std::unique_ptr<MemArea>> areas_;
};

// The start of every expression test: a fresh engine whose errors are only recorded, and
// a customer table open in area 2 under the alias CLIENTES.
class ExprFixture : public ::testing::Test {
protected:
    MemAreas areas;

    void SetUp() override
    {
        engine::EngineStartup();
        engine::SetExprAreaAccess(&areas);  // the in-memory areas stand in for the work areas
        engine::SetImmediateErrors(false);
        areas.open(2, "CLIENTES", {{"NOMBRE", 'C', 40, 0}, {"SALDO", 'N', 12, 2}});
    }
    void TearDown() override { engine::EngineStartup(); }
};

}  // namespace testexpr
