#pragma once
// What the tests of tills read back from a shop's files: the records of a .dbf as its file
// holds them, amounts as cents, and every tag compared with a rebuild of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "datamodel/udatos.h"
#include "engine/dvparser.h"
#include "engine/navigate.h"

namespace shopfiles {

// The records of a .dbf as its file holds them: each field's text without its blanks.
struct DbfRecord {
    bool deleted = false;
    std::map<std::string, std::string> fields;
    const std::string& operator[](const std::string& name) const { return fields.at(name); }
};

inline std::vector<DbfRecord> readDbf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(b.at(at)) |
                                        (static_cast<unsigned char>(b.at(at + 1)) << 8));
    };
    const std::size_t count = static_cast<unsigned char>(b.at(4)) | (static_cast<unsigned char>(b.at(5)) << 8) |
                              (static_cast<unsigned char>(b.at(6)) << 16) |
                              (static_cast<std::size_t>(static_cast<unsigned char>(b.at(7))) << 24);
    const std::size_t headerLength = u16(8), recordLength = u16(10);
    std::vector<std::pair<std::string, std::size_t>> columns;
    for (std::size_t d = 32; d + 32 <= headerLength && b.at(d) != '\x0D'; d += 32)
        columns.emplace_back(b.substr(d, 11).c_str(), static_cast<unsigned char>(b.at(d + 16)));
    std::vector<DbfRecord> records;
    for (std::size_t r = 0; r < count && headerLength + (r + 1) * recordLength <= b.size(); ++r) {
        const std::size_t at = headerLength + r * recordLength;
        DbfRecord record;
        record.deleted = b.at(at) == '*';
        std::size_t offset = at + 1;
        for (const auto& [name, length] : columns) {
            std::string text = b.substr(offset, length);
            const auto first = text.find_first_not_of(' ');
            record.fields[name] = first == std::string::npos ? ""
                                                             : text.substr(first, text.find_last_not_of(' ') - first + 1);
            offset += length;
        }
        records.push_back(std::move(record));
    }
    EXPECT_EQ(records.size(), count) << path;
    return records;
}

// Amounts as whole cents, and back to the text a field of two decimals holds.
inline long long cents(const std::string& text) { return std::llround(std::stod(text) * 100); }
inline std::string money(long long c)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld", c < 0 ? "-" : "", std::llabs(c) / 100, std::llabs(c) % 100);
    return buf;
}

inline std::string keyText(const engine::CompiledExpr& key, const void* value)
{
    if (!value) return "<none>";
    if (key.type == 'C' || key.type == 'M') return static_cast<const char*>(value);
    if (key.type == 'L') return std::to_string(*static_cast<const std::int32_t*>(value));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", *static_cast<const double*>(value));
    return buf;
}

// Walks every tag of the table, builds its index file anew and walks again: the same
// keys in the same order, each with the same records (equal keys may list their
// records in another order: a rebuild lists them by record number).
inline void expectTagsEqualRebuild(datamodel::TDM_TABLAS& dm, engine::TDvDbf& t)
{
    const std::vector<datamodel::TagDecl>& tags = dm.Decl(t).tags;
    using Entries = std::vector<std::pair<std::string, std::int32_t>>;  // key, record
    auto walks = [&] {
        std::map<std::string, Entries> out;
        t.Open();
        for (const datamodel::TagDecl& tag : tags) {
            EXPECT_TRUE(t.SetOrderToTag(tag.name)) << t.Name() << " " << tag.name;
            Entries& entries = out[tag.name];
            for (t.First(); !t.Eof(); t.Next()) entries.emplace_back("", t.RecNo());
        }
        t.CurrentTag();  // the table's work area is the engine's current one
        for (const datamodel::TagDecl& tag : tags) {
            engine::CompiledExpr* key = engine::AssignExpr(tag.key);
            EXPECT_TRUE(key) << tag.key;
            if (!key) continue;
            for (auto& [text, record] : out[tag.name]) {
                engine::Go(record);
                text = keyText(*key, engine::Evaluate(key));
            }
            engine::FreeExpr(key);
        }
        t.Close();
        return out;
    };
    const auto stored = walks();
    std::string index = t.DbfFileName();
    index.replace(index.size() - 3, 3, "mdx");
    ASSERT_TRUE(std::filesystem::remove(index)) << index;
    const auto rebuilt = walks();
    ASSERT_TRUE(std::filesystem::exists(index)) << index;
    for (const datamodel::TagDecl& tag : tags) {
        const Entries& a = stored.at(tag.name);
        const Entries& b = rebuilt.at(tag.name);
        std::vector<std::string> keysA, keysB;
        for (const auto& e : a) keysA.push_back(e.first);
        for (const auto& e : b) keysB.push_back(e.first);
        EXPECT_TRUE(keysA == keysB) << t.Name() << " " << tag.name << ": keys out of order or missing (" << a.size()
                                    << " entries, a rebuild " << b.size() << ")";
        Entries sortedA = a, sortedB = b;
        std::sort(sortedA.begin(), sortedA.end());
        std::sort(sortedB.begin(), sortedB.end());
        EXPECT_TRUE(sortedA == sortedB) << t.Name() << " " << tag.name << ": another record under a key";
    }
}

}  // namespace shopfiles
