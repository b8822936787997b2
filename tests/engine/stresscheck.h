#pragma once
// What the stress and power-cut tests check after their desktops have written: the
// reports of every desktop against the table file, its memos and its tags.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvndx.h"
#include "engine/dvutils.h"
#include "engine/hooks.h"
#include "engine/navigate.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "tests/engine/stresstable.h"
#include "tests/support/testsupport.h"

namespace stresscheck {

// What the reports say of one record.
struct Reported {
    std::int32_t record = 0;
    int version = 1;
    bool deleted = false;
};

struct Reports {
    std::map<std::string, Reported> records;  // by code
    std::vector<std::string> errors;          // "E" lines
    int appends = 0;
    int writes = 0;  // lines of any kind but errors
};

// Adds one desktop's output; lines of other kinds are errors.
inline void Read(Reports& r, const std::string& output)
{
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string kind, code;
        std::int32_t record = 0;
        words >> kind >> record >> code;
        if (kind == "A") {
            r.records[code] = Reported{record, 1, false};
            ++r.appends;
        } else if (kind == "R") {
            // Also for a record whose append was written but cut before its report.
            int version = 0;
            words >> version;
            r.records[code].record = record;
            r.records[code].version = version;
        } else if (kind == "D") {
            r.records[code].record = record;
            r.records[code].deleted = true;
        } else {
            r.errors.push_back(line);
            continue;
        }
        ++r.writes;
    }
}

// One record of the table as read back.
struct Stored {
    std::string code;
    std::int32_t num = 0;
    int version = 0;
    bool deleted = false;
    bool memoRead = false;
    std::string memo;
};

// Every record of the current area in natural order, memos read.
inline std::vector<Stored> ReadTable()
{
    std::vector<Stored> out;
    for (std::int32_t rec = 1; rec <= engine::RecCount(); ++rec) {
        engine::Go(rec);
        Stored s;
        s.code = engine::TrimTrailing(engine::SlotText(engine::FieldAddress(1)));
        s.num = engine::SlotInt(engine::FieldAddress(2));
        s.version = engine::SlotInt(engine::FieldAddress(3));
        s.deleted = engine::Deleted();
        s.memoRead = engine::Memos().readText(engine::SlotInt(engine::FieldAddress(4)), s.memo);
        out.push_back(s);
    }
    return out;
}

// The desktop and number of a code "W<desktop>-<n>"; false for anything else.
inline bool Parse(const std::string& code, int& desktop, int& n)
{
    const std::size_t dash = code.find('-');
    if (code.size() < 4 || code[0] != 'W' || dash == std::string::npos) return false;
    try {
        desktop = std::stoi(code.substr(1, dash - 1));
        n = std::stoi(code.substr(dash + 1));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// A record is whole when every value follows from its code and version.
inline ::testing::AssertionResult Whole(const Stored& s)
{
    int desktop = 0, n = 0;
    if (!Parse(s.code, desktop, n)) return ::testing::AssertionFailure() << "code \"" << s.code << "\"";
    if (s.version < 1 || s.version > stresstable::kMaxVersion)
        return ::testing::AssertionFailure() << s.code << ": version " << s.version;
    if (s.num != stresstable::Num(desktop, n, s.version))
        return ::testing::AssertionFailure() << s.code << ": NUM " << s.num << " for version " << s.version;
    if (!s.memoRead || s.memo != stresstable::MemoText(s.code, s.version))
        return ::testing::AssertionFailure()
               << s.code << ": memo of version " << s.version << " reads \"" << s.memo.substr(0, 60) << "\"";
    return ::testing::AssertionSuccess();
}

// The records of a tag in the order a rebuild gives them, from the stored values.
inline std::vector<std::int32_t> ExpectedOrder(const std::vector<Stored>& rows, int tag)
{
    std::vector<std::pair<std::string, std::int32_t>> keyed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Stored& s = rows[i];
        const auto rec = static_cast<std::int32_t>(i + 1);
        std::string code = s.code;
        code.resize(10, ' ');
        char buf[32];
        if (tag == 1) {
            keyed.emplace_back(code, rec);
        } else if (tag == 2) {
            std::snprintf(buf, sizeof buf, "%012d", 999999999 - s.num);  // descending
            keyed.emplace_back(buf, rec);
        } else if (s.version > 1) {
            std::snprintf(buf, sizeof buf, "%4d", s.version);
            keyed.emplace_back(buf + code, rec);
        }
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::int32_t> out;
    for (const auto& k : keyed) out.push_back(k.second);
    return out;
}

// The records of tag i from the top, deleted ones included.
inline std::vector<std::int32_t> Walk(int tag)
{
    engine::Set_Order_To(tag);
    std::vector<std::int32_t> out;
    engine::GoTop();
    while (!engine::dEOF() && engine::ErrorCode() == 0 && out.size() <= 1000000) {
        out.push_back(engine::RecNo());
        engine::Skip(1);
    }
    return out;
}

// The start of the stress and power-cut tests: a fresh engine whose errors are only
// recorded, a scratch folder, and the shared table made there with its index.
class SharedTableTest : public ::testing::Test {
protected:
    testsupport::ScratchDir dir;

    void SetUp() override
    {
        engine::EngineStartup();
        engine::SetImmediateErrors(false);
        // Writes as a fresh process makes them, whatever a test run before this one left.
        engine::SetFlushOnWriteState(false);
        engine::SetIndexFlushState(false);
    }
    void TearDown() override
    {
        engine::CloseAllAreas();
        engine::EngineStartup();
    }

    // Creates the table of stresstable.h as `name` with its production index; left closed.
    std::string makeTable(const std::string& name)
    {
        std::vector<engine::TDbfField> fields(4);
        fields[0].name = "CODIGO", fields[0].type = 'C', fields[0].length = 10;
        fields[1].name = "NUM", fields[1].type = 'N', fields[1].length = 10;
        fields[2].name = "VERSION", fields[2].type = 'N', fields[2].length = 4;
        fields[3].name = "NOTAS", fields[3].type = 'M', fields[3].length = 10;
        const std::string path = dir.file(name);
        engine::TDbfTable t;
        engine::CreateDbf(t, path, fields);
        openExclusive(path);
        EXPECT_TRUE(engine::MakeIndexAndOpen(stresstable::Tags(), "")) << engine::LastErrorText();
        engine::CloseArea();
        return path;
    }

    // A fresh engine, as the next desktop starts, with the table and its index open.
    static void openAsNextDesktop(const std::string& path, bool exclusive)
    {
        engine::CloseAllAreas();
        engine::EngineStartup();
        engine::SetImmediateErrors(false);
        openTable(path, exclusive);
        ASSERT_TRUE(engine::SetIndexTo("")) << engine::LastErrorText();
    }

    static void openExclusive(const std::string& path) { openTable(path, true); }

    static void openTable(const std::string& path, bool exclusive)
    {
        engine::Select(1);
        engine::UseRequest r;
        r.path = path;
        r.exclusive = exclusive;
        engine::Use(r);
        ASSERT_EQ(engine::ErrorCode(), 0) << engine::LastErrorText();
    }

    // Record n of desktop 1 in its first version, with its memo, appended to the table open.
    static void appendFirstVersion(int n)
    {
        engine::ClearRecord();
        const std::string code = stresstable::Code(1, n);
        const std::int32_t block = engine::Memos().addMemo(stresstable::MemoText(code, 1));
        ASSERT_GT(block, 0) << engine::LastErrorText();
        engine::SetSlotText(engine::FieldAddress(1), code, static_cast<std::size_t>(engine::FieldLen(1)));
        engine::SetSlotInt(engine::FieldAddress(2), stresstable::Num(1, n, 1));
        engine::SetSlotInt(engine::FieldAddress(3), 1);
        engine::SetSlotInt(engine::FieldAddress(4), block);
        engine::Append();
        ASSERT_EQ(engine::ErrorCode(), 0) << engine::LastErrorText();
    }
};

}  // namespace stresscheck
