#pragma once
// Every tag of a data-module table against a rebuild of its index file, for tests of any
// framework: the differences in a text, empty when each tag holds what a rebuild gives.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "datamodel/udatos.h"
#include "engine/dvparser.h"
#include "engine/navigate.h"

namespace tagsrebuild {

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
// records in another order: a rebuild lists them by record number). The table is
// closed at the end.
inline std::string TagsAgainstRebuild(datamodel::TDM_TABLAS& dm, engine::TDvDbf& t)
{
    const std::vector<datamodel::TagDecl>& tags = dm.Decl(t).tags;
    using Entries = std::vector<std::pair<std::string, std::int32_t>>;  // key, record
    std::string problems;
    auto walks = [&] {
        std::map<std::string, Entries> out;
        t.Open();
        for (const datamodel::TagDecl& tag : tags) {
            if (!t.SetOrderToTag(tag.name)) problems += t.Name() + " " + tag.name + ": no such tag; ";
            Entries& entries = out[tag.name];
            for (t.First(); !t.Eof(); t.Next()) entries.emplace_back("", t.RecNo());
        }
        t.CurrentTag();  // the table's work area is the engine's current one
        for (const datamodel::TagDecl& tag : tags) {
            engine::CompiledExpr* key = engine::AssignExpr(tag.key);
            if (!key) {
                problems += tag.key + ": does not compile; ";
                continue;
            }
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
    if (!std::filesystem::remove(index)) return problems + index + ": cannot be removed";
    const auto rebuilt = walks();
    if (!std::filesystem::exists(index)) return problems + index + ": not rebuilt";
    for (const datamodel::TagDecl& tag : tags) {
        const Entries& a = stored.at(tag.name);
        const Entries& b = rebuilt.at(tag.name);
        std::vector<std::string> keysA, keysB;
        for (const auto& e : a) keysA.push_back(e.first);
        for (const auto& e : b) keysB.push_back(e.first);
        if (keysA != keysB)
            problems += t.Name() + " " + tag.name + ": keys out of order or missing (" + std::to_string(a.size()) +
                        " entries, a rebuild " + std::to_string(b.size()) + "); ";
        Entries sortedA = a, sortedB = b;
        std::sort(sortedA.begin(), sortedA.end());
        std::sort(sortedB.begin(), sortedB.end());
        if (sortedA != sortedB) problems += t.Name() + " " + tag.name + ": another record under a key; ";
    }
    return problems;
}

}  // namespace tagsrebuild
