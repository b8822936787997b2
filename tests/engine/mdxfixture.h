#pragma once
// Work areas over real table files for the index tests: tables created and filled
// through the table-file layer, served to the expression compiler and the index layer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvdbflow.h"
#include "engine/dvndx.h"
#include "engine/dvparser.h"
#include "engine/startup.h"
#include "tests/support/testsupport.h"

namespace testmdx {

class FileAreas : public engine::ExprAreaAccess, public engine::IndexAreaAccess {
public:
    int current = 0;
    std::set<std::int32_t> hidden;  // records the current area hides

    FileAreas() { install(); }
    // Serves the expression compiler and the index layer (again after an engine start-up,
    // which gives the compiler the work areas).
    void install()
    {
        engine::SetExprAreaAccess(this);
        engine::SetIndexAreaAccess(this);
    }
    ~FileAreas() override
    {
        try {
            engine::CloseAllAreaIndexes();
        } catch (const engine::EDorvoError& e) {
            ADD_FAILURE() << "closing the indexes: " << e.what();
        }
        for (auto& [n, t] : tables_) engine::CloseDbf(*t);
        engine::SetExprAreaAccess(nullptr);
        engine::SetIndexAreaAccess(nullptr);
    }

    // Creates a table of the given fields in area n, fills it with one text per field
    // per record (C left-aligned, N right-aligned, others as given; a leading "*" on the
    // first value marks the record deleted) and leaves it open, current, on record 1.
    engine::TDbfTable& create(int n, const std::string& path, std::vector<engine::TDbfField> fields,
                              const std::vector<std::vector<std::string>>& rows)
    {
        auto t = std::make_unique<engine::TDbfTable>();
        engine::CreateDbf(*t, path, fields);
        t->fileName = path;
        engine::OpenDbf(*t);
        EXPECT_EQ(engine::ErrorCode(), 0) << engine::LastErrorText();
        tables_[n] = std::move(t);
        current = n;
        for (const auto& r : rows) append(n, r);
        if (!rows.empty()) engine::GetDbfRecord(*tables_[n], 1);
        return *tables_[n];
    }

    void append(int n, const std::vector<std::string>& values)
    {
        engine::TDbfTable& t = *tables_.at(n);
        std::vector<std::uint8_t> rec(t.recordLength, ' ');
        for (std::size_t i = 0; i < values.size() && i < t.fields.size(); ++i) {
            const engine::TDbfField& f = t.fields[i];
            std::string v = values[i];
            if (i == 0 && !v.empty() && v[0] == '*') {
                rec[0] = '*';
                v.erase(0, 1);
            }
            if (v.size() > f.length) v.resize(f.length);
            const std::size_t pad = f.length - v.size();
            if (f.type == 'N' || f.type == 'F') v.insert(0, pad, ' ');
            else v.append(pad, ' ');
            std::memcpy(rec.data() + f.offset, v.data(), v.size());
        }
        t.record = rec;
        engine::AppendDbfRecord(t);
    }

    engine::TDbfTable& table(int n) { return *tables_.at(n); }

    int CurrentArea() const override { return current; }
    std::string Alias(int n) const override { return tables_.count(n) ? "T" + std::to_string(n) : std::string(); }
    const engine::TDbfTable* Table(int n) const override
    {
        auto it = tables_.find(n);
        return it == tables_.end() ? nullptr : it->second.get();
    }
    engine::TDbfTable* Table(int n) override
    {
        auto it = tables_.find(n);
        return it == tables_.end() ? nullptr : it->second.get();
    }
    const std::uint8_t* RecordBuffer(int n) const override { return tables_.at(n)->record.data(); }
    std::int32_t RecordNumber(int n) const override { return tables_.at(n)->currentRecord; }
    std::vector<std::string> MemoLines(int, std::int32_t) override { return {}; }
    bool Hidden(int n) override { return hidden.count(tables_.at(n)->currentRecord) > 0; }

private:
    std::map<int, std::unique_ptr<engine::TDbfTable>> tables_;
};

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::uint32_t le32(const std::string& s, std::size_t at)
{
    std::uint32_t v = 0;
    for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(b)]);
    return v;
}
inline std::uint16_t le16(const std::string& s, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

// A node of an index file image: entry j's pointer and key, and the trailing pointer.
struct NodeView {
    const std::string& file;
    std::size_t at;
    int L;
    int K;
    NodeView(const std::string& f, std::uint32_t block, int entryLength, int keyLength)
        : file(f), at(static_cast<std::size_t>(block) * 512), L(entryLength), K(keyLength)
    {
    }
    int count() const { return le16(file, at); }
    std::uint32_t pointer(int j) const { return le32(file, at + 8 + static_cast<std::size_t>(j * L)); }
    std::string key(int j) const
    {
        return file.substr(at + 12 + static_cast<std::size_t>(j * L), static_cast<std::size_t>(K));
    }
    std::uint32_t trailing() const { return pointer(count()); }
};

// The start of every index test: a fresh engine whose errors are only recorded.
class MdxTest : public ::testing::Test {
protected:
    testsupport::ScratchDir dir;
    FileAreas areas;

    void SetUp() override
    {
        engine::EngineStartup();
        engine::SetImmediateErrors(false);
        engine::SetFlushOnWriteState(false);
        engine::RegisterIndexHooks();
        areas.install();
    }
    void TearDown() override
    {
        engine::ExactOff();
        engine::SetIndexProgress(nullptr, 0);
        engine::EngineStartup();
    }

    // The walk of the controlling tag: record numbers from the top forward, or from the
    // bottom backward, moving the table as the work area would.
    std::vector<std::int32_t> walk(bool forward)
    {
        std::vector<std::int32_t> out;
        engine::TDbfTable& t = areas.table(areas.current);
        const engine::IndexHooks& h = engine::Indexes();
        std::int32_t r = forward ? h.goTop() : h.goBottom();
        while (!(forward ? h.eof() : h.bof()) && r >= 1 && r <= t.recordCount && out.size() <= 1000000) {
            areas.Go(areas.current, r);
            out.push_back(r);
            r = forward ? h.skipNext() : h.skipPrior();
        }
        return out;
    }
    std::vector<std::int32_t> walkForward() { return walk(true); }
    std::vector<std::int32_t> walkBackward() { return walk(false); }
};

}  // namespace testmdx
